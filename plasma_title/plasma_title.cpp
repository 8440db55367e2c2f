#include "plasma_title.h"

#include <array>

#include "plasmatitle_assets.h"

namespace {

// One plasma picture sliding along one axis, 2 pixels a frame, between its
// far end and 0.
struct PlasmaLayer {
    TImagePtr image;
    bool alongX;  // left and right: x, at y 0; upper and lower: y, at x 0
    float alpha;
    int position;  // leftX, rightX, upperY or lowerY
    int step;      // leftDX, rightDX, upperDY or lowerDY: always +2 or -2
};

TTimerPtr frameTimer;
TImagePtr leftPlasmaImage;
TImagePtr rightPlasmaImage;
TImagePtr upperPlasmaImage;
TImagePtr lowerPlasmaImage;
TImagePtr bigStarImage;
// In drawing order: upper, right, lower, left.
std::array<PlasmaLayer, 4> layers;

// A layer turns on the frame that shows it at an end; the new step takes
// effect in the next frame's move.
void Slide(PlasmaLayer& layer) {
    const int farEnd = layer.alongX ? -640 : -480;
    layer.position += layer.step;
    if (layer.position == 0) {
        layer.step = -2;
    } else if (layer.position == farEnd) {
        layer.step = 2;
    }
}

void DrawLayer(const PlasmaLayer& layer) {
    SetDrawAlpha(layer.alpha);
    const float position = static_cast<float>(layer.position);
    DrawImageAt(layer.image, layer.alongX ? position : 0, layer.alongX ? 0 : position, 0);
}

// Returns at the first frame whose Space test sees a press.
void RunPlasmaTitle() {
    for (;;) {
        // Asked once a frame, before anything of the frame is computed.
        if (KeyPressCount(KEY_SPACE) != 0) return;

        for (PlasmaLayer& layer : layers) Slide(layer);

        ClearScreen();
        for (const PlasmaLayer& layer : layers) DrawLayer(layer);
        SetDrawAlpha(1.0f);
        DrawImageAt(bigStarImage, 0, 0, 0);

        FlipScreen(-1);
        WaitTick(frameTimer);
    }
}

}  // namespace

void PlasmaTitleMain() {
    for (const EmbeddedAssetEntry& asset : plasmatitle_assets) {
        RegisterEmbeddedAsset(asset.name, asset.bytes, asset.size);
    }
    InitPlatform();

    if (!OpenScreen(640, 480, 32, 60, 0)) FailProgram("cannot open the 640x480 screen: " + OpenScreenError());
    HidePointer();
    SetDrawBlend(ALPHABLEND);

    frameTimer = CreateTickTimer(100);
    if (!frameTimer) FailProgram("cannot create the 100-tick timer");

    leftPlasmaImage = LoadPictureOrFail("./pictures/left_plasma_component2.png", -1);
    rightPlasmaImage = LoadPictureOrFail("./pictures/right_plasma_component2.png", -1);
    upperPlasmaImage = LoadPictureOrFail("./pictures/upper_plasma_component2.png", -1);
    lowerPlasmaImage = LoadPictureOrFail("./pictures/lower_plasma_component2.png", -1);
    bigStarImage = LoadPictureOrFail("./pictures/big_yellow_star_eyes_open.png", -1);

    // upperY -480, rightX 0, lowerY 0, leftX -640; upperDY +2, rightDX -2,
    // lowerDY -2, leftDX +2.
    layers = {{
        {upperPlasmaImage, false, 1.0f, -480, 2},
        {rightPlasmaImage, true, 0.25f, 0, -2},
        {lowerPlasmaImage, false, 0.5f, 0, -2},
        {leftPlasmaImage, true, 0.75f, -640, 2},
    }};

    RunPlasmaTitle();
    // Returning ends the program; the screen's exit hook closes the screen.
}
