// Pictures whose chunks claim more than the file holds: the loader refuses
// them without first taking the memory they claim. The files are built here,
// chunk by chunk.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdlib>
#include <deque>
#include <string>

#include "image.h"
#include "test_seam.h"

namespace {

std::string Be32(std::uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

std::string Chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    return Be32(std::uint32_t(data.size())) + body + Be32(std::uint32_t(crc));
}

const std::string kSignature = "\x89PNG\r\n\x1a\n";

// 8-bit RGB (colour type 2) or RGBA (6).
std::string Header(std::uint32_t width, std::uint32_t height, int colorType = 2) {
    return Chunk("IHDR", Be32(width) + Be32(height) + std::string{8, char(colorType), 0, 0, 0});
}

std::string Compressed(const std::string& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              uLong(raw.size()), 9);
    out.resize(size);
    return out;
}

// A whole picture: header, the given chunks, its rows (each with its filter
// byte) compressed, the end.
std::string Png(std::uint32_t width, std::uint32_t height, int colorType, const std::string& rows,
                const std::string& before = "") {
    return kSignature + Header(width, height, colorType) + before + Chunk("IDAT", Compressed(rows)) +
           Chunk("IEND", "");
}

TImagePtr Load(const std::string& bytes, int flags = 0) {
    static std::deque<std::string> kept;  // registered bytes must stay
    kept.push_back(bytes);
    const std::string name = "./png_limits/" + std::to_string(kept.size());
    RegisterEmbeddedAsset(name, reinterpret_cast<const unsigned char*>(kept.back().data()),
                          kept.back().size());
    return LoadImageAsset("incbin::" + name, flags);
}

// The process's peak resident memory so far, in MB.
long PeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Each case is a 45-byte file: signature, header, and a chunk that declares
// more bytes than the four that follow it.
TEST(PngLimits, AChunkLongerThanTheBytesLeftGivesNone) {
    const long before = PeakMb();
    for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "eXIf", "pCAL", "sCAL", "quAK", "IDAT"}) {
        for (std::uint32_t declared : {0x7FFFFFFFu, 100000000u, 5u, 0x80000000u, 0xFFFFFFFFu}) {
            const std::string bytes =
                kSignature + Header(16, 16) + Be32(declared) + type + std::string(4, '\0');
            ASSERT_EQ(bytes.size(), 45u);
            EXPECT_EQ(Load(bytes), nullptr) << type << " declaring " << declared;
        }
    }
    EXPECT_LT(PeakMb() - before, 16) << "MB taken by refused pictures";
}

// zlib expands at most about 1032 to 1: a picture whose rows need more than
// that from its compressed data cannot come from it.
TEST(PngLimits, PixelsTheCompressedDataCannotHoldGiveNone) {
    const std::string someRows(64, '\0');
    const struct {
        std::uint32_t width, height;
        int colorType;
    } cases[] = {{4096, 4096, 2}, {4096, 4096, 6}, {3000, 2000, 6}, {1024, 64, 2}};
    const long before = PeakMb();
    for (const auto& c : cases) {
        const std::string bytes = Png(c.width, c.height, c.colorType, someRows);
        EXPECT_LT(bytes.size(), 80u);
        EXPECT_EQ(Load(bytes), nullptr) << c.width << " x " << c.height;
    }
    EXPECT_LT(PeakMb() - before, 16) << "MB taken by refused pictures";
}

// The most that zlib packs into few bytes: rows of one colour, compressed as
// far as it goes, still load.
TEST(PngLimits, TheMostCompressedPicturesStillLoad) {
    for (auto [side, colorType] : {std::pair{1024u, 6}, std::pair{2048u, 2}, std::pair{1u, 2}}) {
        const std::size_t rowBytes = side * (colorType == 6 ? 4 : 3) + 1;
        const std::string rows(rowBytes * side, '\0');
        const TImagePtr image = Load(Png(side, side, colorType, rows));
        ASSERT_NE(image, nullptr) << side;
        EXPECT_EQ(image->width, int(side));
        EXPECT_EQ(image->height, int(side));
    }
}

// Chunks the loader never uses, each with an honest length, change nothing
// of the picture drawn. Drawn on SDL's software renderer (the dummy driver),
// so that the whole suite can run with leak checking.
TEST(PngLimits, AncillaryChunksAreSkipped) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    seam::Reset();
    seam::SetVirtualTicks(true);
    ASSERT_NE(OpenScreen(640, 480, 0, 0, 0), nullptr) << SDL_GetError();
    std::string rows;
    for (int y = 0; y < 2; ++y) rows += std::string{0, char(200), 10, char(20 + y), 30, char(40 + y), 50};
    const std::string ancillary = Chunk("gAMA", Be32(45455)) + Chunk("sRGB", std::string(1, '\0')) +
                                  Chunk("tEXt", std::string("Title\0sky", 9)) +
                                  Chunk("zTXt", std::string("Note\0\0", 6) + Compressed("clouds")) +
                                  Chunk("pHYs", std::string(9, '\1')) + Chunk("quAK", "private") +
                                  Chunk("tIME", std::string(7, '\0'));
    const TImagePtr image = Load(Png(2, 2, 2, rows, ancillary));
    ASSERT_NE(image, nullptr);
    SetDrawBlend(SOLIDBLEND);
    DrawImageAt(image, 10, 20, 0);
    EXPECT_EQ(seam::ReadPixel(10, 20) & 0xFFFFFF, 0xC80A14u);
    EXPECT_EQ(seam::ReadPixel(11, 20) & 0xFFFFFF, 0x1E2832u);
    EXPECT_EQ(seam::ReadPixel(10, 21) & 0xFFFFFF, 0xC80A15u);
    EXPECT_EQ(seam::ReadPixel(11, 21) & 0xFFFFFF, 0x1E2932u);
    CloseScreen();
    seam::Reset();
}

}  // namespace
