// Key presses travel the real path: SDL key events on SDL's own queue,
// handled by KeyPressCount.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "test_seam.h"
#include "timers.h"

namespace {

void OpenFullScreen() { ASSERT_NE(OpenScreen(640, 480, 32, 60, 0), nullptr) << SDL_GetError(); }

class Keys : public testing::Test {
protected:
    void SetUp() override {
        seam::Reset();
        seam::SetVirtualTicks(true);  // no vsync trial when the screen opens
        InitPlatform();
    }
    void TearDown() override {
        CloseScreen();
        seam::Reset();
    }
    void Open() { OpenFullScreen(); }
};

TEST_F(Keys, PressesSinceTheLastCallForThatKeyThenZero) {
    Open();
    seam::PressKey(KEY_SPACE);
    seam::ReleaseKey(KEY_SPACE);
    seam::PressKey(KEY_SPACE);
    seam::PressKey('a');
    EXPECT_EQ(KeyPressCount(KEY_SPACE), 2);
    EXPECT_EQ(KeyPressCount(KEY_SPACE), 0);
    EXPECT_EQ(KeyPressCount('a'), 1);
    EXPECT_EQ(KeyPressCount('a'), 0);
}

TEST_F(Keys, AHeldKeysRepeatsDoNotCount) {
    Open();
    seam::PressKey(KEY_SPACE);
    for (int i = 0; i < 5; ++i) seam::PressKey(KEY_SPACE, true);
    EXPECT_EQ(KeyPressCount(KEY_SPACE), 1);
}

TEST_F(Keys, NothingCountsWhileNoScreenIsOpen) {
    seam::PressKey(KEY_SPACE);
    EXPECT_EQ(KeyPressCount(KEY_SPACE), 0);
    Open();
    seam::PressKey(KEY_SPACE);
    CloseScreen();
    EXPECT_EQ(KeyPressCount(KEY_SPACE), 0);  // pressed, but handled after the close
    seam::PressKey(KEY_SPACE);
    EXPECT_EQ(KeyPressCount(KEY_SPACE), 0);
}

TEST_F(Keys, OpeningTheScreenClearsTheCounts) {
    Open();
    seam::PressKey(KEY_SPACE);
    KeyPressCount('a');  // handles the press without asking about Space
    Open();
    EXPECT_EQ(KeyPressCount(KEY_SPACE), 0);
}

// Presses still waiting in the queue when a screen opens were made while no
// screen was open (or on the one before): none of them counts.
TEST_F(Keys, PressesFromBeforeTheOpeningDoNotCount) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"before the first opening", [] { seam::PressKey(KEY_SPACE); }},
        {"on the screen before, never asked, then closed",
         [] {
             OpenFullScreen();
             seam::PressKey(KEY_SPACE);
             CloseScreen();
         }},
        {"on the screen before, never asked, which the opening closes",
         [] {
             OpenFullScreen();
             seam::PressKey(KEY_SPACE);
         }},
        {"after the screen before was closed",
         [] {
             OpenFullScreen();
             CloseScreen();
             seam::PressKey(KEY_SPACE);
             seam::PressKey('a');
         }},
    };
    for (const auto& [what, before] : cases) {
        SCOPED_TRACE(what);
        before();
        Open();
        EXPECT_EQ(KeyPressCount(KEY_SPACE), 0);
        EXPECT_EQ(KeyPressCount('a'), 0);
        seam::PressKey(KEY_SPACE);  // and the new screen counts its own
        EXPECT_EQ(KeyPressCount(KEY_SPACE), 1);
    }
}

TEST_F(Keys, TicksWaitingInTheQueueOutliveTheDroppedPresses) {
    seam::SetVirtualTicks(false);  // real ticks; a window below needs no vsync trial
    const TTimerPtr timer = CreateTickTimer(100);
    const Uint32 tick = display::TimerEventType();
    while (SDL_PumpEvents(), SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, tick, tick) == 0) SDL_Delay(5);
    seam::PressKey(KEY_SPACE);
    ASSERT_NE(OpenScreen(640, 480, 0, 0, 0), nullptr) << SDL_GetError();
    EXPECT_GE(SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, tick, tick), 1);
    EXPECT_EQ(KeyPressCount(KEY_SPACE), 0);
}

TEST_F(Keys, KeyPressCountHandlesPendingEventsFirst) {
    Open();
    int pumps = 0;
    seam::SetPumpHook([&] {
        if (pumps++ == 0) seam::PressKey(KEY_SPACE);
    });
    EXPECT_EQ(KeyPressCount(KEY_SPACE), 1);
    EXPECT_EQ(pumps, 1);
}

}  // namespace
