// The committed pictures and fonts, decoded the way the programs decode them
// (libpng, FreeType), checked against what the scenes rely on.
#include <ft2build.h>
#include <png.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "picture.h"

namespace {

using testsupport::Alpha;
using testsupport::Blue;
using testsupport::Green;
using testsupport::Picture;
using testsupport::Red;

// Joins the ASSET_ROOT macro and the relative name with one slash, so "pictures/cloud-in_love.png"
// becomes ASSET_ROOT followed by "/pictures/cloud-in_love.png".
std::string assetPath(const std::string& name) { return std::string(ASSET_ROOT) + "/" + name; }

// Looks only under pictures/. An empty pixel vector counts as a failed decode: it is recorded as a
// non-fatal failure, and the picture is still returned, so each caller's own checks on size or
// colour type decide whether the test goes on.
Picture load(const std::string& name) {
    const Picture p = testsupport::ReadPicture(assetPath("pictures/" + name));
    EXPECT_FALSE(p.pixels.empty()) << name << " could not be decoded";
    return p;
}

// Expected pixel size, and whether the PNG has an alpha channel (RGBA) or not (RGB).
struct PictureSpec {
    const char* name;
    int width;
    int height;
    bool alpha;
};

// One entry per committed picture. FormatAndSizeOfEveryPicture walks the whole table, so a picture
// added here is checked without further code.
const PictureSpec kPictures[] = {
    {"cloud-in_love.png", 640, 480, true},
    {"pelmostar-eyes_opened.png", 67, 60, true},
    {"pelmostar-eyes_closed.png", 67, 60, true},
    {"heart-eyes_opened.png", 67, 60, true},
    {"heart-eyes_closed.png", 67, 60, true},
    {"blue_wind.png", 640, 480, false},
    {"ecran_constitution_equipe-STAR_SMALL_SIZE-LOOK1.png", 67, 60, true},
    {"ecran_constitution_equipe-STAR_SMALL_SIZE-LOOK4.png", 67, 60, true},
    {"left_plasma_component2.png", 1280, 480, false},
    {"right_plasma_component2.png", 1280, 480, false},
    {"upper_plasma_component2.png", 640, 960, false},
    {"lower_plasma_component2.png", 640, 960, false},
    {"big_yellow_star_eyes_open.png", 640, 480, true},
    {"greyscale_background5.png", 640, 254, false},
    {"dr_zembo_in_ufo.png", 78, 76, true},
};

// Every picture must be 8 bits per channel and not interlaced. Its colour type must match the
// alpha flag exactly, so an RGB file where RGBA is expected fails as well. SCOPED_TRACE adds the
// file name to every failure inside the loop.
TEST(AssetPictures, FormatAndSizeOfEveryPicture) {
    for (const auto& spec : kPictures) {
        SCOPED_TRACE(spec.name);
        const Picture p = load(spec.name);
        EXPECT_EQ(p.width, spec.width);
        EXPECT_EQ(p.height, spec.height);
        EXPECT_EQ(p.bitDepth, 8);
        EXPECT_EQ(p.colorType, spec.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
        EXPECT_EQ(p.interlace, PNG_INTERLACE_NONE);
    }
}

// Loaded masked: a pure black pixel would become a hole in the layer.
TEST(AssetPictures, PlasmaPicturesHoldNoPureBlack) {
    // Each file is checked on its own, and the trace names the file that holds the black pixels.
    for (const char* name : {"left_plasma_component2.png", "right_plasma_component2.png",
                             "upper_plasma_component2.png", "lower_plasma_component2.png"}) {
        SCOPED_TRACE(name);
        const Picture p = load(name);
        // Stops this file if it has an alpha channel, because the black count below assumes plain
        // RGB pixels.
        ASSERT_EQ(p.colorType, PNG_COLOR_TYPE_RGB);
        int black = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                // Only the low 24 bits are compared, so whatever the top byte of a pixel holds, it
                // cannot hide a black colour.
                black += (p.At(x, y) & 0xFFFFFF) == 0;
            }
        EXPECT_EQ(black, 0);
    }
}

// The fifth column of hearts stands at x 674, 34 pixels past the screen edge:
// drawn pixels must stay within 33 pixels of the handle at any angle.
TEST(AssetPictures, HeartsStayWithinTheirTurningCircle) {
    // Both the open and the closed heart must pass, because either one may be drawn in any frame.
    for (const char* name : {"heart-eyes_opened.png", "heart-eyes_closed.png"}) {
        SCOPED_TRACE(name);
        const Picture p = load(name);
        ASSERT_EQ(p.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
        // Only pixels with alpha of at least 128 count as drawn. Distance runs from each pixel's
        // centre (x + 0.5, y + 0.5) to (33.5, 30.0), the middle of the 67 by 60 picture. The
        // corner pixel (0, 0) lies about 44.3 away, so it must stay under half alpha.
        double farthest = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (Alpha(p.At(x, y)) >= 128)
                    farthest = std::max(farthest, std::hypot(x + 0.5 - 33.5, y + 0.5 - 30.0));
        EXPECT_LT(farthest, 33.0);
        // The lower bound catches a heart that was shrunk to pass the upper one.
        EXPECT_GT(farthest, 25.0) << "the heart should fill its picture";
    }
}

// Both bounds are inclusive: {27, 30, 23, 35} covers 4 columns and 13 rows.
struct EyeBox {
    int x0, x1, y0, y1;  // inclusive
    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// File names of an open and closed picture pair, and each eye's box in that pair's picture
// coordinates.
struct EyePair {
    const char* open;
    const char* closed;
    EyeBox left, right;
};

// clang-format off
const EyePair kEyePairs[] = {
    {"pelmostar-eyes_opened.png", "pelmostar-eyes_closed.png", {27, 30, 23, 35}, {37, 40, 23, 35}},
    {"heart-eyes_opened.png", "heart-eyes_closed.png", {26, 29, 18, 30}, {37, 40, 18, 30}},
    {"ecran_constitution_equipe-STAR_SMALL_SIZE-LOOK1.png", "ecran_constitution_equipe-STAR_SMALL_SIZE-LOOK4.png",
     {27, 30, 23, 35}, {37, 40, 23, 35}},
};
// clang-format on

int darkest(std::uint32_t c) { return std::min({Red(c), Green(c), Blue(c)}); }

// Swapping the open and the closed picture must show only the eyes closing.
TEST(AssetPictures, EyesOpenAndCloseInPlace) {
    for (const auto& pair : kEyePairs) {
        SCOPED_TRACE(pair.open);
        const Picture open = load(pair.open);
        const Picture closed = load(pair.closed);
        ASSERT_EQ(open.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
        ASSERT_EQ(closed.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
        // Equal pixel counts keep the reads from the closed picture at the open picture's
        // coordinates within its pixel vector.
        ASSERT_EQ(open.pixels.size(), closed.pixels.size());
        for (const EyeBox& eye : {pair.left, pair.right}) {
            // Integer middles: the star's left eye {27, 30, 23, 35} gives mx 28 and my 29. The
            // block tested below is then x 28 to 29 and y 26 to 32, 14 pixels in all.
            const int mx = (eye.x0 + eye.x1) / 2, my = (eye.y0 + eye.y1) / 2;
            // the oval's middle is black and opaque, and it reaches every side of its box
            for (int x = mx; x <= mx + 1; ++x)
                for (int y = my - 3; y <= my + 3; ++y) {
                    // darkest is the lowest of the three channels, so at least one channel must be
                    // 8 or less.
                    EXPECT_LE(darkest(open.At(x, y)), 8) << x << "," << y;
                    EXPECT_EQ(Alpha(open.At(x, y)), 255) << x << "," << y;
                }
            // Starting at 255 means that at least one pixel in the box's top row, and one in its
            // bottom row, must drop below 200 for the test to pass.
            int top = 255, bottom = 255;
            for (int x = eye.x0; x <= eye.x1; ++x) {
                top = std::min(top, darkest(open.At(x, eye.y0)));
                bottom = std::min(bottom, darkest(open.At(x, eye.y1)));
            }
            EXPECT_LT(top, 200);
            EXPECT_LT(bottom, 200);
            // The left and right edge pixels at the middle row must be darker still, below 160.
            EXPECT_LT(darkest(open.At(eye.x0, my)), 160);
            EXPECT_LT(darkest(open.At(eye.x1, my)), 160);
        }
        // The full scan uses ASSERT, so a bad picture stops at its first wrong pixel instead of
        // reporting thousands.
        for (int y = 0; y < open.height; ++y)
            for (int x = 0; x < open.width; ++x) {
                const bool inEye = pair.left.contains(x, y) || pair.right.contains(x, y);
                // Alpha must match everywhere, including inside the eyes, so swapping the pictures
                // never changes the figure's outline.
                ASSERT_EQ(Alpha(open.At(x, y)), Alpha(closed.At(x, y))) << x << "," << y;
                if (!inEye) {
                    // Outside the eye boxes, every channel must be at least 250, and the two
                    // pictures must hold the same colour.
                    ASSERT_GE(darkest(open.At(x, y)), 250)
                        << "dark pixel outside the eyes at " << x << "," << y;
                    ASSERT_EQ(open.At(x, y) & 0xFFFFFF, closed.At(x, y) & 0xFFFFFF) << x << "," << y;
                } else {
                    // Inside the boxes, the closed picture is near white in every channel: the
                    // closed eye is drawn only outside both boxes.
                    ASSERT_GE(darkest(closed.At(x, y)), 250) << "closed eye not white at " << x << "," << y;
                }
            }
    }
}

// The blinking bar covers x 500 to 559, y 400 to 447: under it the figure must
// be opaque white with its two black eyes, or the blink would show a seam.
TEST(AssetPictures, CloudFigureEyesLieUnderTheBar) {
    // The bar region here is 60 pixels wide and 48 high, the widest and tallest the growing bar
    // reaches.
    const Picture p = load("cloud-in_love.png");
    ASSERT_EQ(p.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
    // Eye boxes in screen coordinates, because the cloud picture covers the whole 640 by 480
    // screen.
    const EyeBox eyes[] = {{505, 523, 403, 446}, {539, 557, 403, 446}};
    for (int y = 400; y <= 447; ++y)
        for (int x = 500; x <= 559; ++x) {
            ASSERT_EQ(Alpha(p.At(x, y)), 255) << x << "," << y;
            if (!eyes[0].contains(x, y) && !eyes[1].contains(x, y)) {
                ASSERT_GE(darkest(p.At(x, y)), 250) << x << "," << y;
            }
        }
    for (const EyeBox& e : eyes) {
        // Centres are (514, 424) and (548, 424). Unlike darkest, the highest channel is tested
        // here, so all three channels must be 8 or less.
        const std::uint32_t mid = p.At((e.x0 + e.x1) / 2, (e.y0 + e.y1) / 2);
        EXPECT_LE(std::max({Red(mid), Green(mid), Blue(mid)}), 8);
    }
    // transparent but for the balloon and the figure: the upper left quarter is empty
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(Alpha(p.At(x, y)), 0) << x << "," << y;
}

// The sky is drawn straight across the top of the screen, so any tint would show.
TEST(AssetPictures, SkyIsGreyFromLightToDark) {
    const Picture p = load("greyscale_background5.png");
    ASSERT_EQ(p.colorType, PNG_COLOR_TYPE_RGB);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t c = p.At(x, y);
            // Because every pixel is grey, the row mean below can read the red channel alone.
            ASSERT_TRUE(Red(c) == Green(c) && Green(c) == Blue(c)) << x << "," << y;
        }
    auto rowMean = [&](int y) {
        double sum = 0;
        for (int x = 0; x < p.width; ++x) sum += Red(p.At(x, y));
        return sum / p.width;
    };
    // The top row must average 186 and the bottom row 34, each within 4.
    EXPECT_NEAR(rowMean(0), 186.0, 4.0);
    EXPECT_NEAR(rowMean(p.height - 1), 34.0, 4.0);
    // With 254 rows, rows 63, 127 and 190 are compared; the means must strictly fall from one to
    // the next.
    EXPECT_GT(rowMean(p.height / 4), rowMean(p.height / 2));
    EXPECT_GT(rowMean(p.height / 2), rowMean(3 * p.height / 4));
}

TEST(AssetPictures, UfoHasNoPartlyTransparentPixel) {
    const Picture p = load("dr_zembo_in_ufo.png");
    ASSERT_EQ(p.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
    int opaque = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int a = Alpha(p.At(x, y));
            // Any alpha between 0 and 255 fails at once and prints the value that was found.
            ASSERT_TRUE(a == 0 || a == 255) << x << "," << y << " alpha " << a;
            opaque += a == 255;
        }
    // 78 by 76 is 5928 pixels, so more than 1976 must be opaque.
    EXPECT_GT(opaque, p.width * p.height / 3);
}

TEST(AssetPictures, BigStarIsYellowOverMostlyTransparentGround) {
    const Picture p = load("big_yellow_star_eyes_open.png");
    ASSERT_EQ(p.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
    // Three separate counts: fully clear pixels, pixels with alpha strictly between 0 and 255, and
    // pixels equal to the one exact value tested below.
    long clear = 0, yellow = 0, partial = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t c = p.At(x, y);
            clear += Alpha(c) == 0;
            partial += Alpha(c) > 0 && Alpha(c) < 255;
            yellow += c == 0xFFFFCC00u;
        }
    // total is a double, so the ratios below are not cut off by integer division: 640 by 480 gives
    // 307200, and 10 percent is 30720 pixels.
    const double total = p.width * p.height;
    EXPECT_GT(clear / total, 0.55);
    EXPECT_LT(clear / total, 0.8);
    // At least one pixel must have partial alpha, which shows the star's edge is smoothed.
    EXPECT_GT(partial, 0);
    EXPECT_GT(yellow / total, 0.1);
    // the star rises from the lower left corner, cut off by the left and bottom edges
    int leftEdge = 0, bottomEdge = 0;
    for (int y = 0; y < p.height; ++y) leftEdge += Alpha(p.At(0, y)) == 255;
    for (int x = 0; x < p.width; ++x) bottomEdge += Alpha(p.At(x, p.height - 1)) == 255;
    // More than 40 opaque pixels in column 0, and in the last row, show the star is cut by those
    // edges; the bottom right pixel must still be clear.
    EXPECT_GT(leftEdge, 40);
    EXPECT_GT(bottomEdge, 40);
    EXPECT_EQ(Alpha(p.At(p.width - 1, p.height - 1)), 0);
}

// ---------------------------------------------------------------- fonts

class AssetFonts : public ::testing::Test {
protected:
    // Each test gets a fresh FreeType library; ASSERT ends the test at once if it cannot be
    // created.
    void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&library_), 0); }
    void TearDown() override {
        // Faces are released before the library they were opened from.
        for (FT_Face f : faces_) FT_Done_Face(f);
        FT_Done_FreeType(library_);
    }
    // On failure, records a non-fatal error and returns nullptr; only faces that opened are kept
    // for TearDown, and callers assert the result is non-null.
    FT_Face open(const char* name) {
        FT_Face face = nullptr;
        EXPECT_EQ(FT_New_Face(library_, assetPath(std::string("fonts/") + name).c_str(), 0, &face), 0)
            << name;
        if (face) faces_.push_back(face);
        return face;
    }
    FT_Library library_ = nullptr;
    std::vector<FT_Face> faces_;
};

TEST_F(AssetFonts, SkylineFontMapsOnlyItsPieces) {
    FT_Face face = open("TEQUILAH.TTF");
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(FT_IS_SCALABLE(face));
    EXPECT_NE(std::string(face->family_name), "");
    // A glyph index of 0 means the character has no glyph: lowercase letters, the digits 1 to 9
    // and the space must all have one.
    for (char c = 'a'; c <= 'z'; ++c) EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << c;
    for (char c = '1'; c <= '9'; ++c) EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << c;
    EXPECT_NE(FT_Get_Char_Index(face, ' '), 0u);
    // Capitals must all be missing.
    for (char c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(FT_Get_Char_Index(face, c), 0u) << c;
}

// The skyline's letter loop only ends because every letter advances, at
// every size it uses; the advance range sets how the rows look.
TEST_F(AssetFonts, SkylineLettersAdvanceWithinTheirRange) {
    FT_Face face = open("TEQUILAH.TTF");
    ASSERT_NE(face, nullptr);
    // Advances are loaded unscaled in font units, then divided by units_per_EM to give fractions
    // of an em.
    const double em = face->units_per_EM;
    std::set<FT_UInt> glyphs;
    double narrowest = 10, widest = 0;
    for (char c = 'a'; c <= 'z'; ++c) {
        const FT_UInt g = FT_Get_Char_Index(face, c);
        glyphs.insert(g);
        ASSERT_EQ(FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE), 0);
        const double advance = face->glyph->metrics.horiAdvance / em;
        EXPECT_GE(advance, 0.292) << c;
        EXPECT_LE(advance, 1.289) << c;
        narrowest = std::min(narrowest, advance);
        widest = std::max(widest, advance);
        EXPECT_GT(face->glyph->outline.n_contours, 0) << c << " has no drawing";
    }
    // 26 distinct indices rule out letters that share one glyph.
    EXPECT_EQ(glyphs.size(), 26u) << "every letter is a drawing of its own";
    EXPECT_GT(widest / narrowest, 3.0) << "the pieces should differ widely in width";
    // advance.x is in 26.6 fixed point, so dividing by 64 gives pixels. floor and ceil allow for
    // hinted rounding: at size 10, each advance must be between 2 and 13 pixels.
    for (int size = 10; size <= 100; size += 10) {
        ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, size), 0);
        for (char c = 'a'; c <= 'z'; ++c) {
            ASSERT_EQ(FT_Load_Char(face, c, FT_LOAD_DEFAULT), 0);
            const double pixels = face->glyph->advance.x / 64.0;
            EXPECT_GT(face->glyph->advance.x, 0) << c << " at " << size;
            EXPECT_GE(pixels, std::floor(0.292 * size)) << c << " at " << size;
            EXPECT_LE(pixels, std::ceil(1.289 * size)) << c << " at " << size;
        }
    }
}

// A row of pieces is a skyline: every piece stands on the baseline.
TEST_F(AssetFonts, SkylinePiecesStandOnTheBaseline) {
    FT_Face face = open("TEQUILAH.TTF");
    ASSERT_NE(face, nullptr);
    for (char c = 'a'; c <= 'z'; ++c) {
        // Unscaled outline points are in font units, where y 0 is the baseline.
        ASSERT_EQ(FT_Load_Char(face, c, FT_LOAD_NO_SCALE), 0);
        const FT_Outline& o = face->glyph->outline;
        FT_Pos low = o.points[0].y, high = o.points[0].y;
        for (int i = 0; i < o.n_points; ++i) {
            low = std::min(low, o.points[i].y);
            high = std::max(high, o.points[i].y);
        }
        // The lowest point must lie exactly on the baseline, and the highest must rise above a
        // quarter em.
        EXPECT_EQ(low, 0) << c;
        EXPECT_GT(high, face->units_per_EM / 4) << c;
    }
}

// Casting to unsigned char keeps any byte above 127 from turning negative. The set drops repeated
// characters and returns them in ascending order.
std::vector<unsigned long> captionCharacters() {
    const char* captions[] = {"Dr Zembo wandered",
                              "alone through...",
                              "...the black' n",
                              "white city...",
                              "...for so long",
                              "that he was...",
                              "...about to become...",
                              ".",
                              "G",
                              "A",
                              "Y",
                              "!"};
    std::set<unsigned long> chars;
    for (const char* text : captions)
        for (const char* p = text; *p; ++p) chars.insert(static_cast<unsigned char>(*p));
    return {chars.begin(), chars.end()};
}

TEST_F(AssetFonts, CaptionFontMapsAsciiLatin1AndEveryCaptionCharacter) {
    FT_Face face = open("WELTRON2.TTF");
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(FT_IS_SCALABLE(face));
    // Every printable ASCII character, from 32 to 126, must have a glyph.
    for (unsigned long c = 32; c <= 126; ++c) EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << c;
    for (unsigned long c : captionCharacters()) EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << c;
    int latin1 = 0;
    // 0xA0 to 0xFF is 96 code points, so more than 48 must have a glyph.
    for (unsigned long c = 0xA0; c <= 0xFF; ++c) latin1 += FT_Get_Char_Index(face, c) != 0;
    EXPECT_GT(latin1, 96 / 2) << "most of Latin-1";
    // the letters with the common accents, both cases
    const unsigned long accented[] = {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC7, 0xC8, 0xC9,
                                      0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD1, 0xD2, 0xD3,
                                      0xD4, 0xD5, 0xD6, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD};
    // In Latin-1, each lowercase accented letter lies 0x20 above its capital, so 0xC0 is paired
    // with 0xE0.
    for (unsigned long c : accented) {
        EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << std::hex << c;
        EXPECT_NE(FT_Get_Char_Index(face, c + 0x20), 0u) << std::hex << c + 0x20;
    }
}

// Text is placed by the ascender: a glyph that rose above it, or fell below
// the descender, would spill out of its caption line.
TEST_F(AssetFonts, CaptionFontLineHoldsEveryGlyph) {
    FT_Face face = open("WELTRON2.TTF");
    ASSERT_NE(face, nullptr);
    // Design metrics: the ascender must lie above the baseline and the descender below it.
    EXPECT_GT(face->ascender, 0);
    EXPECT_LT(face->descender, 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 40), 0);
    // Size metrics are in 26.6 fixed point; integer division by 64 cuts toward zero, so a
    // descender of -9.5 pixels becomes -9.
    const long ascender = face->size->metrics.ascender / 64;
    const long descender = face->size->metrics.descender / 64;
    EXPECT_GE(ascender, 28);
    EXPECT_LE(ascender, 40);
    std::vector<unsigned long> chars;
    // The range starts at 33, because the space renders an empty bitmap and would fail the rows
    // check.
    for (unsigned long c = 33; c <= 126; ++c) chars.push_back(c);
    for (unsigned long c = 0xC0; c <= 0xFF; ++c)
        if (FT_Get_Char_Index(face, c)) chars.push_back(c);
    for (unsigned long c : chars) {
        ASSERT_EQ(FT_Load_Char(face, c, FT_LOAD_RENDER), 0) << c;
        const FT_GlyphSlot g = face->glyph;
        EXPECT_GT(g->bitmap.rows, 0u) << c;
        EXPECT_LE(g->bitmap_top, ascender) << c;
        // bitmap_top minus the row count is the glyph's lowest edge; the one pixel of slack allows
        // for the descender cut by the division above.
        EXPECT_GE(g->bitmap_top - static_cast<int>(g->bitmap.rows), descender - 1) << c;
        EXPECT_GT(g->advance.x, 0) << c;
    }
}

}  // namespace
