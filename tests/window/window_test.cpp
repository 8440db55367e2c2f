// Each real executable in a real X server: a screenshot of what it shows,
// then a real Space key press, which must end it with exit code 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "xwd.h"

namespace {

using namespace std::chrono_literals;

struct Child {
    pid_t pid = -1;
    int out = -1;  // its standard output, when captured
};

// Starts path with args, DISPLAY set to display and SDL's driver left to SDL.
Child Spawn(const std::vector<std::string>& argv, const std::string& display, bool captureOut) {
    int fds[2] = {-1, -1};
    if (captureOut && pipe(fds) != 0) return {};
    Child child;
    child.pid = fork();
    if (child.pid == 0) {
        if (captureOut) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
        } else {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
        }
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("WAYLAND_DISPLAY");
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    if (captureOut) {
        close(fds[1]);
        child.out = fds[0];
    }
    return child;
}

// Waits up to limit for the child; gives its exit code, or -1 if it had to
// be killed.
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(20ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

std::string ReadAll(int fd) {
    std::string s;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, std::size_t(n));
    close(fd);
    return s;
}

// An X server of 640 x 480 x 24 with no window manager, so that a
// full-screen window covers it exactly.
class XServer {
public:
    XServer() {
        for (int n = 40 + getpid() % 200;; ++n) {
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (access(lock.c_str(), F_OK) == 0) continue;
            display_ = ":" + std::to_string(n);
            socket_ = "/tmp/.X11-unix/X" + std::to_string(n);
            break;
        }
        server_ = Spawn({XVFB_EXE, display_, "-screen", "0", "640x480x24", "-nolisten", "tcp"}, display_, false);
        for (int i = 0; i < 250 && access(socket_.c_str(), F_OK) != 0; ++i) std::this_thread::sleep_for(20ms);
    }
    ~XServer() {
        if (server_.pid > 0) {
            kill(server_.pid, SIGTERM);
            WaitFor(server_.pid, 5000ms);
        }
    }
    bool Up() const { return access(socket_.c_str(), F_OK) == 0; }
    const std::string& Display() const { return display_; }

    bool Screenshot(::Screenshot& shot) const {
        const std::string file = "/tmp/window_test_" + std::to_string(getpid()) + ".xwd";
        Child xwd = Spawn({XWD_EXE, "-root", "-silent", "-display", display_, "-out", file}, display_, false);
        const bool ok = WaitFor(xwd.pid, 10000ms) == 0 && ReadXwd(file, shot);
        unlink(file.c_str());
        return ok;
    }
    bool PressSpace() const {
        Child key = Spawn({XDOTOOL_EXE, "key", "space"}, display_, false);
        return WaitFor(key.pid, 10000ms) == 0;
    }

private:
    std::string display_, socket_;
    Child server_;
};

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

int Count(const Screenshot& s, int x0, int y0, int x1, int y1, const std::function<bool(std::uint32_t)>& pred) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += pred(s.At(x, y));
    return n;
}

struct PlayResult {
    Screenshot shot;
    int exitCode = -2;
    std::string out;
};

// Starts the program, looks after a while, presses Space once.
PlayResult PlayAndPressSpace(const char* exe) {
    PlayResult run;
    XServer x;
    EXPECT_TRUE(x.Up()) << "Xvfb did not start";
    if (!x.Up()) return run;
    Child program = Spawn({exe}, x.Display(), true);
    // The vsync trial of the screen's opening takes up to one second.
    std::this_thread::sleep_for(2000ms);
    EXPECT_TRUE(x.Screenshot(run.shot));
    EXPECT_TRUE(x.PressSpace());
    run.exitCode = WaitFor(program.pid, 5000ms);
    run.out = ReadAll(program.out);
    return run;
}

#ifdef LOVESCENE_EXE
TEST(Window, LovesceneShowsStripesAndCloudAndEndsOnSpace) {
    PlayResult run = PlayAndPressSpace(LOVESCENE_EXE);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.shot.width, 640);
    // Above the cloud picture each stripe shows its own colour most.
    for (int i = 1; i <= 9; ++i) {
        const int left = (i - 1) * 71 + 1;
        const std::uint32_t expected = i % 2 ? 0xFA24BB : 0xFB49C7;
        EXPECT_EQ(MostCommon(run.shot, left, 0, left + 70, 120), expected) << "stripe " << i;
    }
    // The figure of the cloud picture: white between its two eyes.
    EXPECT_EQ(run.shot.At(531, 440) & 0xFFFFFF, 0xFFFFFFu);
    // Its black eyes, unless the bar covers them at that moment.
    const int dark = Count(run.shot, 505, 430, 523, 446, [](std::uint32_t p) { return R(p) < 40; });
    const int white = Count(run.shot, 505, 430, 523, 446, [](std::uint32_t p) { return (p & 0xFFFFFF) == 0xFFFFFF; });
    EXPECT_TRUE(dark > 50 || white > 250);
}
#endif

#ifdef STARPARADE_EXE
TEST(Window, StarparadeShowsBackgroundWritesItsTextsAndEndsOnSpace) {
    PlayResult run = PlayAndPressSpace(STARPARADE_EXE);
    EXPECT_EQ(run.exitCode, 0);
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
#endif

#ifdef PLASMATITLE_EXE
TEST(Window, PlasmatitleShowsPlasmaAndStarAndEndsOnSpace) {
    PlayResult run = PlayAndPressSpace(PLASMATITLE_EXE);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.shot.width, 640);
    const int yellow = Count(run.shot, 0, 0, 639, 479, [](std::uint32_t p) {
        return R(p) >= 250 && std::abs(G(p) - 204) <= 3 && B(p) <= 3;
    });
    EXPECT_GT(yellow, 5000) << "the big yellow star";
    // The plasma: the top-right corner is colourful and never black.
    const int black = Count(run.shot, 560, 0, 639, 40, [](std::uint32_t p) { return (p & 0xFFFFFF) == 0; });
    EXPECT_EQ(black, 0);
}
#endif

#ifdef CITYINTRO_EXE
TEST(Window, CityintroShowsSkySkylineAndCaptionAndEndsOnSpace) {
    PlayResult run = PlayAndPressSpace(CITYINTRO_EXE);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.shot.width, 640);
    // Grey sky at the top right, away from the captions.
    for (int y : {2, 100, 200}) {
        const std::uint32_t p = run.shot.At(635, y);
        EXPECT_TRUE(R(p) == G(p) && G(p) == B(p)) << "row " << y;
    }
    // Caption 1 in white at the top left.
    const int white = Count(run.shot, 10, 10, 500, 110, [](std::uint32_t p) { return (p & 0xFFFFFF) == 0xFFFFFF; });
    EXPECT_GT(white, 300);
    // The skyline below the sky: lit pixels in the lower part.
    const int lit = Count(run.shot, 0, 300, 639, 479, [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; });
    EXPECT_GT(lit, 2000);
}
#endif

}  // namespace
