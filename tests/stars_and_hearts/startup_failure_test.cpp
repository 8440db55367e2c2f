// When the screen, the timer or a picture cannot be had, the scene says so
// in one line and ends with exit code 1 before it draws anything.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "stars_and_hearts.h"
#include "test_seam.h"

namespace {

struct Failure {
    int exitCode = -1;
    std::string stderrText;
    int draws = 0;
    int flips = 0;
};

Failure RunCapturingStderr() {
    Failure f;
    seam::SetVirtualTicks(true);
    seam::SetDrawHook([&](const seam::DrawCall&) { ++f.draws; });
    seam::SetFlipHook([&] { ++f.flips; });
    testing::internal::CaptureStderr();
    f.exitCode = seam::RunMain(StarsAndHeartsMain);
    f.stderrText = testing::internal::GetCapturedStderr();
    seam::Reset();
    return f;
}

// The real executable where the screen cannot open: one line with the
// reason, exit code 1, and nothing from the libraries it asked.
struct NoScreen {
    const char* name;
    const char* environment;  // for env(1)
    const char* line;
};

void PrintTo(const NoScreen& c, std::ostream* os) { *os << c.name; }

class LovesceneNoScreen : public testing::TestWithParam<NoScreen> {};

TEST_P(LovesceneNoScreen, EndsWithOneLineAndExitCode1) {
    const std::string command =
        std::string("env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR ") +
        GetParam().environment + " timeout 60 '" + LOVESCENE_EXE + "' 2>&1 >/dev/null </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string errorText;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) errorText += buffer;
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(errorText, std::string("lovescene: cannot open the 640x480 screen: ") + GetParam().line + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Each, LovesceneNoScreen,
    testing::Values(
        NoScreen{"UnknownDriver", "SDL_VIDEODRIVER=no-such-driver", "no-such-driver not available"},
        NoScreen{"NoDisplayAtAll", "", "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
        NoScreen{"XServerNotThere", "DISPLAY=:7999", "no display can be reached (DISPLAY=:7999)"},
        // Asking the Wayland library without its runtime folder only makes it complain.
        NoScreen{"WaylandWithoutRuntimeFolder", "WAYLAND_DISPLAY=wayland-7999",
                 "no display can be reached (WAYLAND_DISPLAY=wayland-7999 but no XDG_RUNTIME_DIR)"},
        NoScreen{"WaylandCompositorNotThere", "WAYLAND_DISPLAY=wayland-7999 XDG_RUNTIME_DIR=/tmp",
                 "no display can be reached (WAYLAND_DISPLAY=wayland-7999)"}),
    [](const testing::TestParamInfo<NoScreen>& info) { return std::string(info.param.name); });

TEST(LovesceneStartup, TimerThatCannotBeMadeEndsBeforeAnyDrawing) {
    // Sixteen timers already run: no seventeenth can be made.
    seam::SetVirtualTicks(true);
    InitPlatform();
    std::vector<TTimerPtr> timers;
    for (int i = 0; i < 16; ++i) {
        timers.push_back(CreateTickTimer(50));
        ASSERT_NE(timers.back(), nullptr);
    }
    const Failure f = RunCapturingStderr();
    EXPECT_EQ(f.exitCode, 1);
    EXPECT_EQ(f.stderrText, "lovescene_test: cannot create the 50-tick timer\n");
    EXPECT_EQ(f.draws, 0);
    EXPECT_EQ(f.flips, 0);
}

// A name registered first keeps its bytes, so a broken picture registered
// before the scene's own stays. Once per process: the scene registers the
// rest.
class LovesceneBrokenPicture : public testing::TestWithParam<const char*> {};

TEST_P(LovesceneBrokenPicture, EndsWithOneLineBeforeAnyDrawing) {
    static const unsigned char kBroken[] = "not a picture";
    RegisterEmbeddedAsset(GetParam(), kBroken, sizeof kBroken);
    const Failure f = RunCapturingStderr();
    EXPECT_EQ(f.exitCode, 1);
    EXPECT_EQ(f.stderrText, std::string("lovescene_test: cannot load picture ") + GetParam() + "\n");
    EXPECT_EQ(f.draws, 0);
    EXPECT_EQ(f.flips, 0);
}

INSTANTIATE_TEST_SUITE_P(EachPicture, LovesceneBrokenPicture,
                         testing::Values("./pictures/cloud-in_love.png",
                                         "./pictures/pelmostar-eyes_opened.png",
                                         "./pictures/pelmostar-eyes_closed.png",
                                         "./pictures/heart-eyes_opened.png",
                                         "./pictures/heart-eyes_closed.png"));

}  // namespace
