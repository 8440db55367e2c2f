// lovescene: nine pink stripes, a hundred spinning, blinking stars and
// hearts falling and rising over them, a cloud picture on top and a white
// bar that now and then makes the cloud's figure blink.
#pragma once

#include "display.h"
#include "graphical_object.h"

// The hundred records, in the order they were made (also the drawing order).
extern TList<TGraphicalObject> graphicalObjects;

// The program's main: start-up, the stripes, the frame loop, the ending.
void StarsAndHeartsMain();
