// Pictures: loading, masking, sampling, bad files, grabbing the back buffer.
#include "image.h"

#include <png.h>

#include "draw_support.h"

using namespace drawtest;

namespace {

using Picture = ScreenTest;
using Grab = ScreenTest;

const Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kSky{90, 160, 250};

std::vector<std::uint8_t> Rgba(std::initializer_list<Rgb> colors, std::uint8_t alpha = 255) {
    std::vector<std::uint8_t> out;
    for (Rgb c : colors)
        out.insert(out.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), alpha});
    return out;
}

TEST_F(Picture, MaskedPictureWithoutAlphaDropsPureBlack) {
    const Rgb red{255, 0, 0}, green{0, 200, 0}, nearBlack{1, 0, 0};
    const auto rgba = Rgba({kBlack, red, kBlack, green, nearBlack, kBlack});  // 3 x 2
    for (int flags : {1, 3, -1}) {
        const TImagePtr picture = LoadPicture(3, 2, rgba, flags, PNG_COLOR_TYPE_RGB);
        ASSERT_NE(picture, nullptr);
        for (int mode : {MASKBLEND, ALPHABLEND}) {
            SCOPED_TRACE(testing::Message() << "flags " << flags << " mode " << mode);
            Paint(10, 10, 3, 2, kSky);
            SetDrawBlend(mode);
            DrawImageAt(picture, 10, 10, 0);
            EXPECT_EQ(ColorAt(10, 10), kSky);
            EXPECT_EQ(ColorAt(11, 10), red);
            EXPECT_EQ(ColorAt(12, 10), kSky);
            EXPECT_EQ(ColorAt(10, 11), green);
            EXPECT_EQ(ColorAt(11, 11), nearBlack) << "only pure black is transparent";
            EXPECT_EQ(ColorAt(12, 11), kSky);
        }
    }
    // Unmasked, black is a colour like any other.
    Paint(10, 10, 3, 2, kSky);
    DrawImageAt(LoadPicture(3, 2, rgba, 0, PNG_COLOR_TYPE_RGB), 10, 10, 0);
    EXPECT_EQ(ColorAt(10, 10), kBlack);
}

TEST_F(Picture, TransparentBlackTakesItsNeighboursColour) {
    // Smoothly sampled half a pixel off, the edge between a dropped black
    // pixel and red mixes red at half alpha over white: no dark fringe.
    const TImagePtr picture = LoadPicture(2, 1, Rgba({kBlack, {255, 0, 0}}), -1, PNG_COLOR_TYPE_RGB);
    Paint(0, 0, 640, 480, kWhite);
    SetDrawBlend(ALPHABLEND);
    DrawImageAt(picture, 100.5f, 10, 0);
    EXPECT_TRUE(Near(ColorAt(100, 10), kWhite));
    EXPECT_TRUE(Near(ColorAt(101, 10), {255, 128, 128}));
}

TEST_F(Picture, PictureWithAlphaKeepsItsOwn) {
    // Opaque black stays, alpha 100 blends, alpha 0 is transparent, even
    // with the masked flag.
    std::vector<std::uint8_t> rgba = {0, 0, 0, 255, 255, 255, 255, 100, 255, 0, 0, 0};
    const TImagePtr picture = LoadPicture(3, 1, rgba, -1);
    Paint(0, 0, 20, 20, kSky);
    SetDrawBlend(ALPHABLEND);
    DrawImageAt(picture, 5, 5, 0);
    EXPECT_EQ(ColorAt(5, 5), kBlack);
    const double a = 100 / 255.0;
    EXPECT_TRUE(Near(ColorAt(6, 5), {int(255 * a + 90 * (1 - a) + .5), int(255 * a + 160 * (1 - a) + .5),
                                     int(255 * a + 250 * (1 - a) + .5)}));
    EXPECT_EQ(ColorAt(7, 5), kSky);
}

TEST_F(Picture, MaskThresholdFollowsTheDrawAlpha) {
    // Sixteen pixels of alpha 0, 17, ..., 255.
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {255, 255, 255, std::uint8_t(i * 17)});
    const TImagePtr picture = LoadPicture(16, 1, rgba, 0);
    auto drawnFrom = [&](float alpha, int y) {
        SetDrawAlpha(alpha);
        DrawImageAt(picture, 0, float(y), 0);
        int first = -1;
        for (int x = 0; x < 16; ++x) {
            const bool drawn = ColorAt(x, y) == kWhite;
            if (drawn && first < 0) first = x;
            if (first >= 0) {
                EXPECT_TRUE(drawn) << "alpha " << alpha << " pixel " << x;
            }
            if (!drawn) {
                EXPECT_EQ(ColorAt(x, y), kBlack);
            }
        }
        return first;
    };
    EXPECT_EQ(drawnFrom(1.0f, 0), 8);   // 136 >= 128
    EXPECT_EQ(drawnFrom(0.6f, 1), 13);  // 221 * 0.6 = 132.6; 204 * 0.6 = 122.4
    EXPECT_EQ(drawnFrom(1.0f, 2), 8);   // the cut for alpha 1 again
    EXPECT_EQ(drawnFrom(0.5f, 3), -1);  // 255 * 0.5 < 128
    EXPECT_EQ(drawnFrom(7.0f, 4), 8);   // clamped to 1
    // Many thresholds in turn, more than the copies kept at once.
    for (int step = 0; step < 24; ++step) {
        const float alpha = 0.51f + 0.02f * float(step);
        int expected = 0;
        while (expected < 16 && float(expected * 17) * alpha < 128.0f) ++expected;
        EXPECT_EQ(drawnFrom(alpha, 10 + step), expected < 16 ? expected : -1) << alpha;
    }
}

TEST_F(Picture, NearestUnlessFiltered) {
    const auto rgba = Rgba({kBlack, kWhite});
    Paint(0, 0, 640, 40, {255, 0, 0});
    SetDrawScale(4.0f, 4.0f);
    DrawImageAt(LoadPicture(2, 1, rgba, 0), 0, 0, 0);
    DrawImageAt(LoadPicture(2, 1, rgba, FILTEREDIMAGE), 0, 10, 0);
    const int nearest[8] = {0, 0, 0, 0, 255, 255, 255, 255};
    // Texel centres at 2 and 6: pixel 3's centre is 0.375 of the way, 4's 0.625.
    const int smooth[8] = {0, 0, 32, 96, 159, 223, 255, 255};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(ColorAt(x, 1), Rgb(nearest[x], nearest[x], nearest[x])) << x;
        EXPECT_TRUE(Near(ColorAt(x, 11), {smooth[x], smooth[x], smooth[x]})) << x;
    }
    // Under mask blending too, with a transparent white pixel after them:
    // smooth inside, and where the sampled alpha falls below half, at 8
    // (between texel centres 6 and 10), nothing; no pixel mixes with red.
    std::vector<std::uint8_t> fading = Rgba({kBlack, kWhite, kWhite});
    fading[11] = 0;
    DrawImageAt(LoadPicture(3, 1, fading, FILTEREDIMAGE), 0, 20, 0);
    for (int x = 0; x < 12; ++x) {
        if (x < 8) {
            EXPECT_TRUE(Near(ColorAt(x, 21), {smooth[x], smooth[x], smooth[x]})) << x;
        } else {
            EXPECT_EQ(ColorAt(x, 21), Rgb(255, 0, 0)) << x;
        }
    }
}

TEST_F(Picture, BadFilesGiveNone) {
    const auto rgba = Rgba({{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}});
    const std::vector<unsigned char> good = EncodePng(2, 2, rgba, PNG_COLOR_TYPE_RGB);
    ASSERT_NE(LoadImageAsset(RegisterAsset("good.png", good), 0), nullptr);

    auto cut = [&](std::size_t n) { return std::vector<unsigned char>(good.begin(), good.begin() + n); };
    std::vector<unsigned char> badCrc = good;
    badCrc[good.size() - 20] ^= 0x55;  // inside IDAT
    std::vector<unsigned char> badSignature = good;
    badSignature[1] = 'Q';
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } bad[] = {
        {"empty", {}},
        {"signature only", cut(8)},
        {"header cut short", cut(20)},
        {"cut inside the image data", cut(good.size() / 2 + 10)},
        {"no end chunk", cut(good.size() - 12)},
        {"damaged image data", badCrc},
        {"wrong signature", badSignature},
        {"not a PNG", {'h', 'e', 'l', 'l', 'o'}},
        {"16-bit RGB", EncodePng(2, 2, rgba, PNG_COLOR_TYPE_RGB, 16)},
        {"16-bit RGBA", EncodePng(2, 2, rgba, PNG_COLOR_TYPE_RGBA, 16)},
        {"palette", EncodePng(2, 2, rgba, PNG_COLOR_TYPE_PALETTE)},
        {"grey", EncodePng(2, 2, rgba, PNG_COLOR_TYPE_GRAY)},
        {"grey and alpha", EncodePng(2, 2, rgba, PNG_COLOR_TYPE_GRAY_ALPHA)},
    };
    for (const auto& b : bad)
        EXPECT_EQ(LoadImageAsset(RegisterAsset("bad.png", b.bytes), -1), nullptr) << b.what;
    EXPECT_EQ(LoadImageAsset("incbin::./no/such.png", -1), nullptr);
    const std::string url = RegisterAsset("plain.png", good);
    EXPECT_EQ(LoadImageAsset(url.substr(std::string("incbin::").size()), -1), nullptr) << "not an incbin URL";

    // Interlaced 8-bit RGB is RGB all the same.
    const TImagePtr interlaced = LoadImageAsset(
        RegisterAsset("interlaced.png", EncodePng(2, 2, rgba, PNG_COLOR_TYPE_RGB, 8, true)), 0);
    ASSERT_NE(interlaced, nullptr);
    DrawImageAt(interlaced, 0, 0, 0);
    EXPECT_EQ(ColorAt(1, 1), Rgb(100, 110, 120));
}

TEST_F(Picture, TextureIsMadeAgainAfterTheScreenIsReopened) {
    const TImagePtr opaque =
        LoadPicture(2, 2, Rgba({{200, 10, 10}, {200, 10, 10}, {200, 10, 10}, {200, 10, 10}}), 0);
    const TImagePtr soft =
        LoadPicture(2, 2, Rgba({{10, 200, 10}, {10, 200, 10}, {10, 200, 10}, {10, 200, 10}}, 200), 0);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        DrawImageAt(opaque, 10, 10, 0);
        DrawImageAt(soft, 20, 10, 0);  // its mask cut copy
        EXPECT_EQ(ColorAt(11, 11), Rgb(200, 10, 10));
        EXPECT_EQ(ColorAt(21, 11), Rgb(10, 200, 10));
        CloseScreen();
        ASSERT_NE(OpenScreen(640, 480, 0, 0, 0), nullptr);
        EXPECT_EQ(ColorAt(11, 11), kBlack);
    }
    // A picture drawn on the last screen of all goes away quietly.
}

TEST_F(Picture, CutAndPlainCopiesInAnyOrder) {
    // Soft alpha: mask blending draws a cut copy, alpha blending the pixels
    // as they are; each is made when first drawn, whichever comes first.
    const TImagePtr soft =
        LoadPicture(2, 2, Rgba({{10, 200, 10}, {10, 200, 10}, {10, 200, 10}, {10, 200, 10}}, 200), 0);
    const double a = 200 / 255.0;
    const Rgb blended{int(10 * a + 90 * (1 - a) + .5), int(200 * a + 160 * (1 - a) + .5),
                      int(10 * a + 250 * (1 - a) + .5)};
    Paint(0, 0, 100, 20, kSky);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        SetDrawBlend(MASKBLEND);
        DrawImageAt(soft, float(10 + 20 * round), 10, 0);
        SetDrawBlend(ALPHABLEND);
        DrawImageAt(soft, float(20 + 20 * round), 10, 0);
        EXPECT_EQ(ColorAt(11 + 20 * round, 11), Rgb(10, 200, 10));
        EXPECT_TRUE(Near(ColorAt(21 + 20 * round, 11), blended));
    }
}

TEST_F(Picture, DroppedPixelsComeBackAsLoaded) {
    // A loaded picture's pixels go once its texture is made; a new screen
    // and every copy made later decode them again, masked as at loading.
    const TImagePtr masked = LoadPicture(
        3, 2, Rgba({kBlack, {200, 100, 50}, kWhite, kWhite, {10, 20, 30}, kBlack}), -1, PNG_COLOR_TYPE_RGB);
    std::vector<std::uint8_t> ramp;  // white, alpha 0, 17, ..., 255
    for (int i = 0; i < 16; ++i) ramp.insert(ramp.end(), {255, 255, 255, std::uint8_t(i * 17)});
    const TImagePtr soft = LoadPicture(16, 1, ramp, 0);
    DrawImageAt(masked, 10, 10, 0);
    DrawImageAt(soft, 0, 0, 0);
    EXPECT_TRUE(masked->frames[0].argb.empty());
    EXPECT_TRUE(soft->frames[0].argb.empty());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CloseScreen();
        ASSERT_NE(OpenScreen(640, 480, 0, 0, 0), nullptr);
        Paint(0, 0, 640, 480, kSky);
        DrawImageAt(masked, 10, 10, 0);
        EXPECT_EQ(ColorAt(10, 10), kSky);
        EXPECT_EQ(ColorAt(11, 10), Rgb(200, 100, 50));
        EXPECT_EQ(ColorAt(12, 11), kSky);
        // Solid shows the colour masking gave the dropped black: its
        // neighbours' average.
        SetDrawBlend(SOLIDBLEND);
        DrawImageAt(masked, 20, 10, 0);
        EXPECT_TRUE(Near(ColorAt(20, 10), {155, 125, 112}, 1));
        EXPECT_EQ(ColorAt(21, 11), Rgb(10, 20, 30));
        // Soft alpha: a cut at each threshold, and the pixels as they are.
        SetDrawBlend(MASKBLEND);
        for (const auto& [alpha, first] : {std::pair{1.0f, 8}, {0.6f, 13}}) {
            SetDrawAlpha(alpha);
            Paint(0, 0, 16, 1, kBlack);
            DrawImageAt(soft, 0, 0, 0);
            for (int x = 0; x < 16; ++x)
                EXPECT_EQ(ColorAt(x, 0), x >= first ? kWhite : kBlack) << alpha << " " << x;
        }
        SetDrawAlpha(1.0f);
        SetDrawBlend(ALPHABLEND);
        Paint(0, 0, 16, 1, kBlack);
        DrawImageAt(soft, 0, 0, 0);
        EXPECT_TRUE(Near(ColorAt(5, 0), {85, 85, 85}));
        SetDrawBlend(MASKBLEND);
    }
    // Grabbing into it makes the grabbed pixels its own.
    Paint(0, 100, 3, 2, {1, 2, 3});
    GrabScreenToImage(masked, 0, 100, 0);
    Paint(50, 50, 3, 2, kWhite);
    DrawImageAt(masked, 50, 50, 0);
    EXPECT_EQ(ColorAt(52, 51), Rgb(1, 2, 3));
    CloseScreen();
    ASSERT_NE(OpenScreen(640, 480, 0, 0, 0), nullptr);
    DrawImageAt(masked, 50, 50, 0);
    EXPECT_EQ(ColorAt(52, 51), Rgb(1, 2, 3));
}

// A back buffer with something in it: a gradient, a red band and a black gap.
void PaintScene() {
    for (int x = 0; x < 64; ++x) Paint(10 + x, 20, 1, 32, {x * 4, 255 - x * 4, 128});
    Paint(30, 30, 20, 6, {255, 0, 0});
    Paint(40, 40, 8, 8, kBlack);
}

TEST_F(Grab, FrameHoldsTheBackBufferAndDrawsBackAsGrabbed) {
    PaintScene();  // never presented
    const std::vector<std::uint32_t> before = seam::ReadBackBuffer();
    const TImagePtr masked = CreateBlankImage(64, 32, 2, -1);
    const TImagePtr plain = CreateBlankImage(64, 32, 1, 0);
    ASSERT_NE(masked, nullptr);
    ASSERT_NE(plain, nullptr);
    GrabScreenToImage(masked, 10, 20, 1);
    GrabScreenToImage(plain, 10, 20, 0);

    auto original = [&](int x, int y) {
        const std::uint32_t p = before[y * 640 + x];
        return Rgb{int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
    };
    Paint(0, 0, 640, 480, kSky);
    DrawImageAt(masked, 10, 20, 1);
    for (int y = 20; y < 52; ++y) {
        for (int x = 10; x < 74; ++x) {
            const Rgb was = original(x, y);
            ASSERT_EQ(ColorAt(x, y), was == kBlack ? kSky : was) << x << "," << y;
        }
    }
    EXPECT_EQ(ColorAt(44, 44), kSky) << "black became transparent";
    // The empty frame 0 draws nothing.
    Paint(0, 0, 640, 480, kSky);
    DrawImageAt(masked, 10, 20, 0);
    EXPECT_EQ(ColorAt(30, 30), kSky);
    // Unmasked, black is kept.
    DrawImageAt(plain, 10, 20, 0);
    EXPECT_EQ(ColorAt(44, 44), kBlack);
    EXPECT_EQ(ColorAt(31, 31), Rgb(255, 0, 0));
}

TEST_F(Grab, PresentedOrNotAndAgainAfterChanges) {
    seam::SetVirtualTicks(true);
    const TImagePtr picture = CreateBlankImage(16, 16, 1, 0);
    Paint(0, 0, 16, 16, {1, 2, 3});
    FlipScreen(-1);
    GrabScreenToImage(picture, 0, 0, 0);
    Paint(0, 0, 16, 16, kWhite);
    DrawImageAt(picture, 100, 100, 0);
    EXPECT_EQ(ColorAt(105, 105), Rgb(1, 2, 3));
    // Grabbing again refreshes the texture already made.
    GrabScreenToImage(picture, 0, 0, 0);
    DrawImageAt(picture, 100, 100, 0);
    EXPECT_EQ(ColorAt(105, 105), kWhite);
    // Partly off the screen: what lies outside is black.
    Paint(630, 470, 10, 10, {7, 8, 9});
    GrabScreenToImage(picture, 630, 470, 0);
    Paint(190, 190, 40, 40, kSky);
    DrawImageAt(picture, 200, 200, 0);
    EXPECT_EQ(ColorAt(200, 200), Rgb(7, 8, 9));
    EXPECT_EQ(ColorAt(209, 209), Rgb(7, 8, 9));
    EXPECT_EQ(ColorAt(210, 200), kBlack);
    EXPECT_EQ(ColorAt(200, 210), kBlack);
    seam::Reset();
}

}  // namespace
