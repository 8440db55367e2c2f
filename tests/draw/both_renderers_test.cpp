// Blend modes, tint, copies, grabbing and text: what must hold on SDL's
// software renderer (the last fallback) as well as on OpenGL. This file runs on both.
#include <cmath>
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

// kSky is the background painted under pictures; a pixel that still reads kSky shows nothing was
// drawn there, which black or white could not show because the pictures hold those colours.
const Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kSky{90, 160, 250};

TEST_F(Renderers, RunsOnTheRendererAskedFor) {
    // If the dummy driver failed to force the fallback, the software build would run every other
    // test here on OpenGL again.
    EXPECT_EQ(display::Screen().software, bool(SOFTWARE_RENDERER));
}

// A rectangle fills whole columns: 71 wide from x 1 gives columns 1 to 71, none at 0 or 72. The
// red rectangles below have zero width or height, so any red pixel fails.
TEST_F(Renderers, RectangleCoverage) {
    DrawFilledRect(1, 0, 71, 480);
    SetDrawColor(255, 0, 0);
    DrawFilledRect(500, 400, 60, 0);
    DrawFilledRect(200, 400, 0, 60);
    // Turning a zero-height rectangle must not give it area either.
    SetDrawRotation(20.0f);
    DrawFilledRect(300, 300, 50, 0);
    const std::vector<std::uint32_t> pixels = seam::ReadBackBuffer();
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            // Only the colour bits are compared; the top byte is masked off.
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
    // Texel (0, 0) was black, which masking dropped, so the sky shows through.
    EXPECT_EQ(ColorAt(10, 20), kSky);
    EXPECT_EQ(ColorAt(11, 20), Rgb(200, 100, 50));
    EXPECT_EQ(ColorAt(12, 20), kWhite);
    EXPECT_EQ(ColorAt(11, 21), Rgb(10, 20, 30));
    // Texel (2, 1) is black too and drops out the same way.
    EXPECT_EQ(ColorAt(12, 21), kSky);
    // One column past the picture's right edge stays sky.
    EXPECT_EQ(ColorAt(13, 20), kSky);

    SetDrawColor(0, 128, 255);
    SetDrawBlend(SOLIDBLEND);
    DrawImageAt(picture, 30, 20, 0);
    // A white texel times the tint gives the tint itself. For the dropped corner, green is 125 x
    // 128 / 255, about 63.
    EXPECT_EQ(ColorAt(32, 20), Rgb(0, 128, 255));
    // Solid draws transparent pixels too: masking gave the dropped black
    // corner its neighbours' average colour, (155, 125, 112), here tinted.
    EXPECT_TRUE(Near(ColorAt(30, 20), {0, 63, 112}, 1));

    SetDrawColor(255, 255, 255);
    SetDrawBlend(ALPHABLEND);
    SetDrawAlpha(0.5f);
    DrawImageAt(picture, 50, 20, 0);
    // A white texel at half alpha over sky: 0.5 x 255 + 0.5 x (90, 160, 250) is (172.5, 207.5,
    // 252.5), within 3 of (173, 208, 253).
    EXPECT_TRUE(Near(ColorAt(52, 20), {173, 208, 253}, 3));
    // Unlike solid, alpha blending leaves the masked corner unseen.
    EXPECT_EQ(ColorAt(50, 20), kSky);

    // The handle point lands on x, y.
    SetDrawAlpha(1.0f);
    CenterImageHandle(picture);
    // The handle of a 3 x 2 picture is at (1.5, 1) once centred, so drawing at (101.5, 101) puts
    // the top-left texel on (100, 100) and every texel on a whole pixel.
    DrawImageAt(picture, 101.5f, 101, 0);
    EXPECT_EQ(ColorAt(101, 100), Rgb(200, 100, 50));
    EXPECT_EQ(ColorAt(101, 101), Rgb(10, 20, 30));
}

TEST_F(Renderers, TurnedPicturesKeepTintAlphaAndMask) {
    // 4 x 2, each pixel its own colour but (0, 0), which masking drops; turned
    // a quarter about its centre, texel (i, j) lands on pixel (100 - j, 98 + i).
    std::vector<std::uint8_t> rgba;
    auto colour = [](int i, int j) { return Rgb{40 + 50 * i, 100 + 100 * j, 200}; };
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 4; ++i) {
            // Only texel (0, 0) is black, so every other texel keeps a colour of its own that
            // masking cannot drop.
            const Rgb c = i + j == 0 ? kBlack : colour(i, j);
            rgba.insert(rgba.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), 255});
        }
    }
    const TImagePtr picture = LoadPicture(4, 2, rgba, MASKEDIMAGE, 2);
    CenterImageHandle(picture);
    const struct {
        const char* what;
        int mode;
        float alpha;
        Rgb tint;
    } cases[] = {
        {"mask", MASKBLEND, 1.0f, kWhite},
        {"mask, tinted", MASKBLEND, 1.0f, {255, 128, 0}},
        {"alpha, half", ALPHABLEND, 0.5f, kWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case repaints the area first, so one case's pixels cannot pass for the next one's.
        Paint(90, 90, 20, 20, kSky);
        SetDrawBlend(c.mode);
        SetDrawAlpha(c.alpha);
        SetDrawColor(c.tint.r, c.tint.g, c.tint.b);
        SetDrawRotation(90.0f);
        DrawImageAt(picture, 100, 100, 0);
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 4; ++i) {
                const Rgb s = colour(i, j);
                // Tinting multiplies and truncates each channel: with tint (255, 128, 0), texel
                // (90, 100, 200) becomes (90, 50, 0).
                const Rgb t{s.r * c.tint.r / 255, s.g * c.tint.g / 255, s.b * c.tint.b / 255};
                // Tinted texels are alpha-blended over the sky and the dropped texel leaves sky.
                // For example, (90, 100, 200) at half alpha gives (90, 130, 225).
                const Rgb expected = i + j == 0
                                         ? kSky
                                         : Rgb{int(std::lround(t.r * c.alpha + kSky.r * (1 - c.alpha))),
                                               int(std::lround(t.g * c.alpha + kSky.g * (1 - c.alpha))),
                                               int(std::lround(t.b * c.alpha + kSky.b * (1 - c.alpha)))};
                EXPECT_TRUE(Near(ColorAt(100 - j, 98 + i), expected, 3)) << i << "," << j;
            }
        }
        // The turned footprint covers columns 99 to 100 and rows 98 to 101; each check here is one
        // pixel beyond one side of it.
        EXPECT_EQ(ColorAt(98, 100), kSky);
        EXPECT_EQ(ColorAt(101, 100), kSky);
        EXPECT_EQ(ColorAt(100, 97), kSky);
        EXPECT_EQ(ColorAt(100, 102), kSky);
    }
}

// Each mode by its formula: destination D, picture pixel S with alpha pa,
// draw alpha da, tint T.
struct BlendCase {
    const char* what;
    int mode;
    Rgb dst;
    Rgb src;
    // Picture alpha, 0 to 255; multiplied by da it gives the weight of S.
    int pa;
    float da;
    Rgb tint;
    Rgb expected;
    // The allowed difference passed to Near; 0 where the result must be exact.
    int tolerance;
};

TEST_F(Renderers, EachModeByItsFormula) {
    auto alpha = [](int s, int d, double a) { return int(std::lround(s * a + d * (1 - a))); };
    // Additive blending, capped at 255 per channel.
    auto light = [](int s, int d, double a) { return std::min(255, int(std::lround(s * a + d))); };
    const Rgb d{40, 120, 200}, s{200, 100, 50}, white{255, 255, 255};
    // Picture alpha and draw alpha multiply: 200 / 255 x 0.6 is about 0.47. For alpha red that
    // gives 200 x 0.47 + 40 x 0.53, about 115.
    const double a1 = 200 / 255.0 * 0.6;
    // Mask draws S only when pa x da reaches 128: 255 x 0.51 is 130 and draws, 200 x 0.6 is 120
    // and does not. Shade multiplies S by D / 255, so red is 200 x 40 / 255 = 31.
    const BlendCase cases[] = {
        {"mask, opaque enough", MASKBLEND, d, s, 200, 1.0f, white, s, 0},
        {"mask, alpha exactly 128", MASKBLEND, d, s, 128, 1.0f, white, s, 0},
        {"mask, alpha 127", MASKBLEND, d, s, 127, 1.0f, white, d, 0},
        {"mask, 255 x 0.51 reaches 128", MASKBLEND, d, s, 255, 0.51f, white, s, 0},
        {"mask, 200 x 0.6 is below 128", MASKBLEND, d, s, 200, 0.6f, white, d, 0},
        {"mask, 220 x 0.6 reaches 128", MASKBLEND, d, s, 220, 0.6f, white, s, 0},
        {"mask, tinted", MASKBLEND, d, white, 255, 1.0f, s, s, 0},
        {"solid replaces whatever the alpha", SOLIDBLEND, d, s, 50, 0.3f, white, s, 0},
        {"solid, tinted", SOLIDBLEND, d, {255, 128, 0}, 255, 1.0f, {128, 255, 10}, {128, 128, 0}, 1},
        {"alpha",
         ALPHABLEND,
         d,
         s,
         200,
         0.6f,
         white,
         {alpha(200, 40, a1), alpha(100, 120, a1), alpha(50, 200, a1)},
         2},
        {"alpha, opaque", ALPHABLEND, d, s, 255, 1.0f, white, s, 0},
        {"alpha, tinted",
         ALPHABLEND,
         d,
         white,
         255,
         0.5f,
         s,
         {alpha(200, 40, .5), alpha(100, 120, .5), alpha(50, 200, .5)},
         2},
        {"light",
         LIGHTBLEND,
         d,
         s,
         200,
         0.6f,
         white,
         {light(200, 40, a1), light(100, 120, a1), light(50, 200, a1)},
         2},
        {"shade", SHADEBLEND, d, s, 255, 1.0f, white, {200 * 40 / 255, 100 * 120 / 255, 50 * 200 / 255}, 2},
        {"shade ignores alpha",
         SHADEBLEND,
         d,
         s,
         60,
         0.2f,
         white,
         {200 * 40 / 255, 100 * 120 / 255, 50 * 200 / 255},
         2},
    };
    // Each case gets its own 8 x 8 patch, 10 pixels right of the last, so no case draws over
    // another.
    int x = 0;
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.what);
        Paint(x, 0, 8, 8, c.dst);
        SetDrawBlend(c.mode);
        SetDrawAlpha(c.da);
        SetDrawColor(c.tint.r, c.tint.g, c.tint.b);
        // The 4 x 4 picture at (x + 2, 2) covers columns x + 2 to x + 5 and rows 2 to 5.
        DrawImageAt(UniformPicture(4, 4, std::uint8_t(c.src.r), std::uint8_t(c.src.g), std::uint8_t(c.src.b),
                                   std::uint8_t(c.pa)),
                    float(x + 2), 2, 0);
        EXPECT_TRUE(Near(ColorAt(x + 3, 3), c.expected, c.tolerance));
        // This pixel is still inside the patch but outside the picture, so only a draw that spills
        // would change it.
        EXPECT_EQ(ColorAt(x + 7, 7), c.dst) << "outside the picture";
        x += 10;
    }
    Dump("blend_modes");
}

TEST_F(Renderers, RectanglesBlendTheDrawColour) {
    const Rgb d{40, 120, 200};
    // Rectangles take the draw colour as S with full picture alpha. Alpha at 0.25 gives 200 x 0.25
    // + 40 x 0.75 = 80 red. Mask draws at 0.51 but not at 0.5, since 255 x 0.5 is below 128.
    struct Case {
        int mode;
        float da;
        Rgb expected;
    } cases[] = {
        {MASKBLEND, 0.51f, {200, 100, 50}},  {MASKBLEND, 0.5f, d},
        {SOLIDBLEND, 0.1f, {200, 100, 50}},  {ALPHABLEND, 0.25f, {80, 115, 162}},
        {LIGHTBLEND, 0.5f, {140, 170, 225}}, {SHADEBLEND, 1.0f, {31, 47, 39}},
    };
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Paint(x, 0, 8, 8, d);
        SetDrawBlend(c.mode);
        SetDrawAlpha(c.da);
        SetDrawColor(200, 100, 50);
        DrawFilledRect(float(x + 2), 2, 4, 4);
        EXPECT_TRUE(Near(ColorAt(x + 3, 3), c.expected));
        x += 10;
    }
    // Turned rectangles take the same blending.
    Paint(0, 20, 40, 40, d);
    SetDrawBlend(ALPHABLEND);
    SetDrawAlpha(0.25f);
    SetDrawRotation(30.0f);
    DrawFilledRect(20, 30, 8, 8);
    // (19, 35) lies left of the unturned rectangle, which starts at x 20; it reads the blended
    // colour only if the turn covers it. Otherwise it stays d.
    EXPECT_TRUE(Near(ColorAt(19, 35), {80, 115, 162}));
}

TEST_F(Renderers, EyesOfAWhiteSpriteStayBlackUnderAnyTint) {
    // A white 3 x 3 sprite with an opaque black centre, as a picture with
    // alpha (so masking leaves its black alone).
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 9; ++i) {
        // Only the centre texel is black.
        const std::uint8_t v = i == 4 ? 0 : 255;
        rgba.insert(rgba.end(), {v, v, v, 255});
    }
    const TImagePtr sprite = LoadPicture(3, 3, rgba, -1);
    Paint(0, 0, 640, 20, {90, 160, 250});
    int x = 0;
    for (Rgb tint : {Rgb{255, 0, 0}, Rgb{10, 200, 30}, Rgb{255, 255, 255}, Rgb{0, 0, 0}}) {
        SetDrawColor(tint.r, tint.g, tint.b);
        for (int mode : {MASKBLEND, SOLIDBLEND, ALPHABLEND}) {
            SetDrawBlend(mode);
            // Draws are 5 pixels apart, so the 3-wide sprites never overlap; 4 tints by 3 modes
            // end at x 55.
            DrawImageAt(sprite, float(x), 5, 0);
            // Black times any tint is black, so the centre must stay black.
            EXPECT_EQ(ColorAt(x + 1, 6), kBlack) << "tint " << tint << " mode " << mode;
            // White times the tint is the tint, so the corner shows the tint exactly, even when
            // the tint is black.
            EXPECT_EQ(ColorAt(x, 5), tint) << "tint " << tint << " mode " << mode;
            x += 5;
        }
    }
}

TEST_F(Renderers, GrabDrawsBackAsGrabbed) {
    Paint(0, 0, 40, 40, {255, 0, 0});
    Paint(10, 10, 10, 10, kBlack);
    const TImagePtr picture = CreateBlankImage(40, 40, 1, -1);
    GrabScreenToImage(picture, 0, 0, 0);
    Paint(0, 0, 640, 480, kSky);
    DrawImageAt(picture, 100, 100, 0);
    EXPECT_EQ(ColorAt(100, 100), Rgb(255, 0, 0));
    // (139, 139) is the last grabbed pixel and (140, 140) the first one past it.
    EXPECT_EQ(ColorAt(139, 139), Rgb(255, 0, 0));
    // This pixel maps to the black square grabbed at (15, 15), which draws back as transparent, so
    // the sky shows instead of black.
    EXPECT_EQ(ColorAt(115, 115), kSky);
    EXPECT_EQ(ColorAt(140, 140), kSky);
}

TEST_F(Renderers, TextInBothFonts) {
    DrawTextAt("Hi", 10, 10);
    for (int i = 0; i < 2; ++i) {
        for (int v = 0; v < 16; ++v) {
            for (int u = 0; u < 8; ++u) {
                // Built-in glyphs are 8 x 16, one byte per row with the leftmost pixel in the high
                // bit, and the table starts at character 32.
                const bool set = display::kBuiltinGlyphs["Hi"[i] - 32][v] & (0x80 >> u);
                ASSERT_EQ(ColorAt(10 + i * 8 + u, 10 + v), set ? kWhite : kBlack);
            }
        }
    }
    const TImageFontPtr font = LoadFontAsset(RegisterAsset("font.ttf", ReadFile(TEST_FONT)), 20, SMOOTHFONT);
    ASSERT_NE(font, nullptr);
    SetTextFont(font);
    // Cleared so that the built-in text cannot fall inside the box checked below.
    ClearScreen();
    DrawTextAt("A", 100, 50);
    // A's box: 2..12 right of the pen, 10 up from the baseline at 66.
    for (int y = 50; y < 80; ++y) {
        for (int x = 95; x < 120; ++x) {
            const bool inside = x >= 102 && x < 112 && y >= 56 && y < 66;
            // With SMOOTHFONT too, every pixel in the checked area must be exactly white or black.
            ASSERT_EQ(ColorAt(x, y), inside ? kWhite : kBlack) << x << "," << y;
        }
    }
    EXPECT_EQ(MeasureTextWidth("AA"), 28);
}

}  // namespace
