// Key presses travel the real path: SDL key events on SDL's own queue,
// handled by KeyPressCount.
#include <gtest/gtest.h>

#include "internal.h"

namespace {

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
    void Open() { ASSERT_NE(OpenScreen(640, 480, 32, 60, 0), nullptr) << SDL_GetError(); }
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
