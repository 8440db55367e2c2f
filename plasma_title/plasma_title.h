// plasmatitle: four plasma layers sliding back and forth at four opacities
// under a full-screen star picture, until the Space bar is pressed.
#pragma once

#include "display.h"

// The program's main: registers its pictures, opens the screen, loads the
// pictures and plays the scene. Returns when the Space bar has been pressed.
void PlasmaTitleMain();
