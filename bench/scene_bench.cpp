// The benchmark: what a frame of each scene costs on SDL's OpenGL and
// software renderers next to the same draws issued straight to SDL and to
// copying the frame's full-screen layers; start-up time and peak memory of
// the real executables next to an empty SDL program; and the pacing of the
// tick timer and of FlipScreen. Prints one table.
//
//   scene_bench [--rounds N] [--bin DIR --probe LIB --xdotool PATH]
//               [--skip-exe] [--skip-pacing] [google benchmark flags]
//
// The executables are run on the X display in $DISPLAY (bench/run.sh starts
// an Xvfb); without --bin that part is left out.
//
// The parts, each registering its own benchmarks: frame_cost.cpp (ours, and
// the pairs with the floor), trace.cpp and sdl_floor.cpp (the floor),
// executables.cpp, pacing.cpp; then report.cpp prints the table. bench.h is
// what they share, figures.cpp the statistics and the figures.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench.h"

namespace bench {

Options options;

namespace {

// Only errors: the figures go into the table.
class CollectingReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred)
                std::fprintf(stderr, "%s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
        }
    }
};

}  // namespace

}  // namespace bench

int main(int argc, char** argv) {
    using namespace bench;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--rounds")
            options.rounds = std::max(1, std::atoi(next().c_str()));
        else if (a == "--bin")
            options.binDir = next();
        else if (a == "--probe")
            options.probe = next();
        else if (a == "--xdotool")
            options.xdotool = next();
        else if (a == "--skip-exe")
            options.exe = false;
        else if (a == "--skip-pacing")
            options.pacing = false;
        else
            rest.push_back(argv[i]);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    RegisterFrameCost();
    if (options.exe && !options.binDir.empty()) RegisterExecutables();
    if (options.pacing) RegisterPacing();

    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 2;
    // The scenes write their console texts on standard output: keep them
    // out of the table.
    std::fflush(stdout);
    const int table = dup(STDOUT_FILENO);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);
    if (table >= 0) dup2(table, STDOUT_FILENO);
    PrintTable();
    return 0;
}
