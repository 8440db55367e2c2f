/*
 * Builds the skyline's twenty lines once and scrolls them each frame. BuildCityLines fills
 * cityLines with two rows per layer, each a run of random lowercase letters grown until it is 650
 * wide or stops growing. ScrollCityLines then moves every line by its layer's speed, sends one
 * that is fully off the left edge back to x 660, and draws it without a shadow. The build must run
 * first, since the scroll only walks the list it filled.
 */
#include "skyline.h"

#include "city_intro.h"
#include "shadow_text.h"

namespace {

struct Layer {
    int red, green, blue;
    int posY;
    int speed;
    const char* fontKey;
};

// Far to near: smaller, darker, slower and higher first.
// clang-format off
constexpr Layer kLayers[10] = {
    { 46,  45,  45, 255,  -1, "tek10"},
    { 57,  56,  56, 258,  -2, "tek20"},
    { 69,  68,  68, 265,  -3, "tek30"},
    { 83,  82,  82, 275,  -4, "tek40"},
    {100,  99,  99, 290,  -5, "tek50"},
    {118, 117, 117, 305,  -6, "tek60"},
    {136, 134, 134, 330,  -7, "tek70"},
    {166, 163, 163, 355,  -8, "tek80"},
    {190, 187, 187, 385,  -9, "tek90"},
    {255, 255, 255, 415, -10, "tek100"},
};
// clang-format on

constexpr int kMinimumWidth = 650;
// A line that gains no width over this many letters in a row never will:
// a font whose letters do not advance would otherwise never end the build.
constexpr int kLettersWithoutGrowth = 26;
// This is just right of the 640-pixel screen, so a wrapped line slides back in from the right.
constexpr int kReentryX = 660;

}  // namespace

// Copies every argument into a new shared line; nothing is checked or derived.
std::shared_ptr<TBuildingLine> TBuildingLine::CreateNewBL(
    std::int32_t iColorR, std::int32_t iColorG, std::int32_t iColorB, std::int32_t iPosX, std::int32_t iPosY,
    std::int32_t iRotation, std::int32_t iSpeed, std::int32_t iWidthOfCurrent, std::int32_t iWidthOfTwin,
    float fAlpha, float fScaleX, float fScaleY, const std::string& szFont, const std::string& szText) {
    auto line = std::make_shared<TBuildingLine>();
    line->iColorR = iColorR;
    line->iColorG = iColorG;
    line->iColorB = iColorB;
    line->iPosX = iPosX;
    line->iPosY = iPosY;
    line->iRotation = iRotation;
    line->iSpeed = iSpeed;
    line->iWidthOfCurrent = iWidthOfCurrent;
    line->iWidthOfTwin = iWidthOfTwin;
    line->fAlpha = fAlpha;
    line->fScaleX = fScaleX;
    line->fScaleY = fScaleY;
    line->szFont = szFont;
    line->szText = szText;
    return line;
}

void BuildCityLines() {
    int previousWidth = 0;
    for (int row = 0; row < 20; ++row) {
        // Rows 0 and 1 use layer 0, and rows 18 and 19 use layer 9.
        const Layer& layer = kLayers[row / 2];
        // The second line of a layer starts where the first one ends.
        const int startX = row % 2 == 0 ? 0 : previousWidth;

        SetTextFont(CityFont(layer.fontKey));

        std::string text;
        // The empty text's width seeds the loop; each letter that widens the text resets the
        // no-growth count to 0.
        int width = MeasureTextWidth(text);
        int lettersWithoutGrowth = 0;
        while (width < kMinimumWidth && lettersWithoutGrowth < kLettersWithoutGrowth) {
            text += static_cast<char>(RandomRange(97, 122));
            const int grown = MeasureTextWidth(text);
            lettersWithoutGrowth = grown > width ? 0 : lettersWithoutGrowth + 1;
            width = grown;
        }
        width = MeasureTextWidth(text);

        // The current and twin widths start equal; the negative speed moves the line left.
        cityLines.AddLast(TBuildingLine::CreateNewBL(layer.red, layer.green, layer.blue, startX, layer.posY,
                                                     0, layer.speed, width, width, 1.0f, 1.0f, 1.0f,
                                                     layer.fontKey, text));
        previousWidth = width;
        SetTextFont(nullptr);
    }
}

void ScrollCityLines() {
    for (const auto& line : cityLines) {
        line->iPosX += line->iSpeed;
        // For example, a 700-wide line at speed -10 reaches -700 and jumps to 660.
        if (line->iPosX <= -line->iWidthOfCurrent) line->iPosX = kReentryX;
        DrawShadowText(line->szText, line->szFont, line->iColorR, line->iColorG, line->iColorB, 0, 1, 1, 1,
                       line->iPosX, line->iPosY);
    }
}
