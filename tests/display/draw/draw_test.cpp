// Drawing state and geometry, read back from the back buffer on the OpenGL
// renderer.
#include <cmath>

#include "draw_support.h"

using namespace drawtest;

namespace {

using DrawState = ScreenTest;
using Geometry = ScreenTest;

const Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255};

TEST_F(DrawState, DefaultsAfterOpenScreen) {
    SetDrawColor(10, 20, 30);
    SetDrawAlpha(0.25f);
    SetDrawBlend(LIGHTBLEND);
    SetDrawRotation(45.0f);
    SetDrawScale(3.0f, 2.0f);
    SetTextFont(LoadFontAsset(RegisterAsset("font.ttf", ReadFile(TEST_FONT)), 20, 4));
    Paint(0, 0, 640, 480, {90, 90, 90});

    ASSERT_NE(OpenScreen(640, 480, 0, 0, 0), nullptr);
    int r, g, b;
    GetDrawColor(r, g, b);
    EXPECT_EQ(Rgb(r, g, b), kWhite);
    // Cleared to black, and ClearScreen keeps it black.
    EXPECT_EQ(ColorAt(5, 5), kBlack);
    Paint(0, 0, 640, 480, {90, 90, 90});
    ClearScreen();
    EXPECT_EQ(ColorAt(320, 240), kBlack);

    // White, opaque, no rotation or scale: a rectangle covers exactly itself.
    DrawFilledRect(10, 10, 4, 3);
    EXPECT_EQ(ColorAt(10, 10), kWhite);
    EXPECT_EQ(ColorAt(13, 12), kWhite);
    EXPECT_EQ(ColorAt(14, 12), kBlack);
    EXPECT_EQ(ColorAt(13, 13), kBlack);

    // Mask blending: pixel alpha 128 replaces, 127 leaves the screen alone.
    DrawImageAt(UniformPicture(2, 2, 200, 100, 50, 128), 100, 100, 0);
    DrawImageAt(UniformPicture(2, 2, 200, 100, 50, 127), 110, 100, 0);
    EXPECT_EQ(ColorAt(101, 101), Rgb(200, 100, 50));
    EXPECT_EQ(ColorAt(111, 101), kBlack);

    // The built-in font.
    EXPECT_EQ(MeasureTextWidth("Hello"), 40);
}

TEST_F(DrawState, ColorComesBackExactlyAndClampsOnlyWhenDrawing) {
    for (Rgb set : {Rgb{0, 128, 255}, Rgb{-5, 300, 1000}, Rgb{-2147483647, 2147483647, 7}}) {
        SetDrawColor(set.r, set.g, set.b);
        int r, g, b;
        GetDrawColor(r, g, b);
        EXPECT_EQ(Rgb(r, g, b), set);
    }
    SetDrawColor(-5, 300, 128);
    DrawFilledRect(0, 0, 4, 4);
    EXPECT_EQ(ColorAt(1, 1), Rgb(0, 255, 128));
}

TEST_F(DrawState, AlphaIsKeptButClampedWhenDrawing) {
    std::vector<float> seen;
    Paint(0, 0, 100, 10, {100, 100, 100});
    seam::SetDrawHook([&](const seam::DrawCall& call) { seen.push_back(call.alpha); });
    SetDrawBlend(ALPHABLEND);
    SetDrawAlpha(2.5f);
    DrawFilledRect(0, 0, 10, 10);  // as alpha 1
    SetDrawAlpha(-1.0f);
    DrawFilledRect(20, 0, 10, 10);  // as alpha 0
    seam::SetDrawHook({});
    EXPECT_EQ(seen, (std::vector<float>{2.5f, -1.0f}));
    EXPECT_EQ(ColorAt(5, 5), kWhite);
    EXPECT_EQ(ColorAt(25, 5), Rgb(100, 100, 100));
    // Light blending adds source times clamped alpha: 100 + 255 * 1 saturates.
    SetDrawBlend(LIGHTBLEND);
    SetDrawColor(50, 50, 50);
    SetDrawAlpha(4.0f);
    DrawFilledRect(40, 0, 10, 10);
    EXPECT_TRUE(Near(ColorAt(45, 5), {150, 150, 150}));
}

// Pixels of the 640 x 480 back buffer that are not black.
std::vector<std::pair<int, int>> Lit() {
    std::vector<std::pair<int, int>> lit;
    const std::vector<std::uint32_t> pixels = seam::ReadBackBuffer();
    for (int i = 0; i < 640 * 480; ++i) {
        if (pixels[i] & 0xFFFFFF) lit.emplace_back(i % 640, i / 640);
    }
    return lit;
}

TEST_F(Geometry, RectangleCoverage) {
    DrawFilledRect(1, 0, 71, 480);
    const std::vector<std::uint32_t> pixels = seam::ReadBackBuffer();
    for (int y = 0; y < 480; ++y) {
        for (int x : {0, 1, 71, 72}) {
            const bool covered = (pixels[y * 640 + x] & 0xFFFFFF) != 0;
            ASSERT_EQ(covered, x >= 1 && x <= 71) << x << "," << y;
        }
    }
    ClearScreen();
    // Nothing at all for a zero height or width, turned, scaled or not, in
    // every mode.
    for (int mode : {MASKBLEND, SOLIDBLEND, ALPHABLEND, LIGHTBLEND}) {
        SetDrawBlend(mode);
        SetDrawRotation(0.0f);
        DrawFilledRect(500, 400, 60, 0);
        DrawFilledRect(500.5f, 400.5f, 0, 60);
        SetDrawRotation(30.0f);
        SetDrawScale(2.0f, 3.0f);
        DrawFilledRect(300, 200, 60, 0);
        DrawFilledRect(100, 200, 0, 60);
        SetDrawScale(1.0f, 1.0f);
    }
    EXPECT_TRUE(Lit().empty());
    // Fractional edges: a pixel is covered when its centre is inside.
    SetDrawRotation(0.0f);
    SetDrawBlend(MASKBLEND);
    DrawFilledRect(10.4f, 20.6f, 2.2f, 1.0f);
    EXPECT_EQ(Lit(), (std::vector<std::pair<int, int>>{{10, 21}, {11, 21}, {12, 21}}));
}

TEST_F(Geometry, RectanglesScaleAndTurnAboutTheirCorner) {
    SetDrawScale(2.0f, 0.5f);
    DrawFilledRect(100, 100, 10, 8);  // x 100..119, y 100..103
    SetDrawScale(-1.0f, 1.0f);
    DrawFilledRect(300, 100, 10, 2);  // x 290..299
    SetDrawScale(1.0f, 1.0f);
    SetDrawRotation(90.0f);
    DrawFilledRect(500, 100, 10, 4);  // x 496..499, y 100..109
    const auto lit = Lit();
    std::vector<std::pair<int, int>> expected;
    for (int y = 100; y < 104; ++y)
        for (int x = 100; x < 120; ++x) expected.emplace_back(x, y);
    for (int y = 100; y < 102; ++y)
        for (int x = 290; x < 300; ++x) expected.emplace_back(x, y);
    for (int y = 100; y < 110; ++y)
        for (int x = 496; x < 500; ++x) expected.emplace_back(x, y);
    std::sort(expected.begin(), expected.end(),
              [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
    EXPECT_EQ(lit, expected);
}

// A picture whose every pixel has its own colour: red = x * 16, green = y * 16.
TImagePtr Gradient(int width, int height, int flags = 0) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), {std::uint8_t(x * 16), std::uint8_t(y * 16), 255, 255});
    return LoadPicture(width, height, rgba, flags);
}

Rgb GradientAt(int u, int v) { return {u * 16, v * 16, 255}; }

TEST_F(Geometry, HandleLandsOnThePosition) {
    const TImagePtr picture = Gradient(5, 4);
    DrawImageAt(picture, 100, 50, 0);
    for (int v = 0; v < 4; ++v)
        for (int u = 0; u < 5; ++u) EXPECT_EQ(ColorAt(100 + u, 50 + v), GradientAt(u, v));
    EXPECT_EQ(ColorAt(99, 50), kBlack);
    EXPECT_EQ(ColorAt(105, 53), kBlack);

    // 67 x 60 centred is 33.5, 30: drawn at 100.5, 100 its left column is 67.
    const TImagePtr wide = UniformPicture(67, 60, 255, 255, 255, 255);
    CenterImageHandle(wide);
    DrawImageAt(wide, 100.5f, 100, 0);
    EXPECT_EQ(ColorAt(66, 100), kBlack);
    EXPECT_EQ(ColorAt(67, 70), kWhite);
    EXPECT_EQ(ColorAt(133, 129), kWhite);
    EXPECT_EQ(ColorAt(134, 129), kBlack);
    EXPECT_EQ(ColorAt(100, 69), kBlack);
    EXPECT_EQ(ColorAt(100, 130), kBlack);
}

TEST_F(Geometry, RotationTurnsClockwiseAndScaleActsAboutTheHandle) {
    const TImagePtr picture = Gradient(6, 4);
    // Scale 2, 3 about the centre (3, 2): covers 194..205 x 94..105.
    CenterImageHandle(picture);
    SetDrawScale(2.0f, 3.0f);
    DrawImageAt(picture, 200, 100, 0);
    for (int y = 94; y < 106; ++y)
        for (int x = 194; x < 206; ++x) ASSERT_EQ(ColorAt(x, y), GradientAt((x - 194) / 2, (y - 94) / 3));
    EXPECT_EQ(ColorAt(193, 100), kBlack);
    EXPECT_EQ(ColorAt(200, 106), kBlack);

    // 90 degrees with scale 2, 1, handle at 0,0: picture point (u, v) lands
    // at (x - v, y + 2u), so the picture's top edge runs downwards.
    ClearScreen();
    SetDrawScale(2.0f, 1.0f);
    SetDrawRotation(90.0f);
    DrawImageAt(Gradient(6, 4), 400, 100, 0);
    for (int v = 0; v < 4; ++v)
        for (int u = 0; u < 12; ++u)
            ASSERT_EQ(ColorAt(400 - v - 1, 100 + u), GradientAt(u / 2, v)) << u << "," << v;
    EXPECT_EQ(Lit().size(), 4u * 12u);
}

TEST_F(Geometry, TextTurnsAndScalesAboutItsPosition) {
    DrawTextAt("Ag", 10, 10);
    std::vector<std::vector<bool>> reference(16, std::vector<bool>(16));
    for (int v = 0; v < 16; ++v)
        for (int u = 0; u < 16; ++u) reference[v][u] = ColorAt(10 + u, 10 + v) == kWhite;
    ClearScreen();

    SetDrawScale(2.0f, 3.0f);
    DrawTextAt("Ag", 100, 100);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(ColorAt(100 + x, 100 + y) == kWhite, reference[y / 3][x / 2]);
    ClearScreen();

    SetDrawScale(1.0f, 1.0f);
    SetDrawRotation(-90.0f);  // counter-clockwise: (u, v) lands at (x + v, y - u)
    DrawTextAt("Ag", 300, 300);
    for (int v = 0; v < 16; ++v)
        for (int u = 0; u < 16; ++u) ASSERT_EQ(ColorAt(300 + v, 300 - u - 1) == kWhite, reference[v][u]);
}

}  // namespace
