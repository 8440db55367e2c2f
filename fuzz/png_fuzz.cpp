// libFuzzer target: the picture loader on arbitrary bytes, then what a
// program does with a picture: draw it plain, masked under two draw alphas,
// turned and scaled, and magnified far past the screen. Each texture past the first decodes the pixels again
// from the bytes (the loader drops them once a texture holds them), and must
// get what the first decoding gave. The screen is SDL's dummy driver's
// (software renderer), opened once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!OpenScreen(160, 120, 0, 0, 0)) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The size picks masked and filtered (a PNG's last bytes are always the same).
    const int flags = static_cast<int>(size) & (MASKEDIMAGE | FILTEREDIMAGE);
    const TImagePtr image = display::LoadImageFromBytes({data, size}, flags);
    if (!image) return 0;
    const std::vector<std::uint32_t> decoded = image->frames[0].argb;
    if (decoded.size() != std::size_t(image->width) * image->height) __builtin_trap();

    ClearScreen();
    DrawImageAt(image, 3, 4, 0);
    SetDrawAlpha(0.6f);
    DrawImageAt(image, -2, 7.5f, 0);
    SetDrawBlend(ALPHABLEND);
    SetDrawRotation(33.0f);
    SetDrawScale(1.5f, -0.75f);
    CenterImageHandle(image);
    DrawImageAt(image, 80, 60, 0);
    SetDrawScale(-400.0f, 250.0f);
    DrawImageAt(image, 80, 60, 0);

    std::vector<std::uint32_t> again(decoded.size());
    if (!display::DecodeLoadedPicture(image->frames[0].encoded, image->Masked(), again.data(), image->width,
                                      image->height) ||
        again != decoded) {
        __builtin_trap();
    }
    SetDrawBlend(MASKBLEND);
    SetDrawAlpha(1.0f);
    SetDrawRotation(0.0f);
    SetDrawScale(1.0f, 1.0f);
    return 0;
}
