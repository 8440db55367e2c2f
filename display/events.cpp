// Keyboard and the event queue. Key presses and timer ticks are counted only
// when this thread handles its pending events.
#include "events.h"

#include <SDL.h>

#include <map>

#include "seam_state.h"
#include "timers.h"

namespace display {
namespace {

struct EventContext {
    std::map<int, int> presses;  // per SDL key code, since the last asking
    bool counting = false;       // only while a screen is open
};

EventContext& Events() {
    static EventContext context;
    return context;
}

void CallPumpHook() {
    if (Seam().onPump) Seam().onPump();
}

// Key presses and timer ticks; every other event is only taken off the
// queue.
void HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN) {
        if (Events().counting && !event.key.repeat) ++Events().presses[event.key.keysym.sym];
    } else if (event.type == TimerEventType()) {
        CountTick(event.user.code);
    }
}

void DrainQueue() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
}

}  // namespace

bool EnsureEventQueue() {
    if (SDL_WasInit(SDL_INIT_EVENTS)) return true;
    return SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

void HandlePendingEvents() {
    if (!EnsureEventQueue()) return;
    CallPumpHook();
    DrainQueue();
}

bool WaitAndHandleEvents() {
    if (!EnsureEventQueue()) return false;
    CallPumpHook();
    SDL_Event event;
    if (!SDL_WaitEvent(&event)) return false;
    HandleEvent(event);
    DrainQueue();
    return true;
}

void ResetKeyCounts() { Events().presses.clear(); }

void SetKeyCounting(bool on) {
    // Presses made before the screen opened, or left unhandled when it
    // closed, belong to no open screen. Only key events go: the ticks
    // waiting in the queue still count when next handled.
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
    }
    Events().counting = on;
}

}  // namespace display

int KeyPressCount(int keyCode) {
    display::HandlePendingEvents();
    auto& presses = display::Events().presses;
    const auto found = presses.find(keyCode);
    if (found == presses.end()) return 0;
    const int count = found->second;
    found->second = 0;
    return count;
}
