// The test seam itself: running a main in-process and writing frames.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>

#include "screen.h"
#include "seam_state.h"
#include "test_seam.h"

namespace {

// Set by MainThatEnds from a draw made after its screen opened; -1 would mean EndProgram returned.
int drawnBeforeEnd = 0;

void MainThatEnds() {
    seam::SetVirtualTicks(true);
    OpenScreen(640, 480, 32, 60, 0);
    drawnBeforeEnd = RandomRange(1, 1000000);
    EndProgram();
    drawnBeforeEnd = -1;  // never reached
}

// Fails before any screen opens, so the exit hook must handle having nothing to close.
void MainThatFails() { FailProgram("no display"); }

// Returns without ending, leaving the screen open for the exit hook to close.
void MainThatReturns() { OpenScreen(640, 480, 0, 0, 0); }

void MainThatThrows() { throw std::runtime_error("out of luck"); }

TEST(SeamRunMain, GivesTheExitCodeTheProcessWouldHaveHad) {
    // Each main paired with its expected code: a normal end or return 0, FailProgram 1, an escaped
    // exception 255.
    const std::pair<void (*)(), int> cases[] = {
        {MainThatEnds, 0}, {MainThatFails, 1}, {MainThatReturns, 0}, {MainThatThrows, 255}};
    for (auto [programMain, code] : cases) {
        // A hook is set before each run so the check below shows RunMain clearing it, not that it
        // was never set.
        seam::SetFlipHook([] {});
        EXPECT_EQ(seam::RunMain(programMain), code);
        EXPECT_FALSE(display::Screen().open);  // the exit hook closed it
        EXPECT_FALSE(display::Seam().onFlip);  // and the hooks are cleared
        EXPECT_FALSE(display::Seam().returnOnEnd);
    }
    EXPECT_NE(drawnBeforeEnd, -1);
    seam::Reset();
}

TEST(SeamRunMain, EveryRunStartsTheGeneratorFromItsStartState) {
    // Seed 0 restarts the start state, so first is the first value of the unseeded sequence.
    SeedRandom(0);
    const int first = RandomRange(1, 1000000);
    RandomRange(1, 6);  // the generator moves on between runs
    seam::RunMain(MainThatEnds);
    // Each RunMain restarts the generator, so the draw inside MainThatEnds matches first both
    // times despite the draw in between.
    EXPECT_EQ(drawnBeforeEnd, first);
    seam::RunMain(MainThatEnds);
    EXPECT_EQ(drawnBeforeEnd, first);
    seam::Reset();
}

TEST(SeamWritePng, WritesThePixelsWithTheirAlpha) {
    // Words are 0xAARRGGBB; alphas 0xFF, 0x80, 0x00 and 0x7F check that alpha survives the round
    // trip, not just opaque pixels.
    const std::vector<std::uint32_t> pixels = {0xFF102030, 0x80FFFFFF, 0x00000000,
                                               0xFFFF0000, 0xFF00FF00, 0x7F0000FF};
    const std::string path = (std::filesystem::temp_directory_path() / "core_seam_test.png").string();
    ASSERT_TRUE(seam::WritePng(path, pixels, 3, 2));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in little-endian memory
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    std::vector<std::uint32_t> read(6);
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr));
    EXPECT_EQ(read, pixels);
    std::remove(path.c_str());
    // A 4 x 2 image needs eight pixels but only six are given, so WritePng must refuse.
    EXPECT_FALSE(seam::WritePng(path, pixels, 4, 2));  // too few pixels
}

}  // namespace
