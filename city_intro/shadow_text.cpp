/*
 * Draws a text in the city font under a key, first a shadow one pixel down and right when asked,
 * then restores the drawing colour.
 */
#include "shadow_text.h"

#include "city_intro.h"

void DrawShadowText(const std::string& text, const std::string& fontKey, int red, int green, int blue,
                    int shadowFlag, int shadowRed, int shadowGreen, int shadowBlue, int x, int y) {
    SetTextFont(CityFont(fontKey));

    int savedRed = 0, savedGreen = 0, savedBlue = 0;
    GetDrawColor(savedRed, savedGreen, savedBlue);
    // Only exactly 1 draws the shadow; the skyline passes 0.
    if (shadowFlag == 1) {
        SetDrawColor(shadowRed, shadowGreen, shadowBlue);
        DrawTextAt(text, static_cast<float>(x + 1), static_cast<float>(y + 1));
    }
    SetDrawColor(red, green, blue);
    DrawTextAt(text, static_cast<float>(x), static_cast<float>(y));
    SetDrawColor(savedRed, savedGreen, savedBlue);
}
