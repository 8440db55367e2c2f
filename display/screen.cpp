// The screen: a desktop full-screen window whose renderer draws into a
// 640 x 480 back buffer texture; FlipScreen scales it to the window.
#include <SDL.h>

#include <cmath>
#include <optional>

#include "internal.h"
#include "pacing.h"

class TScreen {};

namespace display {

namespace {
TScreen theScreen;

// How FlipScreen(-1) paces, settled when the screen opens.
struct PacingContext {
    enum Mode { Unpaced, Vsync, Schedule } mode = Unpaced;
    std::optional<FrameSchedule> schedule;
};

PacingContext& Pacing() {
    static PacingContext context;
    return context;
}

// Prefer the accelerated OpenGL renderer; SDL's software renderer is the
// last fallback.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
    const int count = SDL_GetNumRenderDrivers();
    for (const char* wanted : {"opengl", "opengles2"}) {
        for (int i = 0; i < count; ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, wanted) == 0) {
                if (SDL_Renderer* r = SDL_CreateRenderer(window, i, SDL_RENDERER_TARGETTEXTURE)) return r;
            }
        }
    }
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE)) return r;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// Scales the back buffer into the window and presents it.
void PresentBackBuffer(ScreenContext& s) {
    // Fit the back buffer into the output keeping its shape, centred on
    // black; whole-number factors stay sharp, others are smoothed.
    // The output's size, not the back buffer's: ask once the window is the
    // target again.
    SDL_SetRenderTarget(s.renderer, nullptr);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(s.renderer, &outW, &outH);
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    const double factor = std::min(double(outW) / s.width, double(outH) / s.height);
    const bool whole = factor == std::floor(factor);
    SDL_SetTextureScaleMode(s.backBuffer, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(s.backBuffer, SDL_BLENDMODE_NONE);
    SDL_FRect dst;
    dst.w = float(s.width * factor);
    dst.h = float(s.height * factor);
    dst.x = float((outW - dst.w) / 2);
    dst.y = float((outH - dst.h) / 2);
    SDL_RenderCopyF(s.renderer, s.backBuffer, nullptr, &dst);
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
    PacingContext& pacing = Pacing();
    pacing = PacingContext{};
    if (Seam().virtualTicks) return;  // tests: present at once, no trial
    const bool fullScreen = s.depth != 0;
    // Rate 0 in full screen asks for the display's own pace: its vsync when
    // the trial shows that it holds, else a schedule at its reported rate,
    // or at 60 when it reports none.
    const int rate = s.refreshRate > 0 || !fullScreen ? s.refreshRate : DisplayRate(s);
    if (fullScreen && VsyncPacesPresents(s, rate)) {
        pacing.mode = PacingContext::Vsync;
    } else if (rate > 0 || fullScreen) {
        pacing.mode = PacingContext::Schedule;
        pacing.schedule.emplace(rate > 0 ? rate : 60, NowMicros());
    }
}

// With no display to reach SDL falls back to a driver that shows nothing;
// such a screen is only wanted when asked for by name (the tests do).
bool DisplayReached() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked && *asked) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0;
}

void DestroyScreen(ScreenContext& s) {
    if (s.backBuffer) SDL_DestroyTexture(s.backBuffer);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    s.backBuffer = nullptr;
    s.renderer = nullptr;
    s.window = nullptr;
    s.open = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
}  // namespace

ScreenContext& Screen() {
    static ScreenContext context;
    return context;
}

}  // namespace display

using namespace display;

TScreen* OpenScreen(int width, int height, int depth, int refreshRate, int /*flags*/) {
    CloseScreen();
    InitPlatform();
    if (width <= 0 || height <= 0) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    if (!DisplayReached()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }

    ScreenContext& s = Screen();
    const Uint32 windowFlags = depth != 0 ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    s.window =
        SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, windowFlags);
    if (s.window) s.renderer = CreateRenderer(s.window);
    if (s.renderer) {
        s.backBuffer =
            SDL_CreateTexture(s.renderer, kBackBufferFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    }
    if (!s.backBuffer || SDL_SetRenderTarget(s.renderer, s.backBuffer) != 0) {
        DestroyScreen(s);
        return nullptr;
    }
    SDL_RendererInfo info;
    s.software = SDL_GetRendererInfo(s.renderer, &info) == 0 && SDL_strcmp(info.name, "software") == 0;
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
    return &theScreen;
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
    if (Seam().onFlip) Seam().onFlip();

    PacingContext& pacing = Pacing();
    if (pacing.mode == PacingContext::Schedule && !Seam().virtualTicks) {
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

namespace seam {

std::vector<std::uint32_t> ReadBackBuffer() {
    ScreenContext& s = Screen();
    std::vector<std::uint32_t> pixels;
    if (!s.open) return pixels;
    pixels.resize(std::size_t(s.width) * s.height);
    SDL_RenderReadPixels(s.renderer, nullptr, kBackBufferFormat, pixels.data(), s.width * 4);
    return pixels;
}

std::uint32_t ReadPixel(int x, int y) {
    ScreenContext& s = Screen();
    std::uint32_t pixel = 0;
    if (!s.open) return 0;
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(s.renderer, &r, kBackBufferFormat, &pixel, 4);
    return pixel;
}

}  // namespace seam
