/*
 * Checks that an embedded asset is found only through "incbin::" followed by the exact registered
 * name, and that a name's first registration is the one that stays. Open copies the bytes into a
 * vector so results compare directly with the registered arrays.
 */
#include "assets.h"

#include <gtest/gtest.h>

#include "display.h"

namespace {

const unsigned char kFirst[] = {1, 2, 3, 4};
const unsigned char kSecond[] = {9, 9};

std::vector<unsigned char> Open(const std::string& url) {
    const auto bytes = display::OpenEmbeddedAsset(url);
    // An unknown URL becomes an empty vector, which no registered array here equals, so a miss
    // fails the comparison instead of dereferencing nothing.
    if (!bytes) return {};
    return {bytes->begin(), bytes->end()};
}

TEST(Assets, NamesMatchExactlyAfterTheScheme) {
    RegisterEmbeddedAsset("./pictures/star.png", kFirst, sizeof kFirst);
    EXPECT_EQ(Open("incbin::./pictures/star.png"), std::vector<unsigned char>(kFirst, kFirst + 4));
    // Each near miss differs in case, a leading "./", trailing space, scheme or file name, and
    // none is found, so lookup does no normalising of any kind.
    for (const char* url :
         {"incbin::./pictures/Star.png", "incbin::./PICTURES/star.png", "incbin::pictures/star.png",
          "incbin::./pictures/star.png ", "./pictures/star.png", "INCBIN::./pictures/star.png",
          "incbin::./pictures/heart.png", "incbin::"})
        EXPECT_FALSE(display::OpenEmbeddedAsset(url)) << url;
}

TEST(Assets, ASecondRegistrationOfANameChangesNothing) {
    RegisterEmbeddedAsset("./fonts/tek.ttf", kFirst, sizeof kFirst);
    RegisterEmbeddedAsset("./fonts/tek.ttf", kSecond, sizeof kSecond);
    EXPECT_EQ(Open("incbin::./fonts/tek.ttf"), std::vector<unsigned char>(kFirst, kFirst + 4));
    // A name differing only in case is a name of its own.
    RegisterEmbeddedAsset("./fonts/TEK.ttf", kSecond, sizeof kSecond);
    EXPECT_EQ(Open("incbin::./fonts/TEK.ttf"), std::vector<unsigned char>(kSecond, kSecond + 2));
    EXPECT_EQ(Open("incbin::./fonts/tek.ttf"), std::vector<unsigned char>(kFirst, kFirst + 4));
}

}  // namespace
