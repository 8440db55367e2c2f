// The test seam: its state as the layer reads it, and every operation of
// test_seam.h. Only tests, the frame tool and the benchmark call these.
#include <SDL.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

#include "draw.h"
#include "events.h"
#include "runtime.h"
#include "screen.h"
#include "seam_state.h"

namespace display {

// A function-local static, built on first use; Reset assigns over it rather than remaking it, so
// references taken earlier stay valid.
SeamContext& Seam() {
    static SeamContext context;
    return context;
}

// A clock set through SetClock takes over; otherwise steady_clock time in microseconds, which
// means something only as a difference between two calls.
std::uint64_t NowMicros() {
    if (Seam().clock) return Seam().clock();
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

// Like NowMicros, the test's sleep replaces the real one when set, so pacing tests can run without
// waiting.
void SleepMicros(std::uint64_t micros) {
    if (Seam().sleep) return Seam().sleep(micros);
    std::this_thread::sleep_for(std::chrono::microseconds(micros));
}

void ReportDraw(seam::DrawCall::Kind kind, const TImage* image, const std::string& text, float x, float y,
                float width, float height) {
    // With no draw hook this returns before the drawing state is read, so programs pay only this
    // check.
    if (!Seam().onDraw) return;
    const DrawingState& d = DrawState();
    // The font is passed for Text only; Image and Rect calls get nullptr even while a font is set.
    Seam().onDraw({kind, image, text, x, y, width, height, d.red, d.green, d.blue, d.alpha, d.blend,
                   d.rotation, d.scaleX, d.scaleY, kind == seam::DrawCall::Text ? d.font.get() : nullptr});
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

// Builds the event as SDL would deliver a real key, so the layer's event handling cannot tell the
// two apart; the events subsystem must be up before SDL_PushEvent, hence EnsureEventQueue first.
void PushKey(int keyCode, bool down, bool repeat) {
    display::EnsureEventQueue();
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = SDL_GetTicks();
    // With no window open the event carries window ID 0.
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

std::vector<std::uint32_t> ReadBackBuffer() {
    display::ScreenContext& s = display::Screen();
    std::vector<std::uint32_t> pixels;
    if (!s.open) return pixels;
    // Pitch is width * 4 because each ARGB8888 pixel is 4 bytes; a 640 x 480 screen gives 307200
    // entries.
    pixels.resize(std::size_t(s.width) * s.height);
    SDL_RenderReadPixels(s.renderer, nullptr, display::kBackBufferFormat, pixels.data(), s.width * 4);
    return pixels;
}

std::uint32_t ReadPixel(int x, int y) {
    display::ScreenContext& s = display::Screen();
    std::uint32_t pixel = 0;
    // A closed screen gives 0, the same value as a transparent black pixel.
    if (!s.open) return 0;
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(s.renderer, &r, display::kBackBufferFormat, &pixel, 4);
    return pixel;
}

OpenedScreen ScreenAsOpened() {
    const display::ScreenContext& screen = display::Screen();
    OpenedScreen opened;
    opened.open = screen.open;
    opened.width = screen.width;
    opened.height = screen.height;
    opened.depth = screen.depth;
    opened.refreshRate = screen.refreshRate;
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so exclusive full
    // screen also counts here.
    opened.fullScreen =
        screen.window && (SDL_GetWindowFlags(screen.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    return opened;
}

int RunMain(void (*programMain)()) {
    // While set, EndProgram and FailProgram throw ProgramEnded, caught below, instead of ending
    // the process.
    Seam().returnOnEnd = true;
    SeedRandom(0);  // every process begins with the generator's start state
    int exitCode = 0;
    try {
        programMain();
    } catch (const display::ProgramEnded& ended) {
        exitCode = ended.exitCode;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        // Any other exception is printed and gives 255.
        exitCode = 255;
    }
    Seam().returnOnEnd = false;
    // The hooks are cleared only after the exit hooks run, so flips and draws made while closing
    // still reach the test.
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

void SetMillisecondClock(std::function<std::uint32_t()> now) { Seam().millisecondClock = std::move(now); }

// Rejects a non-positive size or too few pixels; only the first width * height pixels are used.
bool WritePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height) {
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height) return false;
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size() / 4; ++i) {
        const std::uint32_t p = pixels[i];
        // Unpacks 0xAARRGGBB into RGBA byte order: 0x80FF2010 becomes FF 20 10 80.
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
    // Row stride 0 lets libpng derive the stride from width and format.
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

// A default SeamContext has every hook and clock empty and virtualTicks and returnOnEnd false.
void Reset() { Seam() = display::SeamContext{}; }

}  // namespace seam
