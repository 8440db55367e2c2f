// The city intro as a whole: what a frame shows, the Space bar, and what
// happens when a font is missing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "city_test_support.h"
#include "scene_harness.h"

using namespace citytest;

namespace {

std::uint32_t LayerColour(const Layer& layer) { return Rgb(layer.r, layer.g, layer.b); }

const unsigned char kGarbage[] = "this is neither a picture nor a font";

}  // namespace

TEST(CityIntroFrames, FrameDrawsSkyThenSkylineThenUfoThenCaptions) {
    UseSeed();
    const auto trace = scenetest::TraceFrames(CityIntroMain, 3);
    EXPECT_EQ(trace.result.exitCode, 0);
    ASSERT_EQ(trace.frames.size(), 3u);
    for (const auto& calls : trace.frames) {
        ASSERT_EQ(calls.size(), 24u);  // sky, 20 lines, UFO, caption 1's two lines
        EXPECT_EQ(calls[0].kind, seam::DrawCall::Image);
        EXPECT_EQ(calls[0].width, 640.0f);  // the sky, the one picture of that size
        EXPECT_EQ(calls[0].height, 254.0f);
        EXPECT_EQ(calls[0].x, 0.0f);
        EXPECT_EQ(calls[0].y, 0.0f);
        for (int i = 1; i <= 20; ++i) {
            EXPECT_EQ(calls[i].kind, seam::DrawCall::Text);
            EXPECT_EQ(calls[i].text, cityLines[i - 1]->szText);
        }
        EXPECT_EQ(calls[21].kind, seam::DrawCall::Image);
        EXPECT_EQ(calls[21].width, 78.0f);  // the UFO, the one picture of that size
        EXPECT_EQ(calls[21].height, 76.0f);
        EXPECT_EQ(calls[22].text, "Dr Zembo wandered");
        EXPECT_EQ(calls[23].text, "alone through...");
        // The scene never changes the drawing state; pictures are drawn white.
        for (const auto& call : calls) {
            EXPECT_EQ(call.alpha, 1.0f);
            EXPECT_EQ(call.blend, int(MASKBLEND));
            EXPECT_EQ(call.rotation, 0.0f);
            EXPECT_EQ(call.scaleX, 1.0f);
            EXPECT_EQ(call.scaleY, 1.0f);
            if (call.kind == seam::DrawCall::Image) {
                EXPECT_EQ(Rgb(call.red, call.green, call.blue), 0xFFFFFFu);
            }
        }
    }
}

// Frame 1 on screen: the sky copied in rows 0 to 253, black below it, the
// skyline's lines in their layers' colours over both (its tall buildings
// reach up into the sky).
TEST(CityIntroFrames, FirstFrameShowsSkyAndSkylineOverBlack) {
    const Picture sky = ScenePicture("./pictures/greyscale_background5.png");
    ASSERT_EQ(sky.width, 640);
    ASSERT_EQ(sky.height, 254);
    std::vector<std::uint32_t> pixels;
    UseSeed();
    scenetest::RunFrames(CityIntroMain, 1, [&](int) { pixels = seam::ReadBackBuffer(); });
    ASSERT_EQ(pixels.size(), 640u * 480u);
    auto at = [&](int x, int y) { return Rgb(pixels[std::size_t(y) * 640 + x]); };
    std::set<std::uint32_t> layerColours;
    for (const Layer& layer : kLayers) layerColours.insert(LayerColour(layer));

    // Rows 0 to 119 carry caption 1.
    int skyInLastRow = 0;
    for (int y = 120; y < 254; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool isSky = at(x, y) == Rgb(sky.At(x, y));
            ASSERT_TRUE(isSky || layerColours.count(at(x, y)))
                << std::hex << at(x, y) << std::dec << " at " << x << "," << y;
            if (y == 253) skyInLastRow += isSky;
        }
    }
    EXPECT_GT(skyInLastRow, 320);

    int counts[10] = {};
    int black = 0;
    for (int y = 254; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const std::uint32_t p = at(x, y);
            ASSERT_TRUE(p == 0 || layerColours.count(p))
                << std::hex << p << std::dec << " at " << x << "," << y;
            for (int l = 0; l < 10; ++l) counts[l] += p == LayerColour(kLayers[l]);
            black += p == 0;
        }
    }
    EXPECT_GT(black, 1000);
    for (int l = 0; l < 10; ++l) EXPECT_GT(counts[l], 100) << "layer " << l + 1;
}

TEST(CityIntroSpace, EndsTheSceneBeforeTheNextFrame) {
    struct Case {
        const char* what;
        int pressAfter;    // the harness presses Space after this frame
        int pressInFrame;  // or the test presses it while this frame is drawn
        int otherKeysInFrame;
        int frames;
    };
    const Case cases[] = {
        {"pressed at start-up", 0, 0, 0, 0},
        {"pressed after frame 6", 6, 0, 0, 6},
        {"pressed while frame 4 is drawn", 1000, 4, 0, 4},
        {"other keys change nothing", 9, 0, 2, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool hidden = true;
        UseSeed();
        const auto result = scenetest::RunFrames(CityIntroMain, c.pressAfter, [&](int frame) {
            hidden = hidden && SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE;
            if (frame == c.pressInFrame) seam::PressKey(KEY_SPACE);
            if (frame == c.otherKeysInFrame) {
                for (int key : {SDLK_ESCAPE, SDLK_a, SDLK_RETURN, SDLK_q}) {
                    seam::PressKey(key);
                    seam::ReleaseKey(key);
                }
            }
        });
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.framesPresented, c.frames);
        EXPECT_TRUE(hidden) << "the pointer shows during the scene";
    }
}

TEST(CityIntroFonts, CaptionFontThatFailsToLoadFallsBackToTheBuiltInFont) {
    RegisterEmbeddedAsset("./fonts/WELTRON2.TTF", kGarbage, sizeof kGarbage);
    UseSeed();
    const auto trace = scenetest::TraceFrames(CityIntroMain, 3);
    EXPECT_EQ(trace.result.exitCode, 0);
    ASSERT_EQ(trace.frames.size(), 3u);
    EXPECT_EQ(CityFont("wel40"), nullptr);
    ASSERT_NE(CityFont("tek10"), nullptr);
    const auto& calls = trace.frames.back();
    ASSERT_EQ(calls.size(), 24u);
    EXPECT_EQ(calls[22].text, "Dr Zembo wandered");
    EXPECT_EQ(calls[22].font, nullptr);
    EXPECT_EQ(calls[23].font, nullptr);
}

// Built-in letters advance 8 pixels: 82 of them make the first width of at
// least 650 (656).
TEST(CityIntroFonts, SkylineFontThatFailsToLoadFallsBackToTheBuiltInFont) {
    RegisterEmbeddedAsset("./fonts/TEQUILAH.TTF", kGarbage, sizeof kGarbage);
    UseSeed();
    const auto trace = scenetest::TraceFrames(CityIntroMain, 3);
    EXPECT_EQ(trace.result.exitCode, 0);
    ASSERT_EQ(trace.frames.size(), 3u);
    ASSERT_EQ(cityLines.Count(), 20u);
    for (int row = 0; row < 20; ++row) {
        EXPECT_EQ(CityFont(cityLines[row]->szFont), nullptr);
        EXPECT_EQ(cityLines[row]->szText.size(), 82u);
        EXPECT_EQ(cityLines[row]->iWidthOfCurrent, 656);
        EXPECT_EQ(trace.frames.back()[row + 1].font, nullptr);
    }
    EXPECT_EQ(cityLines[1]->iPosX, 656 - 3 * 1);
}
