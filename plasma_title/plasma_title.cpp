#include "plasma_title.h"

#include <string>

#include "plasma_title_assets.h"

namespace {

// A picture that did not load would leave the scene drawing nothing in its
// place, so start-up stops with the picture's name instead.
TImagePtr LoadPicture(const std::string& name) {
    TImagePtr image = LoadImageAsset("incbin::" + name, -1);
    if (!image) FailProgram("cannot load picture " + name);
    return image;
}

}  // namespace

void PlasmaTitleMain() {
    for (const EmbeddedAssetEntry& entry : plasma_title_assets) {
        RegisterEmbeddedAsset(entry.name, entry.bytes, entry.size);
    }
    InitPlatform();

    if (!OpenScreen(640, 480, 32, 60, 0)) FailProgram("cannot open the 640x480 screen: " + OpenScreenError());
    HidePointer();
    SetDrawBlend(ALPHABLEND);

    TTimerPtr frameTimer = CreateTickTimer(100);
    if (!frameTimer) FailProgram("cannot create the 100-tick timer");

    TImagePtr leftPlasmaImage = LoadPicture("./pictures/left_plasma_component2.png");
    TImagePtr rightPlasmaImage = LoadPicture("./pictures/right_plasma_component2.png");
    TImagePtr upperPlasmaImage = LoadPicture("./pictures/upper_plasma_component2.png");
    TImagePtr lowerPlasmaImage = LoadPicture("./pictures/lower_plasma_component2.png");
    TImagePtr bigStarImage = LoadPicture("./pictures/big_yellow_star_eyes_open.png");

    int leftX = -640, rightX = 0, upperY = -480, lowerY = 0;
    int leftDX = 2, rightDX = -2, upperDY = 2, lowerDY = -2;

    RunPlasmaTitle(frameTimer, leftPlasmaImage, rightPlasmaImage, upperPlasmaImage, lowerPlasmaImage, bigStarImage,
                   leftX, rightX, upperY, lowerY, leftDX, rightDX, upperDY, lowerDY);
    // Returning ends the program; the screen's exit hook closes the screen.
}

void RunPlasmaTitle(const TTimerPtr& frameTimer, const TImagePtr& leftPlasmaImage,
                    const TImagePtr& rightPlasmaImage, const TImagePtr& upperPlasmaImage,
                    const TImagePtr& lowerPlasmaImage, const TImagePtr& bigStarImage, int leftX, int rightX,
                    int upperY, int lowerY, int leftDX, int rightDX, int upperDY, int lowerDY) {
    for (;;) {
        // Asked once a frame, before anything of the frame is computed.
        if (KeyPressCount(KEY_SPACE) != 0) return;

        leftX += leftDX;
        rightX += rightDX;
        upperY += upperDY;
        lowerY += lowerDY;

        // Each layer turns on the frame that shows it at an end; the new step
        // takes effect in the next frame's move.
        if (leftX == 0) {
            leftDX = -2;
        } else if (leftX == -640) {
            leftDX = 2;
        }
        if (rightX == -640) {
            rightDX = 2;
        } else if (rightX == 0) {
            rightDX = -2;
        }
        if (upperY == 0) {
            upperDY = -2;
        } else if (upperY == -480) {
            upperDY = 2;
        }
        if (lowerY == -480) {
            lowerDY = 2;
        } else if (lowerY == 0) {
            lowerDY = -2;
        }

        ClearScreen();
        SetDrawAlpha(1.0f);
        DrawImageAt(upperPlasmaImage, 0, static_cast<float>(upperY), 0);
        SetDrawAlpha(0.25f);
        DrawImageAt(rightPlasmaImage, static_cast<float>(rightX), 0, 0);
        SetDrawAlpha(0.5f);
        DrawImageAt(lowerPlasmaImage, 0, static_cast<float>(lowerY), 0);
        SetDrawAlpha(0.75f);
        DrawImageAt(leftPlasmaImage, static_cast<float>(leftX), 0, 0);
        SetDrawAlpha(1.0f);
        DrawImageAt(bigStarImage, 0, 0, 0);

        FlipScreen(-1);
        WaitTick(frameTimer);
    }
}
