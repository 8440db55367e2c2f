// The skyline: twenty lines of random building letters in ten layers of
// two, each layer sliding left at its own speed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display.h"

// One line of the skyline. Only iPosX changes after the build.
class TBuildingLine : public Object {
public:
    // Every number 0, both strings empty.
    TBuildingLine() = default;
    // Members go in reverse order: szText is released before szFont.
    ~TBuildingLine() override = default;

    static std::shared_ptr<TBuildingLine> CreateNewBL(std::int32_t iColorR, std::int32_t iColorG,
                                                      std::int32_t iColorB, std::int32_t iPosX,
                                                      std::int32_t iPosY, std::int32_t iRotation,
                                                      std::int32_t iSpeed, std::int32_t iWidthOfCurrent,
                                                      std::int32_t iWidthOfTwin, float fAlpha, float fScaleX,
                                                      float fScaleY, const std::string& szFont,
                                                      const std::string& szText);

    std::int32_t iColorR = 0;
    std::int32_t iColorG = 0;
    std::int32_t iColorB = 0;
    std::int32_t iPosX = 0;
    std::int32_t iPosY = 0;
    std::int32_t iRotation = 0;
    std::int32_t iSpeed = 0;
    std::int32_t iWidthOfCurrent = 0;
    std::int32_t iWidthOfTwin = 0;
    float fAlpha = 0.0f;
    float fScaleX = 0.0f;
    float fScaleY = 0.0f;
    std::string szFont;
    std::string szText;
};

// Fills the empty cityLines with the twenty lines, far layer first; leaves
// the built-in font current.
void BuildCityLines();

// Moves every line, puts one that has left the screen back at x 660, and
// draws it; leaves the font under "tek100" current.
void ScrollCityLines();
