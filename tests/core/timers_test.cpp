// Tick timers on SDL's real timer thread and event queue. Where a test needs
// a tick to have arrived it sleeps past it; nothing asserts on the wall clock.
#include <gtest/gtest.h>

#include <cstdio>

#include "internal.h"

namespace {

class Timers : public testing::Test {
protected:
    void SetUp() override {
        seam::Reset();
        InitPlatform();
    }
    void TearDown() override { seam::Reset(); }

    // Sleeps, as a long frame would, until a tick waits in the queue.
    static void SleepUntilATickIsPending() {
        const Uint32 type = display::TimerEventType();
        while (SDL_PumpEvents(), SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, type, type) == 0) SDL_Delay(5);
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
    SDL_Delay(200);  // a long frame: some twenty ticks wait in the queue
    EXPECT_GE(WaitTick(timer), 5);
}

TEST_F(Timers, ATickCountedWhileTheFrameWasDrawnDoesNotEndTheWaitByItself) {
    const TTimerPtr timer = CreateTickTimer(10);
    SleepUntilATickIsPending();  // the first tick arrives while the frame is drawn,
    KeyPressCount(KEY_SPACE);    // and asking for a key counts it
    // The wait still waits for the next event, the second tick, which it counts too.
    EXPECT_GE(WaitTick(timer), 2);
}

TEST_F(Timers, AnyNewEventEndsTheWaitOnceATickWasCounted) {
    const TTimerPtr timer = CreateTickTimer(2);
    SleepUntilATickIsPending();  // the first tick at 500 ms, the second not before 1000 ms
    KeyPressCount(KEY_SPACE);
    PushUnrelatedEvent();
    EXPECT_EQ(WaitTick(timer), 1);
}

TEST_F(Timers, TicksOfAStoppedTimerDoNotCountForTheNextInItsPlace) {
    TTimerPtr old = CreateTickTimer(200);
    SDL_Delay(40);  // several of its ticks wait in the queue
    StopTickTimer(old);
    const TTimerPtr timer = CreateTickTimer(5);
    PushUnrelatedEvent();
    EXPECT_EQ(WaitTick(timer), 1);  // its own first tick, not the old timer's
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
    double uptime = 0;
    std::FILE* file = std::fopen("/proc/uptime", "r");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fscanf(file, "%lf", &uptime), 1);
    std::fclose(file);
    const auto expected = static_cast<std::uint32_t>(static_cast<std::uint64_t>(uptime * 1000));
    const std::uint32_t clock = MillisecondClock();
    EXPECT_LT(static_cast<std::uint32_t>(clock - expected), 2000u);  // 32-bit, wrapping
}

}  // namespace
