// Helpers of the drawing tests: an open screen per test, pictures written as
// PNG bytes and registered as assets, and reading the back buffer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display.h"
#include "test_seam.h"

namespace drawtest {

// Opens a 640 x 480 window screen before each test and closes it after.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

Rgb ColorAt(int x, int y);
// Every channel within tolerance of the expected one.
::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, int tolerance = 2);

// Fills the back buffer's rectangle with an exact colour (solid rectangle),
// leaving the drawing state as it was.
void Paint(int x, int y, int w, int h, Rgb color);

// PNG bytes of the given pixels. colorType is libpng's (2 RGB, 6 RGBA, 3
// palette, 0 gray); rgba holds 4 bytes per pixel whatever the type.
std::vector<unsigned char> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba,
                                     int colorType = 6, int bitDepth = 8, bool interlaced = false);
// Registers bytes under a fresh asset name; gives the "incbin::" URL. The
// bytes live until the process ends.
std::string RegisterAsset(const std::string& name, std::vector<unsigned char> bytes);
// Shorthand: a picture from RGBA pixels, through the real loader.
TImagePtr LoadPicture(int width, int height, const std::vector<std::uint8_t>& rgba, int flags,
                      int colorType = 6);
// A width x height picture of one RGBA colour.
TImagePtr UniformPicture(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                         std::uint8_t a, int flags = 0);
// Bytes of a file (the test fixtures).
std::vector<unsigned char> ReadFile(const std::string& path);

// Writes the back buffer as <name>.png in the test's working directory when
// DRAW_TEST_DUMP is set, to look at what a test drew.
void Dump(const std::string& name);

}  // namespace drawtest
