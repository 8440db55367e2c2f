#include "picture.h"

#include <png.h>

#include <fstream>
#include <iterator>

namespace testsupport {

Picture DecodePicture(const unsigned char* bytes, std::size_t size) {
    Picture picture;
    // The header sits at a fixed place: the signature, IHDR's length and
    // type, then width, height, bit depth, colour type, compression, filter
    // and interlace method.
    if (size < 29) return picture;
    picture.bitDepth = bytes[24];
    picture.colorType = bytes[25];
    picture.interlace = bytes[28];
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) return picture;
    image.format = PNG_FORMAT_BGRA;  // little-endian words of 0xAARRGGBB
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) picture.pixels.clear();
    return picture;
}

Picture ReadPicture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    return DecodePicture(bytes.data(), bytes.size());
}

}  // namespace testsupport
