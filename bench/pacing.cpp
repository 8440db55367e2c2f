// Pacing, with real time: the 50-tick timer, and FlipScreen on the sleep
// schedule.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bench.h"
#include "display.h"

namespace bench {

namespace {

// Real time, not virtual ticks: the ticks counted are the sum of what each WaitTick returns, so a
// wait that reports several ticks counts them all.
void BM_TickTimer(benchmark::State& state) {
    for (auto _ : state) {
        seam::Reset();
        InitPlatform();
        TTimerPtr timer = CreateTickTimer(50);
        const double start = NowMs();
        const double end = start + 10000.0 + 10.0;  // half a period past the 500th tick
        long ticks = 0;
        std::vector<double> returns;
        // The loop runs only while the timer exists; if CreateTickTimer gives none, the count
        // stays 0 and every gap figure is NaN.
        while (timer) {
            const int n = WaitTick(timer);
            const double now = NowMs();
            // A return after the end is dropped uncounted, so the 500th tick, due at 10000 ms, may
            // be up to 10 ms late, while the 501st, due at 10020 ms, is left out.
            if (now > end) break;
            ticks += n;
            returns.push_back(now);
        }
        StopTickTimer(timer);
        const auto gaps = Intervals(returns, 0);
        figures["ticks/count"] = static_cast<double>(ticks);
        figures["ticks/mean"] = Mean(gaps);
        figures["ticks/min"] = gaps.empty() ? NAN : *std::min_element(gaps.begin(), gaps.end());
        figures["ticks/max"] = gaps.empty() ? NAN : *std::max_element(gaps.begin(), gaps.end());
        figures["ticks/p99"] = Percentile(gaps, 0.99);
        double var = 0;
        // Population deviation, divided by the number of gaps rather than one fewer.
        for (double g : gaps) var += (g - Mean(gaps)) * (g - Mean(gaps));
        figures["ticks/sd"] = gaps.empty() ? NAN : std::sqrt(var / gaps.size());
        // The iteration's time is fixed at the nominal 10 s rather than measured.
        state.SetIterationTime(10.0);
        state.counters["ticks"] = static_cast<double>(ticks);
    }
}

void BM_FlipSchedule(benchmark::State& state) {
    for (auto _ : state) {
        seam::Reset();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // depth 0: a window, where FlipScreen paces by the sleep schedule.
        if (!OpenScreen(kWidth, kHeight, 0, 60, 0)) {
            state.SkipWithError("no screen");
            return;
        }
        std::vector<double> stamps;
        // 601 flips give 600 intervals; the first stamp serves only as a starting point.
        for (int i = 0; i < 601; ++i) {
            FlipScreen(-1);
            stamps.push_back(NowMs());
        }
        CloseScreen();
        const auto gaps = Intervals(stamps, 0);
        figures["flip/mean"] = Mean(gaps);
        figures["flip/p99"] = Percentile(gaps, 0.99);
        figures["flip/max"] = *std::max_element(gaps.begin(), gaps.end());
        state.SetIterationTime(Mean(gaps) / 1000.0);
        state.counters["mean_ms"] = Mean(gaps);
        state.counters["p99_ms"] = Percentile(gaps, 0.99);
    }
}

}  // namespace

void RegisterPacing() {
    benchmark::RegisterBenchmark("pacing/ticks50", BM_TickTimer)->Iterations(1)->UseManualTime();
    benchmark::RegisterBenchmark("pacing/flip60", BM_FlipSchedule)->Iterations(1)->UseManualTime();
}

}  // namespace bench
