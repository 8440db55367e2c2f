// The real executables under X: start-up to the first presented frame, and
// peak memory after 600 frames, through the preloaded probe; next to an
// empty SDL program.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <exception>
#include <fstream>
#include <optional>
#include <thread>

#include "bench.h"
#include "child_process.h"

namespace bench {

namespace {

struct ProbeReport {
    bool ok = false;
    std::map<std::string, long long> values;
};

// What the executables write goes nowhere.
const testsupport::ChildSetup kQuiet{"/dev/null", "/dev/null"};

// On the probe's clock.
std::uint64_t MonotonicMicros() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint64_t(ts.tv_sec) * 1000000u + std::uint64_t(ts.tv_nsec) / 1000u;
}

// A real Space press on the X display.
void PressSpace() {
    try {
        testsupport::ChildProcess press({options.xdotool, "key", "space"}, {}, "", kQuiet);
        press.Wait(std::chrono::seconds(5));
    } catch (const std::exception&) {
    }
}

// One run of an executable: started, probed after `frames` frames, then
// ended with a real Space press under X (killed if that does not end it), or
// with SIGTERM on the offscreen driver, where no key can be pressed.
ProbeReport RunExecutable(const std::string& exe, const std::string& argument, int frames, bool offscreen,
                          std::uint64_t& spawnedAt) {
    ProbeReport report;
    const std::string out = "/tmp/scene_bench_probe_" + std::to_string(getpid()) + ".txt";
    unlink(out.c_str());
    // The video driver is the one asked for here or none: the benchmark's
    // own runs set one in its environment.
    const std::vector<std::string> env = testsupport::EnvironmentWith(
        {"LD_PRELOAD=" + options.probe, "BENCH_PROBE_OUT=" + out,
         "BENCH_PROBE_FRAMES=" + std::to_string(frames),
         offscreen ? "SDL_VIDEODRIVER=offscreen" : "-SDL_VIDEODRIVER", "-WAYLAND_DISPLAY"});
    std::vector<std::string> argv{exe};
    if (!argument.empty()) argv.push_back(argument);
    spawnedAt = MonotonicMicros();
    std::optional<testsupport::ChildProcess> child;
    try {
        child.emplace(argv, env, "", kQuiet);
    } catch (const std::exception&) {
        return report;
    }
    const double deadline = NowMs() + 60000;
    struct stat st {};
    while (stat(out.c_str(), &st) != 0 && NowMs() < deadline) {
        if (!child->Running()) return report;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::ifstream in(out);
    std::string key;
    long long value = 0;
    while (in >> key >> value) report.values[key] = value;
    report.ok = report.values.count("first_frame") && report.values["first_frame"] > 0;
    if (offscreen) {
        child->Signal(SIGTERM);
    } else {
        PressSpace();
    }
    child->Wait(std::chrono::seconds(5));
    unlink(out.c_str());
    return report;
}

// Start-up in ms with the vsync trial, when there was one, left out: from
// asking for vsync to the end of the read-back after the last trial present.
double StartUp(ProbeReport& r, std::uint64_t spawned, double& trial) {
    auto& v = r.values;
    trial = v["trial_end"] > 0 && v["vsync_on"] > 0 ? (v["trial_end"] - v["vsync_on"]) / 1000.0 : 0.0;
    return (v["first_frame"] - static_cast<long long>(spawned)) / 1000.0 - trial;
}

// The scene's textures: its pictures and its fonts' glyph sheets, 4 bytes a
// pixel (the layer keeps no decoded pixels of loaded pictures once drawn).
double TextureMb(const std::string& program) {
    const scenes::Scene* scene = scenes::Find(program);
    if (!scene) return 0;
    const Trace& t = TraceOf(*scene);
    double bytes = 0;
    for (const PictureCopy& p : t.pictures) bytes += 4.0 * p.width * p.height;
    for (const FontCopy& f : t.fonts) bytes += 4.0 * f.sheetWidth * f.sheetHeight;
    return bytes / (1024.0 * 1024.0);
}

// "sdl_textured" is empty_sdl --textured.
void BM_Executable(benchmark::State& state, std::string program) {
    const bool textured = program == "sdl_textured";
    const std::string exe = options.binDir + "/" + (textured ? "empty_sdl" : program);
    for (auto _ : state) {
        std::vector<double> startups, trials, headless;
        double hwm = NAN;
        // Under X: one long run for the memory, four short ones for the
        // start-up; then three headless ones on the offscreen driver.
        for (int run = 0; run < 8; ++run) {
            const bool offscreen = run >= 5;
            std::uint64_t spawned = 0;
            ProbeReport r =
                RunExecutable(exe, textured ? "--textured" : "", run == 0 ? 600 : 2, offscreen, spawned);
            if (!r.ok) continue;
            double trial = 0;
            const double startup = StartUp(r, spawned, trial);
            if (offscreen) {
                headless.push_back(startup);
                continue;
            }
            trials.push_back(trial);
            startups.push_back(startup);
            if (run == 0) hwm = r.values["vm_hwm_kb"] / 1024.0;
        }
        figures[program + "/startup"] = Median(startups);
        figures[program + "/headless"] = Median(headless);
        figures[program + "/trial"] = Median(trials);
        figures[program + "/hwm"] = hwm;
        if (program != "empty_sdl" && !textured) figures[program + "/textures"] = TextureMb(program);
        state.SetIterationTime(startups.empty() ? 0 : Median(startups) / 1000.0);
        state.counters["startup_ms"] = Median(startups);
        state.counters["headless_ms"] = Median(headless);
        state.counters["trial_ms"] = Median(trials);
        state.counters["vm_hwm_mb"] = hwm;
    }
}

}  // namespace

void RegisterExecutables() {
    for (const char* p : kExecutables)
        benchmark::RegisterBenchmark((std::string("exe/") + p).c_str(), BM_Executable, std::string(p))
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}

}  // namespace bench
