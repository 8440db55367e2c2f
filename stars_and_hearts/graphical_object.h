// One sprite of the stars-and-hearts scene: a star or a heart with its tint,
// position, spin, speed and blink state. Every per-frame rule lives in the
// program's frame loop; the record only holds the values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display.h"

class TGraphicalObject : public Object {
public:
    // All fields zero, strings empty.
    TGraphicalObject() = default;
    // Releases szName, then szType (members go in reverse order).
    ~TGraphicalObject() override = default;

    // A new record holding exactly the fifteen values, in field order.
    static std::shared_ptr<TGraphicalObject> CreateGO(std::int32_t iID, std::int32_t iColorR,
                                                      std::int32_t iColorG, std::int32_t iColorB,
                                                      std::int32_t iPosX, std::int32_t iPosY,
                                                      std::int32_t iRotation, std::int32_t iSpeed,
                                                      std::int32_t iCurrentFrame, std::int32_t iCounter,
                                                      const std::string& szType, const std::string& szName,
                                                      float fAlpha, float fScaleX, float fScaleY);

    std::int32_t iID = 0;
    std::int32_t iColorR = 0;
    std::int32_t iColorG = 0;
    std::int32_t iColorB = 0;
    std::int32_t iPosX = 0;
    std::int32_t iPosY = 0;
    std::int32_t iRotation = 0;
    std::int32_t iSpeed = 0;
    std::int32_t iCurrentFrame = 0;  // 1 eyes open, 0 eyes closed
    std::int32_t iCounter = 0;       // drawn frames the eyes stay closed
    std::string szType;              // "star" or "heart": picks the picture pair
    std::string szName;
    float fAlpha = 0.0f;
    float fScaleX = 0.0f;
    float fScaleY = 0.0f;
};
