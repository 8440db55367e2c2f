// The screen: a desktop full-screen window whose renderer draws into a
// 640 x 480 back buffer texture; FlipScreen scales it to the window.
#include "screen.h"

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "connection.h"
#include "draw.h"
#include "events.h"
#include "runtime.h"
#include "seam_state.h"

namespace display {

namespace {

// Mesa's OpenGL drivers reserve much address space (llvmpipe over a gigabyte
// here) and crash, rather than fail, when they cannot have it. Under an
// address-space limit that leaves less than this, OpenGL is not tried.
constexpr std::uint64_t kOpenGLAddressSpace = std::uint64_t(2) << 30;

bool AddressSpaceAllowsOpenGL() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
    std::uint64_t pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%" SCNu64, &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    const std::uint64_t used = pages * std::uint64_t(sysconf(_SC_PAGESIZE));
    return limit.rlim_cur > used && limit.rlim_cur - used >= kOpenGLAddressSpace;
}

// Prefer the accelerated OpenGL renderer; SDL's software renderer is the
// last fallback. A renderer whose making raised an X error is not kept.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
    auto keep = [window](SDL_Renderer* r) -> SDL_Renderer* {
        const std::string error = TakeXError(window);
        if (r && !error.empty()) {
            SDL_DestroyRenderer(r);
            return nullptr;
        }
        if (!error.empty()) SDL_SetError("%s", error.c_str());
        return r;
    };
    if (AddressSpaceAllowsOpenGL()) {
        const int count = SDL_GetNumRenderDrivers();
        for (const char* wanted : {"opengl", "opengles2"}) {
            for (int i = 0; i < count; ++i) {
                SDL_RendererInfo info;
                if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, wanted) == 0) {
                    if (SDL_Renderer* r = keep(SDL_CreateRenderer(window, i, SDL_RENDERER_TARGETTEXTURE)))
                        return r;
                }
            }
        }
        if (SDL_Renderer* r = keep(SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE))) return r;
    }
    // Straight to the window's own pixels: SDL would back them with an
    // OpenGL texture otherwise.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* software = keep(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
    return software;
}

// Scales the back buffer into the window, centred on black, and presents it.
void PresentBackBuffer(ScreenContext& s) {
    // The output's size, not the back buffer's: ask once the window is the
    // target again.
    SDL_SetRenderTarget(s.renderer, nullptr);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(s.renderer, &outW, &outH);
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    const Fit fit = FitToOutput(s.width, s.height, outW, outH);
    SDL_SetTextureScaleMode(s.backBuffer, fit.scaleMode);
    SDL_SetTextureBlendMode(s.backBuffer, SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(s.renderer, s.backBuffer, nullptr, &fit.dst);
    if (Seam().onPresent) {
        std::vector<std::uint32_t> shown(std::size_t(outW) * outH);
        SDL_RenderReadPixels(s.renderer, nullptr, kBackBufferFormat, shown.data(), outW * 4);
        Seam().onPresent(shown, outW, outH);
    }
    SDL_RenderPresent(s.renderer);
    SDL_SetRenderTarget(s.renderer, s.backBuffer);
}

// The display's refresh rate as the system reports it; 0 when unknown.
int DisplayRate(const ScreenContext& s) {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(s.window);
    if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

// A renderer's word that vsync is on is not trusted: in full screen, present
// with vsync for up to a second and time it (rate 0: against no known rate).
bool VsyncPacesPresents(ScreenContext& s, int rate) {
    if (SDL_RenderSetVSync(s.renderer, 1) != 0) return false;
    VsyncTrial trial(rate, NowMicros());
    while (!trial.Finished()) {
        const std::uint64_t begin = NowMicros();
        PresentBackBuffer(s);
        // A present is over when its frame is done: reading a pixel waits
        // for that, and keeps a driver whose vsync does not block from
        // queueing a second's worth of frames.
        std::uint32_t pixel;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(s.renderer, &one, kBackBufferFormat, &pixel, 4);
        trial.AddPresentation(begin, NowMicros());
    }
    if (trial.VsyncPaces()) return true;
    SDL_RenderSetVSync(s.renderer, 0);
    return false;
}

void SettlePacing(ScreenContext& s) {
    Pacing& pacing = s.pacing;
    pacing = Pacing{};
    if (Seam().virtualTicks) return;  // tests: present at once, no trial
    const bool fullScreen = s.depth != 0;
    // Rate 0 in full screen asks for the display's own pace: its vsync when
    // the trial shows that it holds, else a schedule at its reported rate,
    // or at 60 when it reports none.
    const int rate = s.refreshRate > 0 || !fullScreen ? s.refreshRate : DisplayRate(s);
    if (fullScreen && VsyncPacesPresents(s, rate)) {
        pacing.mode = Pacing::Vsync;
    } else if (rate > 0 || fullScreen) {
        pacing.mode = Pacing::Schedule;
        pacing.schedule.emplace(rate > 0 ? rate : 60, NowMicros());
    }
}

// A driver asked for by name (SDL_VIDEODRIVER; the tests ask for one) is
// used as it is. Otherwise the desktops the environment names, X11 first as
// SDL itself prefers. With none, SDL is not asked to probe: its Wayland
// probe writes to standard error, and its last resort shows nothing.
struct DriverChoice {
    bool asked = false;
    std::string drivers;  // for SDL_VIDEODRIVER, e.g. "x11,wayland"
    std::string named;    // the environment that named them
};

DriverChoice ChooseVideoDrivers() {
    DriverChoice choice;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked && *asked) {
        choice.asked = true;
        choice.drivers = asked;
        return choice;
    }
    const char* x11 = SDL_getenv("DISPLAY");
    if (x11 && *x11) {
        choice.drivers = "x11";
        choice.named = std::string("DISPLAY=") + x11;
    }
    // A relative Wayland display lives in XDG_RUNTIME_DIR; without that the
    // Wayland client library only complains on standard error.
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const char* runtimeDir = SDL_getenv("XDG_RUNTIME_DIR");
    if (wayland && *wayland) {
        choice.named += (choice.named.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + wayland;
        if (*wayland == '/' || (runtimeDir && *runtimeDir)) {
            choice.drivers += choice.drivers.empty() ? "wayland" : ",wayland";
        } else {
            choice.named += " but no XDG_RUNTIME_DIR";
        }
    }
    return choice;
}

// Whether a comma-separated list of SDL video drivers names X11.
bool NamesX11(const std::string& drivers) {
    std::size_t at = 0;
    for (;;) {
        const std::size_t comma = drivers.find(',', at);
        if (SDL_strcasecmp(drivers.substr(at, comma - at).c_str(), "x11") == 0) return true;
        if (comma == std::string::npos) return false;
        at = comma + 1;
    }
}

// Why the screen could not be opened; SDL may have given no reason.
std::string Reason(const std::string& why) { return why.empty() ? "SDL gives no reason" : why; }

// Starts SDL's video on the chosen driver; gives why not.
std::optional<std::string> StartVideo(int depth) {
    const DriverChoice choice = ChooseVideoDrivers();
    if (!choice.asked && choice.named.empty())
        return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    if (choice.drivers.empty()) return "no display can be reached (" + choice.named + ")";
    // Set before SDL opens the display, so that its errors reach them too.
    if (NamesX11(choice.drivers)) InstallXErrorHandlers();
    CollectXErrors(true);
    // Full screen needs no decorations; libdecor without its plugins would
    // only write to standard error.
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, depth != 0 ? "0" : nullptr);
    if (!choice.asked) SDL_SetHint(SDL_HINT_VIDEODRIVER, choice.drivers.c_str());
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!choice.asked) SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    if (started == 0) return std::nullopt;
    if (choice.asked) return Reason(SDL_GetError());
    return "no display can be reached (" + choice.named + ")";
}

// The window. In full screen on X11 it is borderless at the display's
// bounds: where no window manager honours the full-screen request it still
// covers the display, and a window manager makes it full screen as asked.
SDL_Window* CreateWindow(int width, int height, int depth) {
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;  // whole factors are judged on physical pixels
    SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
    const bool x11 = SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
    if (depth != 0) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (x11 && SDL_GetDisplayBounds(0, &place) == 0) flags |= SDL_WINDOW_BORDERLESS;
    }
    SDL_Window* window = SDL_CreateWindow("", place.x, place.y, place.w, place.h, flags);
    if (window && x11 && depth != 0) {
        // Above whatever is there, and the keys come to it where no window
        // manager gives it the focus. A refusal is no reason not to open.
        SDL_RaiseWindow(window);
        SDL_SetWindowInputFocus(window);
        TakeXError(window);
    }
    return window;
}

// The window, its renderer and the back buffer; gives why not.
std::optional<std::string> CreateScreen(ScreenContext& s, int width, int height, int depth) {
    if (width <= 0 || height <= 0) return "no screen of that size";
    if (auto why = StartVideo(depth)) return why;
    s.window = CreateWindow(width, height, depth);
    if (!s.window) return Reason(SDL_GetError());
    if (std::string why = TakeXError(s.window); !why.empty()) return why;
    s.renderer = CreateRenderer(s.window);
    if (!s.renderer) return Reason(SDL_GetError());
    s.backBuffer = SDL_CreateTexture(s.renderer, kBackBufferFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!s.backBuffer || SDL_SetRenderTarget(s.renderer, s.backBuffer) != 0) return Reason(SDL_GetError());
    if (std::string why = TakeXError(s.window); !why.empty()) return why;
    return std::nullopt;
}

void DestroyScreen(ScreenContext& s) {
    WatchWaylandConnection(nullptr);
    if (s.backBuffer) SDL_DestroyTexture(s.backBuffer);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    s.backBuffer = nullptr;
    s.renderer = nullptr;
    s.window = nullptr;
    s.open = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
}  // namespace

Fit FitToOutput(int width, int height, int outWidth, int outHeight) {
    const double factor = std::min(double(outWidth) / width, double(outHeight) / height);
    Fit fit;
    fit.scaleMode = factor == std::floor(factor) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    fit.dst.w = float(width * factor);
    fit.dst.h = float(height * factor);
    fit.dst.x = float((outWidth - fit.dst.w) / 2);
    fit.dst.y = float((outHeight - fit.dst.h) / 2);
    return fit;
}

ScreenContext& Screen() {
    static ScreenContext context;
    return context;
}

}  // namespace display

using namespace display;

TScreen* OpenScreen(int width, int height, int depth, int refreshRate, int /*flags*/) {
    CloseScreen();
    InitPlatform();
    ScreenContext& s = Screen();
    if (auto why = CreateScreen(s, width, height, depth)) {
        s.openError = *why;
        DestroyScreen(s);
        CollectXErrors(false);
        return nullptr;
    }
    s.openError.clear();
    SDL_RendererInfo info;
    const bool named = SDL_GetRendererInfo(s.renderer, &info) == 0;
    s.opengl = named && SDL_strcmp(info.name, "opengl") == 0;
    s.software = named && SDL_strcmp(info.name, "software") == 0;
    s.width = width;
    s.height = height;
    s.depth = depth;
    s.refreshRate = refreshRate;
    s.open = true;
    ++s.generation;

    // The back buffer starts black.
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);

    SettlePacing(s);
    if (depth != 0) {
        int windowW = 0, windowH = 0;
        SDL_GetWindowSize(s.window, &windowW, &windowH);
        SDL_WarpMouseInWindow(s.window, windowW / 2, windowH / 2);
    }
    ResetDrawState();
    ResetKeyCounts();
    SetKeyCounting(true);
    RegisterExitHookOnce();
    CollectXErrors(false);  // from here an X error means the screen is lost
    WatchWaylandConnection(s.window);
    return &s.handle;
}

void CloseScreen() {
    ScreenContext& s = Screen();
    if (!s.open) return;
    SetKeyCounting(false);
    DestroyScreen(s);
}

// The scenes pass -1 only; any other sync mode is paced the same way.
void FlipScreen(int /*syncMode*/) {
    ScreenContext& s = Screen();
    if (!s.open) return;
    CheckWaylandConnection();
    if (Seam().onFlip) Seam().onFlip();

    Pacing& pacing = s.pacing;
    if (pacing.mode == Pacing::Schedule && !Seam().virtualTicks) {
        const std::uint64_t now = NowMicros();
        const std::uint64_t at = pacing.schedule->NextPresent(now);
        if (at > now) SleepMicros(at - now);
    }
    PresentBackBuffer(s);
}

void HidePointer() {
    if (Screen().open) SDL_ShowCursor(SDL_DISABLE);
}

void ShowPointer() {
    if (Screen().open) SDL_ShowCursor(SDL_ENABLE);
}

std::string OpenScreenError() { return Screen().openError; }
