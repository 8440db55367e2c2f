// Opening and closing the screen (the drawing itself is tested elsewhere).
#include <gtest/gtest.h>

#include "internal.h"

namespace {

// Each test starts from a reset seam with virtual ticks. TearDown closes any screen, so the next
// test starts with video shut down.
class ScreenOpening : public testing::Test {
protected:
    void SetUp() override {
        seam::Reset();
        seam::SetVirtualTicks(true);
    }
    void TearDown() override {
        CloseScreen();
        seam::Reset();
    }
};

TEST_F(ScreenOpening, FullScreenOnTheDesktopWithA640By480BackBuffer) {
    ASSERT_NE(OpenScreen(640, 480, 32, 60, 0), nullptr) << SDL_GetError();
    const auto& s = display::Screen();
    // The window takes the desktop's full-screen mode, while the requested 640x480 size lives in
    // the back-buffer texture.
    EXPECT_TRUE(SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    int w = 0, h = 0;
    ASSERT_EQ(SDL_QueryTexture(s.backBuffer, nullptr, nullptr, &w, &h), 0);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(seam::ReadBackBuffer().size(), 640u * 480u);
}

TEST_F(ScreenOpening, PutsThePointerAtTheMiddleOfTheScreen) {
    ASSERT_NE(OpenScreen(640, 480, 32, 60, 0), nullptr) << SDL_GetError();
    int w = 0, h = 0;
    SDL_GetWindowSize(display::Screen().window, &w, &h);
    // Events are pumped first so that the mouse state reflects the pointer move OpenScreen made.
    SDL_PumpEvents();
    int x = -1, y = -1;
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ(x, w / 2);
    EXPECT_EQ(y, h / 2);
}

TEST_F(ScreenOpening, ResetsTheDrawingState) {
    ASSERT_NE(OpenScreen(640, 480, 32, 60, 0), nullptr);
    // Every field of the draw state is changed, so the second OpenScreen must reset each one.
    display::DrawState() = display::DrawContext{1, 2, 3, 0.5f, ALPHABLEND, 45.0f, 2.0f, 3.0f, nullptr};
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
    // Counts live windows by probing SDL window IDs 1 to 99.
    for (Uint32 id = 1; id < 100; ++id) windows += SDL_GetWindowFromID(id) != nullptr;
    EXPECT_EQ(windows, 1);
    EXPECT_TRUE(display::Screen().open);
    CloseScreen();
    EXPECT_FALSE(display::Screen().open);
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));  // nothing of either screen is left
}

// CloseScreen is accepted with no screen open, both before any open and twice in a row.
TEST_F(ScreenOpening, CloseScreenWithoutAScreenDoesNothing) {
    CloseScreen();
    ASSERT_NE(OpenScreen(640, 480, 32, 60, 0), nullptr);
    CloseScreen();
    CloseScreen();  // as the exit hook does after an explicit close
    EXPECT_FALSE(display::Screen().open);
    EXPECT_NE(OpenScreen(640, 480, 32, 60, 0), nullptr);  // and it opens again
}

// Checking SDL_WINDOW_FULLSCREEN also rules out desktop full screen, because that flag includes
// this bit.
TEST_F(ScreenOpening, DepthZeroOpensAWindow) {
    ASSERT_NE(OpenScreen(640, 480, 0, 60, 0), nullptr);
    EXPECT_FALSE(SDL_GetWindowFlags(display::Screen().window) & SDL_WINDOW_FULLSCREEN);
}

}  // namespace
