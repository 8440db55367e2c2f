/*
 * Builds one parade star, numbered from starCount and given a random tint, place, angle and speed.
 */
#include "star.h"

// StarParadeMain sets it back to 0 before each run.
std::int32_t starCount = 0;

std::shared_ptr<TStar> TStar::CreateStar() {
    auto star = std::make_shared<TStar>();
    star->iID = starCount;
    star->szName = "Star" + std::to_string(starCount);
    ++starCount;

    // The order of the draws fixes which star a seed gives.
    star->iColorR = RandomRange(255, 1);
    star->iColorG = RandomRange(255, 1);
    star->iColorB = RandomRange(255, 1);
    star->iPosX = RandomRange(620, 1);
    star->iPosY = RandomRange(232, 243);
    star->iRotation = RandomRange(360, 1);
    // Added to iPosX in every frame of the parade.
    star->iSpeed = RandomRange(3, 1);

    star->fAlpha = 1.0f;
    star->fScaleX = 1.0f;
    star->fScaleY = 1.0f;
    star->bEyeState = 1;
    return star;
}
