// TStar: one star of the parade, with its tint, place, spin, speed and eyes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display.h"

class TStar : public Object {
public:
    // Every field zero, the name empty, the eyes closed; CreateStar fills them.
    TStar() = default;
    ~TStar() override = default;

    // A new star with random tint, place, angle and speed and its eyes open.
    // Takes seven numbers from the random generator and advances starCount.
    static std::shared_ptr<TStar> CreateStar();

    std::int32_t iID = 0;
    std::string szName;
    std::int32_t iColorR = 0;
    std::int32_t iColorG = 0;
    std::int32_t iColorB = 0;
    std::int32_t iPosX = 0;
    std::int32_t iPosY = 0;
    std::int32_t iRotation = 0;
    std::int32_t iSpeed = 0;
    float fAlpha = 0.0f;
    float fScaleX = 0.0f;
    float fScaleY = 0.0f;
    std::uint8_t bEyeState = 0;  // 1: eyes open, 0: eyes closed
};

// The number of stars built so far; the next star's serial number.
extern std::int32_t starCount;
