// plasmatitle: four plasma layers sliding back and forth at four opacities
// under a full-screen star picture, until the Space bar is pressed.
#pragma once

#include "display.h"

// The program's main: registers its pictures, opens the screen, loads the
// pictures and plays the scene. Returns when the Space bar has been pressed.
void PlasmaTitleMain();

// The frame loop, from the start positions and steps the main gives it.
// Returns at the first frame whose Space test sees a press.
void RunPlasmaTitle(const TTimerPtr& frameTimer, const TImagePtr& leftPlasmaImage,
                    const TImagePtr& rightPlasmaImage, const TImagePtr& upperPlasmaImage,
                    const TImagePtr& lowerPlasmaImage, const TImagePtr& bigStarImage, int leftX, int rightX,
                    int upperY, int lowerY, int leftDX, int rightDX, int upperDY, int lowerDY);
