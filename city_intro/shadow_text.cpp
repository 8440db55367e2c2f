#include "shadow_text.h"

#include "city_intro.h"

namespace {

// The keys, compared whole and in this order; slot -1 is the built-in font.
struct FontKey {
    const char* key;
    int slot;
};
constexpr FontKey kFontKeys[12] = {
    {"", -1},     {"tek10", 0}, {"tek20", 1}, {"tek30", 2}, {"tek40", 3},  {"tek50", 4},
    {"tek60", 5}, {"tek70", 6}, {"tek80", 7}, {"tek90", 8}, {"tek100", 9}, {"wel40", 10},
};

}  // namespace

void DrawShadowText(const std::string& text, const std::string& fontKey, int red, int green, int blue,
                    int shadowFlag, int shadowRed, int shadowGreen, int shadowBlue, int x, int y) {
    TImageFontPtr font;
    for (const FontKey& entry : kFontKeys) {
        if (fontKey == entry.key) {
            if (entry.slot >= 0) font = cityFonts[entry.slot].font;
            break;
        }
    }
    SetTextFont(font);

    int savedRed = 0, savedGreen = 0, savedBlue = 0;
    GetDrawColor(savedRed, savedGreen, savedBlue);
    if (shadowFlag == 1) {
        SetDrawColor(shadowRed, shadowGreen, shadowBlue);
        DrawTextAt(text, static_cast<float>(x + 1), static_cast<float>(y + 1));
    }
    SetDrawColor(red, green, blue);
    DrawTextAt(text, static_cast<float>(x), static_cast<float>(y));
    SetDrawColor(savedRed, savedGreen, savedBlue);
}
