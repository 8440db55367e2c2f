// The test seam's state (seam.cpp): what test_seam.h sets, as the layer
// reads it. Programs never set any of it, so for them every hook is empty
// and every clock the real one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "test_seam.h"

namespace display {

// The seam module's state.
struct SeamContext {
    bool virtualTicks = false;     // WaitTick returns at once, no pacing, no vsync trial
    bool returnOnEnd = false;      // EndProgram and FailProgram give control back to the test
    std::function<void()> onFlip;  // called in FlipScreen before the present
    std::function<void(const std::vector<std::uint32_t>&, int, int)> onPresent;  // the window's picture
    std::function<void()> onPump;                       // called each time events are handled
    std::function<void(const seam::DrawCall&)> onDraw;  // every draw, with its state
    std::function<std::uint64_t()> clock;               // microseconds; pacing tests set it
    std::function<void(std::uint64_t)> sleep;           // microseconds; pacing tests set it
    std::function<std::uint32_t()> millisecondClock;    // MillisecondClock gives this when set
};
SeamContext& Seam();

// Time in microseconds and sleeping, for pacing: through the seam when a
// test set them.
std::uint64_t NowMicros();
void SleepMicros(std::uint64_t micros);

// Shows a draw to the seam's draw hook, with the drawing state in force.
void ReportDraw(seam::DrawCall::Kind kind, const TImage* image, const std::string& text, float x, float y,
                float width, float height);

}  // namespace display
