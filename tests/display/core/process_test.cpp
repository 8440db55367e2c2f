// The runtime's start-up and ending, seen from outside the real process:
// standard output, standard error and the exit code.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>

#include "child_process.h"

using testsupport::ChildProcess;

namespace {

const std::string kHelper = CORE_HELPER;

struct Ending {
    const char* mode;
    const char* out;  // all of standard output
    const char* err;  // contained in standard error
    int exitCode;
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.mode; }

class ProcessEnding : public testing::TestWithParam<Ending> {};

TEST_P(ProcessEnding, GivesItsStreamsAndExitCode) {
    const Ending& e = GetParam();
    ChildProcess child({kHelper, e.mode});
    const int code = child.Wait();
    EXPECT_EQ(child.Output(), e.out);
    EXPECT_NE(child.Errors().find(e.err), std::string::npos) << child.Errors();
    EXPECT_EQ(code, e.exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Core, ProcessEnding,
    testing::Values(
        // The four handled signals: the line on standard output, the text on standard error, -1.
        Ending{"raise:4", "signal!:4\n", "Received Signal", 255},
        Ending{"raise:11", "signal!:11\n", "Received Signal", 255},
        Ending{"raise:6", "signal!:6\n", "Received Signal", 255},
        Ending{"raise:15", "signal!:15\n", "Received Signal", 255},
        // Faults no listed signal catches.
        Ending{"raise:7", "", "Unhandled Memory Exception Error", 255},
        Ending{"raise:8", "", "Unhandled Memory Exception Error", 255},
        Ending{"throw", "", "helper: something went wrong\n", 255},
        // The exit hook closes the screen before the process ends, however main ends.
        Ending{"end", "open\nclosed\n", "", 0}, Ending{"return", "open\nclosed\n", "", 0},
        Ending{"fail", "", "core_helper: cannot go on\n", 1}),
    [](const testing::TestParamInfo<Ending>& info) {
        std::string name = info.param.mode;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(ProcessSignal, SigtermFromOutsideEndsTheRunningProgram) {
    ChildProcess child({kHelper, "wait"});
    ASSERT_EQ(child.ReadOutputAtLeast(6), "ready\n");
    child.Signal(SIGTERM);
    EXPECT_EQ(child.Wait(), 255);
    EXPECT_EQ(child.Output(), "ready\nsignal!:15\n");
    EXPECT_EQ(child.Errors(), "Received Signal\n");
}

TEST(ProcessStart, RunsInTheExecutablesFolder) {
    ChildProcess child({kHelper, "cwd"}, {}, "/");
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(std::filesystem::path(child.Output()), std::filesystem::canonical(kHelper).parent_path());
}

TEST(ProcessConsole, TextArrivesWhileTheProgramRunsWithItsBytesAsGiven) {
    ChildProcess child({kHelper, "console"});
    // The helper now waits for a line from us: the text must already be there.
    EXPECT_EQ(child.ReadOutputAtLeast(13), "no line break");
    child.WriteInput("go on\n");
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(child.Output(), std::string("no line break\xff\x00\x80 end", 20));
}

TEST(ProcessRandom, AProgramThatNeverSeedsGetsTheSameSequenceEveryRun) {
    ChildProcess first({kHelper, "random"});
    ChildProcess second({kHelper, "random"});
    ASSERT_EQ(first.Wait(), 0);
    ASSERT_EQ(second.Wait(), 0);
    EXPECT_EQ(first.Output(), second.Output());
    EXPECT_FALSE(first.Output().empty());
}

TEST(ProcessScreen, WithNoDisplayAtAllOpenScreenGivesNone) {
    // No driver asked for and no X or Wayland display to reach.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        if (!var.starts_with("SDL_VIDEODRIVER=") && !var.starts_with("DISPLAY=") &&
            !var.starts_with("WAYLAND_DISPLAY=") && !var.starts_with("ASAN_OPTIONS="))
            env.push_back(var);
    }
    env.push_back("XDG_RUNTIME_DIR=/nonexistent");
    env.push_back("ASAN_OPTIONS=detect_leaks=1");  // under the sanitizers: and leaves no leak
    ChildProcess child({kHelper, "nodisplay"}, env);
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(child.Output(), "none");
}

}  // namespace
