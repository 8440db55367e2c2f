// Tick timers on SDL's real timer thread and event queue. Where a test needs
// ticks to have arrived it sleeps until they wait in the queue; what load can
// delay is only ever bounded from the side that load cannot break.
#include "timers.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "test_seam.h"

namespace {

class Timers : public testing::Test {
protected:
    void SetUp() override {
        seam::Reset();
        InitPlatform();
    }
    void TearDown() override { seam::Reset(); }

    // Sleeps, as a long frame would, until ticks wait in the queue.
    static void SleepUntilTicksArePending(int count = 1) {
        const Uint32 type = display::TimerEventType();
        while (SDL_PumpEvents(), SDL_PeepEvents(nullptr, count, SDL_PEEKEVENT, type, type) < count)
            SDL_Delay(5);
    }

    // Ticks due since `since` (SDL's milliseconds) for a period: no timer
    // made after `since` can have posted more by now.
    static long DueSince(std::uint64_t since, std::uint32_t periodMs) {
        return static_cast<long>((SDL_GetTicks64() - since) / periodMs);
    }

    static void PushUnrelatedEvent() {
        static const Uint32 type = SDL_RegisterEvents(1);  // a type no timer uses
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
    }
};

TEST_F(Timers, PeriodIsAThousandOverTheRateCutToWholeMilliseconds) {
    const std::pair<int, std::uint32_t> cases[] = {{50, 20}, {100, 10}, {60, 16},
                                                   {3, 333}, {7, 142},  {1000, 1}};
    for (auto [rate, period] : cases) {
        const TTimerPtr timer = CreateTickTimer(rate);
        ASSERT_NE(timer, nullptr) << rate;
        EXPECT_EQ(display::TimerPeriodMs(timer), period) << rate;
    }
    for (int rate : {0, -5, 1001}) EXPECT_EQ(CreateTickTimer(rate), nullptr) << rate;
}

TEST_F(Timers, TheSeventeenthRunningTimerGivesNone) {
    std::vector<TTimerPtr> timers;
    for (int i = 0; i < 16; ++i) {
        timers.push_back(CreateTickTimer(1));
        ASSERT_NE(timers.back(), nullptr) << i;
    }
    EXPECT_EQ(CreateTickTimer(1), nullptr);
    StopTickTimer(timers[3]);  // a stopped timer no longer runs
    TTimerPtr again = CreateTickTimer(1);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(CreateTickTimer(1), nullptr);
    timers[5].reset();  // nor does one that is gone
    EXPECT_NE(CreateTickTimer(1), nullptr);
}

TEST_F(Timers, AStoppedTimerGivesZeroAtOnce) {
    const TTimerPtr timer = CreateTickTimer(1);
    StopTickTimer(timer);
    EXPECT_EQ(WaitTick(timer), 0);  // would wait a second for a tick otherwise
    StopTickTimer(timer);
    EXPECT_EQ(WaitTick(timer), 0);
    EXPECT_EQ(WaitTick(nullptr), 0);
}

TEST_F(Timers, WaitTickGivesTheTicksSinceItLastReturned) {
    const TTimerPtr timer = CreateTickTimer(100);
    EXPECT_GE(WaitTick(timer), 1);
    SleepUntilTicksArePending(5);  // a long frame
    EXPECT_GE(WaitTick(timer), 5);
}

TEST_F(Timers, ATickCountedWhileTheFrameWasDrawnDoesNotEndTheWaitByItself) {
    const TTimerPtr timer = CreateTickTimer(10);
    SleepUntilTicksArePending();  // the first tick arrives while the frame is drawn,
    KeyPressCount(KEY_SPACE);     // and asking for a key counts it
    // The wait still waits for the next event, the second tick, which it counts too.
    EXPECT_GE(WaitTick(timer), 2);
}

TEST_F(Timers, AnyNewEventEndsTheWaitOnceATickWasCounted) {
    const TTimerPtr timer = CreateTickTimer(2);
    SleepUntilTicksArePending();  // the first tick at 500 ms, the second not before 1000 ms
    KeyPressCount(KEY_SPACE);
    int handlings = 0;
    seam::SetPumpHook([&] { ++handlings; });
    PushUnrelatedEvent();
    EXPECT_GE(WaitTick(timer), 1);
    EXPECT_EQ(handlings, 1);  // the unrelated event ended it: no wait for a further tick
}

TEST_F(Timers, TicksOfAStoppedTimerDoNotCountForTheNextInItsPlace) {
    TTimerPtr old = CreateTickTimer(200);
    SleepUntilTicksArePending(3);
    StopTickTimer(old);
    const std::uint64_t made = SDL_GetTicks64();
    const TTimerPtr timer = CreateTickTimer(5);
    PushUnrelatedEvent();
    const int passed = WaitTick(timer);
    EXPECT_GE(passed, 1);
    // Its own ticks only: the old timer's three would be there at once.
    EXPECT_LE(passed, DueSince(made, 200));
}

// SDL's timer thread comes late, at 1 ms periods nearly always; a late timer
// posts every tick that has come due, so the count keeps the rate over time.
// It never runs ahead of the milliseconds since the timer was made, and after
// two seconds a moment comes when it is within 5 % of them: a timer that
// keeps falling behind (by 15 to 25 % at 1000 ticks a second, here) never
// gets there, while load only delays that moment.
TEST_F(Timers, ALateTimerPostsEveryTickThatHasComeDue) {
    struct Run {
        int rate;
        TTimerPtr timer;
        long counted = 0, due = 0;
        bool caughtUp = false;
    };
    std::vector<Run> runs;
    const std::uint64_t made = SDL_GetTicks64();
    for (int rate : {1000, 500, 250, 100}) runs.push_back({rate, CreateTickTimer(rate)});
    bool all = false;
    while (!all && SDL_GetTicks64() - made < 60000) {
        all = true;
        for (Run& run : runs) {
            run.counted += WaitTick(run.timer);
            const std::uint32_t period = display::TimerPeriodMs(run.timer);
            run.due = DueSince(made, period);
            ASSERT_LE(run.counted, run.due) << run.rate;
            if (run.due * period >= 2000 && run.counted * 100 >= run.due * 95) run.caughtUp = true;
            all = all && run.caughtUp;
        }
    }
    for (const Run& run : runs)
        EXPECT_TRUE(run.caughtUp) << run.rate << " ticks a second: " << run.counted << " of " << run.due;
}

TEST_F(Timers, VirtualTicksReturnOneAtOnceAfterHandlingEvents) {
    seam::SetVirtualTicks(true);
    int pumps = 0;
    seam::SetPumpHook([&] { ++pumps; });
    const TTimerPtr timer = CreateTickTimer(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(WaitTick(timer), 1);
    EXPECT_EQ(pumps, 3);
    StopTickTimer(timer);
    EXPECT_EQ(WaitTick(timer), 0);
}

TEST_F(Timers, MillisecondClockCountsFromTheSystemsStart) {
    const std::uint32_t before = MillisecondClock();
    double uptime = 0;
    std::FILE* file = std::fopen("/proc/uptime", "r");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fscanf(file, "%lf", &uptime), 1);
    std::fclose(file);
    const std::uint32_t after = MillisecondClock();
    // The same clock in hundredths of a second, read between the two.
    const auto uptimeMs = static_cast<std::uint32_t>(std::llround(uptime * 100) * 10);
    const std::uint32_t low = before - 20;  // 32-bit, wrapping
    EXPECT_LE(static_cast<std::uint32_t>(uptimeMs - low), static_cast<std::uint32_t>(after - low))
        << before << " <= " << uptimeMs << " <= " << after;
}

}  // namespace
