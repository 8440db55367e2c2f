/*
 * Reads a whole xwd dump file into memory, decodes its header as 25 big-endian 32-bit words, then
 * turns each 32-bit pixel into 0xRRGGBB by masking out each channel and shifting it down to bit 0.
 * Big32 reads header words and most-significant-first pixels, and Shift gives how far a channel
 * mask sits above bit 0.
 */
#include "xwd.h"

#include <fstream>
#include <iterator>

namespace {
std::uint32_t Big32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
// Counts the mask's trailing zero bits: 0xFF0000 gives 16, 0x0000FF gives 0, and a zero mask also
// gives 0.
int Shift(std::uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}
}  // namespace

bool ReadXwd(const std::string& path, Screenshot& out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 25 header words take 4 bytes each, so 100 bytes must be present before any of them is
    // read.
    if (data.size() < 100) return false;
    std::uint32_t h[25];
    for (int i = 0; i < 25; ++i) h[i] = Big32(&data[i * 4]);
    const std::uint32_t headerSize = h[0], width = h[4], height = h[5], byteOrder = h[7];
    const std::uint32_t bitsPerPixel = h[11], bytesPerLine = h[12];
    const std::uint32_t redMask = h[14], greenMask = h[15], blueMask = h[16], colors = h[19];
    if (bitsPerPixel != 32 || width == 0 || height == 0) return false;
    // Pixels follow the header and a colour table of 12 bytes per entry: headerSize 100 with 256
    // colours puts them at 100 + 3072 = 3172.
    const std::size_t start = std::size_t(headerSize) + std::size_t(colors) * 12;
    if (data.size() < start + std::size_t(bytesPerLine) * height) return false;
    out.width = int(width);
    out.height = int(height);
    out.pixels.resize(std::size_t(width) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = &data[start + std::size_t(y) * bytesPerLine + x * 4];
            // A byte order of 0 stores the least significant byte first, so the four bytes are put
            // together in reverse.
            const std::uint32_t v = byteOrder == 0 ? (std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 |
                                                      std::uint32_t(p[1]) << 8 | p[0])
                                                   : Big32(p);
            // With red mask 0xFF0000, pixel 0x00123456 gives r = 0x12.
            const std::uint32_t r = (v & redMask) >> Shift(redMask);
            const std::uint32_t g = (v & greenMask) >> Shift(greenMask);
            const std::uint32_t b = (v & blueMask) >> Shift(blueMask);
            out.pixels[std::size_t(y) * width + x] = r << 16 | g << 8 | b;
        }
    }
    return true;
}
