// libFuzzer target: the PNG loader on arbitrary bytes, then masking of what
// it decodes.
#include <cstddef>
#include <cstdint>

#include "draw_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto pixels = display::DecodePng({data, size});
    if (!pixels) return 0;
    if (pixels->argb.size() != std::size_t(pixels->width) * pixels->height) __builtin_trap();
    if (!pixels->hasAlpha) display::MaskBlack(pixels->argb.data(), pixels->width, pixels->height);
    display::AlphaIsBinary(pixels->argb.data(), pixels->argb.size());
    return 0;
}
