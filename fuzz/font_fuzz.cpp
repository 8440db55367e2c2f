// libFuzzer target: the font loader on arbitrary bytes. The first byte picks
// the pixel size and style; every Latin-1 glyph is then made, measured and
// drawn: masked under two draw alphas, blended, turned and scaled. The
// screen is SDL's dummy driver's (software renderer), opened once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "font.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!OpenScreen(160, 120, 0, 0, 0)) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int pixelSize = 1 + (data[0] & 0x3F);
    const int style = (data[0] & 0x40) ? SMOOTHFONT : 0;
    const TImageFontPtr font = display::LoadFontFromBytes({data + 1, size - 1}, pixelSize, style);
    if (!font) return 0;
    static const std::string all = [] {
        std::string s;
        for (int c = 1; c < 256; ++c) s += static_cast<char>(c);
        return s;
    }();
    SetTextFont(font);
    MeasureTextWidth(all);
    ClearScreen();
    DrawTextAt(all, -40, 2);
    SetDrawAlpha(0.6f);
    DrawTextAt(all, -300.5f, 40);
    SetDrawBlend(ALPHABLEND);
    SetDrawRotation(-20.0f);
    SetDrawScale(2.0f, 0.5f);
    DrawTextAt(all.substr(64, 32), 10, 80);
    SetDrawBlend(MASKBLEND);
    SetDrawAlpha(1.0f);
    SetDrawRotation(0.0f);
    SetDrawScale(1.0f, 1.0f);
    SetTextFont(nullptr);
    return 0;
}
