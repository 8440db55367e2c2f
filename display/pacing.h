// Presentation pacing for FlipScreen, kept free of SDL and of the clock so
// that it runs on readings a test controls. All times are microseconds.
#pragma once

#include <array>
#include <cstdint>

namespace display {

// Trial presentations with vertical sync, made when a full screen opens. With
// a refresh rate r, vsync is trusted only when three presentations in a row
// each lasted 1000/r whole milliseconds, give or take 1. With none (0) there
// is no slot to compare with, so more must agree: five in a row, each a
// display's period (5 to 50 whole milliseconds), all within a millisecond of
// each other; the presents of a busy machine that happen to be slow seldom
// agree so closely. The trial lasts at most one second.
class VsyncTrial {
public:
    VsyncTrial(int refreshRate, std::uint64_t startMicros);

    // One trial presentation, from the moment it was asked for to its return.
    void AddPresentation(std::uint64_t beginMicros, std::uint64_t endMicros);
    bool Finished() const { return passed_ || timeUp_; }
    bool VsyncPaces() const { return passed_; }

private:
    std::int64_t slotMs_;  // 0: no rate
    std::uint64_t start_;
    std::array<std::uint64_t, 5> row_{};  // the last presentations' lengths, newest last
    int inARow_ = 0;
    bool passed_ = false;
    bool timeUp_ = false;
};

// The schedule of r slots a second: slot k ends at origin + k * 1000 / r
// whole milliseconds (16, 17, 17 ms at 60). A call that comes after its slot
// restarts the schedule from that moment.
class FrameSchedule {
public:
    FrameSchedule(int refreshRate, std::uint64_t nowMicros);

    // For a presentation asked for at nowMicros, the moment to present at:
    // the end of the next slot, or nowMicros itself when the call is late.
    std::uint64_t NextPresent(std::uint64_t nowMicros);

private:
    std::uint64_t SlotEnd() const;

    int rate_;
    std::uint64_t origin_;
    std::uint64_t slot_ = 1;
};

}  // namespace display
