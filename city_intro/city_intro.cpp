#include "city_intro.h"

#include "cityintro_assets.h"
#include "shadow_text.h"
#include "ufo_captions.h"

TList<TBuildingLine> cityLines;
TImagePtr ufoImage;
std::int32_t ufoX = -80;
std::int32_t ufoY = 250;
std::int32_t ufoDY = 1;
std::int32_t frameCounter = 0;

namespace {

// One font of the city, loaded once at start-up and held under its key for
// the whole run; a font that failed to load is held as nullptr.
struct CityFontSlot {
    const char* key;
    const char* url;
    int size;
    TImageFontPtr font;
};

// "tek10" to "tek100" (the skyline's layers), then "wel40" (the captions).
CityFontSlot cityFonts[] = {
    {"tek10", "incbin::./fonts/TEQUILAH.TTF", 10, nullptr},
    {"tek20", "incbin::./fonts/TEQUILAH.TTF", 20, nullptr},
    {"tek30", "incbin::./fonts/TEQUILAH.TTF", 30, nullptr},
    {"tek40", "incbin::./fonts/TEQUILAH.TTF", 40, nullptr},
    {"tek50", "incbin::./fonts/TEQUILAH.TTF", 50, nullptr},
    {"tek60", "incbin::./fonts/TEQUILAH.TTF", 60, nullptr},
    {"tek70", "incbin::./fonts/TEQUILAH.TTF", 70, nullptr},
    {"tek80", "incbin::./fonts/TEQUILAH.TTF", 80, nullptr},
    {"tek90", "incbin::./fonts/TEQUILAH.TTF", 90, nullptr},
    {"tek100", "incbin::./fonts/TEQUILAH.TTF", 100, nullptr},
    {"wel40", "incbin::./fonts/WELTRON2.TTF", 40, nullptr},
};

TImagePtr backgroundImage;
TTimerPtr frameTimer;

// Returns when Space has been pressed.
void RunCityIntro() {
    for (;;) {
        // Asked before anything is drawn, so a press ends the scene at once.
        if (KeyPressCount(KEY_SPACE) != 0) return;

        ClearScreen();
        DrawImageAt(backgroundImage, 0, 0, 0);
        ScrollCityLines();
        MoveAndDrawUfo();
        DrawStoryCaption();
        FlipScreen(-1);
        StepFrameCounter();
        WaitTick(frameTimer);
    }
}

}  // namespace

TImageFontPtr CityFont(const std::string& key) {
    // Keys are compared whole: "TEK10", "tek10 " and "wel" find nothing.
    for (const CityFontSlot& slot : cityFonts) {
        if (key == slot.key) return slot.font;
    }
    return nullptr;
}

void CityIntroMain() {
    for (const EmbeddedAssetEntry& asset : cityintro_assets) {
        RegisterEmbeddedAsset(asset.name, asset.bytes, asset.size);
    }
    InitPlatform();
    // TBuildingLine needs no registration: the runtime knows its classes.

    // Everything after this expects the screen, both pictures and the timer,
    // so a missing one stops the program with a line saying which.
    if (!OpenScreen(640, 480, 32, 60, 0)) FailProgram("cannot open the 640x480 screen: " + OpenScreenError());
    HidePointer();
    SeedRandom(static_cast<int>(MillisecondClock()));

    // A font that fails to load stays nullptr: its texts use the built-in font.
    for (CityFontSlot& slot : cityFonts) slot.font = LoadFontAsset(slot.url, slot.size, SMOOTHFONT);

    backgroundImage = LoadPictureOrFail("./pictures/greyscale_background5.png", 0);
    ufoImage = LoadPictureOrFail("./pictures/dr_zembo_in_ufo.png", 0);

    frameTimer = CreateTickTimer(50);
    if (!frameTimer) FailProgram("cannot create the 50-tick timer");

    ufoX = -80;
    ufoY = 250;
    ufoDY = 1;
    frameCounter = 0;

    cityLines = TList<TBuildingLine>();
    BuildCityLines();

    RunCityIntro();

    StopTickTimer(frameTimer);
    ShowPointer();
    CloseScreen();
    EndProgram();
}
