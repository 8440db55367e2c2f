// The test seam, for the tests, the frame tool and the benchmark (the
// display_seam target), never for programs: run a program's main in-process
// with virtual ticks, look at every presented frame, press keys through SDL's
// own event queue.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "display.h"

namespace seam {

// Virtual ticks: WaitTick handles the pending events and returns 1 at once;
// FlipScreen neither paces nor makes the vsync trial.
void SetVirtualTicks(bool on);

// Called inside every FlipScreen, before the present; the back buffer holds
// the frame as drawn.
void SetFlipHook(std::function<void()> hook);

// Called inside every FlipScreen just before the window is presented, with
// what the window will show (0xAARRGGBB, width x height of the renderer's
// output): the back buffer scaled to fit, centred on black.
void SetPresentHook(
    std::function<void(const std::vector<std::uint32_t>& pixels, int width, int height)> hook);

// Called every time the layer handles pending events (KeyPressCount,
// WaitTick), before it does; a test can press keys from here.
void SetPumpHook(std::function<void()> hook);

// One drawing operation as the layer received it, with the drawing state in
// force: what DrawImageAt, DrawTextAt and DrawFilledRect were asked to draw.
struct DrawCall {
    enum Kind { Image, Text, Rect } kind;
    const TImage* image;  // Image only
    std::string text;     // Text only
    float x, y;
    float width, height;  // Rect: the rectangle; Image: the picture's size
    int red, green, blue;
    float alpha;
    int blend;
    float rotation, scaleX, scaleY;
    const TImageFont* font;  // Text only; nullptr is the built-in font
};
void SetDrawHook(std::function<void(const DrawCall&)> hook);

// Pushes a real SDL key event (keycode, e.g. 32 for Space) onto the queue.
void PressKey(int keyCode, bool repeat = false);
void ReleaseKey(int keyCode);

// The back buffer as drawn, 640 x 480 (or the open size), 0xAARRGGBB.
std::vector<std::uint32_t> ReadBackBuffer();
// One pixel of the back buffer as 0xAARRGGBB.
std::uint32_t ReadPixel(int x, int y);

// The open screen as the program asked OpenScreen for it; open is false
// while none is. fullScreen: its window is SDL's desktop full screen.
struct OpenedScreen {
    bool open = false;
    int width = 0, height = 0, depth = 0, refreshRate = 0;
    bool fullScreen = false;
};
OpenedScreen ScreenAsOpened();

// Runs a program's main as the runtime would, except that EndProgram and
// FailProgram (and a main that returns) give control back here. Gives the
// exit code the process would have had; the screen is closed afterwards and
// the seam's hooks are cleared.
int RunMain(void (*programMain)());

// Controls the clock and sleep of presentation pacing (microseconds);
// pass empty functions to go back to the real ones.
void SetClock(std::function<std::uint64_t()> now, std::function<void(std::uint64_t)> sleep);

// Makes MillisecondClock give what `now` gives (empty: the real clock), so
// that a program seeding from the clock can be seeded by a test.
void SetMillisecondClock(std::function<std::uint32_t()> now);

// Writes pixels (0xAARRGGBB, width x height) as a PNG file.
bool WritePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height);

// Clears every hook and setting of the seam (virtual ticks off).
void Reset();

}  // namespace seam
