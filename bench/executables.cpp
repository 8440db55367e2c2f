// The real executables under X: start-up to the first presented frame, and
// peak memory after 600 frames, through the preloaded probe; next to an
// empty SDL program.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "bench.h"

extern char** environ;

namespace bench {

namespace {

struct ProbeReport {
    bool ok = false;
    std::map<std::string, long long> values;
};

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.starts_with("SDL_VIDEODRIVER=") || entry.starts_with("LD_PRELOAD=") ||
            entry.starts_with("BENCH_PROBE_") || entry.starts_with("WAYLAND_DISPLAY="))
            continue;
        env.push_back(entry);
    }
    for (const auto& e : extraEnv) env.push_back(e);
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits up to timeoutMs for the child; kills it after that. Gives the exit
// status, or -1.
int WaitChild(pid_t pid, int timeoutMs) {
    const double end = NowMs() + timeoutMs;
    int status = 0;
    while (NowMs() < end) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

std::uint64_t MonotonicMicros() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint64_t(ts.tv_sec) * 1000000u + std::uint64_t(ts.tv_nsec) / 1000u;
}

// One run of an executable: started, probed after `frames` frames, then
// ended with a real Space press under X (killed if that does not end it), or
// with SIGTERM on the offscreen driver, where no key can be pressed.
ProbeReport RunExecutable(const std::string& exe, const std::string& argument, int frames, bool offscreen,
                          std::uint64_t& spawnedAt) {
    ProbeReport report;
    const std::string out = "/tmp/scene_bench_probe_" + std::to_string(getpid()) + ".txt";
    unlink(out.c_str());
    std::vector<std::string> env{"LD_PRELOAD=" + options.probe, "BENCH_PROBE_OUT=" + out,
                                 "BENCH_PROBE_FRAMES=" + std::to_string(frames)};
    if (offscreen) env.push_back("SDL_VIDEODRIVER=offscreen");
    spawnedAt = MonotonicMicros();
    std::vector<std::string> argv{exe};
    if (!argument.empty()) argv.push_back(argument);
    const pid_t pid = Spawn(argv, env);
    if (pid < 0) return report;
    const double deadline = NowMs() + 60000;
    struct stat st {};
    while (stat(out.c_str(), &st) != 0 && NowMs() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return report;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::ifstream in(out);
    std::string key;
    long long value = 0;
    while (in >> key >> value) report.values[key] = value;
    report.ok = report.values.count("first_frame") && report.values["first_frame"] > 0;
    if (offscreen) {
        kill(pid, SIGTERM);
    } else {
        const pid_t press = Spawn({options.xdotool, "key", "space"}, {});
        if (press > 0) WaitChild(press, 5000);
    }
    WaitChild(pid, 5000);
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
