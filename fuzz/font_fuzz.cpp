// libFuzzer target: the font loader on arbitrary bytes. The first byte picks
// the pixel size and style; every Latin-1 glyph is then made and measured.
#include <cstddef>
#include <cstdint>
#include <string>

#include "draw_internal.h"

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
    SetTextFont(nullptr);
    return 0;
}
