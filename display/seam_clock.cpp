/*
 * Sets the seam's millisecond clock; an empty function restores the real one.
 */
#include "internal.h"

namespace seam {

void SetMillisecondClock(std::function<std::uint32_t()> now) { display::Seam().millisecondClock = std::move(now); }

}  // namespace seam
