#include "ufo_captions.h"

#include "city_intro.h"
#include "shadow_text.h"

namespace {

struct CaptionLine {
    int caption;
    const char* text;
    int x, y;
};

// Drawn exactly as written, the first line of a caption before the second.
// clang-format off
constexpr CaptionLine kStoryCaptions[] = {
    {1, "Dr Zembo wandered",     10, 10},
    {1, "alone through...",      50, 60},
    {2, "...the black' n",       10, 10},
    {2, "white city...",         50, 60},
    {3, "...for so long",        10, 10},
    {3, "that he was...",        50, 60},
    {4, "...about to become...", 10, 10},
};
// clang-format on

struct PunchCharacter {
    const char* text;
    int x;
    int red, green, blue;
};

// Fixed places, whatever the characters' widths: the "Y" and the first "!"
// stand 50 apart, the others 40.
// clang-format off
constexpr PunchCharacter kPunchLine[] = {
    {".",  10, 255, 255, 255},
    {".",  50, 255, 255, 255},
    {".",  90, 255, 255, 255},
    {"G", 130, 254,   0,   0},
    {"A", 170, 241, 124,  54},
    {"Y", 210, 255, 255,   0},
    {"!", 260,   1, 192,   0},
    {"!", 300,   0,   0, 192},
    {"!", 340, 121,   0, 191},
};
// clang-format on

}  // namespace

void MoveAndDrawUfo() {
    if (ufoX < 281) ufoX += 3;
    ufoY += ufoDY;
    if (ufoY <= 220) {
        ufoDY = 1;
    } else if (ufoY >= 240) {
        ufoDY = -1;
    }
    DrawImageAt(ufoImage, static_cast<float>(ufoX), static_cast<float>(ufoY), 0);
}

void DrawStoryCaption() {
    // 150, 300, 450 and 600 belong to no window: one empty frame between
    // captions. 751 ends the story, and the counter step makes it 1 at once.
    int caption = 0;
    if (frameCounter >= 0 && frameCounter < 150) {
        caption = 1;
    } else if (frameCounter >= 151 && frameCounter < 300) {
        caption = 2;
    } else if (frameCounter >= 301 && frameCounter < 450) {
        caption = 3;
    } else if (frameCounter >= 451 && frameCounter < 600) {
        caption = 4;
    } else if (frameCounter >= 601 && frameCounter < 751) {
        caption = 5;
    } else if (frameCounter >= 751) {
        frameCounter = 0;
    }

    for (const CaptionLine& line : kStoryCaptions) {
        if (line.caption == caption) {
            DrawShadowText(line.text, "wel40", 255, 255, 255, 0, 254, 12, 4, line.x, line.y);
        }
    }
    if (caption == 5) {
        for (const PunchCharacter& c : kPunchLine) {
            DrawShadowText(c.text, "wel40", c.red, c.green, c.blue, 0, 0, 0, 0, c.x, 10);
        }
    }
}

void StepFrameCounter() { ++frameCounter; }
