// The screen (screen.cpp): the window, its renderer, the back buffer every
// draw goes into, and how FlipScreen paces.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "pacing.h"

// What OpenScreen gives: a handle with nothing in it; the screen itself is
// the screen module's state.
class TScreen {};

namespace display {

// The back buffer's pixels, and those of every texture we make: 0xAARRGGBB.
constexpr std::uint32_t kBackBufferFormat = SDL_PIXELFORMAT_ARGB8888;

// Where the back buffer (width x height) shows in an output of outWidth x
// outHeight: scaled to fit, keeping its shape, centred; whole-number factors
// stay sharp, others are smoothed.
struct Fit {
    SDL_FRect dst;
    SDL_ScaleMode scaleMode;
};
Fit FitToOutput(int width, int height, int outWidth, int outHeight);

// How FlipScreen(-1) paces, settled when the screen opens.
struct Pacing {
    enum Mode { Unpaced, Vsync, Schedule } mode = Unpaced;
    std::optional<FrameSchedule> schedule;
};

// The screen module's state. generation grows with every OpenScreen, so
// that a texture knows when it belongs to a screen that is gone.
struct ScreenContext {
    TScreen handle;  // what OpenScreen gives
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* backBuffer = nullptr;  // render target every draw goes into
    int width = 0;
    int height = 0;
    int depth = 0;
    int refreshRate = 0;
    bool open = false;
    bool opengl = false;    // SDL's OpenGL renderer, the one with an alpha test
    bool software = false;  // SDL's software renderer (the last fallback)
    std::uint64_t generation = 0;
    std::string openError;  // why the last OpenScreen gave none
    Pacing pacing;
};
ScreenContext& Screen();

}  // namespace display
