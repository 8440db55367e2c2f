// When the screen, the timer or a picture cannot be had, every scene says so
// in one line on standard error and ends with exit code 1 before it draws
// anything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "child_process.h"
#include "scenes.h"
#include "test_seam.h"

namespace {

using scenes::Scene;

}  // namespace

namespace scenes {
void PrintTo(const Scene& scene, std::ostream* os) { *os << scene.name; }
}  // namespace scenes

namespace {

// What a scene needs its timer for: the rate it asks for.
int TimerRate(const Scene& scene) {
    const std::string name = scene.name;
    return name == "lovescene" || name == "cityintro" ? 50 : 100;
}

// This test's own name: a scene run in-process says it in its line.
std::string Self() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    const std::string self(path, length > 0 ? static_cast<std::size_t>(length) : 0);
    return self.substr(self.rfind('/') + 1);
}

std::string ParamName(std::string text) {
    for (char& c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return text;
}

// A run of a scene's main in-process that was to fail at start-up.
struct Failure {
    int exitCode = -1;
    std::string errors;
    int draws = 0;
    int flips = 0;
};

Failure RunFailing(const Scene& scene) {
    Failure f;
    seam::SetVirtualTicks(true);
    seam::SetDrawHook([&](const seam::DrawCall&) { ++f.draws; });
    seam::SetFlipHook([&] {
        // A scene that went on after all would run until Space.
        if (++f.flips == 3) seam::PressKey(KEY_SPACE);
    });
    testing::internal::CaptureStderr();
    f.exitCode = seam::RunMain(scene.main);
    f.errors = testing::internal::GetCapturedStderr();
    seam::Reset();
    return f;
}

// ---------------------------------------------------------------------------
// No screen: the real executable, where no display can be opened. One line
// with the reason, nothing on standard output, nothing from the libraries it
// asked.

struct NoScreen {
    const char* name;
    std::vector<std::string> environment;  // on top of no driver and no display at all
    const char* reason;
};

void PrintTo(const NoScreen& c, std::ostream* os) { *os << c.name; }

const NoScreen kNoScreen[] = {
    {"UnknownDriver", {"SDL_VIDEODRIVER=no-such-driver"}, "no-such-driver not available"},
    {"NoDisplayAtAll", {}, "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
    {"XServerNotThere", {"DISPLAY=:7999"}, "no display can be reached (DISPLAY=:7999)"},
    // Asking the Wayland library without its runtime folder only makes it complain.
    {"WaylandWithoutRuntimeFolder",
     {"WAYLAND_DISPLAY=wayland-7999"},
     "no display can be reached (WAYLAND_DISPLAY=wayland-7999 but no XDG_RUNTIME_DIR)"},
    {"WaylandCompositorNotThere",
     {"WAYLAND_DISPLAY=wayland-7999", "XDG_RUNTIME_DIR=/tmp"},
     "no display can be reached (WAYLAND_DISPLAY=wayland-7999)"},
};

class StartUpWithoutAScreen : public testing::TestWithParam<std::tuple<Scene, NoScreen>> {};

TEST_P(StartUpWithoutAScreen, TheExecutableEndsWithOneLineAndExitCode1) {
    const auto& [scene, noScreen] = GetParam();
    std::vector<std::string> changes = {"-SDL_VIDEODRIVER", "-DISPLAY", "-WAYLAND_DISPLAY",
                                        "-XDG_RUNTIME_DIR"};
    changes.insert(changes.end(), noScreen.environment.begin(), noScreen.environment.end());
    testsupport::ChildProcess program({std::string(SCENES_BIN_DIR) + "/" + scene.name},
                                      testsupport::EnvironmentWith(changes));
    EXPECT_EQ(program.Wait(), 1);
    // The screen is not reported as opened.
    EXPECT_EQ(program.Output(), "");
    EXPECT_EQ(program.Errors(),
              std::string(scene.name) + ": cannot open the 640x480 screen: " + noScreen.reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(EachScene, StartUpWithoutAScreen,
                         testing::Combine(testing::ValuesIn(scenes::kScenes), testing::ValuesIn(kNoScreen)),
                         [](const testing::TestParamInfo<std::tuple<Scene, NoScreen>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// ---------------------------------------------------------------------------
// No timer: sixteen timers already run, so no other can be made.

class StartUpWithoutATimer : public testing::TestWithParam<Scene> {};

TEST_P(StartUpWithoutATimer, TheSceneEndsWithOneLineBeforeAnyDrawing) {
    const Scene& scene = GetParam();
    InitPlatform();
    std::vector<TTimerPtr> taken;
    for (TTimerPtr timer = CreateTickTimer(1); timer; timer = CreateTickTimer(1)) taken.push_back(timer);
    ASSERT_EQ(taken.size(), 16u);
    const Failure f = RunFailing(scene);
    EXPECT_EQ(f.exitCode, 1);
    EXPECT_EQ(f.errors, Self() + ": cannot create the " + std::to_string(TimerRate(scene)) + "-tick timer\n");
    EXPECT_EQ(f.draws, 0);
    EXPECT_EQ(f.flips, 0);
}

INSTANTIATE_TEST_SUITE_P(EachScene, StartUpWithoutATimer, testing::ValuesIn(scenes::kScenes),
                         [](const testing::TestParamInfo<Scene>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// A picture that does not load. A name registered first keeps its bytes, so
// broken bytes registered before the scene's own stay; once per process, as
// the scene registers the rest.

struct BrokenPicture {
    Scene scene;
    std::string picture;
};

void PrintTo(const BrokenPicture& c, std::ostream* os) { *os << c.scene.name << " " << c.picture; }

std::vector<BrokenPicture> EveryPicture() {
    std::vector<BrokenPicture> cases;
    for (const Scene& scene : scenes::kScenes) {
        for (const EmbeddedAssetEntry& asset : scene.assets) {
            if (std::string(asset.name).starts_with("./pictures/")) cases.push_back({scene, asset.name});
        }
    }
    return cases;
}

class StartUpWithABrokenPicture : public testing::TestWithParam<BrokenPicture> {};

TEST_P(StartUpWithABrokenPicture, TheSceneEndsWithOneLineNamingItBeforeAnyDrawing) {
    const BrokenPicture& c = GetParam();
    static const unsigned char kBroken[] = "not a picture";
    RegisterEmbeddedAsset(c.picture, kBroken, sizeof kBroken);
    const Failure f = RunFailing(c.scene);
    EXPECT_EQ(f.exitCode, 1);
    EXPECT_EQ(f.errors, Self() + ": cannot load picture " + c.picture + "\n");
    EXPECT_EQ(f.draws, 0);
    EXPECT_EQ(f.flips, 0);
}

INSTANTIATE_TEST_SUITE_P(EachPicture, StartUpWithABrokenPicture, testing::ValuesIn(EveryPicture()),
                         [](const testing::TestParamInfo<BrokenPicture>& info) {
                             const std::string& picture = info.param.picture;
                             return ParamName(std::string(info.param.scene.name) + "_" +
                                              picture.substr(picture.rfind('/') + 1));
                         });

}  // namespace
