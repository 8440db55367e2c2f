// The connection to the display server. Losing it ends the process at once
// with one line of ours and exit code 1, without the exit hooks: they would
// close the screen through the broken connection (and hang there).
//
// X11: Xlib's error handlers are process-wide, and its own ones print
// several lines and call exit(). Ours: while a screen opens, an X error is
// kept as the reason why it cannot open; at any other time an X error or a
// lost connection ends the process.
// Wayland: SDL only posts a quit event when the connection breaks, so each
// flip asks the connection whether it failed.
#include "connection.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "runtime.h"

namespace display {
namespace {

struct ConnectionContext {
    bool xHandlersSet = false;
    bool collecting = false;  // X errors are kept, not fatal
    bool collected = false;
    char firstError[160] = "";
    // Made before anything can fail, so that a handler only writes.
    char linePrefix[256] = "";
    wl_display* wayland = nullptr;
    int (*waylandError)(wl_display*) = nullptr;
};

ConnectionContext& Connection() {
    static ConnectionContext context;
    return context;
}

void MakeLinePrefix() {
    ConnectionContext& c = Connection();
    std::snprintf(c.linePrefix, sizeof c.linePrefix, "%s: lost the screen: ", ProgramName().c_str());
}

[[noreturn]] void EndWithLine(const char* why) {
    const ConnectionContext& c = Connection();
    WriteAll(STDERR_FILENO, c.linePrefix, std::strlen(c.linePrefix));
    WriteAll(STDERR_FILENO, why, std::strlen(why));
    WriteAll(STDERR_FILENO, "\n", 1);
    _exit(1);
}

// Only local work here: XGetErrorText reads Xlib's tables, it sends nothing.
extern "C" int OnXError(Display* display, XErrorEvent* event) {
    ConnectionContext& c = Connection();
    char text[96] = "";
    XGetErrorText(display, event->error_code, text, sizeof text);
    char why[160];
    std::snprintf(why, sizeof why, "X error %s, request %d.%d", text, event->request_code, event->minor_code);
    if (!c.collecting) EndWithLine(why);
    if (!c.collected) {
        c.collected = true;
        std::snprintf(c.firstError, sizeof c.firstError, "%s", why);
    }
    return 0;
}

extern "C" int OnXConnectionLost(Display* display) {
    char why[160];
    std::snprintf(why, sizeof why, "the connection to X display %s broke", DisplayString(display));
    EndWithLine(why);
}

}  // namespace

void InstallXErrorHandlers() {
    MakeLinePrefix();
    // Xlib keeps handlers set before it opens a display, and SDL's own
    // handler passes on to the one it found.
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXConnectionLost);
    Connection().xHandlersSet = true;
}

void CollectXErrors(bool on) {
    Connection().collecting = on;
    Connection().collected = false;
}

std::string TakeXError(SDL_Window* window) {
    ConnectionContext& c = Connection();
    if (!c.xHandlersSet) return {};
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XSync(info.info.x11.display, False);  // the errors of all that was sent come back now
    }
    std::string error = c.collected ? c.firstError : "";
    c.collected = false;
    return error;
}

void WatchWaylandConnection(SDL_Window* window) {
    ConnectionContext& c = Connection();
    c.wayland = nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return;
    if (!c.waylandError) {
        // The client library SDL loaded; never load another.
        if (void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD)) {
            c.waylandError = reinterpret_cast<int (*)(wl_display*)>(dlsym(library, "wl_display_get_error"));
        }
    }
    MakeLinePrefix();
    c.wayland = info.info.wl.display;
}

void CheckWaylandConnection() {
    const ConnectionContext& c = Connection();
    if (!c.wayland || !c.waylandError || c.waylandError(c.wayland) == 0) return;
    const char* name = SDL_getenv("WAYLAND_DISPLAY");
    char why[160];
    std::snprintf(why, sizeof why, "the connection to Wayland display %s broke", name ? name : "");
    EndWithLine(why);
}

}  // namespace display
