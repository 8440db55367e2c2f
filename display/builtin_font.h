// The built-in 8 x 16 bitmap font (builtin_font.cpp).
#pragma once

#include <cstdint>

namespace display {

// The rows of codes 32 to 127, top row first, leftmost pixel in the high
// bit.
extern const std::uint8_t kBuiltinGlyphs[96][16];
// The baseline lies this many rows below a cell's top.
constexpr int kBuiltinAscender = 13;

}  // namespace display
