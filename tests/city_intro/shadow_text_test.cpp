// DrawShadowText, called inside a frame of the real scene so that the fonts
// are the ones the scene loaded.
#include "shadow_text.h"

#include <gtest/gtest.h>

#include "city_test_support.h"

using namespace citytest;

// Each case draws "abc" once, so the i-th captured draw belongs to the i-th case and its font
// pointer can be compared with the font the key should select. Only an exact key match picks a
// scene font; anything else gives the built-in (null) font.
TEST(CityIntroShadowText, KeyChoosesFontByExactEquality) {
    struct Case {
        std::string key;
        std::string fontOf;  // key of the CityFont expected; empty for the built-in font
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"tek10", "tek10"},
        {"tek20", "tek20"},
        {"tek30", "tek30"},
        {"tek40", "tek40"},
        {"tek50", "tek50"},
        {"tek60", "tek60"},
        {"tek70", "tek70"},
        {"tek80", "tek80"},
        {"tek90", "tek90"},
        {"tek100", "tek100"},
        {"wel40", "wel40"},
        // Case, trailing space, a prefix, a key never in the table.
        {"TEK10", ""},
        {"tek10 ", ""},
        {"wel", ""},
        {"tek1", ""},
        {"helvetica12", ""},
    };
    std::vector<seam::DrawCall> draws;
    RunInFrame(
        1,
        [&] {
            for (const Case& c : cases) DrawShadowText("abc", c.key, 255, 255, 255, 0, 0, 0, 0, 10, 300);
        },
        &draws);

    // With flag 0 there is no shadow draw, so there is exactly one call per case; a size mismatch
    // would shift every later comparison.
    ASSERT_EQ(draws.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // get() gives the raw pointer that the draw call records.
        const TImageFont* expected = cases[i].fontOf.empty() ? nullptr : CityFont(cases[i].fontOf).get();
        if (!cases[i].fontOf.empty()) {
            ASSERT_NE(expected, nullptr) << cases[i].fontOf << " did not load";
        }
        EXPECT_EQ(draws[i].font, expected) << "key \"" << cases[i].key << "\"";
        EXPECT_EQ(draws[i].text, "abc");
    }
    // The family decides, not the size.
    EXPECT_NE(CityFont("tek40"), CityFont("wel40"));
}

// Only flag 1 adds a shadow. The shadow is drawn first at (x+1, y+1) in the shadow colour, then
// the text at (x, y) in the text colour, both in the key's font.
TEST(CityIntroShadowText, ShadowOnlyForFlagOneAndDrawnFirst) {
    struct Case {
        int flag;
        bool shadow;
    };
    // 2 and -1 check that only the value 1 gives a shadow, not any nonzero flag.
    const Case cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        std::vector<seam::DrawCall> draws;
        RunInFrame(
            1, [&] { DrawShadowText("Hi", "tek30", 250, 240, 230, c.flag, 10, 20, 30, 10, 10); }, &draws);
        SCOPED_TRACE("flag " + std::to_string(c.flag));
        ASSERT_EQ(draws.size(), c.shadow ? 2u : 1u);
        if (c.shadow) {
            EXPECT_EQ(draws[0].x, 11.0f);
            EXPECT_EQ(draws[0].y, 11.0f);
            EXPECT_EQ(draws[0].red, 10);
            EXPECT_EQ(draws[0].green, 20);
            EXPECT_EQ(draws[0].blue, 30);
        }
        // back() is the text draw in both cases, since the shadow comes before it.
        const seam::DrawCall& text = draws.back();
        EXPECT_EQ(text.x, 10.0f);
        EXPECT_EQ(text.y, 10.0f);
        EXPECT_EQ(text.red, 250);
        EXPECT_EQ(text.green, 240);
        EXPECT_EQ(text.blue, 230);
        for (const seam::DrawCall& call : draws) {
            EXPECT_EQ(call.kind, seam::DrawCall::Text);
            EXPECT_EQ(call.text, "Hi");
            EXPECT_EQ(call.font, CityFont("tek30").get());
        }
    }
}

// On screen: the shadow lies one pixel right and one down, under the text.
TEST(CityIntroShadowText, ShadowPixelsLieOneDownRightUnderTheText) {
    // The checked box spans 80 by 30 from (20, 300), widened by two rows above and two columns to
    // the left.
    constexpr int kX = 20, kY = 300, kW = 80, kH = 30;
    std::vector<std::uint32_t> plain, shadowed;
    RunInFrame(1, [&] {
        ClearScreen();
        // Flag 0 draws the white text alone in the built-in font, which gives the reference
        // pixels; the red shadow colour is ignored.
        DrawShadowText("Hi#", "", 255, 255, 255, 0, 255, 0, 0, kX, kY);
        plain = seam::ReadBackBuffer();
        ClearScreen();
        DrawShadowText("Hi#", "", 255, 255, 255, 1, 255, 0, 0, kX, kY);
        shadowed = seam::ReadBackBuffer();
    });
    ASSERT_EQ(plain.size(), 640u * 480u);
    ASSERT_EQ(shadowed.size(), plain.size());
    // textAt reads the plain render, with each pixel masked to RGB.
    auto textAt = [&](int x, int y) { return Rgb(plain[std::size_t(y) * 640 + x]) == 0xFFFFFFu; };
    int textPixels = 0, shadowPixels = 0;
    for (int y = kY - 2; y < kY + kH; ++y) {
        for (int x = kX - 2; x < kX + kW; ++x) {
            const std::uint32_t got = Rgb(shadowed[std::size_t(y) * 640 + x]);
            std::uint32_t expected = 0;
            if (textAt(x, y)) {
                expected = 0xFFFFFFu;
                ++textPixels;
            } else if (textAt(x - 1, y - 1)) {
                expected = 0xFF0000u;
                ++shadowPixels;
            }
            ASSERT_EQ(got, expected) << "at " << x << "," << y;
        }
    }
    // The minimum counts show that glyphs were actually rendered, so an empty box cannot pass.
    EXPECT_GT(textPixels, 20);
    EXPECT_GT(shadowPixels, 10);
}

// DrawShadowText changes the draw colour to paint, and it must put back whatever colour was
// current before, with or without a shadow.
TEST(CityIntroShadowText, PutsTheDrawColourBack) {
    struct Case {
        int r, g, b;
        int flag;
    };
    const Case cases[] = {
        {255, 255, 255, 0}, {255, 255, 255, 1}, {10, 20, 30, 0}, {10, 20, 30, 1}, {0, 0, 0, 1}};
    RunInFrame(1, [&] {
        for (const Case& c : cases) {
            SetDrawColor(c.r, c.g, c.b);
            DrawShadowText("abc", "wel40", 200, 100, 50, c.flag, 1, 2, 3, 10, 10);
            int r = -1, g = -1, b = -1;
            GetDrawColor(r, g, b);
            EXPECT_EQ(r, c.r);
            EXPECT_EQ(g, c.g);
            EXPECT_EQ(b, c.b);
        }
        // An empty text too: nothing shows, the colour still comes back.
        SetDrawColor(7, 8, 9);
        DrawShadowText("", "tek10", 200, 100, 50, 1, 1, 2, 3, 10, 10);
        int r = -1, g = -1, b = -1;
        GetDrawColor(r, g, b);
        EXPECT_EQ(r, 7);
        EXPECT_EQ(g, 8);
        EXPECT_EQ(b, 9);
        // Restores white, the colour OpenScreen starts with, for the rest of the frame.
        SetDrawColor(255, 255, 255);
    });
}

// The key's font stays current after the call, even when the text is empty; an unknown key leaves
// the built-in font current.
TEST(CityIntroShadowText, KeysFontStaysCurrent) {
    const std::string sample = "abcdefgh";
    int builtIn = -1, tek100 = -1, afterEmptyText = -1, afterUnknownKey = -1;
    RunInFrame(1, [&] {
        SetTextFont(nullptr);
        builtIn = MeasureTextWidth(sample);
        tek100 = WidthIn("tek100", sample);
        SetTextFont(nullptr);
        DrawShadowText("", "tek100", 255, 255, 255, 0, 0, 0, 0, 0, 0);
        afterEmptyText = MeasureTextWidth(sample);
        DrawShadowText("x", "nothing", 255, 255, 255, 0, 0, 0, 0, 0, 0);
        afterUnknownKey = MeasureTextWidth(sample);
    });
    // 64 for eight letters: the built-in font advances 8 pixels per character.
    EXPECT_EQ(builtIn, 64);
    EXPECT_NE(tek100, builtIn);
    // The empty text still made tek100 current.
    EXPECT_EQ(afterEmptyText, tek100);
    // The unknown key switched back to the built-in font instead of keeping tek100.
    EXPECT_EQ(afterUnknownKey, builtIn);
}
