#include "star.h"

std::int32_t starCount = 0;

TStar::TStar()
    : iID(0),
      szName(),
      iColorR(0),
      iColorG(0),
      iColorB(0),
      iPosX(0),
      iPosY(0),
      iRotation(0),
      iSpeed(0),
      fAlpha(0.0f),
      fScaleX(0.0f),
      fScaleY(0.0f),
      bEyeState(0) {}

TStar::~TStar() = default;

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
    star->iSpeed = RandomRange(3, 1);

    star->fAlpha = 1.0f;
    star->fScaleX = 1.0f;
    star->fScaleY = 1.0f;
    star->bEyeState = 1;
    return star;
}
