#include "star_parade.h"

#include <string>

#include "star_parade_assets.h"

TList<TStar> starList;

namespace {

// Nothing after start-up can do without a picture, so a picture that does
// not load stops the program with its name.
TImagePtr LoadPicture(const std::string& name) {
    TImagePtr image = LoadImageAsset("incbin::" + name, 0);
    if (!image) FailProgram("cannot load picture " + name);
    return image;
}

}  // namespace

void StarParadeMain() {
    for (const EmbeddedAssetEntry& entry : star_parade_assets) {
        RegisterEmbeddedAsset(entry.name, entry.bytes, entry.size);
    }
    InitPlatform();

    // The console reports the screen as opened only once it is.
    if (!OpenScreen(640, 480, 32, 0, 0)) FailProgram("cannot open the 640x480 screen: " + OpenScreenError());
    EmitConsoleText("    <640*480*32 screen successfully opened>    ");
    HidePointer();
    EmitConsoleText("    <Mouse pointer hidden>    ");
    SetDrawBlend(ALPHABLEND);
    SetDrawAlpha(1.0f);
    EmitConsoleText("    <Screen properties OK>    ");

    TTimerPtr frameTimer = CreateTickTimer(100);
    if (!frameTimer) FailProgram("cannot create the 100-tick timer");

    TImagePtr backgroundImage = LoadPicture("./pictures/blue_wind.png");
    TImagePtr starOpenImage = LoadPicture("./pictures/ecran_constitution_equipe-STAR_SMALL_SIZE-LOOK1.png");
    TImagePtr starClosedImage = LoadPicture("./pictures/ecran_constitution_equipe-STAR_SMALL_SIZE-LOOK4.png");
    // Stars are placed, turned and scaled by their centre.
    CenterImageHandle(starOpenImage);
    CenterImageHandle(starClosedImage);

    starList = TList<TStar>();
    // Seeded once, before the first star, so that every run differs.
    SeedRandom(static_cast<int>(MillisecondClock()));

    int savedColor[3];
    GetDrawColor(savedColor[0], savedColor[1], savedColor[2]);

    for (int i = 0; i < 32; ++i) {
        starList.AddLast(TStar::CreateStar());
    }

    RunStarParade(backgroundImage, starOpenImage, starClosedImage, frameTimer, savedColor);
}

void RunStarParade(const TImagePtr& backgroundImage, const TImagePtr& starOpenImage,
                   const TImagePtr& starClosedImage, const TTimerPtr& frameTimer, const int savedColor[3]) {
    for (;;) {
        // The only Space test: once a frame, before anything is drawn.
        if (KeyPressCount(KEY_SPACE) != 0) EndProgram();

        ClearScreen();
        DrawImageAt(backgroundImage, 0, 0, 0);

        for (const auto& star : starList) {
            // 360 and 0 are both drawn: a turn takes 361 frames.
            star->iRotation += 1;
            if (star->iRotation > 360) star->iRotation = 0;

            // Beyond 708 a star lies wholly off the right edge; it comes back
            // wholly off the left edge, overshoot dropped.
            star->iPosX += star->iSpeed;
            if (star->iPosX > 708) star->iPosX = -68;

            // One number for every star in every frame, so that the run
            // depends on the seed alone. Closed eyes open again the next frame.
            const int n = RandomRange(100, 1);
            if (n > 99 && star->bEyeState == 1) {
                star->bEyeState = 0;
            } else {
                star->bEyeState = 1;
            }

            SetDrawColor(star->iColorR, star->iColorG, star->iColorB);
            SetDrawScale(star->fScaleX, star->fScaleY);
            SetDrawRotation(static_cast<float>(star->iRotation));
            DrawImageAt(star->bEyeState == 1 ? starOpenImage : starClosedImage, static_cast<float>(star->iPosX),
                        static_cast<float>(star->iPosY), 0);
        }

        SetDrawRotation(0);
        SetDrawScale(1, 1);
        SetDrawColor(savedColor[0], savedColor[1], savedColor[2]);

        WaitTick(frameTimer);
        FlipScreen(-1);
    }
}
