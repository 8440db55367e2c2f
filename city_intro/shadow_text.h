// Every text of the city intro is drawn through here.
#pragma once

#include <string>

// Makes the font under fontKey current (the built-in font for an unknown key
// or a font that failed to load), draws the shadow at x + 1, y + 1 when
// shadowFlag is exactly 1, then the text at x, y, and puts the drawing colour
// back as it was. The key's font stays current afterwards.
void DrawShadowText(const std::string& text, const std::string& fontKey, int red, int green, int blue,
                    int shadowFlag, int shadowRed, int shadowGreen, int shadowBlue, int x, int y);
