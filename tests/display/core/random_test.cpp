/*
 * Checks RandomRange and SeedRandom only through the sequences they give: Draw collects a run of
 * values, and each test compares runs taken after reseeding. The tests cover which seeds lead back
 * to the unseeded sequence, which seed bits matter, that swapping the bounds changes nothing, and
 * that draws are uniform with both ends reachable. A test that reseeds with a fixed value and
 * draws again gets a repeatable run, so its expectations never depend on an earlier test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "display.h"

namespace {

// Draws count values in order, so two calls after the same seed give equal vectors; the default
// 1..1000000 range makes an accidental match of twenty draws from different states unlikely.
std::vector<int> Draw(int count, int low = 1, int high = 1000000) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(RandomRange(low, high));
    return values;
}

TEST(Random, SeedsWithLowBitsAllZeroOrAllOneRestartFromTheStartState) {
    const std::vector<int> unseeded = Draw(20);  // each test runs in a fresh process
    // The low 31 bits are all zero for 0 and INT_MIN and all one for INT_MAX and -1; each of these
    // must give the unseeded run again.
    for (int seed : {0, INT_MAX, -1, INT_MIN}) {
        SeedRandom(seed);
        EXPECT_EQ(Draw(20), unseeded) << "seed " << seed;
    }
    SeedRandom(12345);
    EXPECT_NE(Draw(20), unseeded);
}

TEST(Random, OnlyTheLowThirtyOneBitsOfTheSeedCount) {
    SeedRandom(12345);
    const std::vector<int> low = Draw(20);
    // Only bit 31 differs from 12345, so the run must match; 12346 below differs in bit 0 and must
    // not.
    SeedRandom(static_cast<int>(12345u | 0x80000000u));
    EXPECT_EQ(Draw(20), low);
    SeedRandom(12346);
    EXPECT_NE(Draw(20), low);
}

TEST(Random, TheOrderOfTheBoundsDoesNotChangeTheValue) {
    // Includes the whole int range, where high - low overflows an int, and {5, 5}, where every
    // draw must be 5 whichever bound comes first.
    const std::pair<int, int> ranges[] = {{1, 6}, {-50, 50}, {-7, -3}, {0, 639}, {INT_MIN, INT_MAX}, {5, 5}};
    for (auto [a, b] : ranges) {
        SeedRandom(777);
        const std::vector<int> forward = Draw(50, a, b);
        SeedRandom(777);
        EXPECT_EQ(Draw(50, b, a), forward) << a << ".." << b;
    }
}

// Chi-square over every value of small ranges: an off-by-one at either end
// leaves an end empty or puts draws outside the range.
TEST(Random, DrawsAreUniformOverTheRangeWithBothEndsIncluded) {
    // {10, 9} passes the bounds reversed; {-2, -2} has one value, so its chi-square is 0 and only
    // the end checks matter.
    const std::pair<int, int> ranges[] = {{1, 6}, {0, 1}, {-3, 3}, {10, 9}, {-2, -2}};
    SeedRandom(2024);
    for (auto [a, b] : ranges) {
        const int low = std::min(a, b), high = std::max(a, b);
        const int values = high - low + 1;
        // Each value is expected 6000 times: {-3, 3} has 7 values, so 42000 draws.
        const int draws = 6000 * values;
        std::map<int, int> counts;
        for (int i = 0; i < draws; ++i) ++counts[RandomRange(a, b)];
        // The smallest and largest keys must be the bounds and the key count must equal the number
        // of values, so no draw fell outside and every value occurred.
        ASSERT_EQ(counts.begin()->first, low) << a << ".." << b;
        ASSERT_EQ(counts.rbegin()->first, high) << a << ".." << b;
        ASSERT_EQ(static_cast<int>(counts.size()), values);
        const double expected = 6000.0;
        double chi = 0;
        for (auto [value, count] : counts) chi += (count - expected) * (count - expected) / expected;
        // Well above the 99.9th percentile for up to 6 degrees of freedom.
        EXPECT_LT(chi, 25.0) << a << ".." << b;
    }
}

TEST(Random, TheWholeIntegerRangeReachesBothHalves) {
    SeedRandom(99);
    int negative = 0, positive = 0;
    // Counts each draw by sign; with 10000 draws both sides must pass 4500, about 45 %.
    for (int i = 0; i < 10000; ++i) (RandomRange(INT_MIN, INT_MAX) < 0 ? negative : positive)++;
    EXPECT_GT(negative, 4500);
    EXPECT_GT(positive, 4500);
}

}  // namespace
