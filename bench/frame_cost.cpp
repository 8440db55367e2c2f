// What a frame of each scene costs: ours (the real main with virtual ticks)
// and the SDL floor, measured in pairs round after round on each renderer;
// and a memcpy of the frame's full-screen layers.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "bench.h"
#include "scene_harness.h"
#include "screen.h"

namespace bench {

const char* RendererLabel(Renderer r) { return r == Renderer::OpenGL ? "opengl" : "software"; }

// SDL's dummy video driver has no OpenGL, so both the layer and a plain SDL
// program end up on the software renderer there.
const char* VideoDriver(Renderer r) { return r == Renderer::OpenGL ? "offscreen" : "dummy"; }

std::string RendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "?";
}

namespace {

using scenes::Scene;

// Our frame: the real main, virtual ticks, timed between consecutive flips.
// Each flip first reads one pixel back, which waits until the renderer has
// finished everything queued before it (the previous present included), so
// an interval holds exactly one frame's update, draws and present.
std::vector<double> TimeOurFrames(void (*main)(), std::string& renderer) {
    std::vector<double> stamps;
    stamps.reserve(kFrames + 8);
    seam::SetMillisecondClock([] { return kSeed; });
    scenetest::RunFrames(main, kFrames, [&](int presented) {
        seam::ReadPixel(0, 0);
        stamps.push_back(NowMs());
        if (presented == 1) renderer = RendererName(display::Screen().renderer);
    });
    return Intervals(stamps, kWarmUp);
}

void Record(benchmark::State& state, const std::string& key, const std::vector<double>& frameMs) {
    const double median = Median(frameMs);
    roundMedians[key].push_back(median);
    figures[key] = Median(roundMedians[key]);
    state.SetIterationTime(median / 1000.0);
    state.counters["median_ms"] = median;
    state.counters["p90_ms"] = Percentile(frameMs, 0.9);
    state.counters["frames"] = static_cast<double>(frameMs.size());
}

void BM_OurFrame(benchmark::State& state, const Scene* scene, Renderer renderer) {
    const std::string key = std::string(scene->name) + "/" + RendererLabel(renderer);
    for (auto _ : state) {
        setenv("SDL_VIDEODRIVER", VideoDriver(renderer), 1);
        std::string name;
        const auto frames = TimeOurFrames(scene->main, name);
        notes[key + "/ours"] = name;
        Record(state, key + "/ours", frames);
    }
}

void BM_FloorFrame(benchmark::State& state, const Scene* scene, Renderer renderer) {
    const std::string key = std::string(scene->name) + "/" + RendererLabel(renderer);
    const std::string what = "/floor";
    const Trace& trace = TraceOf(*scene);
    for (auto _ : state) {
        setenv("SDL_VIDEODRIVER", VideoDriver(renderer), 1);
        std::string name;
        const auto frames = TimeFloorFrames(trace, name);
        notes[key + what] = name;
        Record(state, key + what, frames);
    }
}

// Memory bandwidth: the frame's full-screen layers copied with memcpy, each
// from its own buffer, into one back buffer.
void BM_MemcpyLayers(benchmark::State& state, const Scene* scene) {
    const int layers = TraceOf(*scene).fullScreenLayers;
    const std::size_t bytes = std::size_t(kWidth) * kHeight * 4;
    std::vector<std::vector<unsigned char>> sources(static_cast<std::size_t>(layers),
                                                    std::vector<unsigned char>(bytes, 1));
    std::vector<unsigned char> target(bytes, 0);
    std::vector<double> times;
    for (auto _ : state) {
        const double begin = NowMs();
        for (auto& source : sources) std::memcpy(target.data(), source.data(), bytes);
        benchmark::ClobberMemory();
        times.push_back(NowMs() - begin);
    }
    figures[std::string(scene->name) + "/memcpy"] = Median(times);
    figures[std::string(scene->name) + "/layers"] = layers;
    state.counters["layers"] = layers;
    state.counters["median_ms"] = Median(times);
}

}  // namespace

void RegisterFrameCost() {
    for (int round = 0; round < options.rounds; ++round) {
        for (const Scene& s : scenes::kScenes) {
            for (Renderer r : {Renderer::OpenGL, Renderer::Software}) {
                const std::string name = std::string(s.name) + "/" + RendererLabel(r);
                benchmark::RegisterBenchmark(("frame/" + name + "/ours").c_str(), BM_OurFrame, &s, r)
                    ->Iterations(1)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(("frame/" + name + "/sdl").c_str(), BM_FloorFrame, &s, r)
                    ->Iterations(1)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    for (const Scene& s : scenes::kScenes)
        benchmark::RegisterBenchmark((std::string("memcpy/") + s.name).c_str(), BM_MemcpyLayers, &s)
            ->Unit(benchmark::kMicrosecond);
}

}  // namespace bench
