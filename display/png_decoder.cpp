// The PNG decoder: 8-bit RGB and RGBA pictures through libpng, from bytes
// in memory, the file's chunks checked first.
#include "png_decoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <string_view>

namespace display {

namespace {

struct PngInput {
    const unsigned char* data;
    std::size_t size;
    std::size_t offset;
};

// libpng's callbacks: nothing here may have a destructor, as errors leave
// through longjmp.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    if (length > in->size - in->offset) png_error(png, "truncated");
    std::memcpy(out, in->data + in->offset, length);
    in->offset += length;
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

// What the decoder fills; allocated before setjmp so that a longjmp out of
// libpng leaves nothing half-owned.
// The RGBA bytes land in the memory the ARGB pixels take, and are turned
// in place.
struct PngWork {
    std::uint32_t* into = nullptr;  // given memory for exactly expectWidth x expectHeight
    int expectWidth = 0, expectHeight = 0;
    std::vector<std::uint32_t> argb;  // otherwise here
    std::vector<png_bytep> rows;
    int width = 0, height = 0;
    bool hasAlpha = false;
};

std::uint32_t ReadBe32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// libpng believes a chunk's declared length: it allocates a text chunk's
// length before it finds the bytes missing, and a picture's rows before it
// finds too little data for them. The whole file is in memory, so its chunk
// list is checked first: every chunk within the bytes, the header first, the
// end present, and no more pixels than the compressed data can hold.
bool ChunksAreSound(std::span<const unsigned char> bytes) {
    static constexpr unsigned char kSignature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        return false;
    std::uint64_t width = 0, height = 0, bitsPerPixel = 0, compressed = 0;
    bool interlaced = false;
    std::size_t at = sizeof kSignature;
    for (bool first = true;; first = false) {
        if (bytes.size() - at < 12) return false;  // length, type and CRC at least
        const unsigned char* chunk = bytes.data() + at;
        const std::uint32_t length = ReadBe32(chunk);
        if (length > 0x7FFFFFFFu || length > bytes.size() - at - 12) return false;
        const std::string_view type(reinterpret_cast<const char*>(chunk + 4), 4);
        if (first) {
            if (type != "IHDR" || length != 13) return false;
            width = ReadBe32(chunk + 8);
            height = ReadBe32(chunk + 12);
            const int depth = chunk[16], colorType = chunk[17];
            const int channels = colorType == 0 || colorType == 3 ? 1
                                 : colorType == 2                 ? 3
                                 : colorType == 4                 ? 2
                                 : colorType == 6                 ? 4
                                                                  : 0;
            bitsPerPixel = std::uint64_t(depth) * channels;
            interlaced = chunk[20] != 0;
            if (width > kMaxImageSide || height > kMaxImageSide || bitsPerPixel == 0) return false;
        } else if (type == "IDAT") {
            compressed += length;
        } else if (type == "IEND") {
            break;
        }
        at += 12 + std::size_t(length);
    }
    // zlib expands at most about 1032 to 1. The pixels' bytes, and a filter
    // byte a row when not interlaced, must all come out of the data.
    constexpr std::uint64_t kMostInflated = 1032;
    const std::uint64_t raw = (width * height * bitsPerPixel + 7) / 8 + (interlaced ? 0 : height);
    return raw <= (compressed + 1) * kMostInflated;
}

bool DecodeInto(std::span<const unsigned char> bytes, PngWork& work) {
    if (!ChunksAreSound(bytes)) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngInput input{bytes.data(), bytes.size(), 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_set_chunk_malloc_max(png, 8u << 20);
    // Every ancillary chunk but tRNS is skipped in small reads, never held:
    // none of them changes the pixels we ask for.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_read_fn(png, &input, ReadFromMemory);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    const bool rgb = colorType == PNG_COLOR_TYPE_RGB, rgba = colorType == PNG_COLOR_TYPE_RGB_ALPHA;
    if (bitDepth != 8 || !(rgb || rgba) || width == 0 || height == 0 ||
        static_cast<std::int64_t>(width) * height > kMaxImagePixels ||
        (work.into &&
         (static_cast<int>(width) != work.expectWidth || static_cast<int>(height) != work.expectHeight))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (rgb) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    work.width = static_cast<int>(width);
    work.height = static_cast<int>(height);
    work.hasAlpha = rgba;
    const std::size_t count = std::size_t(width) * height;
    if (!work.into) work.argb.resize(count);
    unsigned char* bytesOut = reinterpret_cast<unsigned char*>(work.into ? work.into : work.argb.data());
    work.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) work.rows[y] = bytesOut + std::size_t(width) * 4 * y;
    png_read_image(png, work.rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::uint32_t* out = work.into ? work.into : work.argb.data();
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* p = bytesOut + i * 4;
        out[i] = std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }
    return true;
}

}  // namespace
std::optional<Pixels> DecodePng(std::span<const unsigned char> bytes) {
    auto work = std::make_unique<PngWork>();
    if (!DecodeInto(bytes, *work)) return std::nullopt;
    Pixels pixels;
    pixels.width = work->width;
    pixels.height = work->height;
    pixels.hasAlpha = work->hasAlpha;
    pixels.argb = std::move(work->argb);
    return pixels;
}

bool DecodePngInto(std::span<const unsigned char> bytes, std::uint32_t* out, int width, int height,
                   bool& hasAlpha) {
    auto work = std::make_unique<PngWork>();
    work->into = out;
    work->expectWidth = width;
    work->expectHeight = height;
    if (!DecodeInto(bytes, *work)) return false;
    hasAlpha = work->hasAlpha;
    return true;
}

}  // namespace display
