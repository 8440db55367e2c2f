// What the concerns of the platform layer share among themselves. Nothing
// here is part of what the programs see.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "display.h"
#include "test_seam.h"

namespace display {

constexpr std::uint32_t kBackBufferFormat = SDL_PIXELFORMAT_ARGB8888;

// The open screen. generation grows with every OpenScreen, so that a picture
// knows when its texture belongs to a screen that is gone.
struct ScreenContext {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* backBuffer = nullptr;  // render target every draw goes into
    int width = 0;
    int height = 0;
    int depth = 0;
    int refreshRate = 0;
    bool open = false;
    bool software = false;  // SDL's software renderer (the last fallback)
    std::uint64_t generation = 0;
    std::string openError;  // why the last OpenScreen gave none
};
ScreenContext& Screen();

// Drawing state, global to the screen; reset by OpenScreen.
struct DrawContext {
    int red = 255, green = 255, blue = 255;
    float alpha = 1.0f;  // kept as set; clamped when drawing
    int blend = MASKBLEND;
    float rotation = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    TImageFontPtr font;  // nullptr: the built-in font
};
DrawContext& DrawState();
void ResetDrawState();

// Keyboard and event handling (events.cpp).
void HandlePendingEvents();               // handles every pending event, without waiting
bool WaitAndHandleEvents();               // waits for one event, then handles all pending ones
void HandleEvent(const SDL_Event& event);  // key presses and timer ticks
void ResetKeyCounts();
void SetKeyCounting(bool on);  // drops the key events still pending

// Timers (timers.cpp): the SDL user event that carries a tick.
std::uint32_t TimerEventType();
void CountTick(int timerId);
std::uint32_t TimerPeriodMs(const TTimerPtr& timer);  // 0 for none

// Embedded assets (assets.cpp): the bytes under an "incbin::" URL, if any.
std::optional<std::span<const unsigned char>> OpenEmbeddedAsset(const std::string& url);

// Runtime (runtime.cpp): closes the screen on every way out.
void RegisterExitHookOnce();
void RunExitHooks();
const std::string& ProgramName();  // the executable's file name
// Thrown by EndProgram and FailProgram when the seam wants control back
// (Seam().returnOnEnd); no std::exception, so nothing else catches it.
struct ProgramEnded {
    int exitCode;
};

// The connection to the display server (connection.cpp). Losing it ends the
// process with one line of ours. X11: Xlib's process-wide handlers, set
// once the x11 driver is chosen; while X errors are collected they are kept
// for TakeXError instead.
void InstallXErrorHandlers();
void CollectXErrors(bool on);
// Waits for the server's answer to all that the window's connection sent,
// then gives the first X error collected since the last call ("" if none).
std::string TakeXError(SDL_Window* window);
// Wayland: the open window's connection (nullptr: none), checked at each
// flip.
void WatchWaylandConnection(SDL_Window* window);
void CheckWaylandConnection();

// Test seam state (seam.cpp); see test_seam.h.
struct SeamContext {
    bool virtualTicks = false;         // WaitTick returns at once, no pacing, no vsync trial
    bool returnOnEnd = false;          // EndProgram and FailProgram give control back to the test
    std::function<void()> onFlip;      // called in FlipScreen before the present
    std::function<void(const std::vector<std::uint32_t>&, int, int)> onPresent;  // the window's picture
    std::function<void()> onPump;      // called each time events are handled
    std::function<void(const seam::DrawCall&)> onDraw;  // every draw, with its state
    std::function<std::uint64_t()> clock;  // microseconds; pacing tests set it
    std::function<void(std::uint64_t)> sleep;  // microseconds; pacing tests set it
    std::function<std::uint32_t()> millisecondClock;  // MillisecondClock gives this when set
};
SeamContext& Seam();

// Time in microseconds and sleeping, through the seam when a test set them.
std::uint64_t NowMicros();
void SleepMicros(std::uint64_t micros);

}  // namespace display
