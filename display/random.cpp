// The programs' one random generator: Park-Miller "minimal standard"
// multiplicative congruential generator over the states 1 .. 2^31 - 2.
// Nothing but the programs' own calls draws from it.
#include <algorithm>
#include <cstdint>

#include "display.h"

namespace {

constexpr std::uint64_t kModulus = 0x7FFFFFFF;  // 2^31 - 1, prime
constexpr std::uint64_t kMultiplier = 48271;
constexpr std::uint64_t kValues = kModulus - 1;  // outputs 0 .. 2^31 - 3
// Every program begins here; seeding with all zeros or all ones comes back.
constexpr std::uint32_t kStartState = 0x1F2E3D4C;

struct RandomContext {
    std::uint32_t state = kStartState;
};

RandomContext& Random() {
    static RandomContext context;
    return context;
}

// Next raw value, uniform over 0 .. kValues - 1.
std::uint64_t NextValue() {
    auto& r = Random();
    r.state = static_cast<std::uint32_t>((r.state * kMultiplier) % kModulus);
    return r.state - 1;
}

}  // namespace

int RandomRange(int bound1, int bound2) {
    const std::int64_t low = std::min(bound1, bound2);
    const std::int64_t high = std::max(bound1, bound2);
    const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;  // up to 2^32

    // Rejection keeps every value of the range equally likely: draws beyond
    // the last whole multiple of span are thrown away.
    std::uint64_t value;
    if (span <= kValues) {
        const std::uint64_t limit = kValues - kValues % span;
        do value = NextValue();
        while (value >= limit);
    } else {
        const std::uint64_t total = kValues * kValues;
        const std::uint64_t limit = total - total % span;
        do value = NextValue() * kValues + NextValue();
        while (value >= limit);
    }
    return static_cast<int>(low + static_cast<std::int64_t>(value % span));
}

void SeedRandom(int seed) {
    const std::uint32_t bits = static_cast<std::uint32_t>(seed) & 0x7FFFFFFF;
    Random().state = (bits == 0 || bits == 0x7FFFFFFF) ? kStartState : bits;
}
