// The table: every figure the parts measured, with the targets they are
// held to.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "bench.h"

namespace bench {

namespace {

// Under the frame table: what its columns mean.
constexpr const char* kFrameNotes =
    "ours: the real main; SDL: the same draws straight to SDL_Renderer, presented scaled to fill the\n"
    "output as ours presents; ratio: median over the rounds of ours / SDL, each pair measured back to back;\n"
    "memcpy: the frame's full-screen layers copied;\n"
    "budget: ours as a share of 1/50 s (lovescene, cityintro) or 1/60 s (starparade, plasmatitle).\n";

// Above and under the executables' table.
constexpr const char* kExecutableHeading =
    "\nReal executables: start-up to the first presented frame (ms, vsync trial left out, median of 5 under\n"
    "Xvfb and of 3 headless on the offscreen driver) and peak memory after 600 frames under Xvfb\n";
constexpr const char* kExecutableNotes =
    "trial: the vsync trial's length, left out; textures MB: the scene's pictures and glyph atlases as\n"
    "textures, 4 bytes a pixel; sdl_textured: empty_sdl drawing one small turning picture\n"
    "into a 640x480 target each frame (what drawing through a back buffer costs any SDL program).\n";

// NaN, a figure never measured, prints as "-", so missing rows and columns show a dash rather than
// "nan".
std::string Fmt(double v, int decimals = 2) {
    if (std::isnan(v)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// ours / SDL per round, each pair run back to back, then the median: the
// machine's load changes less within a pair than across the run.
double Ratio(const std::string& key) {
    // operator[] inserts an empty vector for a key that no round filled. Rounds are paired by
    // index and cut to the shorter list; with no pairs, Median gives NaN. For example, ours {2.0,
    // 2.2} and floor {1.0, 2.0} give ratios 2.0 and 1.1, and a median of 1.55.
    const auto& ours = roundMedians[key + "/ours"];
    const auto& floor = roundMedians[key + "/floor"];
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(ours.size(), floor.size()); ++i)
        ratios.push_back(ours[i] / floor[i]);
    return Median(ratios);
}

}  // namespace

void PrintTable() {
    std::printf(
        "\nFrame time, median over %d frames after %d warm-up (ms), virtual ticks, median of %d rounds\n",
        kFrames - kWarmUp - 1, kWarmUp, options.rounds);
    std::printf("%-12s %-9s %7s %7s %6s %7s %6s %7s  %-14s %s\n", "program", "renderer", "ours", "SDL",
                "ratio", "memcpy", "layers", "budget", "targets", "renderer (ours / SDL)");
    for (const scenes::Scene& s : scenes::kScenes) {
        for (Renderer r : {Renderer::OpenGL, Renderer::Software}) {
            const std::string key = std::string(s.name) + "/" + RendererLabel(r);
            // Either value is NaN when that run was not measured, and it then prints as "-".
            const double ours = Fig(key + "/ours"), floor = Fig(key + "/floor");
            // The frame's budget: 1/50 s for the 50-tick scenes, 1/60 for the others.
            const bool fifty = std::strcmp(s.name, "lovescene") == 0 || std::strcmp(s.name, "cityintro") == 0;
            // A 50 Hz frame is 20 ms and a 60 Hz one about 16.67 ms.
            const double budget = fifty ? 20.0 : 1000.0 / 60.0;
            const double ratio = Ratio(key);
            std::string targets;
            // The ratio target is met when ours costs at most 10 % more than the SDL floor; with
            // no ratio, the targets column starts empty.
            if (!std::isnan(ratio)) targets = ratio <= 1.10 ? "ratio ok" : "ratio MISS";
            // The quarter-budget target is judged on OpenGL rows only. For example, 4 ms of 16.67
            // ms is 24 %, which is ok, while 5.5 ms of 20 ms is 27.5 %, a MISS.
            if (r == Renderer::OpenGL && !std::isnan(ours))
                targets += 100.0 * ours / budget <= 25.0 ? ", 1/4 ok" : ", 1/4 MISS";
            std::printf("%-12s %-9s %7s %7s %6s %7s %6s %6s%%  %-14s %s / %s\n", s.name, RendererLabel(r),
                        Fmt(ours).c_str(), Fmt(floor).c_str(), Fmt(ratio).c_str(),
                        Fmt(Fig(std::string(s.name) + "/memcpy"), 3).c_str(),
                        Fmt(Fig(std::string(s.name) + "/layers"), 0).c_str(),
                        Fmt(100.0 * ours / budget, 0).c_str(), targets.c_str(), notes[key + "/ours"].c_str(),
                        notes[key + "/floor"].c_str());
        }
    }
    std::fputs(kFrameNotes, stdout);
    // The executables' section is printed only when they were to be run and a directory for them
    // was given.
    if (options.exe && !options.binDir.empty()) {
        std::fputs(kExecutableHeading, stdout);
        std::printf("%-12s %8s %8s %8s %9s %10s %9s %12s  %s\n", "program", "Xvfb", "-empty", "trial",
                    "headless", "VmHWM MB", "-empty", "textures MB",
                    "targets (start < 100 ms, memory within 20 MB)");
        const std::string e = "empty_sdl";
        for (const char* p : kExecutables) {
            const std::string k = p;
            const bool empty = k == e;
            // empty_sdl and sdl_textured are the baselines and get no targets; the textures column
            // is left blank for them.
            const bool baseline = empty || k == "sdl_textured";
            std::string targets;
            // A NaN headless time or memory difference compares false and so prints MISS.
            if (!baseline && !std::isnan(Fig(k + "/startup"))) {
                targets = Fig(k + "/startup") < 100 ? "start ok" : "start MISS";
                targets += Fig(k + "/headless") < 100 ? " (headless ok)" : " (headless MISS)";
                targets += Fig(k + "/hwm") - Fig(e + "/hwm") <= 20 ? ", memory ok" : ", memory MISS";
            }
            // The "-empty" columns are differences from empty_sdl's own figures, so they are left
            // blank on its row.
            std::printf("%-12s %8s %8s %8s %9s %10s %9s %12s  %s\n", p, Fmt(Fig(k + "/startup"), 0).c_str(),
                        empty ? "" : Fmt(Fig(k + "/startup") - Fig(e + "/startup"), 0).c_str(),
                        Fmt(Fig(k + "/trial"), 0).c_str(), Fmt(Fig(k + "/headless"), 0).c_str(),
                        Fmt(Fig(k + "/hwm"), 1).c_str(),
                        empty ? "" : Fmt(Fig(k + "/hwm") - Fig(e + "/hwm"), 1).c_str(),
                        baseline ? "" : Fmt(Fig(k + "/textures"), 1).c_str(), targets.c_str());
        }
        std::fputs(kExecutableNotes, stdout);
    }
    if (options.pacing) {
        std::printf("\nPacing (real time)\n");
        std::printf("50-tick timer, 10 s: %s ticks; interval mean %s ms, sd %s, min %s, max %s, p99 %s\n",
                    Fmt(Fig("ticks/count"), 0).c_str(), Fmt(Fig("ticks/mean"), 3).c_str(),
                    Fmt(Fig("ticks/sd"), 3).c_str(), Fmt(Fig("ticks/min"), 2).c_str(),
                    Fmt(Fig("ticks/max"), 2).c_str(), Fmt(Fig("ticks/p99"), 2).c_str());
        // 10 s at 50 ticks a second should give 500 ticks, and one either way is allowed.
        std::printf("  target 500 +- 1: %s\n", std::fabs(Fig("ticks/count") - 500) <= 1 ? "ok" : "MISS");
        std::printf(
            "FlipScreen(-1), window, schedule at 60, 600 presents: interval mean %s ms, p99 %s ms, "
            "max %s ms\n",
            Fmt(Fig("flip/mean"), 3).c_str(), Fmt(Fig("flip/p99"), 2).c_str(),
            Fmt(Fig("flip/max"), 2).c_str());
        // 1000 / 60 is about 16.667 ms, the interval of a 60 Hz schedule.
        std::printf("  target mean 16.67 +- 0.1 ms: %s\n",
                    std::fabs(Fig("flip/mean") - 1000.0 / 60) <= 0.1 ? "ok" : "MISS");
    }
}

}  // namespace bench
