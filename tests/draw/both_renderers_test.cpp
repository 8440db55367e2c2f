// The drawing that must hold on SDL's software renderer too (the last
// fallback) as well as on OpenGL: this file runs on both.
#include <cstdlib>

#include "draw_internal.h"
#include "draw_support.h"

using namespace drawtest;

namespace {

#if SOFTWARE_RENDERER
// SDL's dummy video driver has no OpenGL, so the screen falls back to the
// software renderer. Set here as well as by CTest, so that running the
// binary by hand tests the same thing.
const bool kDummyVideo = setenv("SDL_VIDEODRIVER", "dummy", 1) == 0;
#endif

using Renderers = ScreenTest;

const Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kSky{90, 160, 250};

TEST_F(Renderers, RunsOnTheRendererAskedFor) {
    EXPECT_EQ(display::Screen().software, bool(SOFTWARE_RENDERER));
}

TEST_F(Renderers, RectangleCoverage) {
    DrawFilledRect(1, 0, 71, 480);
    SetDrawColor(255, 0, 0);
    DrawFilledRect(500, 400, 60, 0);
    DrawFilledRect(200, 400, 0, 60);
    SetDrawRotation(20.0f);
    DrawFilledRect(300, 300, 50, 0);
    const std::vector<std::uint32_t> pixels = seam::ReadBackBuffer();
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const std::uint32_t rgb = pixels[y * 640 + x] & 0xFFFFFF;
            ASSERT_EQ(rgb, x >= 1 && x <= 71 ? 0xFFFFFFu : 0u) << x << "," << y;
        }
    }
}

TEST_F(Renderers, PicturesCopiedTintedAndMasked) {
    // 3 x 2 RGB, masked: black drops out, the rest is copied exactly.
    const std::vector<std::uint8_t> rgba = {0,   0,   0,   255, 200, 100, 50, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 10,  20,  30, 255, 0,   0,   0,   255};
    const TImagePtr picture = LoadPicture(3, 2, rgba, -1, 2);
    ASSERT_NE(picture, nullptr);
    Paint(0, 0, 640, 480, kSky);
    DrawImageAt(picture, 10, 20, 0);
    EXPECT_EQ(ColorAt(10, 20), kSky);
    EXPECT_EQ(ColorAt(11, 20), Rgb(200, 100, 50));
    EXPECT_EQ(ColorAt(12, 20), kWhite);
    EXPECT_EQ(ColorAt(11, 21), Rgb(10, 20, 30));
    EXPECT_EQ(ColorAt(12, 21), kSky);
    EXPECT_EQ(ColorAt(13, 20), kSky);

    SetDrawColor(0, 128, 255);
    SetDrawBlend(SOLIDBLEND);
    DrawImageAt(picture, 30, 20, 0);
    EXPECT_EQ(ColorAt(32, 20), Rgb(0, 128, 255));
    // Solid draws transparent pixels too: masking gave the dropped black
    // corner its neighbours' average colour, (155, 125, 112), here tinted.
    EXPECT_TRUE(Near(ColorAt(30, 20), {0, 63, 112}, 1));

    SetDrawColor(255, 255, 255);
    SetDrawBlend(ALPHABLEND);
    SetDrawAlpha(0.5f);
    DrawImageAt(picture, 50, 20, 0);
    EXPECT_TRUE(Near(ColorAt(52, 20), {173, 208, 253}, 3));
    EXPECT_EQ(ColorAt(50, 20), kSky);

    // The handle point lands on x, y.
    SetDrawAlpha(1.0f);
    CenterImageHandle(picture);
    DrawImageAt(picture, 101.5f, 101, 0);
    EXPECT_EQ(ColorAt(101, 100), Rgb(200, 100, 50));
    EXPECT_EQ(ColorAt(101, 101), Rgb(10, 20, 30));
}

TEST_F(Renderers, GrabDrawsBackAsGrabbed) {
    Paint(0, 0, 40, 40, {255, 0, 0});
    Paint(10, 10, 10, 10, kBlack);
    const TImagePtr picture = CreateBlankImage(40, 40, 1, -1);
    GrabScreenToImage(picture, 0, 0, 0);
    Paint(0, 0, 640, 480, kSky);
    DrawImageAt(picture, 100, 100, 0);
    EXPECT_EQ(ColorAt(100, 100), Rgb(255, 0, 0));
    EXPECT_EQ(ColorAt(139, 139), Rgb(255, 0, 0));
    EXPECT_EQ(ColorAt(115, 115), kSky);
    EXPECT_EQ(ColorAt(140, 140), kSky);
}

TEST_F(Renderers, TextInBothFonts) {
    DrawTextAt("Hi", 10, 10);
    for (int i = 0; i < 2; ++i) {
        for (int v = 0; v < 16; ++v) {
            for (int u = 0; u < 8; ++u) {
                const bool set = display::kBuiltinGlyphs["Hi"[i] - 32][v] & (0x80 >> u);
                ASSERT_EQ(ColorAt(10 + i * 8 + u, 10 + v), set ? kWhite : kBlack);
            }
        }
    }
    const TImageFontPtr font = LoadFontAsset(RegisterAsset("font.ttf", ReadFile(TEST_FONT)), 20, SMOOTHFONT);
    ASSERT_NE(font, nullptr);
    SetTextFont(font);
    ClearScreen();
    DrawTextAt("A", 100, 50);
    // A's box: 2..12 right of the pen, 10 up from the baseline at 66.
    for (int y = 50; y < 80; ++y) {
        for (int x = 95; x < 120; ++x) {
            const bool inside = x >= 102 && x < 112 && y >= 56 && y < 66;
            ASSERT_EQ(ColorAt(x, y), inside ? kWhite : kBlack) << x << "," << y;
        }
    }
    EXPECT_EQ(MeasureTextWidth("AA"), 28);
}

}  // namespace
