// starparade: thirty-two blinking stars of random colour, angle and speed
// running left to right across the blue band, until the Space bar is pressed.
#pragma once

#include "display.h"
#include "star.h"

// The stars, in the order they were built, which is also the order they are
// drawn in.
extern TList<TStar> starList;

// The program's main: registers its pictures, opens the screen, reports its
// set-up on standard output, builds the stars and plays the scene. The Space
// bar ends the program through EndProgram.
void StarParadeMain();
