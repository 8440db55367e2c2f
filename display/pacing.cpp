// Presentation pacing: the vsync trial and the schedule of slots.
#include "pacing.h"

#include <algorithm>

namespace display {

VsyncTrial::VsyncTrial(int refreshRate, std::uint64_t startMicros)
    : slotMs_(refreshRate > 0 ? 1000 / refreshRate : 0), start_(startMicros) {}

void VsyncTrial::AddPresentation(std::uint64_t beginMicros, std::uint64_t endMicros) {
    // Once the trial has passed or timed out, further presentations change nothing, so the verdict
    // stays fixed.
    if (Finished()) return;
    const std::uint64_t lasted = endMicros - beginMicros;
    const auto lastedMs = static_cast<std::int64_t>(lasted / 1000);
    if (slotMs_ > 0) {
        const std::int64_t off = lastedMs - slotMs_;
        // Any miss starts the count over: at 60 Hz the slot is 16 ms, so a 16.9 ms present reads
        // 16 and counts, while an 18.2 ms one reads 18 and resets.
        inARow_ = off >= -1 && off <= 1 ? inARow_ + 1 : 0;
        passed_ = inARow_ >= 3;
    } else {
        // Shorter is a present that did not wait; longer no display's period.
        const int wanted = static_cast<int>(row_.size());
        inARow_ = lastedMs >= 5 && lastedMs <= 50 ? std::min(inARow_ + 1, wanted) : 0;
        std::rotate(row_.begin(), row_.begin() + 1, row_.end());
        row_.back() = lasted;
        const auto [shortest, longest] = std::minmax_element(row_.begin(), row_.end());
        // inARow_ can only reach 5 after five accepted readings have filled row_, so the zeros
        // row_ starts with never enter the spread check.
        passed_ = inARow_ == wanted && *longest - *shortest <= 1000;
    }
    // Measured from construction, not from the first presentation.
    timeUp_ = endMicros - start_ >= 1000000;
}

FrameSchedule::FrameSchedule(int refreshRate, std::uint64_t nowMicros)
    : rate_(refreshRate > 0 ? refreshRate : 1), origin_(nowMicros) {}

// Rounded down to whole milliseconds before converting to microseconds: at 60, slots end at 16,
// 33, 50 ms.
std::uint64_t FrameSchedule::SlotEnd() const { return origin_ + slot_ * 1000 / rate_ * 1000; }

std::uint64_t FrameSchedule::NextPresent(std::uint64_t nowMicros) {
    const std::uint64_t end = SlotEnd();
    // A late call presents at once and restarts the slots from that moment.
    if (nowMicros > end) {
        origin_ = nowMicros;
        slot_ = 1;
        return nowMicros;
    }
    ++slot_;
    // At 60, slot 61 becomes 1 with the origin a second later; since 60 * 1000 / 60 is exactly
    // 1000, every slot end stays where it was.
    if (slot_ > static_cast<std::uint64_t>(rate_)) {  // a whole second: keep the numbers small
        origin_ += 1000000;
        slot_ -= rate_;
    }
    // end was read before slot_ advanced, so this is the end of the slot the call fell in.
    return end;
}

}  // namespace display
