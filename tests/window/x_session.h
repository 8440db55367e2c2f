// Real X servers (Xvfb), a window manager, a Wayland compositor and our real
// executables as child processes, for the window tests. Every wait has a
// generous deadline: the machine running the tests is often busy.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"

struct _XDisplay;  // Xlib's Display; its macros stay out of the tests

namespace windowtest {

using testsupport::ChildProcess;
using testsupport::Clock;
using testsupport::kDeadline;

struct Screenshot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// An Xvfb of its own (it picks a free display) with a black root and no
// window manager, and our own connection to it.
class XServer {
public:
    XServer(int width, int height);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Up() const { return x_ != nullptr; }
    const std::string& Name() const { return name_; }  // e.g. ":12"

    // openbox, once it has announced itself on the root window.
    bool StartWindowManager();
    // Shuts the server down (our connection goes first).
    void ShutDown();

    Screenshot Shot() const;
    // Takes screenshots until one satisfies `ready` while `program` runs;
    // false when the program ended first or the deadline passed.
    bool WaitForShot(ChildProcess& program, const std::function<bool(const Screenshot&)>& ready,
                     Screenshot& shot) const;
    // A real key press through the server's XTEST, as a user's.
    bool PressSpace() const;
    // Whether a top-level window's WM_CLASS names the program.
    bool HasWindow(const std::string& program) const;
    // For a test that saw no frame: whether the program's window is there
    // and mapped, and whether the window manager (if any) still runs.
    std::string DescribeWindow(const std::string& program) const;
    // What xkill (and xdotool windowkill) do to the program's window: its
    // connection is closed.
    bool KillClientOf(const std::string& program) const;
    // What xdotool windowclose does: the window is destroyed.
    bool DestroyWindowOf(const std::string& program) const;
    // Whether the pointer's current picture shows no pixel at all.
    bool PointerHidden() const;
    void PointerAt(int& x, int& y) const;

private:
    std::unique_ptr<ChildProcess> server_, windowManager_;
    std::string name_;
    _XDisplay* x_ = nullptr;
};

// A Wayland compositor (weston, its X11 backend on `x`) with output scale
// `scale`: its output is width x height physical pixels.
class Weston {
public:
    Weston(const XServer& x, int width, int height, int scale);
    ~Weston();
    bool Up() const { return up_; }
    // The environment for a client: this compositor and no X display.
    std::vector<std::string> ClientEnv() const;
    void Stop();

private:
    std::unique_ptr<ChildProcess> weston_;
    std::string runtimeDir_, socket_;
    bool up_ = false;
};

// Whether weston can be run here.
bool WestonAvailable();

}  // namespace windowtest
