// TStar: one star of the parade, with its tint, place, spin, speed and eyes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display.h"

class TStar : public Object {
public:
    // Every field zero, the name empty, the eyes closed; CreateStar fills them.
    TStar();
    ~TStar() override;

    // A new star with random tint, place, angle and speed and its eyes open.
    // Takes seven numbers from the random generator and advances starCount.
    static std::shared_ptr<TStar> CreateStar();

    std::int32_t iID;
    std::string szName;
    std::int32_t iColorR;
    std::int32_t iColorG;
    std::int32_t iColorB;
    std::int32_t iPosX;
    std::int32_t iPosY;
    std::int32_t iRotation;
    std::int32_t iSpeed;
    float fAlpha;
    float fScaleX;
    float fScaleY;
    std::uint8_t bEyeState;  // 1: eyes open, 0: eyes closed
};

// The number of stars built so far; the next star's serial number.
extern std::int32_t starCount;
