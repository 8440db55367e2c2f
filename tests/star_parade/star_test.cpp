// The star record: what the constructor and CreateStar give.
#include "star.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(StarRecord, ConstructorAloneGivesZerosAnEmptyNameAndClosedEyes) {
    const TStar star;
    EXPECT_EQ(star.iID, 0);
    EXPECT_EQ(star.szName, "");
    for (std::int32_t field :
         {star.iColorR, star.iColorG, star.iColorB, star.iPosX, star.iPosY, star.iRotation, star.iSpeed}) {
        EXPECT_EQ(field, 0);
    }
    EXPECT_EQ(star.fAlpha, 0.0f);
    EXPECT_EQ(star.fScaleX, 0.0f);
    EXPECT_EQ(star.fScaleY, 0.0f);
    EXPECT_EQ(star.bEyeState, 0);
}

TEST(StarRecord, SerialNumbersAndNamesFollowTheBuildingOrder) {
    // The ID and the name come from the global starCount, and other tests in this file also call
    // CreateStar. Resetting it here makes the first star get ID 0 and "Star0" whatever ran before,
    // and the count ends one higher per star: 32 here.
    starCount = 0;
    SeedRandom(4321);
    for (int i = 0; i < 32; ++i) {
        const auto star = TStar::CreateStar();
        EXPECT_EQ(star->iID, i);
        EXPECT_EQ(star->szName, "Star" + std::to_string(i));
    }
    EXPECT_EQ(starCount, 32);
}

// Each star takes exactly seven numbers, in the order and with the bounds
// of its fields, and nothing else from the generator.
TEST(StarRecord, EachStarTakesSevenDrawsInFieldOrder) {
    // Four seeds, one near the top of the positive int range, so the field order is checked
    // against several different sequences.
    for (int seed : {1, 12345, 987654321, 0x7ffffffe}) {
        SCOPED_TRACE(seed);
        SeedRandom(seed);
        std::vector<std::shared_ptr<TStar>> stars;
        for (int i = 0; i < 32; ++i) stars.push_back(TStar::CreateStar());
        const int nextAfterStars = RandomRange(1, 1000000);

        // Reseeding replays the same sequence, so each field must equal the draw at its own
        // position with its own bounds. For example, star k's iPosX is the fourth of its seven
        // draws, number 7k+3 counting from zero.
        SeedRandom(seed);
        for (const auto& star : stars) {
            EXPECT_EQ(star->iColorR, RandomRange(1, 255));
            EXPECT_EQ(star->iColorG, RandomRange(1, 255));
            EXPECT_EQ(star->iColorB, RandomRange(1, 255));
            EXPECT_EQ(star->iPosX, RandomRange(1, 620));
            EXPECT_EQ(star->iPosY, RandomRange(232, 243));
            EXPECT_EQ(star->iRotation, RandomRange(1, 360));
            EXPECT_EQ(star->iSpeed, RandomRange(1, 3));
        }
        EXPECT_EQ(RandomRange(1, 1000000), nextAfterStars);
    }
}

// ASSERT rather than EXPECT ends the test at the first bad star, so 3000 stars cannot flood the
// output.
TEST(StarRecord, EveryStarStartsWithinItsRangesWithOpenEyesAndUnitScale) {
    SeedRandom(2024);
    // Each minimum starts at the top of its range and each maximum at the bottom, so the first
    // star overwrites them. The checks at the end then show that both inclusive bounds are
    // produced.
    int minSpeed = 3, maxSpeed = 1, minY = 243, maxY = 232;
    for (int i = 0; i < 3000; ++i) {
        const auto star = TStar::CreateStar();
        for (int channel : {star->iColorR, star->iColorG, star->iColorB}) {
            ASSERT_GE(channel, 1);
            ASSERT_LE(channel, 255);
        }
        ASSERT_GE(star->iPosX, 1);
        ASSERT_LE(star->iPosX, 620);
        ASSERT_GE(star->iPosY, 232);
        ASSERT_LE(star->iPosY, 243);
        ASSERT_GE(star->iRotation, 1);
        ASSERT_LE(star->iRotation, 360);
        ASSERT_GE(star->iSpeed, 1);
        ASSERT_LE(star->iSpeed, 3);
        ASSERT_EQ(star->fAlpha, 1.0f);
        ASSERT_EQ(star->fScaleX, 1.0f);
        ASSERT_EQ(star->fScaleY, 1.0f);
        ASSERT_EQ(star->bEyeState, 1);
        minSpeed = std::min(minSpeed, star->iSpeed);
        maxSpeed = std::max(maxSpeed, star->iSpeed);
        minY = std::min(minY, star->iPosY);
        maxY = std::max(maxY, star->iPosY);
    }
    // Both ends of the ranges are reached.
    EXPECT_EQ(minSpeed, 1);
    EXPECT_EQ(maxSpeed, 3);
    EXPECT_EQ(minY, 232);
    EXPECT_EQ(maxY, 243);
}

TEST(StarRecord, TheSameSeedGivesTheSameStarsFieldForField) {
    auto build = [](int seed) {
        SeedRandom(seed);
        std::vector<std::shared_ptr<TStar>> stars;
        for (int i = 0; i < 32; ++i) stars.push_back(TStar::CreateStar());
        return stars;
    };
    const auto first = build(777);
    const auto again = build(777);
    // A neighbouring seed gives the contrast: repeatability is only meaningful if a different seed
    // changes something.
    const auto other = build(778);
    bool otherDiffers = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        const TStar& a = *first[i];
        const TStar& b = *again[i];
        EXPECT_EQ(a.iColorR, b.iColorR);
        EXPECT_EQ(a.iColorG, b.iColorG);
        EXPECT_EQ(a.iColorB, b.iColorB);
        EXPECT_EQ(a.iPosX, b.iPosX);
        EXPECT_EQ(a.iPosY, b.iPosY);
        EXPECT_EQ(a.iRotation, b.iRotation);
        EXPECT_EQ(a.iSpeed, b.iSpeed);
        EXPECT_EQ(a.fAlpha, b.fAlpha);
        EXPECT_EQ(a.fScaleX, b.fScaleX);
        EXPECT_EQ(a.fScaleY, b.fScaleY);
        EXPECT_EQ(a.bEyeState, b.bEyeState);
        const TStar& c = *other[i];
        // Only one difference in red, x or rotation among the 32 stars is needed, so stars that
        // match by chance do not fail the test.
        otherDiffers =
            otherDiffers || a.iColorR != c.iColorR || a.iPosX != c.iPosX || a.iRotation != c.iRotation;
    }
    EXPECT_TRUE(otherDiffers);
}

}  // namespace
