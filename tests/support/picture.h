// PNG pictures as the tests read them: the committed files and the bytes a
// program embeds, decoded with libpng into 0xAARRGGBB pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct Picture {
    int width = 0;
    int height = 0;
    // As the file's header gives them (PNG's IHDR): bits per channel, colour
    // type (2 RGB, 6 RGB and alpha), interlace method.
    int bitDepth = 0;
    int colorType = -1;
    int interlace = -1;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row by row; empty when it could not be decoded
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline int Alpha(std::uint32_t argb) { return static_cast<int>(argb >> 24); }
inline int Red(std::uint32_t argb) { return static_cast<int>(argb >> 16 & 0xFF); }
inline int Green(std::uint32_t argb) { return static_cast<int>(argb >> 8 & 0xFF); }
inline int Blue(std::uint32_t argb) { return static_cast<int>(argb & 0xFF); }

Picture DecodePicture(const unsigned char* bytes, std::size_t size);
Picture ReadPicture(const std::string& path);

}  // namespace testsupport
