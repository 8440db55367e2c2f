#include "star_parade.h"

#include "starparade_assets.h"

TList<TStar> starList;

namespace {

TTimerPtr frameTimer;
TImagePtr backgroundImage;
TImagePtr starOpenImage;
TImagePtr starClosedImage;
int savedColor[3] = {0, 0, 0};

// The frame loop over starList. Never returns: the first frame whose Space
// test sees a press ends the program.
[[noreturn]] void RunStarParade() {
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
            DrawImageAt(star->bEyeState == 1 ? starOpenImage : starClosedImage,
                        static_cast<float>(star->iPosX), static_cast<float>(star->iPosY), 0);
        }

        SetDrawRotation(0);
        SetDrawScale(1, 1);
        SetDrawColor(savedColor[0], savedColor[1], savedColor[2]);

        WaitTick(frameTimer);
        FlipScreen(-1);
    }
}

}  // namespace

void StarParadeMain() {
    // A second run in one process numbers its stars from 0 again.
    starCount = 0;

    for (const EmbeddedAssetEntry& asset : starparade_assets) {
        RegisterEmbeddedAsset(asset.name, asset.bytes, asset.size);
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

    frameTimer = CreateTickTimer(100);
    if (!frameTimer) FailProgram("cannot create the 100-tick timer");

    backgroundImage = LoadPictureOrFail("./pictures/blue_wind.png", 0);
    starOpenImage = LoadPictureOrFail("./pictures/ecran_constitution_equipe-STAR_SMALL_SIZE-LOOK1.png", 0);
    starClosedImage = LoadPictureOrFail("./pictures/ecran_constitution_equipe-STAR_SMALL_SIZE-LOOK4.png", 0);
    // Stars are placed, turned and scaled by their centre.
    CenterImageHandle(starOpenImage);
    CenterImageHandle(starClosedImage);

    starList = TList<TStar>();
    // Seeded once, before the first star, so that every run differs.
    SeedRandom(static_cast<int>(MillisecondClock()));

    GetDrawColor(savedColor[0], savedColor[1], savedColor[2]);

    for (int i = 0; i < 32; ++i) {
        starList.AddLast(TStar::CreateStar());
    }

    RunStarParade();
}
