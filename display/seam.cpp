// The test seam: only tests and the benchmark call these.
#include <png.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

#include "internal.h"

namespace display {

SeamContext& Seam() {
    static SeamContext context;
    return context;
}

std::uint64_t NowMicros() {
    if (Seam().clock) return Seam().clock();
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

void SleepMicros(std::uint64_t micros) {
    if (Seam().sleep) return Seam().sleep(micros);
    std::this_thread::sleep_for(std::chrono::microseconds(micros));
}

}  // namespace display

namespace seam {

using display::Seam;

void SetVirtualTicks(bool on) { Seam().virtualTicks = on; }
void SetFlipHook(std::function<void()> hook) { Seam().onFlip = std::move(hook); }
void SetPresentHook(std::function<void(const std::vector<std::uint32_t>&, int, int)> hook) {
    Seam().onPresent = std::move(hook);
}
void SetPumpHook(std::function<void()> hook) { Seam().onPump = std::move(hook); }
void SetDrawHook(std::function<void(const DrawCall&)> hook) { Seam().onDraw = std::move(hook); }

namespace {

void PushKey(int keyCode, bool down, bool repeat) {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) SDL_InitSubSystem(SDL_INIT_EVENTS);
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = SDL_GetTicks();
    event.key.windowID = display::Screen().window ? SDL_GetWindowID(display::Screen().window) : 0;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = keyCode;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(keyCode);
    SDL_PushEvent(&event);
}

}  // namespace

void PressKey(int keyCode, bool repeat) { PushKey(keyCode, true, repeat); }
void ReleaseKey(int keyCode) { PushKey(keyCode, false, false); }

OpenedScreen ScreenAsOpened() {
    const display::ScreenContext& screen = display::Screen();
    OpenedScreen opened;
    opened.open = screen.open;
    opened.width = screen.width;
    opened.height = screen.height;
    opened.depth = screen.depth;
    opened.refreshRate = screen.refreshRate;
    opened.fullScreen =
        screen.window && (SDL_GetWindowFlags(screen.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    return opened;
}

int RunMain(void (*programMain)()) {
    Seam().returnOnEnd = true;
    SeedRandom(0);  // every process begins with the generator's start state
    int exitCode = 0;
    try {
        programMain();
    } catch (const display::ProgramEnded& ended) {
        exitCode = ended.exitCode;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        exitCode = 255;
    }
    Seam().returnOnEnd = false;
    display::RunExitHooks();
    Seam().onFlip = nullptr;
    Seam().onPresent = nullptr;
    Seam().onPump = nullptr;
    Seam().onDraw = nullptr;
    // Ticks and keys left in the queue belong to the run that ended.
    if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return exitCode;
}

void SetClock(std::function<std::uint64_t()> now, std::function<void(std::uint64_t)> sleep) {
    Seam().clock = std::move(now);
    Seam().sleep = std::move(sleep);
}

bool WritePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height) {
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height) return false;
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size() / 4; ++i) {
        const std::uint32_t p = pixels[i];
        rgba[i * 4 + 0] = static_cast<unsigned char>(p >> 16);
        rgba[i * 4 + 1] = static_cast<unsigned char>(p >> 8);
        rgba[i * 4 + 2] = static_cast<unsigned char>(p);
        rgba[i * 4 + 3] = static_cast<unsigned char>(p >> 24);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

void Reset() { Seam() = display::SeamContext{}; }

}  // namespace seam
