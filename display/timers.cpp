// Periodic tick timers. SDL's timer thread only posts an event per tick; the
// tick is counted when the main thread handles its events. Ticks come due at
// absolute times from the timer's start, so they do not drift the way a plain
// periodic SDL timer does.
#include "timers.h"

#include <SDL.h>
#include <time.h>

#include <array>
#include <atomic>

#include "events.h"
#include "seam_state.h"

class TTimer {
public:
    ~TTimer();

    int slot = -1;
    std::uint32_t generation = 0;
    std::uint32_t periodMs = 0;
    bool running = false;
    long ticks = 0;         // counted on the main thread
    long lastReturned = 0;  // the count when WaitTick last returned
};

namespace display {
namespace {

constexpr int kMaxTimers = 16;
constexpr std::uint32_t kGenerationMask = 0x7FFFFFF;  // id = slot | generation << 4

// A slot is shared with SDL's timer thread. The generation changes whenever
// the slot is freed, so a tick that was already on its way when the timer
// stopped is not counted for a later timer. SDL runs every timer callback on
// its one timer thread, which alone keeps the count of posted ticks.
struct TimerSlot {
    std::atomic<std::uint32_t> generation{0};
    std::atomic<std::uint64_t> startMs{0};
    std::atomic<std::uint32_t> periodMs{0};
    std::uint32_t postingGeneration = ~0u;  // timer thread only
    std::uint64_t posted = 0;               // timer thread only
    SDL_TimerID sdlTimer = 0;               // main thread only
    TTimer* owner = nullptr;                // main thread only; nullptr when free
};

struct TimerContext {
    std::array<TimerSlot, kMaxTimers> slots;
    std::atomic<std::uint32_t> eventType{0};
};

TimerContext& Timers() {
    static TimerContext context;
    return context;
}

int EncodeId(int slot, std::uint32_t generation) {
    return static_cast<int>(static_cast<std::uint32_t>(slot) | (generation & kGenerationMask) << 4);
}

Uint32 OnTimer(Uint32, void* param) {
    const auto id = static_cast<int>(reinterpret_cast<std::uintptr_t>(param));
    TimerSlot& slot = Timers().slots[id & (kMaxTimers - 1)];
    const std::uint32_t generation = static_cast<std::uint32_t>(id) >> 4;
    if (slot.generation.load() != generation) return 0;  // stopped
    if (slot.postingGeneration != generation) {          // a new timer in this slot
        slot.postingGeneration = generation;
        slot.posted = 0;
    }
    // SDL's timer thread often comes late (at 1 ms periods nearly always):
    // post every tick that has come due since the timer started, so that the
    // count keeps the rate over time. A tick the full queue refuses is
    // posted at the next call.
    const std::uint64_t now = SDL_GetTicks64();
    const std::uint64_t start = slot.startMs.load();
    const std::uint64_t period = slot.periodMs.load();
    const std::uint64_t due = now > start ? (now - start) / period : 0;
    SDL_Event event{};
    event.type = Timers().eventType.load();
    event.user.code = id;
    while (slot.posted < due && SDL_PushEvent(&event) > 0) ++slot.posted;

    const std::uint64_t next = start + (slot.posted + 1) * period;
    return next > now ? static_cast<Uint32>(next - now) : 1;
}

void FreeSlot(TTimer& timer) {
    TimerSlot& slot = Timers().slots[timer.slot];
    if (slot.sdlTimer) SDL_RemoveTimer(slot.sdlTimer);
    slot.sdlTimer = 0;
    slot.generation.store((slot.generation.load() + 1) & kGenerationMask);
    slot.owner = nullptr;
}

}  // namespace

std::uint32_t TimerEventType() {
    auto& type = Timers().eventType;
    if (type.load() == 0) {
        const Uint32 registered = SDL_RegisterEvents(1);
        if (registered != static_cast<Uint32>(-1)) type.store(registered);
    }
    return type.load();
}

void CountTick(int timerId) {
    const auto id = static_cast<std::uint32_t>(timerId);
    TimerSlot& slot = Timers().slots[id & (kMaxTimers - 1)];
    if (slot.owner && slot.generation.load() == id >> 4) ++slot.owner->ticks;
}

std::uint32_t TimerPeriodMs(const TTimerPtr& timer) { return timer ? timer->periodMs : 0; }

}  // namespace display

TTimer::~TTimer() {
    if (running) display::FreeSlot(*this);
}

TTimerPtr CreateTickTimer(int rate, TEvent*) {
    using namespace display;
    if (rate <= 0 || 1000 / rate == 0) return nullptr;  // no timer can tick that fast
    auto& slots = Timers().slots;
    int free = -1;
    for (int i = 0; i < kMaxTimers && free < 0; ++i)
        if (!slots[i].owner) free = i;
    if (free < 0) return nullptr;

    if (TimerEventType() == 0) return nullptr;
    if (!SDL_WasInit(SDL_INIT_TIMER) && SDL_InitSubSystem(SDL_INIT_TIMER) != 0) return nullptr;
    if (!EnsureEventQueue()) return nullptr;

    auto timer = std::make_shared<TTimer>();
    TimerSlot& slot = slots[free];
    timer->slot = free;
    timer->generation = slot.generation.load();
    timer->periodMs = static_cast<std::uint32_t>(1000 / rate);
    slot.periodMs.store(timer->periodMs);
    slot.startMs.store(SDL_GetTicks64());
    // With virtual ticks nothing waits for a real tick, so none is posted.
    if (!Seam().virtualTicks) {
        const int id = EncodeId(free, timer->generation);
        slot.sdlTimer =
            SDL_AddTimer(timer->periodMs, OnTimer, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
        if (!slot.sdlTimer) return nullptr;
    }
    slot.owner = timer.get();
    timer->running = true;
    return timer;
}

int WaitTick(const TTimerPtr& timer) {
    using namespace display;
    if (!timer || !timer->running) return 0;
    if (Seam().virtualTicks) {
        HandlePendingEvents();
        timer->lastReturned = timer->ticks;
        return 1;
    }
    // Always wait for a new event first: a tick counted while the frame was
    // drawn does not end the wait by itself.
    do {
        if (!WaitAndHandleEvents()) break;
    } while (timer->running && timer->ticks == timer->lastReturned);
    const long passed = timer->ticks - timer->lastReturned;
    timer->lastReturned = timer->ticks;
    return static_cast<int>(passed);
}

void StopTickTimer(const TTimerPtr& timer) {
    if (!timer || !timer->running) return;
    display::FreeSlot(*timer);
    timer->running = false;
}

std::uint32_t MillisecondClock() {
    if (display::Seam().millisecondClock) return display::Seam().millisecondClock();
    // Since the system started, not since SDL did: the programs seed from it,
    // and a count from our own start would be much the same every run.
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return SDL_GetTicks();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000 +
                                      static_cast<std::uint64_t>(now.tv_nsec) / 1000000);
}
