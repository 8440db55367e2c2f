// The city intro: a grey sky over a scrolling ten-layer skyline, a UFO that
// flies in and hovers, and a story told in captions, until Space is pressed.
#pragma once

#include <cstdint>
#include <string>

#include "display.h"
#include "skyline.h"

// The font the city loaded under key, "tek10" to "tek100" (the skyline's
// layers) or "wel40" (the captions); each is loaded once at start-up and
// held for the whole run. nullptr (the built-in font) for any other key, the
// empty key included, or for a font that failed to load.
TImageFontPtr CityFont(const std::string& key);

// The twenty skyline lines, far layer first, in the order they are drawn.
extern TList<TBuildingLine> cityLines;

// What the UFO and caption steps share with the main, which gives them their
// start values.
extern TImagePtr ufoImage;
extern std::int32_t ufoX;
extern std::int32_t ufoY;
extern std::int32_t ufoDY;
extern std::int32_t frameCounter;

// The program's main: never returns, ends through EndProgram (exit code 0),
// or through FailProgram when the screen, a picture or the timer is missing.
void CityIntroMain();
