/*
 * Runs an Xvfb server for the window tests and talks to it over one Xlib connection: screenshots
 * of the root window, key presses through xdotool, finding a program's window by class, and
 * killing or destroying it. An optional openbox window manager and a Weston compositor run as
 * child processes on that server. Every wait polls until a condition holds, the child ends, or
 * kDeadline passes. When the server never reports its display, x_ stays null and the methods check
 * it or go through FindWindow, which returns 0 for null.
 */
#include "x_session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace windowtest {

using namespace std::chrono_literals;

namespace {

// Our connection must not end the test on an error of a window that is gone.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

bool PastDeadline(Clock::time_point end) { return Clock::now() >= end; }

}  // namespace

XServer::XServer(int width, int height) {
    int fds[2];
    // Xvfb writes its display number to the pipe's write end given by -displayfd.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{XVFB_EXE, "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                 std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
                                 "tcp", "-br"},
        std::vector<std::string>{}, "", testsupport::ChildSetup{"/dev/null", "/dev/null", 0, fds[1]});
    // Our copy of the write end is closed, so a read of 0 means the server closed its end or
    // ended.
    close(fds[1]);
    // The server writes its display number once it takes connections.
    const auto end = Clock::now() + kDeadline;
    std::string number;
    // Reads until a full line arrives; the 100 ms poll timeout lets the deadline and the server's
    // Running check be tested again.
    while (number.find('\n') == std::string::npos && !PastDeadline(end) && server_->Running()) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[16];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, std::size_t(n));
    }
    close(fds[0]);
    // Without a newline, name_ stays empty and x_ null.
    if (number.find('\n') == std::string::npos) return;
    name_ = ":" + number.substr(0, number.find('\n'));
    // The handler is process-wide and set before connecting, so errors on windows that vanish are
    // ignored.
    XSetErrorHandler(IgnoreXError);
    x_ = XOpenDisplay(name_.c_str());
}

XServer::~XServer() {
    // The window manager's process object is released before the server is shut down.
    windowManager_.reset();
    ShutDown();
}

bool XServer::StartWindowManager() {
    if (!x_) return false;
    windowManager_ = std::make_unique<ChildProcess>(std::vector<std::string>{OPENBOX_EXE},
                                                    testsupport::EnvironmentWith({"DISPLAY=" + name_}), "",
                                                    testsupport::ChildSetup{"/dev/null", "/dev/null"});
    // openbox announces itself early in its start-up and sets its client
    // list last, once it manages the screen: a window mapped before then can
    // be missed.
    auto onRoot = [this](const char* name) {
        Atom type = None;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        XGetWindowProperty(x_, DefaultRootWindow(x_), XInternAtom(x_, name, False), 0, 1, False,
                           AnyPropertyType, &type, &format, &count, &after, &data);
        if (data) XFree(data);
        return type != None;
    };
    const auto end = Clock::now() + kDeadline;
    while (!PastDeadline(end) && windowManager_->Running()) {
        // Both properties must exist: the client list is set last, once openbox manages the
        // screen.
        if (onRoot("_NET_SUPPORTING_WM_CHECK") && onRoot("_NET_CLIENT_LIST")) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

void XServer::ShutDown() {
    if (x_) XCloseDisplay(x_);
    // Nulled, so a second ShutDown does not close the connection twice.
    x_ = nullptr;
    if (server_) {
        server_->Signal(SIGTERM);
        server_->Wait();
    }
}

Screenshot XServer::Shot() const {
    Screenshot shot;
    if (!x_) return shot;
    const Window root = DefaultRootWindow(x_);
    XWindowAttributes attributes;
    XGetWindowAttributes(x_, root, &attributes);
    XImage* image = XGetImage(x_, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return shot;
    shot.width = image->width;
    shot.height = image->height;
    shot.pixels.resize(std::size_t(shot.width) * shot.height);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // Shifts the masked bits down to bit 0; for example with p 0x12AB34 and green mask
            // 0xFF00, v is 0xAB00 and ends as 0xAB.
            auto channel = [p](unsigned long mask) {
                unsigned long v = p & mask;
                while (mask && !(mask & 1)) mask >>= 1, v >>= 1;
                return std::uint32_t(v);
            };
            shot.pixels[std::size_t(y) * shot.width + x] =
                channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask);
        }
    XDestroyImage(image);
    return shot;
}

bool XServer::WaitForShot(ChildProcess& program, const std::function<bool(const Screenshot&)>& ready,
                          Screenshot& shot) const {
    const auto end = Clock::now() + kDeadline;
    while (!PastDeadline(end) && program.Running()) {
        shot = Shot();
        // An empty shot (no connection or failed XGetImage) never counts as ready.
        if (shot.width > 0 && ready(shot)) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

bool XServer::PressSpace() const {
    ChildProcess key({XDOTOOL_EXE, "key", "space"}, testsupport::EnvironmentWith({"DISPLAY=" + name_}));
    return key.Wait() == 0;
}

namespace {
// Depth-first search that matches a window's class hint by either res_name or res_class and
// returns the first match, 0 if none; depth limits how many levels below window are searched.
Window FindClass(Display* x, Window window, const std::string& name, int depth) {
    XClassHint hint{};
    if (XGetClassHint(x, window, &hint)) {
        const bool match =
            (hint.res_name && name == hint.res_name) || (hint.res_class && name == hint.res_class);
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
        if (match) return window;
    }
    if (depth == 0) return 0;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(x, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) found = FindClass(x, children[i], name, depth - 1);
        if (children) XFree(children);
    }
    return found;
}
}  // namespace

namespace {
// A window manager puts a frame between the root and the window.
Window FindWindow(Display* x, const std::string& program) {
    // Depth 2 reaches the root's children and their children, the program's own window under a
    // manager's frame.
    return x ? FindClass(x, DefaultRootWindow(x), program, 2) : 0;
}
}  // namespace

bool XServer::HasWindow(const std::string& program) const { return FindWindow(x_, program) != 0; }

std::string XServer::DescribeWindow(const std::string& program) const {
    std::string text = "its window ";
    const Window window = FindWindow(x_, program);
    XWindowAttributes attributes;
    if (!window) {
        text += "was not found";
    } else if (!XGetWindowAttributes(x_, window, &attributes)) {
        text += "is gone";
    } else {
        text += attributes.map_state == IsViewable ? "is viewable" : "is not viewable";
    }
    if (windowManager_) text += windowManager_->Running() ? ", openbox runs" : ", openbox has ended";
    return text;
}

bool XServer::KillClientOf(const std::string& program) const {
    const Window window = FindWindow(x_, program);
    if (!window) return false;
    XKillClient(x_, window);
    // XSync waits until the server has handled the request, so the program sees its loss after
    // this returns.
    XSync(x_, False);
    return true;
}

bool XServer::DestroyWindowOf(const std::string& program) const {
    const Window window = FindWindow(x_, program);
    if (!window) return false;
    XDestroyWindow(x_, window);
    XSync(x_, False);
    return true;
}

bool XServer::PointerHidden() const {
    XFixesCursorImage* cursor = x_ ? XFixesGetCursorImage(x_) : nullptr;
    if (!cursor) return false;
    bool hidden = true;
    // Hidden only when every cursor pixel has alpha 0.
    for (int i = 0; i < cursor->width * cursor->height; ++i) hidden &= (cursor->pixels[i] >> 24 & 0xFF) == 0;
    XFree(cursor);
    return hidden;
}

void XServer::PointerAt(int& x, int& y) const {
    Window root, child;
    int windowX, windowY;
    unsigned mask;
    // Stays -1, -1 without a connection.
    x = y = -1;
    if (x_) XQueryPointer(x_, DefaultRootWindow(x_), &root, &child, &x, &y, &windowX, &windowY, &mask);
}

bool WestonAvailable() {
#ifdef WESTON_EXE
    return access(WESTON_EXE, X_OK) == 0;
#else
    return false;
#endif
}

Weston::Weston(const XServer& x, int width, int height, int scale) {
#ifdef WESTON_EXE
    // mkdtemp replaces the X's with a unique name and creates the folder.
    char folder[] = "/tmp/window_test_XXXXXX";  // mode 0700, as a runtime folder must be
    if (!mkdtemp(folder)) return;
    runtimeDir_ = folder;
    socket_ = "wayland-test";
    weston_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{
            WESTON_EXE, "--backend=x11-backend.so", "--socket=" + socket_,
            "--width=" + std::to_string(width / scale), "--height=" + std::to_string(height / scale),
            "--scale=" + std::to_string(scale), "--use-pixman", "--idle-time=0", "--no-config"},
        testsupport::EnvironmentWith(
            {"DISPLAY=" + x.Name(), "XDG_RUNTIME_DIR=" + runtimeDir_, "-WAYLAND_DISPLAY", "-WAYLAND_SOCKET"}),
        "", testsupport::ChildSetup{"/dev/null", runtimeDir_ + "/weston.log"});
    // Ready once its output's window is on the X server.
    const auto end = Clock::now() + kDeadline;
    while (!PastDeadline(end) && weston_->Running()) {
        // Ready only when both its socket file exists in the runtime folder and its output window
        // is on the X server.
        if (access((runtimeDir_ + "/" + socket_).c_str(), F_OK) == 0 && x.HasWindow("Weston Compositor")) {
            up_ = true;
            return;
        }
        std::this_thread::sleep_for(50ms);
    }
#else
    (void)x, (void)width, (void)height, (void)scale;
#endif
}

Weston::~Weston() {
    Stop();
    if (!runtimeDir_.empty()) {
        std::error_code ignored;
        // Errors while removing the runtime folder are ignored.
        std::filesystem::remove_all(runtimeDir_, ignored);
    }
}

std::vector<std::string> Weston::ClientEnv() const {
    return {"-DISPLAY", "-SDL_VIDEODRIVER", "WAYLAND_DISPLAY=" + socket_, "XDG_RUNTIME_DIR=" + runtimeDir_};
}

void Weston::Stop() {
    if (weston_) {
        weston_->Signal(SIGTERM);
        weston_->Wait();
    }
}

}  // namespace windowtest
