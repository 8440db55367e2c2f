// Each real executable in a real X server: what it shows once it has drawn,
// then a real Space key press, which must end it with exit code 0. Then full
// screen on a large screen with no window manager, with a window manager at
// a whole factor, under Wayland; a display that goes away; a start-up short
// of address space.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "x_session.h"

namespace {

using namespace windowtest;

// The changes to our environment that put a program on the server, with SDL's
// driver left to the layer.
std::vector<std::string> OnServer(const XServer& x) {
    return {"DISPLAY=" + x.Name(), "-SDL_VIDEODRIVER", "-WAYLAND_DISPLAY"};
}

int R(std::uint32_t p) { return int(p >> 16 & 255); }
int G(std::uint32_t p) { return int(p >> 8 & 255); }
int B(std::uint32_t p) { return int(p & 255); }

// The colour most pixels of a rectangle have.
std::uint32_t MostCommon(const Screenshot& s, int x0, int y0, int x1, int y1) {
    std::map<std::uint32_t, int> counts;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) ++counts[s.At(x, y)];
    std::uint32_t best = 0;
    int most = -1;
    for (auto [colour, n] : counts)
        if (n > most) best = colour, most = n;
    return best;
}

// The mean colour of a rectangle, as 0xRRGGBB.
std::uint32_t Mean(const Screenshot& s, int x0, int y0, int x1, int y1) {
    long sum[3] = {0, 0, 0}, n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x, ++n) {
            const std::uint32_t p = s.At(x, y);
            sum[0] += p >> 16 & 255, sum[1] += p >> 8 & 255, sum[2] += p & 255;
        }
    return std::uint32_t(sum[0] / n) << 16 | std::uint32_t(sum[1] / n) << 8 | std::uint32_t(sum[2] / n);
}

int Count(const Screenshot& s, int x0, int y0, int x1, int y1,
          const std::function<bool(std::uint32_t)>& pred) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += pred(s.At(x, y));
    return n;
}

// The screen shows something: the program has drawn its first frame (the
// server's root is black).
bool Drawn(const Screenshot& s) {
    return std::any_of(s.pixels.begin(), s.pixels.end(), [](std::uint32_t p) { return p != 0; });
}

// The share of the n x n blocks of a rectangle whose pixels all have one
// colour.
double UniformBlocks(const Screenshot& s, int x0, int y0, int width, int height, int n) {
    int uniform = 0, blocks = 0;
    for (int by = y0; by + n <= y0 + height; by += n)
        for (int bx = x0; bx + n <= x0 + width; bx += n, ++blocks) {
            bool same = true;
            for (int y = by; y < by + n && same; ++y)
                for (int x = bx; x < bx + n && same; ++x) same = s.At(x, y) == s.At(bx, by);
            uniform += same;
        }
    return blocks ? double(uniform) / blocks : 0.0;
}

struct Played {
    bool drew = false;
    Screenshot shot;  // the first frame `ready` accepted
    int exitCode = -2;
    std::string out, err;
};

// Starts the program on the server (SDL's driver left to the layer), waits
// for a frame that `ready` accepts, presses Space once, waits for the end.
Played PlayAndPressSpace(const XServer& x, const std::string& exe, std::vector<std::string> env = {},
                         const std::function<bool(const Screenshot&)>& ready = Drawn) {
    Played run;
    std::vector<std::string> changes = OnServer(x);
    changes.insert(changes.end(), env.begin(), env.end());
    ChildProcess program({exe}, testsupport::EnvironmentWith(changes));
    run.drew = x.WaitForShot(program, ready, run.shot);
    std::string waiting;  // what the program was doing when no frame came
    if (run.drew) {
        EXPECT_TRUE(x.PressSpace());
    } else {
        waiting = "; " + x.DescribeWindow(exe.substr(exe.rfind('/') + 1)) + ", the last screenshot " +
                  std::to_string(run.shot.width) + "x" + std::to_string(run.shot.height) +
                  "; its threads: " + program.Threads();
    }
    run.exitCode = program.Wait();
    run.out = program.Output();
    run.err = program.Errors();
    EXPECT_TRUE(run.drew) << "no frame before the program ended or the deadline passed; exit code "
                          << run.exitCode << ", standard error: " << run.err << waiting;
    return run;
}

Played PlayOn640By480(const char* exe) {
    XServer x(640, 480);
    EXPECT_TRUE(x.Up()) << "Xvfb did not start";
    if (!x.Up()) return {};
    return PlayAndPressSpace(x, exe);
}

TEST(Window, LovesceneShowsStripesAndCloudAndEndsOnSpace) {
    const Played run = PlayOn640By480(LOVESCENE_EXE);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.shot.width, 640);
    // Above the cloud picture each stripe shows its own colour most.
    for (int i = 1; i <= 9; ++i) {
        const int left = (i - 1) * 71 + 1;
        const std::uint32_t expected = i % 2 ? 0xFA24BB : 0xFB49C7;
        EXPECT_EQ(MostCommon(run.shot, left, 0, left + 70, 120), expected) << "stripe " << i;
    }
    // The figure of the cloud picture: white between its two eyes.
    EXPECT_EQ(run.shot.At(531, 440), 0xFFFFFFu);
    // Its black eyes, unless the bar covers them at that moment.
    const int dark = Count(run.shot, 505, 430, 523, 446, [](std::uint32_t p) { return R(p) < 40; });
    const int white = Count(run.shot, 505, 430, 523, 446, [](std::uint32_t p) { return p == 0xFFFFFF; });
    EXPECT_TRUE(dark > 50 || white > 250);
}

TEST(Window, StarparadeShowsBackgroundWritesItsTextsAndEndsOnSpace) {
    const Played run = PlayOn640By480(STARPARADE_EXE);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "    <640*480*32 screen successfully opened>        <Mouse pointer hidden>        "
              "<Screen properties OK>    ");
    ASSERT_EQ(run.shot.width, 640);
    const std::uint32_t sky = Mean(run.shot, 0, 20, 639, 90);
    const std::uint32_t band = Mean(run.shot, 0, 178, 639, 185);
    const std::uint32_t line = MostCommon(run.shot, 0, 170, 639, 175);
    EXPECT_GT(B(sky), R(sky));
    EXPECT_GT(B(band), R(band));
    EXPECT_LT(B(band) + G(band), B(sky) + G(sky)) << "the band is darker than the sky";
    EXPECT_EQ(line, 0xFFFFFFu);
}

TEST(Window, PlasmatitleShowsPlasmaAndStarAndEndsOnSpace) {
    const Played run = PlayOn640By480(PLASMATITLE_EXE);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.shot.width, 640);
    const int yellow = Count(run.shot, 0, 0, 639, 479, [](std::uint32_t p) {
        return R(p) >= 250 && std::abs(G(p) - 204) <= 3 && B(p) <= 3;
    });
    EXPECT_GT(yellow, 5000) << "the big yellow star";
    // The plasma: the top-right corner is colourful and never black.
    const int black = Count(run.shot, 560, 0, 639, 40, [](std::uint32_t p) { return p == 0; });
    EXPECT_EQ(black, 0);
}

TEST(Window, CityintroShowsSkySkylineAndCaptionAndEndsOnSpace) {
    const Played run = PlayOn640By480(CITYINTRO_EXE);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.shot.width, 640);
    // Grey sky at the top right, away from the captions.
    for (int y : {2, 100, 200}) {
        const std::uint32_t p = run.shot.At(635, y);
        EXPECT_TRUE(R(p) == G(p) && G(p) == B(p)) << "row " << y;
    }
    // Caption 1 in white at the top left.
    const int white = Count(run.shot, 10, 10, 500, 110, [](std::uint32_t p) { return p == 0xFFFFFF; });
    EXPECT_GT(white, 300);
    // The skyline below the sky: lit pixels in the lower part.
    const int lit = Count(run.shot, 0, 300, 639, 479, [](std::uint32_t p) { return p != 0; });
    EXPECT_GT(lit, 2000);
}

// No window manager to honour a full-screen request (a bare X session): the
// window still covers the screen, the frame is scaled by 2.25 into the
// middle 1440 x 1080 between black bars, the pointer is hidden in the middle
// and the keys reach the program.
TEST(FullScreen, WithoutAWindowManagerTheFrameFillsALargeScreenBetweenBars) {
    XServer x(1920, 1080);
    ASSERT_TRUE(x.Up());
    ChildProcess program({LOVESCENE_EXE}, testsupport::EnvironmentWith(OnServer(x)));
    Screenshot shot;
    ASSERT_TRUE(x.WaitForShot(program, Drawn, shot));
    ASSERT_EQ(shot.width, 1920);
    // The frame's pixel (fx, fy) on the screen.
    auto at = [&](double fx, double fy) { return shot.At(int(240 + fx * 2.25), int(fy * 2.25)); };
    // The bars, and the frame's edges right next to them.
    EXPECT_EQ(Count(shot, 0, 0, 239, 1079, [](std::uint32_t p) { return p != 0; }), 0) << "left bar";
    EXPECT_EQ(Count(shot, 1680, 0, 1919, 1079, [](std::uint32_t p) { return p != 0; }), 0) << "right bar";
    EXPECT_NE(Count(shot, 240, 0, 241, 200, [](std::uint32_t p) { return p != 0; }), 0) << "left edge";
    EXPECT_NE(Count(shot, 1678, 0, 1679, 200, [](std::uint32_t p) { return p != 0; }), 0) << "right edge";
    // The stripes at the top, scaled.
    for (int i = 1; i <= 9; ++i) {
        const int left = int(240 + ((i - 1) * 71 + 1) * 2.25);
        const std::uint32_t expected = i % 2 ? 0xFA24BB : 0xFB49C7;
        EXPECT_EQ(MostCommon(shot, left + 2, 0, left + 155, 270), expected) << "stripe " << i;
    }
    // The cloud's figure, white between its eyes, at the bottom right.
    EXPECT_EQ(at(531, 440), 0xFFFFFFu);
    int pointerX, pointerY;
    x.PointerAt(pointerX, pointerY);
    EXPECT_EQ(pointerX, 960);
    EXPECT_EQ(pointerY, 540);
    EXPECT_TRUE(x.PointerHidden());
    ASSERT_TRUE(x.PressSpace());
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(program.Errors(), "");
}

// A window manager (openbox) makes the window full screen; at a whole factor
// (1280 x 960 is 2 x 640 x 480) every frame pixel is a sharp 2 x 2 block.
TEST(FullScreen, UnderAWindowManagerAWholeFactorGivesSharpBlocks) {
    XServer x(1280, 960);
    ASSERT_TRUE(x.Up());
    ASSERT_TRUE(x.StartWindowManager()) << "openbox did not start";
    // The plasma changes from pixel to pixel: smoothing would show.
    const Played run = PlayAndPressSpace(x, PLASMATITLE_EXE);
    ASSERT_TRUE(run.drew);
    ASSERT_EQ(run.shot.width, 1280);
    EXPECT_EQ(UniformBlocks(run.shot, 0, 0, 1280, 960, 2), 1.0);
    // The frame reaches every corner of the screen.
    for (auto [cx, cy] : {std::pair{1, 1}, {1278, 1}, {1, 958}, {1278, 958}})
        EXPECT_NE(run.shot.At(cx, cy), 0u) << cx << "," << cy;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
}

// Wayland (weston on the X server) with output scale 2: 1920 x 1440 physical
// pixels, 960 x 720 logical. Drawn on physical pixels the frame is scaled by
// a whole 3 and stays sharp; the Space bar ends it. Nothing reaches standard
// error (no libdecor complaints).
class Wayland : public testing::Test {
protected:
    void SetUp() override {
        if (!WestonAvailable()) GTEST_SKIP() << "weston is not installed (apt-get install -y weston)";
        ASSERT_TRUE(x_.Up());
        weston_ = std::make_unique<Weston>(x_, 1920, 1440, 2);
        ASSERT_TRUE(weston_->Up()) << "weston did not start";
    }
    // The scene's stripes on the screen, not the compositor's own background.
    static bool StripesShown(const Screenshot& s) { return MostCommon(s, 10, 0, 300, 100) == 0xFA24BB; }

    XServer x_{1920, 1440};
    std::unique_ptr<Weston> weston_;
};

TEST_F(Wayland, TheSceneDrawsSharpOnPhysicalPixelsAndEndsOnSpace) {
    const Played run = PlayAndPressSpace(x_, LOVESCENE_EXE, weston_->ClientEnv(), StripesShown);
    ASSERT_TRUE(run.drew);
    EXPECT_EQ(UniformBlocks(run.shot, 0, 0, 1920, 1440, 3), 1.0);
    EXPECT_EQ(run.shot.At(int(531 * 3), 440 * 3), 0xFFFFFFu) << "the cloud's figure";
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
}

TEST_F(Wayland, LosingTheCompositorEndsTheProgramWithOneLine) {
    ChildProcess program({LOVESCENE_EXE}, testsupport::EnvironmentWith(weston_->ClientEnv()));
    Screenshot shot;
    ASSERT_TRUE(x_.WaitForShot(program, StripesShown, shot));
    weston_->Stop();
    EXPECT_EQ(program.Wait(), 1);
    EXPECT_EQ(program.Errors(),
              "lovescene: lost the screen: the connection to Wayland display wayland-test broke\n");
}

// The display goes away under a running program: it ends with exit code 1
// and one line of its own, instead of hanging or printing X's error text.
enum class Loss { ServerShutDown, ClientKilled, WindowDestroyed };

struct LossCase {
    const char* name;
    Loss loss;
    const char* program;
    const char* exe;
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class LostDisplay : public testing::TestWithParam<LossCase> {};

TEST_P(LostDisplay, EndsTheProgramWithOneLineOfItsOwn) {
    const LossCase& c = GetParam();
    XServer x(640, 480);
    ASSERT_TRUE(x.Up());
    ChildProcess program({c.exe}, testsupport::EnvironmentWith(OnServer(x)));
    Screenshot shot;
    ASSERT_TRUE(x.WaitForShot(program, Drawn, shot));
    if (c.loss == Loss::ServerShutDown) {
        x.ShutDown();
    } else if (c.loss == Loss::ClientKilled) {
        ASSERT_TRUE(x.KillClientOf(c.program));
    } else {
        ASSERT_TRUE(x.DestroyWindowOf(c.program));
    }
    EXPECT_EQ(program.Wait(), 1);
    const std::string& err = program.Errors();
    EXPECT_THAT(err, testing::StartsWith(std::string(c.program) + ": lost the screen: "));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_THAT(err, testing::EndsWith("\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Each, LostDisplay,
    testing::Values(LossCase{"ServerShutDown", Loss::ServerShutDown, "cityintro", CITYINTRO_EXE},
                    LossCase{"ClientKilled", Loss::ClientKilled, "starparade", STARPARADE_EXE},
                    LossCase{"WindowDestroyed", Loss::WindowDestroyed, "lovescene", LOVESCENE_EXE}),
    [](const testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

// Short of address space (ulimit -v), OpenGL's driver would crash or X
// errors would end the program in Xlib's words. The program either runs
// (on SDL's software renderer) or ends with one line saying why.
struct LimitCase {
    const char* name;
    int megabytes;
    const char* program;
    const char* exe;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class AddressSpaceLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(AddressSpaceLimit, TheProgramRunsOrSaysWhyInOneLine) {
#ifdef SCENES_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than any of these limits";
#endif
    const LimitCase& c = GetParam();
    XServer x(640, 480);
    ASSERT_TRUE(x.Up());
    testsupport::ChildSetup setup;
    setup.addressSpace = rlim_t(c.megabytes) << 20;
    ChildProcess program({c.exe}, testsupport::EnvironmentWith(OnServer(x)), "", setup);
    Screenshot shot;
    if (x.WaitForShot(program, Drawn, shot)) {
        EXPECT_TRUE(x.PressSpace());
        EXPECT_EQ(program.Wait(), 0);
        EXPECT_EQ(program.Errors(), "");
    } else {
        EXPECT_EQ(program.Wait(), 1);
        const std::string& err = program.Errors();
        EXPECT_THAT(err, testing::StartsWith(std::string(c.program) + ": cannot open the 640x480 screen: "));
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

INSTANTIATE_TEST_SUITE_P(Each, AddressSpaceLimit,
                         testing::Values(LimitCase{"Lovescene100MB", 100, "lovescene", LOVESCENE_EXE},
                                         LimitCase{"Starparade200MB", 200, "starparade", STARPARADE_EXE},
                                         LimitCase{"Plasmatitle400MB", 400, "plasmatitle", PLASMATITLE_EXE},
                                         LimitCase{"Cityintro1GB", 1024, "cityintro", CITYINTRO_EXE}),
                         [](const testing::TestParamInfo<LimitCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
