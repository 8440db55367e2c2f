// Reads an X window dump (xwd -root) into 0xRRGGBB pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Gives false when the file is not a 24/32-bit TrueColor dump.
bool ReadXwd(const std::string& path, Screenshot& out);
