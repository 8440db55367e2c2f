// Opening and closing the screen (the drawing itself is tested elsewhere).
#include "screen.h"

#include <gtest/gtest.h>

#include "draw.h"
#include "test_seam.h"

namespace {

class ScreenOpening : public testing::Test {
protected:
    void SetUp() override {
        // Virtual ticks make a wait for a tick return at once, so opening the screen never waits
        // on real timing.
        seam::Reset();
        seam::SetVirtualTicks(true);
    }
    void TearDown() override {
        // Closing before Reset leaves the next test with no screen open, whatever this test
        // opened.
        CloseScreen();
        seam::Reset();
    }
};

TEST_F(ScreenOpening, FullScreenOnTheDesktopWithA640By480BackBuffer) {
    // Depth 32 asks for the full-screen desktop mode; depth 0, tested below, asks for a window.
    ASSERT_NE(OpenScreen(640, 480, 32, 60, 0), nullptr) << SDL_GetError();
    const auto& s = display::Screen();
    EXPECT_TRUE(SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    int w = 0, h = 0;
    ASSERT_EQ(SDL_QueryTexture(s.backBuffer, nullptr, nullptr, &w, &h), 0);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // One 32-bit word per back-buffer pixel: 640 x 480 = 307200.
    EXPECT_EQ(seam::ReadBackBuffer().size(), 640u * 480u);
}

TEST_F(ScreenOpening, PutsThePointerAtTheMiddleOfTheScreen) {
    ASSERT_NE(OpenScreen(640, 480, 32, 60, 0), nullptr) << SDL_GetError();
    int w = 0, h = 0;
    SDL_GetWindowSize(display::Screen().window, &w, &h);
    // Pumps events so the mouse state reflects the pointer warp that opening the screen made.
    SDL_PumpEvents();
    int x = -1, y = -1;
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ(x, w / 2);
    EXPECT_EQ(y, h / 2);
}

TEST_F(ScreenOpening, ResetsTheDrawingState) {
    ASSERT_NE(OpenScreen(640, 480, 32, 60, 0), nullptr);
    // Every field is moved off its default before the second open, so each check below shows a
    // reset rather than a value left alone.
    display::DrawState() = display::DrawingState{1, 2, 3, 0.5f, ALPHABLEND, 45.0f, 2.0f, 3.0f, nullptr};
    ASSERT_NE(OpenScreen(640, 480, 32, 60, 0), nullptr);
    const auto& d = display::DrawState();
    EXPECT_EQ(std::tie(d.red, d.green, d.blue), std::make_tuple(255, 255, 255));
    EXPECT_EQ(d.alpha, 1.0f);
    EXPECT_EQ(d.blend, MASKBLEND);
    EXPECT_EQ(d.rotation, 0.0f);
    EXPECT_EQ(std::tie(d.scaleX, d.scaleY), std::make_tuple(1.0f, 1.0f));
    EXPECT_EQ(d.font, nullptr);
}

TEST_F(ScreenOpening, ASecondOpenScreenClosesTheFirst) {
    ASSERT_NE(OpenScreen(640, 480, 32, 60, 0), nullptr);
    ASSERT_NE(OpenScreen(640, 480, 32, 60, 0), nullptr);
    int windows = 0;
    // Probes SDL window IDs 1 to 99; exactly one found means the first screen's window was
    // destroyed when the second opened.
    for (Uint32 id = 1; id < 100; ++id) windows += SDL_GetWindowFromID(id) != nullptr;
    EXPECT_EQ(windows, 1);
    EXPECT_TRUE(display::Screen().open);
    CloseScreen();
    EXPECT_FALSE(display::Screen().open);
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));  // nothing of either screen is left
}

TEST_F(ScreenOpening, CloseScreenWithoutAScreenDoesNothing) {
    CloseScreen();
    ASSERT_NE(OpenScreen(640, 480, 32, 60, 0), nullptr);
    CloseScreen();
    CloseScreen();  // as the exit hook does after an explicit close
    EXPECT_FALSE(display::Screen().open);
    EXPECT_NE(OpenScreen(640, 480, 32, 60, 0), nullptr);  // and it opens again
}

TEST_F(ScreenOpening, DepthZeroOpensAWindow) {
    ASSERT_NE(OpenScreen(640, 480, 0, 60, 0), nullptr);
    EXPECT_FALSE(SDL_GetWindowFlags(display::Screen().window) & SDL_WINDOW_FULLSCREEN);
}

}  // namespace

namespace {

// What the window shows at each present.
struct Shown {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    // Drops the alpha byte and indexes row by row, so colours compare as 0xRRGGBB.
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x] & 0xFFFFFF; }
};

// Four quadrants of distinct colours, presented once.
Shown PresentQuadrants() {
    Shown shown;
    // Keeps the last frame the window presents, copied with its size into the local result.
    seam::SetPresentHook([&](const std::vector<std::uint32_t>& p, int w, int h) { shown = {p, w, h}; });
    SetDrawBlend(SOLIDBLEND);
    const int colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    for (int q = 0; q < 4; ++q) {
        SetDrawColor(colours[q][0], colours[q][1], colours[q][2]);
        // q % 2 picks the column and q / 2 the row: red at (0, 0), green at (320, 0), blue at (0,
        // 240), yellow at (320, 240), each 320 x 240.
        DrawFilledRect(float(q % 2 * 320), float(q / 2 * 240), 320, 240);
    }
    FlipScreen(-1);
    return shown;
}

}  // namespace

TEST_F(ScreenOpening, PresentScalesTheBackBufferToFillTheScreenKeepingItsShape) {
    ASSERT_NE(OpenScreen(640, 480, 32, 60, 0), nullptr) << SDL_GetError();
    const Shown shown = PresentQuadrants();
    ASSERT_GT(shown.width, 640) << "the offscreen desktop is larger than the back buffer";
    // Worked case for a 1920 x 1080 screen: factor = min(3, 2.25) = 2.25, so w = 1440, h = 1080,
    // left = 240, top = 0.
    const double factor = std::min(shown.width / 640.0, shown.height / 480.0);
    const int w = int(640 * factor + 0.5), h = int(480 * factor + 0.5);
    const int left = (shown.width - w) / 2, top = (shown.height - h) / 2;
    EXPECT_TRUE(w == shown.width || h == shown.height) << "fills one side of the screen";
    // Each quadrant at the middle of its place on the screen.
    EXPECT_EQ(shown.At(left + w / 4, top + h / 4), 0xFF0000u);
    EXPECT_EQ(shown.At(left + 3 * w / 4, top + h / 4), 0x00FF00u);
    EXPECT_EQ(shown.At(left + w / 4, top + 3 * h / 4), 0x0000FFu);
    EXPECT_EQ(shown.At(left + 3 * w / 4, top + 3 * h / 4), 0xFFFF00u);
    // The corners of the picture reach the corners of its place.
    EXPECT_EQ(shown.At(left + 1, top + 1), 0xFF0000u);
    // One pixel in from each corner, so rounding at the picture's edge cannot land on the black
    // border.
    EXPECT_EQ(shown.At(left + w - 2, top + h - 2), 0xFFFF00u);
    // Black around it, where the screen's shape differs.
    if (left > 0) {
        // The column just left of the picture, at mid-height, must be border black.
        EXPECT_EQ(shown.At(left - 1, shown.height / 2), 0u);
    }
    if (top > 0) {
        EXPECT_EQ(shown.At(shown.width / 2, top - 1), 0u);
    }
}

TEST_F(ScreenOpening, AWindowOfTheBackBuffersSizeShowsItPixelForPixel) {
    ASSERT_NE(OpenScreen(640, 480, 0, 60, 0), nullptr) << SDL_GetError();
    const Shown shown = PresentQuadrants();
    ASSERT_EQ(shown.width, 640);
    ASSERT_EQ(shown.height, 480);
    // 319 and 320 sit on either side of the quadrant boundary, so any scaling or filtering would
    // blur the colours there.
    EXPECT_EQ(shown.At(319, 239), 0xFF0000u);
    EXPECT_EQ(shown.At(320, 239), 0x00FF00u);
    EXPECT_EQ(shown.At(319, 240), 0x0000FFu);
    EXPECT_EQ(shown.At(639, 479), 0xFFFF00u);
}
