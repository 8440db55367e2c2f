#include "stars_and_hearts.h"

#include <string>

#include "lovescene_assets.h"

TList<TGraphicalObject> graphicalObjects;

namespace {

TTimerPtr frameTimer;
TImagePtr backgroundImage;
TImagePtr cloudImage;
TImagePtr starOpenImage;
TImagePtr starClosedImage;
TImagePtr heartOpenImage;
TImagePtr heartClosedImage;

int savedRed = 0;
int savedGreen = 0;
int savedBlue = 0;

bool spacePressed = false;  // never cleared once set
bool barShowing = false;
int barHeight = 0;
int barStep = 4;  // 4 or -4

struct RecordKind {
    int red, green, blue;
    int columnX[5];
    int speed;
    const char* type;
    const char* namePrefix;
};
constexpr RecordKind kStars{251, 73, 199, {35, 178, 320, 462, 604}, 1, "star", "Star"};
// The fifth heart column stands beyond the right edge; it still moves and
// draws its random numbers.
constexpr RecordKind kHearts{250, 36, 187, {106, 248, 390, 532, 674}, -1, "heart", "Heart"};

void BuildRecords() {
    for (int n = 1; n <= 100; ++n) {
        const RecordKind& kind = n <= 50 ? kStars : kHearts;
        const int m = (n - 1) % 50;
        const int column = m / 10;
        const int row = m % 10;
        const int startAngle = RandomRange(360, 1);
        const int iID = 0;
        graphicalObjects.AddLast(TGraphicalObject::CreateGO(
            iID, kind.red, kind.green, kind.blue, kind.columnX[column], -60 + 60 * row, startAngle,
            kind.speed, 1, 0, kind.type, kind.namePrefix + std::to_string(iID), 1.0f, 1.0f, 1.0f));
    }
}

// Draws the record's eyes-open or eyes-closed picture; each drawing with
// closed eyes counts down the frames until they open again.
void DrawOpenOrClosed(TGraphicalObject& go, const TImagePtr& openImage, const TImagePtr& closedImage) {
    const float x = static_cast<float>(go.iPosX);
    const float y = static_cast<float>(go.iPosY);
    if (go.iCurrentFrame == 1) {
        DrawImageAt(openImage, x, y, 0);
    } else {
        DrawImageAt(closedImage, x, y, 0);
        go.iCounter -= 1;
        if (go.iCounter < 1) go.iCurrentFrame = 1;
    }
}

void StepRecord(TGraphicalObject& go) {
    go.iRotation += 1;
    if (go.iRotation > 360) go.iRotation = 0;

    go.iPosY += go.iSpeed;
    if (go.iSpeed == 1 && go.iPosY >= 540) {
        go.iPosY = -61;
    } else if (go.iSpeed == -1 && go.iPosY <= -61) {
        go.iPosY = 540;
    }

    // Decided before drawing, so the closing frame already shows closed eyes.
    if (go.iCurrentFrame == 1) {
        if (RandomRange(1000, 1) > 999) {
            go.iCurrentFrame = 0;
            go.iCounter = 4;
        }
    }

    SetDrawColor(go.iColorR, go.iColorG, go.iColorB);
    SetDrawScale(go.fScaleX, go.fScaleY);
    SetDrawRotation(static_cast<float>(go.iRotation));

    if (go.szType == "star") DrawOpenOrClosed(go, starOpenImage, starClosedImage);
    if (go.szType == "heart") DrawOpenOrClosed(go, heartOpenImage, heartClosedImage);

    // The walk goes on after a press: every record is drawn in every frame.
    if (KeyPressCount(KEY_SPACE) != 0) spacePressed = true;
}

void StepBar() {
    // Drawn every frame, also during a cycle, to keep the sequence fixed.
    const int number = RandomRange(200, 1);
    if (number > 199 && !barShowing) {
        barShowing = true;
        barHeight = 0;
    }
    if (barShowing) {
        barHeight += barStep;
        SetDrawColor(255, 255, 255);
        DrawFilledRect(500, 400, 60, static_cast<float>(barHeight));
        SetDrawColor(savedRed, savedGreen, savedBlue);
        if (barStep == 4 && barHeight >= 48) {
            barStep = -4;
        } else if (barStep == -4 && barHeight <= 0) {
            barStep = 4;
            barHeight = 0;
            barShowing = false;
        }
    }
}

// Paints the stripes into the back buffer, one per tick, and keeps them as
// the background picture.
void PaintStripeBackground() {
    // Painted into the back buffer only and never presented; the back
    // buffer is not cleared first.
    for (int i = 1; i <= 9 && !spacePressed; ++i) {
        if (i % 2 == 1) {
            SetDrawColor(250, 36, 187);
        } else {
            SetDrawColor(251, 73, 199);
        }
        DrawFilledRect(static_cast<float>((i - 1) * 71 + 1), 0, 71, 480);
        if (KeyPressCount(KEY_SPACE) != 0) spacePressed = true;
        WaitTick(frameTimer);
    }
    GrabScreenToImage(backgroundImage, 0, 0, 0);
    SetDrawColor(savedRed, savedGreen, savedBlue);
}

// One frame per tick until the Space bar has been pressed.
void RunStarsAndHearts() {
    while (!spacePressed) {
        ClearScreen();
        DrawImageAt(backgroundImage, 0, 0, 0);
        for (const auto& go : graphicalObjects) StepRecord(*go);
        SetDrawRotation(0);
        SetDrawScale(1, 1);
        SetDrawColor(savedRed, savedGreen, savedBlue);
        DrawImageAt(cloudImage, 0, 0, 0);
        StepBar();
        FlipScreen(-1);
        WaitTick(frameTimer);
    }
}

}  // namespace

void StarsAndHeartsMain() {
    // A second run in one process starts from the same state.
    spacePressed = false;
    barShowing = false;
    barHeight = 0;
    barStep = 4;

    for (const EmbeddedAssetEntry& asset : lovescene_assets) {
        RegisterEmbeddedAsset(asset.name, asset.bytes, asset.size);
    }
    InitPlatform();

    if (!OpenScreen(640, 480, 32, 60, 0)) FailProgram("cannot open the 640x480 screen: " + OpenScreenError());
    HidePointer();
    frameTimer = CreateTickTimer(50);
    if (!frameTimer) FailProgram("cannot create the 50-tick timer");
    backgroundImage = CreateBlankImage(640, 480, 1, -1);
    if (!backgroundImage) FailProgram("cannot create the 640x480 background picture");
    cloudImage = LoadPictureOrFail("./pictures/cloud-in_love.png", 0);
    graphicalObjects = TList<TGraphicalObject>();
    starOpenImage = LoadPictureOrFail("./pictures/pelmostar-eyes_opened.png", 0);
    starClosedImage = LoadPictureOrFail("./pictures/pelmostar-eyes_closed.png", 0);
    CenterImageHandle(starOpenImage);
    CenterImageHandle(starClosedImage);
    heartOpenImage = LoadPictureOrFail("./pictures/heart-eyes_opened.png", 0);
    heartClosedImage = LoadPictureOrFail("./pictures/heart-eyes_closed.png", 0);
    CenterImageHandle(heartOpenImage);
    CenterImageHandle(heartClosedImage);
    GetDrawColor(savedRed, savedGreen, savedBlue);

    BuildRecords();
    PaintStripeBackground();
    RunStarsAndHearts();

    StopTickTimer(frameTimer);
    ShowPointer();
    CloseScreen();
    EndProgram();
}
