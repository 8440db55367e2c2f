// Fonts and text: the built-in font, TrueType fonts through FreeType,
// placement by pen, baseline and bearing, and measuring.
#include <algorithm>
#include <set>

#include "builtin_font.h"
#include "draw_support.h"
#include "font.h"
#include "texture_budget.h"

using namespace drawtest;

namespace {

using Text = ScreenTest;

const Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kSky{90, 160, 250};

std::string TestFontUrl() {
    static const std::string url = RegisterAsset("font.ttf", ReadFile(TEST_FONT));
    return url;
}

// A bitmap font with a single 10-pixel strike: ascent 8, A is a 6 x 10 block
// from 2 below the baseline, advance 6.
const char kStrikeFont[] =
    "STARTFONT 2.1\n"
    "FONT -test-strike-medium-r-normal--10-100-75-75-c-60-iso8859-1\n"
    "SIZE 10 75 75\n"
    "FONTBOUNDINGBOX 6 10 0 -2\n"
    "STARTPROPERTIES 4\n"
    "PIXEL_SIZE 10\n"
    "FONT_ASCENT 8\n"
    "FONT_DESCENT 2\n"
    "DEFAULT_CHAR 65\n"
    "ENDPROPERTIES\n"
    "CHARS 1\n"
    "STARTCHAR A\n"
    "ENCODING 65\n"
    "SWIDTH 600 0\n"
    "DWIDTH 6 0\n"
    "BBX 6 10 0 -2\n"
    "BITMAP\n"
    "FC\nFC\nFC\nFC\nFC\nFC\nFC\nFC\nFC\nFC\n"
    "ENDCHAR\n"
    "ENDFONT\n";

// The lit pixels of a rectangle of the back buffer, as (x, y).
std::set<std::pair<int, int>> LitIn(int x0, int y0, int x1, int y1) {
    std::set<std::pair<int, int>> lit;
    const std::vector<std::uint32_t> pixels = seam::ReadBackBuffer();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (pixels[y * 640 + x] & 0xFFFFFF) lit.emplace(x, y);
    return lit;
}

void AddBox(std::set<std::pair<int, int>>& set, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) set.emplace(x, y);
}

TEST_F(Text, BuiltInFontDrawsEveryGlyphInItsCell) {
    std::string first, second;
    for (int c = 32; c < 80; ++c) first += char(c);
    for (int c = 80; c < 128; ++c) second += char(c);
    DrawTextAt(first, 10, 100);
    DrawTextAt(second, 10, 130);
    Dump("builtin_font");
    for (int c = 32; c < 128; ++c) {
        const int x = 10 + ((c - 32) % 48) * 8, y = c < 80 ? 100 : 130;
        for (int v = 0; v < 16; ++v) {
            for (int u = 0; u < 8; ++u) {
                const bool set = display::kBuiltinGlyphs[c - 32][v] & (0x80 >> u);
                ASSERT_EQ(ColorAt(x + u, y + v), set ? kWhite : kBlack)
                    << "code " << c << " at " << u << "," << v;
            }
        }
    }
    // Everything else has no glyph: skipped, the pen stays.
    ClearScreen();
    DrawTextAt("AB", 10, 10);
    const auto plain = LitIn(0, 0, 100, 40);
    ClearScreen();
    DrawTextAt(std::string("\x1f"
                           "A\x80\xe9\xff"
                           "B\n\t"),
               10, 10);
    EXPECT_EQ(LitIn(0, 0, 100, 40), plain);
    EXPECT_EQ(MeasureTextWidth("AB"), 16);
    EXPECT_EQ(MeasureTextWidth(std::string("\x1f"
                                           "A\x80\xe9\xff"
                                           "B\n\t")),
              16);
    EXPECT_EQ(MeasureTextWidth(std::string(1, '\x7f')), 8);
    EXPECT_EQ(MeasureTextWidth(""), 0);
}

TEST_F(Text, TintAlphaAndBlendApplyToGlyphs) {
    Paint(0, 0, 640, 480, kSky);
    SetDrawColor(200, 100, 50);
    DrawTextAt("#", 10, 10);
    SetDrawBlend(ALPHABLEND);
    SetDrawAlpha(0.5f);
    DrawTextAt("#", 30, 10);
    for (int v = 0; v < 16; ++v) {
        for (int u = 0; u < 8; ++u) {
            const bool set = display::kBuiltinGlyphs['#' - 32][v] & (0x80 >> u);
            ASSERT_EQ(ColorAt(10 + u, 10 + v), set ? Rgb(200, 100, 50) : kSky);
            ASSERT_TRUE(Near(ColorAt(30 + u, 10 + v), set ? Rgb(145, 130, 150) : kSky));
        }
    }
}

TEST_F(Text, TrueTypePenBaselineAndBearings) {
    const TImageFontPtr font = LoadFontAsset(TestFontUrl(), 20, SMOOTHFONT);
    ASSERT_NE(font, nullptr);
    SetTextFont(font);
    // Ascender 16: baseline at 66. A: 2..12 right of the pen, 0..10 up.
    // B from pen 14: 0..6 right, 14 up to 4 down. No glyph for C.
    std::set<std::pair<int, int>> expected;
    AddBox(expected, 102, 56, 112, 66);
    AddBox(expected, 114, 52, 120, 70);
    for (const char* text : {"AB", "ACB", "CCABC"}) {
        ClearScreen();
        DrawTextAt(text, 100, 50);
        EXPECT_EQ(LitIn(80, 30, 200, 100), expected) << text;
        EXPECT_EQ(ColorAt(105, 60), kWhite);
        EXPECT_EQ(MeasureTextWidth(text), 21) << text;
    }
    // Latin-1 233 has a glyph: 1..5 right, 0..6 up; the space advances 8.
    ClearScreen();
    DrawTextAt(" \xe9", 300.0f, 200.0f);
    std::set<std::pair<int, int>> accent;
    AddBox(accent, 309, 210, 313, 216);
    EXPECT_EQ(LitIn(280, 180, 360, 240), accent);
    EXPECT_EQ(MeasureTextWidth(" \xe9"
                               "A"),
              8 + 6 + 14);

    // Scale and rotation do not change the width; SetTextFont(nullptr) is
    // the built-in font again.
    SetDrawScale(3.0f, 0.5f);
    SetDrawRotation(33.0f);
    EXPECT_EQ(MeasureTextWidth("AB"), 21);
    SetTextFont(nullptr);
    EXPECT_EQ(MeasureTextWidth("AB"), 16);
}

TEST_F(Text, SmoothFontsAreAntiAliasedAndFiltered) {
    auto greys = [](int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb c = ColorAt(x, y);
                if (c != kBlack && c != kWhite) ++count;
            }
        return count;
    };
    SetDrawBlend(ALPHABLEND);
    for (int style : {int(SMOOTHFONT), 0}) {
        SCOPED_TRACE(style);
        SetTextFont(LoadFontAsset(TestFontUrl(), 20, style));
        ClearScreen();
        // D is 1.5 pixels wide: its second column half covered when smooth.
        DrawTextAt("D", 10, 10);
        const Rgb half = ColorAt(11, 22);
        // A scaled 4 times: smoothly sampled edges only when filtered.
        SetDrawScale(4.0f, 4.0f);
        DrawTextAt("A", 100, 10);
        SetDrawScale(1.0f, 1.0f);
        EXPECT_EQ(ColorAt(10, 22), kWhite);
        if (style == SMOOTHFONT) {
            EXPECT_TRUE(Near(half, {128, 128, 128}, 4));
            EXPECT_GT(greys(100, 10, 160, 90), 40);
        } else {
            EXPECT_TRUE(half == kBlack || half == kWhite) << half;
            EXPECT_EQ(greys(100, 10, 160, 90), 0);
        }
    }
}

TEST_F(Text, SizeFallsBackToTheNextSmallerOne) {
    const std::string url = RegisterAsset(
        "strike.bdf", std::vector<unsigned char>(kStrikeFont, kStrikeFont + sizeof kStrikeFont - 1));
    for (int size : {10, 13}) {
        SCOPED_TRACE(size);
        const TImageFontPtr font = LoadFontAsset(url, size, 0);
        ASSERT_NE(font, nullptr);
        SetTextFont(font);
        EXPECT_EQ(MeasureTextWidth("AA"), 12);
        ClearScreen();
        DrawTextAt("A", 50, 50);
        std::set<std::pair<int, int>> block;
        AddBox(block, 50, 50, 56, 60);
        EXPECT_EQ(LitIn(30, 30, 100, 100), block);
    }
    EXPECT_EQ(LoadFontAsset(url, 9, 0), nullptr) << "no size from 9 down to 1";
}

TEST_F(Text, FontThatCannotBeReadGivesNone) {
    const std::vector<unsigned char> good = ReadFile(TEST_FONT);
    ASSERT_FALSE(good.empty());
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } bad[] = {
        {"empty", {}},
        {"not a font", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}},
        {"cut short", std::vector<unsigned char>(good.begin(), good.begin() + 40)},
    };
    for (const auto& b : bad)
        EXPECT_EQ(LoadFontAsset(RegisterAsset("bad.ttf", b.bytes), 20, 4), nullptr) << b.what;
    EXPECT_EQ(LoadFontAsset("incbin::./fonts/none.ttf", 20, 4), nullptr);
    EXPECT_EQ(LoadFontAsset(TestFontUrl(), 0, 4), nullptr);
    EXPECT_NE(LoadFontAsset(TestFontUrl(), 1, 4), nullptr);
}

TEST_F(Text, DamagedGlyphWithoutPixelsDrawsNothing) {
    // The strike font with A's bitmap rows missing: FreeType gives the glyph
    // a size but no pixels.
    std::string bdf = kStrikeFont;
    bdf.erase(bdf.find("BITMAP\n"), bdf.find("ENDCHAR") - bdf.find("BITMAP\n"));
    const TImageFontPtr font = LoadFontAsset(
        RegisterAsset("nopixels.bdf", std::vector<unsigned char>(bdf.begin(), bdf.end())), 10, 0);
    ASSERT_NE(font, nullptr);
    SetTextFont(font);
    EXPECT_EQ(MeasureTextWidth("AA"), 12);
    DrawTextAt("AA", 50, 50);
    EXPECT_TRUE(LitIn(30, 30, 100, 100).empty());
}

// The lit pixels of the whole back buffer.
int LitCount() {
    int lit = 0;
    for (std::uint32_t p : seam::ReadBackBuffer()) lit += (p & 0xFFFFFF) != 0;
    return lit;
}

TEST_F(Text, EveryGlyphDrawsAtVeryLargeSizes) {
    // The city's caption font: each glyph shrunk to fit the screen must
    // show, and what the sheets hold stays within the texture budget.
    const TImageFontPtr font =
        LoadFontAsset(RegisterAsset("caption.ttf", ReadFile(CAPTION_FONT)), 800, SMOOTHFONT);
    ASSERT_NE(font, nullptr);
    const TImageFontPtr huge =
        LoadFontAsset(RegisterAsset("caption.ttf", ReadFile(CAPTION_FONT)), 4000, SMOOTHFONT);
    ASSERT_NE(huge, nullptr);
    std::string printable;
    for (int c = 33; c < 127; ++c) printable += char(c);
    const struct {
        const TImageFontPtr& font;
        std::string text;
    } cases[] = {{font, printable}, {huge, "AWg@"}, {font, "!"}};
    for (const auto& c : cases) {
        SetTextFont(c.font);
        for (char ch : c.text) {
            const TImageFont::Glyph& g = c.font->GetGlyph(static_cast<unsigned char>(ch));
            ASSERT_TRUE(g.exists && g.width > 0) << ch;
            const float scale = std::min(560.0f / (g.x1 - g.x0), 400.0f / (g.y1 - g.y0));
            ClearScreen();
            SetDrawScale(scale, scale);
            DrawTextAt(std::string(1, ch), 40.0f - g.x0 * scale,
                       40.0f - (float(c.font->Ascender()) + g.y0) * scale);
            // A glyph inks a good share of its box.
            EXPECT_GT(LitCount(), int(0.02 * (g.x1 - g.x0) * (g.y1 - g.y0) * scale * scale))
                << "'" << ch << "'";
            EXPECT_LE(display::BudgetedBytes(), display::kTextureBudgetBytes);
        }
    }
}

TEST_F(Text, GlyphsOnManySheetsKeepTheirPlaces) {
    // At 6000 pixels the test font's glyphs are thousands of pixels big: A
    // and D share a sheet, B has one of its own, made smaller as it is
    // taller than any sheet. With their textures the two sheets hold more
    // than the budget: A's lets B's go, and the last B is made again.
    const TImageFontPtr font = LoadFontAsset(TestFontUrl(), 6000, SMOOTHFONT);
    ASSERT_NE(font, nullptr);
    SetTextFont(font);
    EXPECT_EQ(MeasureTextWidth("BADB"), 2100 + 4200 + 1200 + 2100);
    // At scale 0.08 one pixel is 12.5 font units; the baseline lies 384
    // below y. B: x 0..144, 336 up to 96 down; A: x 216..456, 240 up; D: x
    // 504..540, 240 up; B again from 600.
    std::set<std::pair<int, int>> expected;
    const int x = 20, y = -20, baseline = y + 384;
    AddBox(expected, x, baseline - 336, x + 144, baseline + 96);
    AddBox(expected, x + 216, baseline - 240, x + 456, baseline);
    AddBox(expected, x + 504, baseline - 240, x + 540, baseline);
    AddBox(expected, x + 600, baseline - 336, x + 744, baseline + 96);
    SetDrawScale(0.08f, 0.08f);
    DrawTextAt("BADB", float(x), float(y));
    const auto lit = LitIn(0, 0, 640, 480);
    int wrong = 0;
    for (int py = 0; py < 480; ++py) {
        for (int px = 0; px < 640; ++px) {
            // B's picture is magnified: its edges may move a pixel.
            bool nearEdge = false;
            for (int d : {-1, 1}) {
                nearEdge |= expected.count({px + d, py}) != expected.count({px, py});
                nearEdge |= expected.count({px, py + d}) != expected.count({px, py});
            }
            if (nearEdge) continue;
            if (lit.count({px, py}) != expected.count({px, py}) && ++wrong <= 3)
                ADD_FAILURE() << px << "," << py;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_LE(display::BudgetedBytes(), display::kTextureBudgetBytes);
}

TEST_F(Text, GlyphsLargerThanASheetDrawMagnified) {
    // FreeType's largest size is 65535 pixels: A advances 0.7 of it, and
    // its picture, made at the largest size a sheet holds, is magnified
    // back to its 0.5 em square: here its top-left corner lies at 100, 100.
    const TImageFontPtr font = LoadFontAsset(TestFontUrl(), 1 << 30, SMOOTHFONT);
    ASSERT_NE(font, nullptr);
    SetTextFont(font);
    EXPECT_NEAR(MeasureTextWidth("A"), 0.7 * 65535, 2);
    const double em = 65535.0;
    DrawTextAt("A", float(100 - 0.1 * em), float(100 + 0.5 * em - font->Ascender()));
    // One texel of its picture covers 8 pixels: the edges are smooth, but
    // they lie where they should.
    for (int y : {110, 300, 470}) {
        EXPECT_EQ(ColorAt(80, y), kBlack) << y;
        EXPECT_EQ(ColorAt(120, y), kWhite) << y;
        EXPECT_EQ(ColorAt(630, y), kWhite) << y;
    }
    for (int x : {110, 600}) {
        EXPECT_EQ(ColorAt(x, 80), kBlack) << x;
        EXPECT_EQ(ColorAt(x, 120), kWhite) << x;
    }
    EXPECT_LE(display::BudgetedBytes(), display::kTextureBudgetBytes);
}

TEST_F(Text, GlyphsSurviveSheetGrowthAndAReopenedScreen) {
    // Making every glyph grows the built-in font's sheet; glyphs made before
    // must still be found where they are, and both fonts' sheets are made
    // again for a new screen.
    const TImageFontPtr font = LoadFontAsset(TestFontUrl(), 20, SMOOTHFONT);
    ASSERT_NE(font, nullptr);
    std::string all;
    for (int c = 1; c < 256; ++c) all += char(c);
    for (const TImageFontPtr& f : {TImageFontPtr(), font}) {
        SetTextFont(f);
        ClearScreen();
        DrawTextAt("A#", 0, 0);
        const auto once = LitIn(0, 0, 100, 100);
        ASSERT_FALSE(once.empty());
        DrawTextAt(all, 0, 200);
        ClearScreen();
        DrawTextAt("A#", 0, 0);
        EXPECT_EQ(LitIn(0, 0, 100, 100), once);
        CloseScreen();
        ASSERT_NE(OpenScreen(640, 480, 0, 0, 0), nullptr);
        SetTextFont(f);
        DrawTextAt("A#", 0, 0);
        EXPECT_EQ(LitIn(0, 0, 100, 100), once);
    }
}

}  // namespace
