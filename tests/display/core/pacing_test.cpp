// Presentation pacing on a clock the test controls; nothing sleeps.
#include "pacing.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "test_seam.h"

namespace {

using display::FrameSchedule;
using display::VsyncTrial;

constexpr std::uint64_t kMs = 1000;

// Sleeps asked of a schedule when every call comes right after the last
// present.
std::vector<std::uint64_t> OnTimeSleeps(int rate, int calls) {
    std::uint64_t now = 5000 * kMs;
    FrameSchedule schedule(rate, now);
    std::vector<std::uint64_t> sleeps;
    for (int i = 0; i < calls; ++i) {
        const std::uint64_t at = schedule.NextPresent(now);
        sleeps.push_back((at - now) / kMs);
        now = at;
    }
    return sleeps;
}

TEST(FrameSchedule, SlotsOf16And17And17MillisecondsAt60) {
    const auto sleeps = OnTimeSleeps(60, 120);
    EXPECT_EQ(std::vector<std::uint64_t>(sleeps.begin(), sleeps.begin() + 6),
              (std::vector<std::uint64_t>{16, 17, 17, 16, 17, 17}));
    std::uint64_t total = 0;
    for (std::uint64_t s : sleeps) total += s;
    EXPECT_EQ(total, 2000u);  // 1000 ms in 60 slots, second after second
}

TEST(FrameSchedule, OtherRatesShareOutTheSecond) {
    const std::pair<int, std::vector<std::uint64_t>> cases[] = {
        {50, {20, 20, 20, 20}}, {100, {10, 10, 10, 10}}, {75, {13, 13, 14, 13}}, {1, {1000, 1000}}};
    for (const auto& [rate, expected] : cases)
        EXPECT_EQ(OnTimeSleeps(rate, static_cast<int>(expected.size())), expected) << rate;
}

TEST(FrameSchedule, ACallAfterItsSlotPresentsAtOnceAndRestartsTheSchedule) {
    FrameSchedule schedule(60, 0);
    EXPECT_EQ(schedule.NextPresent(10 * kMs), 16 * kMs);  // early: waits for its slot
    EXPECT_EQ(schedule.NextPresent(20 * kMs), 33 * kMs);
    EXPECT_EQ(schedule.NextPresent(33 * kMs), 50 * kMs);  // exactly at the slot's end is in time
    EXPECT_EQ(schedule.NextPresent(80 * kMs), 80 * kMs);  // late: at once
    EXPECT_EQ(schedule.NextPresent(81 * kMs), 96 * kMs);  // the new schedule's first slot
    EXPECT_EQ(schedule.NextPresent(96 * kMs), 113 * kMs);
    EXPECT_EQ(schedule.NextPresent(113 * kMs), 130 * kMs);
    EXPECT_EQ(schedule.NextPresent(146 * kMs + 1), 146 * kMs + 1);  // a microsecond after its slot is late
}

struct TrialCase {
    const char* what;
    int rate;
    std::vector<std::uint64_t> lasted;  // each presentation, microseconds
    bool finished;
    bool vsync;
};

// Feeds the presentations of a case to a trial.
VsyncTrial RunTrial(const TrialCase& c) {
    std::uint64_t now = 777 * kMs;
    VsyncTrial trial(c.rate, now);
    for (std::uint64_t lasted : c.lasted) {
        trial.AddPresentation(now, now + lasted);
        now += lasted;
    }
    return trial;
}

TEST(VsyncTrial, ThreeInARowWithinAMillisecondOfTheSlotTrustVsync) {
    const TrialCase cases[] = {
        {"steady 60 Hz", 60, {16667, 16667, 16667}, true, true},
        {"two are not enough", 60, {16667, 16667}, false, false},
        {"the row restarts", 60, {16667, 16667, 2000, 16667, 16667}, false, false},
        {"after a slow first", 60, {40000, 16667, 16667, 16667}, true, true},
        {"15 and 17 whole ms are within 1", 60, {15000, 17999, 16000}, true, true},
        {"14 whole ms is not", 60, {16667, 14999, 16667, 16667}, false, false},
        {"18 whole ms is not", 60, {16667, 18000, 16667, 16667}, false, false},
        {"at 75 Hz slots of 13 ms", 75, {13333, 13333, 13333}, true, true},
        {"no wait at all", 60, {100, 100, 100, 100, 100}, false, false},
    };
    for (const auto& c : cases) {
        const VsyncTrial trial = RunTrial(c);
        EXPECT_EQ(trial.Finished(), c.finished) << c.what;
        EXPECT_EQ(trial.VsyncPaces(), c.vsync) << c.what;
    }
}

// With no rate to compare with, five presentations in a row of one
// display's period trust vsync.
TEST(VsyncTrial, WithNoRateFiveInARowOfOnePlausiblePeriodTrustVsync) {
    const TrialCase cases[] = {
        {"60 Hz", 0, {16667, 16667, 16667, 16667, 16667}, true, true},
        {"four are not enough", 0, {16667, 16667, 16667, 16667}, false, false},
        {"144 Hz", 0, {6944, 6944, 6944, 6944, 6944}, true, true},
        {"30 Hz", 0, {33333, 33333, 33333, 33333, 33333}, true, true},
        {"5 whole ms, the shortest", 0, {5000, 5400, 5999, 5500, 5000}, true, true},
        {"50 whole ms, the longest", 0, {50999, 50000, 50500, 50999, 50000}, true, true},
        {"4 whole ms: a present that did not wait", 0, {4999, 4999, 4999, 4999, 4999, 4999}, false, false},
        {"51 whole ms", 0, {51000, 51000, 51000, 51000, 51000, 51000}, false, false},
        {"no wait at all", 0, {2600, 2600, 2600, 2600, 2600, 2600}, false, false},
        {"more than a millisecond apart", 0, {16000, 17001, 16500, 16500, 16500}, false, false},
        {"a busy machine's slow presents", 0, {7100, 7800, 8100, 6400, 7500, 7000, 7900}, false, false},
        {"uneven, then settled", 0, {16667, 33333, 16667, 16667, 16667, 16667, 16667}, true, true},
        {"the row restarts", 0, {16667, 16667, 16667, 16667, 2000, 16667, 16667, 16667, 16667}, false, false},
    };
    for (const auto& c : cases) {
        const VsyncTrial trial = RunTrial(c);
        EXPECT_EQ(trial.Finished(), c.finished) << c.what;
        EXPECT_EQ(trial.VsyncPaces(), c.vsync) << c.what;
    }
}

TEST(VsyncTrial, GivesUpAfterOneSecond) {
    // A 120 Hz display asked for 60; presents that do not wait, with no rate.
    for (auto [rate, lasted] : {std::pair{60, 8 * kMs}, std::pair{0, 2 * kMs}}) {
        VsyncTrial trial(rate, 0);
        std::uint64_t now = 0;
        std::uint64_t presents = 0;
        while (!trial.Finished()) {
            trial.AddPresentation(now, now + lasted);
            now += lasted;
            ++presents;
        }
        EXPECT_FALSE(trial.VsyncPaces()) << rate;
        EXPECT_EQ(presents, 1000 * kMs / lasted) << rate;
    }
}

// FlipScreen(-1) itself, in a window at 60 Hz, on a clock whose time moves
// only when the layer sleeps or the test says so.
TEST(FlipScreenPacing, AWindowFollowsTheScheduleAndRestartsItWhenLate) {
    seam::Reset();
    std::uint64_t now = 1000 * kMs;
    std::vector<std::uint64_t> sleeps;
    seam::SetClock([&] { return now; },
                   [&](std::uint64_t micros) {
                       sleeps.push_back(micros / kMs);
                       now += micros;
                   });
    ASSERT_NE(OpenScreen(640, 480, 0, 60, 0), nullptr) << SDL_GetError();
    for (int i = 0; i < 4; ++i) FlipScreen(-1);
    EXPECT_EQ(sleeps, (std::vector<std::uint64_t>{16, 17, 17, 16}));
    sleeps.clear();
    now += 40 * kMs;  // a slow frame
    FlipScreen(-1);
    EXPECT_TRUE(sleeps.empty());
    now += 5 * kMs;
    FlipScreen(-1);
    EXPECT_EQ(sleeps, (std::vector<std::uint64_t>{11}));
    CloseScreen();
    seam::Reset();
}

TEST(FlipScreenPacing, VirtualTicksNeitherPaceNorTrial) {
    seam::Reset();
    seam::SetVirtualTicks(true);
    int sleeps = 0, readings = 0;
    seam::SetClock([&] { return static_cast<std::uint64_t>(++readings) * kMs; },
                   [&](std::uint64_t) { ++sleeps; });
    ASSERT_NE(OpenScreen(640, 480, 32, 60, 0), nullptr);
    ASSERT_NE(OpenScreen(640, 480, 0, 60, 0), nullptr);
    for (int i = 0; i < 5; ++i) FlipScreen(-1);
    EXPECT_EQ(sleeps, 0);
    EXPECT_EQ(readings, 0);
    CloseScreen();
    seam::Reset();
}

// The full screen's trial decides from its own timing of the presents: on a
// clock that moves 4 ms at every reading each present lasts 4 ms, so
// FlipScreen sleeps by the schedule.
TEST(FlipScreenPacing, AFullScreenWhoseVsyncDoesNotPaceUsesTheSchedule) {
    seam::Reset();
    std::uint64_t now = 0;
    int sleeps = 0;
    seam::SetClock([&] { return now += 4 * kMs; },
                   [&](std::uint64_t micros) {
                       ++sleeps;
                       now += micros;
                   });
    ASSERT_NE(OpenScreen(640, 480, 32, 60, 0), nullptr);
    EXPECT_LT(now, 1100 * kMs);  // the trial stopped after its second
    FlipScreen(-1);
    EXPECT_EQ(sleeps, 1);
    CloseScreen();
    seam::Reset();
}

// On a clock where each present lasts 16 ms at 60 Hz the trial trusts vsync,
// and FlipScreen leaves the pacing to it.
TEST(FlipScreenPacing, AFullScreenWhoseVsyncPacesWaitsForIt) {
    seam::Reset();
    std::uint64_t now = 0;
    int readings = 0, sleeps = 0;
    seam::SetClock(
        [&] {
            ++readings;
            return now += 16 * kMs + 500;
        },
        [&](std::uint64_t) { ++sleeps; });
    ASSERT_NE(OpenScreen(640, 480, 32, 60, 0), nullptr);
    if (readings == 0) GTEST_SKIP() << "this renderer cannot turn vsync on";
    EXPECT_EQ(readings, 7);  // the start and three presents
    for (int i = 0; i < 3; ++i) FlipScreen(-1);
    EXPECT_EQ(sleeps, 0);
    EXPECT_EQ(readings, 7);
    CloseScreen();
    seam::Reset();
}

// Full screen at rate 0 trusts vsync no more than at a rate: on a clock
// where each trial present lasts 3 ms the vsync does not wait, and
// FlipScreen sleeps by a schedule at 60 (the offscreen display reports no
// rate).
TEST(FlipScreenPacing, AFullScreenAtRate0WhoseVsyncDoesNotPaceUsesTheScheduleAt60) {
    seam::Reset();
    std::uint64_t now = 0, perReading = 3 * kMs;
    std::vector<std::uint64_t> sleeps;
    seam::SetClock([&] { return now += perReading; },
                   [&](std::uint64_t micros) {
                       sleeps.push_back(micros / kMs);
                       now += micros;
                   });
    ASSERT_NE(OpenScreen(640, 480, 32, 0, 0), nullptr) << SDL_GetError();
    EXPECT_GE(now, 1000 * kMs);  // the trial's second
    perReading = 0;              // from here on time moves only when the layer sleeps
    for (int i = 0; i < 4; ++i) FlipScreen(-1);
    EXPECT_EQ(sleeps, (std::vector<std::uint64_t>{16, 17, 17, 16}));
    CloseScreen();
    seam::Reset();
}

// At rate 0, presents that each last a display's period trust vsync.
TEST(FlipScreenPacing, AFullScreenAtRate0WhoseVsyncPacesWaitsForIt) {
    seam::Reset();
    std::uint64_t now = 0;
    int readings = 0, sleeps = 0;
    seam::SetClock(
        [&] {
            ++readings;
            return now += 6 * kMs + 900;  // 144 Hz
        },
        [&](std::uint64_t) { ++sleeps; });
    ASSERT_NE(OpenScreen(640, 480, 32, 0, 0), nullptr);
    EXPECT_EQ(readings, 11);  // the start and five presents
    for (int i = 0; i < 3; ++i) FlipScreen(-1);
    EXPECT_EQ(sleeps, 0);
    EXPECT_EQ(readings, 11);
    CloseScreen();
    seam::Reset();
}

// A window at rate 0 is not paced at all.
TEST(FlipScreenPacing, AWindowAtRate0PresentsAtOnce) {
    seam::Reset();
    int readings = 0, sleeps = 0;
    seam::SetClock([&] { return static_cast<std::uint64_t>(++readings) * kMs; },
                   [&](std::uint64_t) { ++sleeps; });
    ASSERT_NE(OpenScreen(640, 480, 0, 0, 0), nullptr);
    for (int i = 0; i < 3; ++i) FlipScreen(-1);
    EXPECT_EQ(sleeps, 0);
    EXPECT_EQ(readings, 0);
    CloseScreen();
    seam::Reset();
}

}  // namespace
