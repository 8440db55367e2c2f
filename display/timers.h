// Tick timers (timers.cpp), as the event handling sees them.
#pragma once

#include <cstdint>

#include "display.h"

namespace display {

// The SDL user event type that carries a tick; 0 when SDL has none left.
std::uint32_t TimerEventType();
// Counts a tick posted for the timer of that id, if it still runs.
void CountTick(int timerId);
// The timer's period in milliseconds; 0 for none.
std::uint32_t TimerPeriodMs(const TTimerPtr& timer);

}  // namespace display
