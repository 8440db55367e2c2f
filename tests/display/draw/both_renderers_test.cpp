// Blend modes, tint, copies, mirroring and turning, grabbing, text and the
// texture budget: what must hold on SDL's software renderer (the last
// fallback) as well as on OpenGL. This file runs on both.
#include <cmath>
#include <cstdlib>

#include "builtin_font.h"
#include "draw.h"
#include "draw_support.h"
#include "image.h"
#include "screen.h"
#include "texture_budget.h"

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
    // Mask blending takes the alpha test exactly where there is one.
    EXPECT_EQ(display::AlphaTest(display::Screen().renderer).Usable(), !SOFTWARE_RENDERER);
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

TEST_F(Renderers, TurnedPicturesKeepTintAlphaAndMask) {
    // 4 x 2, each pixel its own colour but (0, 0), which masking drops; turned
    // a quarter about its centre, texel (i, j) lands on pixel (100 - j, 98 + i).
    std::vector<std::uint8_t> rgba;
    auto colour = [](int i, int j) { return Rgb{40 + 50 * i, 100 + 100 * j, 200}; };
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 4; ++i) {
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
        Paint(90, 90, 20, 20, kSky);
        SetDrawBlend(c.mode);
        SetDrawAlpha(c.alpha);
        SetDrawColor(c.tint.r, c.tint.g, c.tint.b);
        SetDrawRotation(90.0f);
        DrawImageAt(picture, 100, 100, 0);
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 4; ++i) {
                const Rgb s = colour(i, j);
                const Rgb t{s.r * c.tint.r / 255, s.g * c.tint.g / 255, s.b * c.tint.b / 255};
                const Rgb expected = i + j == 0
                                         ? kSky
                                         : Rgb{int(std::lround(t.r * c.alpha + kSky.r * (1 - c.alpha))),
                                               int(std::lround(t.g * c.alpha + kSky.g * (1 - c.alpha))),
                                               int(std::lround(t.b * c.alpha + kSky.b * (1 - c.alpha)))};
                EXPECT_TRUE(Near(ColorAt(100 - j, 98 + i), expected, 3)) << i << "," << j;
            }
        }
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
    int pa;
    float da;
    Rgb tint;
    Rgb expected;
    int tolerance;
};

TEST_F(Renderers, EachModeByItsFormula) {
    auto alpha = [](int s, int d, double a) { return int(std::lround(s * a + d * (1 - a))); };
    auto light = [](int s, int d, double a) { return std::min(255, int(std::lround(s * a + d))); };
    const Rgb d{40, 120, 200}, s{200, 100, 50}, white{255, 255, 255};
    const double a1 = 200 / 255.0 * 0.6;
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
    int x = 0;
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.what);
        Paint(x, 0, 8, 8, c.dst);
        SetDrawBlend(c.mode);
        SetDrawAlpha(c.da);
        SetDrawColor(c.tint.r, c.tint.g, c.tint.b);
        DrawImageAt(UniformPicture(4, 4, std::uint8_t(c.src.r), std::uint8_t(c.src.g), std::uint8_t(c.src.b),
                                   std::uint8_t(c.pa)),
                    float(x + 2), 2, 0);
        EXPECT_TRUE(Near(ColorAt(x + 3, 3), c.expected, c.tolerance));
        EXPECT_EQ(ColorAt(x + 7, 7), c.dst) << "outside the picture";
        x += 10;
    }
    Dump("blend_modes");
}

TEST_F(Renderers, RectanglesBlendTheDrawColour) {
    const Rgb d{40, 120, 200};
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
    EXPECT_TRUE(Near(ColorAt(19, 35), {80, 115, 162}));
}

TEST_F(Renderers, EyesOfAWhiteSpriteStayBlackUnderAnyTint) {
    // A white 3 x 3 sprite with an opaque black centre, as a picture with
    // alpha (so masking leaves its black alone).
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 9; ++i) {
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
            DrawImageAt(sprite, float(x), 5, 0);
            EXPECT_EQ(ColorAt(x + 1, 6), kBlack) << "tint " << tint << " mode " << mode;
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

namespace {

const Rgb kGreen{0, 255, 0};

// The back buffer read once, for tests that look at many pixels.
struct Screenshot {
    std::vector<std::uint32_t> pixels = seam::ReadBackBuffer();
    Rgb At(int x, int y) const {
        const std::uint32_t p = pixels[std::size_t(y) * 640 + x];
        return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
    }
};

// Under mask blending nothing is mixed with what was there: a pixel of the
// region is the background as it was, or the drawing's own colour (here
// red, green 0). Gives how many were drawn.
int DrawnOverGreen(int x0, int y0, int x1, int y1, const std::string& what) {
    const Screenshot shot;
    int drawn = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Rgb c = shot.At(x, y);
            if (c == kGreen) continue;
            EXPECT_TRUE(c.g == 0 && c.b == 0 && c.r > 0) << what << ": " << c << " at " << x << "," << y;
            if (c.g != 0) return drawn;  // one is enough
            ++drawn;
        }
    }
    return drawn;
}

TEST_F(Renderers, MaskBlendingDrawsEachSampledPixelWholeOrNotAtAll) {
    // 8 x 8: the left half opaque red, the right half transparent black;
    // and red whose alpha climbs 0, 32, ..., 224 from column to column.
    std::vector<std::uint8_t> half, ramp;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            half.insert(half.end(), {std::uint8_t(x < 4 ? 255 : 0), 0, 0, std::uint8_t(x < 4 ? 255 : 0)});
            ramp.insert(ramp.end(), {255, 0, 0, std::uint8_t(32 * x)});
        }
    }
    const struct {
        const char* what;
        float sx, sy, rotation, dx, dy;
    } placements[] = {
        {"scaled 3", 3, 3, 0, 0, 0},
        {"half a pixel right", 1, 1, 0, 0.5f, 0},
        {"turned 30", 1, 1, 30, 0, 0},
        {"scaled 2.5, turned 30, between pixels", 2.5f, 2.5f, 30, 0.5f, 0.25f},
        {"mirrored, scaled 3", -3, 3, 0, 0, 0},
        {"scaled 0.7, turned 200", 0.7f, 0.7f, 200, 0.3f, 0.6f},
    };
    const struct {
        const char* what;
        const std::vector<std::uint8_t>& rgba;
        int flags;
        float alpha;
        double drawnShare;  // of the picture's area: 4 of 8 columns; for the ramp, alpha 0.8 passes 160
                            // and up: 2.5 columns sampled smoothly, 3 at the nearest pixel
    } pictures[] = {
        {"half, filtered", half, FILTEREDIMAGE, 1.0f, 0.5},
        {"half, flags -1", half, -1, 1.0f, 0.5},
        {"half, unfiltered", half, 0, 1.0f, 0.5},
        {"ramp, filtered, draw alpha 0.8", ramp, FILTEREDIMAGE, 0.8f, 2.75 / 8},
    };
    for (const auto& p : pictures) {
        const TImagePtr picture = LoadPicture(8, 8, p.rgba, p.flags);
        ASSERT_NE(picture, nullptr);
        for (const auto& at : placements) {
            const std::string what = std::string(p.what) + ", " + at.what;
            Paint(0, 0, 640, 480, kGreen);
            SetDrawAlpha(p.alpha);
            SetDrawScale(at.sx, at.sy);
            SetDrawRotation(at.rotation);
            DrawImageAt(picture, 200 + at.dx, 200 + at.dy, 0);
            const double area = 64.0 * std::fabs(at.sx * at.sy) * p.drawnShare;
            const int drawn = DrawnOverGreen(150, 150, 250, 250, what);
            EXPECT_NEAR(drawn, area, 0.2 * area + 8) << what;
        }
    }

    // Smooth glyphs, tinted red, between pixels and scaled.
    SetTextFont(LoadFontAsset(RegisterAsset("font.ttf", ReadFile(TEST_FONT)), 20, SMOOTHFONT));
    SetDrawColor(255, 0, 0);
    SetDrawAlpha(1.0f);
    for (const auto& at : placements) {
        Paint(0, 0, 640, 480, kGreen);
        SetDrawScale(at.sx, at.sy);
        SetDrawRotation(at.rotation);
        DrawTextAt("AB", 300 + at.dx, 200 + at.dy);
        EXPECT_GT(DrawnOverGreen(200, 100, 400, 300, std::string("text, ") + at.what), 0) << at.what;
    }
}

// A 4 x 2 picture, each pixel its own colour, drawn at the nearest pixel.
Rgb Texel(int i, int j) { return {40 + 50 * i, 60 + 120 * j, 200}; }

TEST_F(Renderers, NegativeScaleMirrorsAboutTheHandle) {
    std::vector<std::uint8_t> rgba;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 4; ++i) {
            const Rgb c = Texel(i, j);
            rgba.insert(rgba.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), 255});
        }
    }
    const TImagePtr picture = LoadPicture(4, 2, rgba, 0);
    ASSERT_NE(picture, nullptr);
    const struct {
        float sx, sy, rotation, hx, hy, x, y;
    } cases[] = {
        {-1, 1, 0, 0, 0, 100, 100},  {-3, 1, 0, 0, 0, 101, 100},   {1, -1, 0, 0, 0, 100, 99},
        {-1, -1, 0, 0, 0, 100, 100}, {-2, 3, 0, 2, 1, 99, 101},    {-1, 1, 90, 1, 1, 100, 100},
        {2, -1, 270, 0, 0, 101, 99}, {-1, 2, 180, 3, 0, 100, 100}, {1, 1, 90, 1, 1, 101, 100},
        {2, 2, 0, 1, 1, 100, 101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.sx << "," << c.sy << " turned " << c.rotation
                                        << " handle " << c.hx << "," << c.hy << " at " << c.x << "," << c.y);
        Paint(0, 0, 640, 480, kSky);
        picture->handleX = c.hx;
        picture->handleY = c.hy;
        SetDrawScale(c.sx, c.sy);
        SetDrawRotation(c.rotation);
        DrawImageAt(picture, c.x, c.y, 0);
        // Where each pixel's centre lies in the picture: the matrix undone.
        const double r = c.rotation * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
        const Screenshot shot;
        int wrong = 0;
        for (int py = 80; py < 120; ++py) {
            for (int px = 80; px < 120; ++px) {
                const double dx = px + 0.5 - c.x, dy = py + 0.5 - c.y;
                const double u = (cs * dx + sn * dy) / c.sx + c.hx, v = (-sn * dx + cs * dy) / c.sy + c.hy;
                const bool inside = u >= 0 && v >= 0 && u < 4 && v < 2;
                const Rgb expected = inside ? Texel(int(u), int(v)) : kSky;
                if (shot.At(px, py) != expected && ++wrong <= 3) {
                    ADD_FAILURE() << px << "," << py << ": " << shot.At(px, py) << " for " << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    // Text mirrors about its position: the built-in font's cells, read back.
    auto lit = [](const std::string& text, int u, int v) {
        if (u < 0 || v < 0 || v >= 16 || u >= int(text.size()) * 8) return false;
        return (display::kBuiltinGlyphs[text[u / 8] - 32][v] & (0x80 >> (u % 8))) != 0;
    };
    const struct { float sx, sy; } mirrors[] = {{-1, 1}, {1, -1}, {-1, -1}, {-2, 2}};
    for (const auto& m : mirrors) {
        SCOPED_TRACE(testing::Message() << "text at scale " << m.sx << "," << m.sy);
        ClearScreen();
        SetDrawRotation(0);
        SetDrawScale(m.sx, m.sy);
        DrawTextAt("A#", 300, 200);
        const Screenshot shot;
        int wrong = 0;
        for (int py = 150; py < 250; ++py) {
            for (int px = 250; px < 350; ++px) {
                const int u = int(std::floor((px + 0.5 - 300) / m.sx)),
                          v = int(std::floor((py + 0.5 - 200) / m.sy));
                if ((shot.At(px, py) == kWhite) != lit("A#", u, v) && ++wrong <= 3) {
                    ADD_FAILURE() << px << "," << py << " should be " << (lit("A#", u, v) ? "lit" : "dark");
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(Renderers, TurnedSmoothPictureIsDrawnWhole) {
    // A filtered white square, turned and scaled about its centre: every
    // pixel whose centre lies inside is at least half drawn, every pixel
    // half a pixel or more outside is not drawn at all.
    const TImagePtr square = UniformPicture(16, 16, 255, 255, 255, 255, FILTEREDIMAGE);
    CenterImageHandle(square);
    for (int mode : {MASKBLEND, ALPHABLEND, SOLIDBLEND}) {
        for (float angle : {30.0f, 45.0f, 200.0f}) {
            for (float scale : {1.0f, 2.0f}) {
                SCOPED_TRACE(testing::Message()
                             << "mode " << mode << " turned " << angle << " scale " << scale);
                ClearScreen();
                SetDrawBlend(mode);
                SetDrawScale(scale, scale);
                SetDrawRotation(angle);
                DrawImageAt(square, 320, 240, 0);
                const double r = angle * M_PI / 180.0, half = 8.0 * scale;
                const Screenshot shot;
                int wrong = 0, halfDrawn = 0;
                for (int py = 200; py < 280; ++py) {
                    for (int px = 280; px < 360; ++px) {
                        const double dx = px + 0.5 - 320, dy = py + 0.5 - 240;
                        // Distance outside the square, in screen pixels (negative inside).
                        const double u = std::cos(r) * dx + std::sin(r) * dy,
                                     v = -std::sin(r) * dx + std::cos(r) * dy;
                        const double outside = std::max(std::fabs(u), std::fabs(v)) - half;
                        const int value = shot.At(px, py).r;
                        if (value >= 128) ++halfDrawn;
                        const bool ok = outside < -0.75 ? value >= 128 : outside > 0.75 ? value == 0 : true;
                        if (!ok && ++wrong <= 3) ADD_FAILURE() << px << "," << py << ": " << value;
                    }
                }
                EXPECT_EQ(wrong, 0);
                EXPECT_NEAR(halfDrawn, 4 * half * half, 4 * half);
            }
        }
    }
}

TEST_F(Renderers, ManyMaskAlphasOfALargePictureStayWithinTheBudget) {
    // 4096 x 2048, white, alpha x % 256 in column x. Under mask blending at
    // draw alpha a, the columns whose alpha times a reaches 128 are drawn.
    // A renderer without an alpha test makes a cut copy (32 MiB) for each
    // threshold: more than the budget holds, so the oldest are let go and
    // made again when needed.
    const int width = 4096, height = 2048;
    std::vector<std::uint8_t> rgba;
    rgba.reserve(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rgba.insert(rgba.end(), {255, 255, 255, std::uint8_t(x % 256)});
    const TImagePtr picture = LoadPicture(width, height, rgba, 0);
    ASSERT_NE(picture, nullptr);
    std::vector<float> alphas;
    for (int i = 0; i < 10; ++i) alphas.push_back(0.55f + 0.05f * float(i));
    alphas.push_back(0.55f);  // the first one again, let go by now
    for (float alpha : alphas) {
        SCOPED_TRACE(alpha);
        ClearScreen();
        SetDrawAlpha(alpha);
        DrawImageAt(picture, 0, 0, 0);
        const std::vector<std::uint32_t> pixels = seam::ReadBackBuffer();
        int wrong = 0;
        for (int x = 0; x < 640; ++x) {
            const bool drawn = float(x % 256) * alpha >= 128.0f;
            wrong += (pixels[100 * 640 + x] & 0xFFFFFF) != (drawn ? 0xFFFFFFu : 0u);
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_LE(display::BudgetedBytes(), display::kTextureBudgetBytes);
    }
}

// A glyph drawn far larger than the screen, from far into its sheet: the
// software renderer's triangle blitter works in 32-bit integers, which such
// a quad overflows. The glyph is a solid box, so wherever it reaches it is
// white; elsewhere nothing is drawn.
TEST_F(Renderers, GlyphsFarLargerThanTheScreenDrawWhole) {
    const TImageFontPtr font = LoadFontAsset(RegisterAsset("font.ttf", ReadFile(TEST_FONT)), 400, 0);
    ASSERT_NE(font, nullptr);
    SetTextFont(font);
    // B, D and e-acute first: A goes on the sheet after them.
    MeasureTextWidth(
        "BD\xE9"
        "A");
    // A's box at 400 px: x 40..240 right of the pen, y 120..320 below the
    // top of the line.
    const float boxX = 140.0f, boxY = 220.0f;
    struct Case {
        float rotation, scale, offset;  // offset: of the box's centre from the screen's
        bool covers;
    };
    for (const Case c :
         {Case{0.0f, 10.0f, 0.0f, true}, Case{10.0f, 10.0f, 0.0f, true}, Case{-30.0f, 1000.0f, 0.0f, true},
          Case{-30.0f, -10.0f, 0.0f, true}, Case{0.0f, 1.0e5f, 0.0f, true}, Case{0.0f, -1.0e7f, 0.0f, true},
          Case{20.0f, 1000.0f, 1.0e6f, false}, Case{0.0f, 1.0e7f, 1.0e10f, false}}) {
        SCOPED_TRACE(testing::Message()
                     << c.rotation << " degrees, scale " << c.scale << ", offset " << c.offset);
        ClearScreen();
        SetDrawRotation(c.rotation);
        SetDrawScale(c.scale, c.scale);
        const display::Transform t = display::TransformFor(display::DrawState(), 0.0f, 0.0f);
        const SDL_FPoint centre = t.Apply(boxX, boxY);
        DrawTextAt("A", 320.0f + c.offset - centre.x, 240.0f - centre.y);
        const Screenshot shot;
        int wrong = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) wrong += shot.At(x, y) != (c.covers ? kWhite : kBlack);
        EXPECT_EQ(wrong, 0);
    }
}

// A picture far larger than the screen: only what can show of it is made,
// however large the scale (SDL's software renderer makes the whole copy in
// memory first). 64 x 64 in four one-colour quarters, centred on the
// screen's middle; 150 pixels out from there along the picture's own axes
// each quarter shows its colour.
TEST_F(Renderers, PicturesFarLargerThanTheScreenShowWhatReachesIt) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool right = x >= 32, bottom = y >= 32;
            const Rgb c =
                bottom ? (right ? kWhite : Rgb{0, 0, 255}) : (right ? Rgb{0, 255, 0} : Rgb{255, 0, 0});
            rgba.insert(rgba.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), 255});
        }
    }
    struct Case {
        int flags;
        float rotation, scaleX, scaleY;
    };
    for (const Case c : {Case{0, 30.0f, 1.0e5f, 1.0e5f}, Case{0, 0.0f, -1.0e5f, 1.0e5f},
                         Case{FILTEREDIMAGE, 30.0f, 100.0f, 100.0f},
                         Case{FILTEREDIMAGE, -20.0f, -100.0f, 60.0f}, Case{0, 10.0f, 400.0f, -400.0f}}) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << ", " << c.rotation << " degrees, scale "
                                        << c.scaleX << " x " << c.scaleY);
        const TImagePtr picture = LoadPicture(64, 64, rgba, c.flags);
        ASSERT_NE(picture, nullptr);
        CenterImageHandle(picture);
        ClearScreen();
        SetDrawBlend(SOLIDBLEND);
        SetDrawRotation(c.rotation);
        SetDrawScale(c.scaleX, c.scaleY);
        DrawImageAt(picture, 320, 240, 0);
        const display::Transform t = display::TransformFor(display::DrawState(), 320.0f, 240.0f);
        const float u = 150.0f / std::fabs(c.scaleX), v = 150.0f / std::fabs(c.scaleY);
        const struct {
            float u, v;
            Rgb color;
        } quarters[] = {{-u, -v, {255, 0, 0}}, {u, -v, {0, 255, 0}}, {-u, v, {0, 0, 255}}, {u, v, kWhite}};
        for (const auto& q : quarters) {
            const SDL_FPoint p = t.Apply(q.u, q.v);
            EXPECT_EQ(ColorAt(int(p.x), int(p.y)), q.color) << "at " << p.x << "," << p.y;
        }
    }
}

}  // namespace
