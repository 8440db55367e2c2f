// Decoded pixels and the PNG decoder (png_decoder.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace display {

// Decoded pixels, row after row, each 0xAARRGGBB.
struct Pixels {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;  // the PNG had an alpha channel
    std::vector<std::uint32_t> argb;
};

// Largest picture decoded or created: bounds the memory a hostile file can
// make us take.
constexpr int kMaxImageSide = 8192;
constexpr std::int64_t kMaxImagePixels = 4096 * 4096;

// 8-bit RGB or RGBA PNG; anything else, or a damaged file, gives nothing.
std::optional<Pixels> DecodePng(std::span<const unsigned char> bytes);
// The same into out, which holds width x height pixels; false when the
// bytes do not give a picture of exactly that size. hasAlpha as in Pixels.
bool DecodePngInto(std::span<const unsigned char> bytes, std::uint32_t* out, int width, int height,
                   bool& hasAlpha);

}  // namespace display
