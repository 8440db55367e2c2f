/*
 * Support code for the drawing tests: a per-test screen fixture, pixel readback as Rgb, exact
 * fills that leave the drawing state alone, and in-memory PNG pictures. EncodePng builds the
 * bytes, RegisterAsset stores them under a fresh embedded-asset name, and LoadPicture passes that
 * URL to LoadImageAsset so pictures go through the normal loader. UniformPicture only builds the
 * pixel list for LoadPicture. Dump writes the back buffer to a file only when an environment
 * variable is set.
 */
#include "draw_support.h"

#include <png.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>

#include "draw.h"

namespace drawtest {

void ScreenTest::SetUp() { ASSERT_NE(OpenScreen(640, 480, 0, 0, 0), nullptr); }
void ScreenTest::TearDown() { CloseScreen(); }

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb ColorAt(int x, int y) {
    const std::uint32_t p = seam::ReadPixel(x, y);
    // Red is taken from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, so 0x00C86432
    // gives (200, 100, 50).
    return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
}

::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, int tolerance) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

void Paint(int x, int y, int w, int h, Rgb color) {
    const display::DrawingState saved = display::DrawState();
    display::DrawState() = display::DrawingState{};
    SetDrawBlend(SOLIDBLEND);
    SetDrawColor(color.r, color.g, color.b);
    DrawFilledRect(float(x), float(y), float(w), float(h));
    display::DrawState() = saved;
}

namespace {
void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void Flush(png_structp) {}
}  // namespace

std::vector<unsigned char> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba,
                                     int colorType, int bitDepth, bool interlaced) {
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here. The structs are freed, a test failure is
    // recorded and an empty vector is returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the fixture";
        return {};
    }
    // Append adds each written chunk to out. Flush does nothing because there is no buffered
    // output to push.
    png_set_write_fn(png, &out, Append, Flush);
    png_set_IHDR(png, info, width, height, bitDepth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        // One entry per pixel is enough for the small fixtures.
        for (int i = 0; i < width * height && i < 256; ++i) {
            // Palette entry i takes pixel i's colour, matching the index i % 256 that each pixel
            // writes below. Only the first 256 pixels get an entry.
            palette.push_back({rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]});
        }
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    }
    png_write_info(png, info);
    // This maps libpng colour type numbers to channels: 6 (RGBA) is 4, 2 (RGB) is 3, 4 (gray with
    // alpha) is 2, and gray or palette is 1.
    const int channels = colorType == 6 ? 4 : colorType == 2 ? 3 : colorType == 4 ? 2 : 1;
    const int bytesPerSample = bitDepth == 16 ? 2 : 1;
    std::vector<unsigned char> rows(std::size_t(width) * height * channels * bytesPerSample);
    std::size_t o = 0;
    for (int i = 0; i < width * height; ++i) {
        for (int c = 0; c < channels; ++c) {
            const std::uint8_t v =
                colorType == PNG_COLOR_TYPE_PALETTE ? std::uint8_t(i % 256) : rgba[i * 4 + c];
            // At 16-bit depth each byte is written twice, so 0xAB becomes 0xABAB, the same
            // fraction of full scale.
            for (int k = 0; k < bytesPerSample; ++k) rows[o++] = v;
        }
    }
    std::vector<png_bytep> pointers(height);
    for (int y = 0; y < height; ++y)
        pointers[y] = rows.data() + std::size_t(y) * width * channels * bytesPerSample;
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string RegisterAsset(const std::string& name, std::vector<unsigned char> bytes) {
    // The deque holds every registered buffer for the life of the process. push_back leaves
    // earlier elements where they are, so pointers handed to RegisterEmbeddedAsset stay valid.
    static std::deque<std::vector<unsigned char>> kept;
    static int counter = 0;
    // The counter keeps names distinct. The third call with "picture.png" yields
    // "./test/3-picture.png".
    const std::string unique = "./test/" + std::to_string(++counter) + "-" + name;
    kept.push_back(std::move(bytes));
    RegisterEmbeddedAsset(unique, kept.back().data(), kept.back().size());
    return "incbin::" + unique;
}

TImagePtr LoadPicture(int width, int height, const std::vector<std::uint8_t>& rgba, int flags,
                      int colorType) {
    return LoadImageAsset(RegisterAsset("picture.png", EncodePng(width, height, rgba, colorType)), flags);
}

TImagePtr UniformPicture(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                         std::uint8_t a, int flags) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {r, g, b, a});
    return LoadPicture(width, height, rgba, flags);
}

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Dump(const std::string& name) {
    if (!std::getenv("DRAW_TEST_DUMP")) return;
    // The 640 × 480 size matches the screen that ScreenTest::SetUp opens.
    seam::WritePng(name + ".png", seam::ReadBackBuffer(), 640, 480);
}

}  // namespace drawtest
