// Keyboard and the event queue (events.cpp). Key presses and timer ticks
// are counted only when the program's thread handles its pending events.
#pragma once

namespace display {

// Starts SDL's event queue if it is not running yet; false when it cannot.
// Timers post their ticks there even before a screen is open.
bool EnsureEventQueue();
// Handles every pending event, without waiting.
void HandlePendingEvents();
// Waits for one event, then handles it and every other pending one; false
// when there is no queue or the wait fails.
bool WaitAndHandleEvents();
// Forgets the presses counted for every key.
void ResetKeyCounts();
// Counts key presses or stops; either way the key events still pending are
// dropped.
void SetKeyCounting(bool on);

}  // namespace display
