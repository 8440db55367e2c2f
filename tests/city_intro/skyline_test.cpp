// The skyline: the twenty lines the real scene builds, and how they scroll.
#include <gtest/gtest.h>

#include <cmath>

#include "city_test_support.h"
#include "cityintro_assets.h"
#include "scene_harness.h"

using namespace citytest;

namespace {

std::vector<std::string> TextsOfLines() {
    std::vector<std::string> texts;
    for (const auto& line : cityLines) texts.push_back(line->szText);
    return texts;
}

}  // namespace

TEST(CityIntroSkyline, BuildsTwentyLinesFromTheLayerTable) {
    struct Measured {
        int width, widthWithoutLast;
    };
    std::vector<Measured> measured;
    RunInFrame(1, [&] {
        for (const auto& line : cityLines) {
            const std::string& text = line->szText;
            measured.push_back(
                {WidthIn(line->szFont, text), WidthIn(line->szFont, text.substr(0, text.size() - 1))});
        }
    });

    ASSERT_EQ(cityLines.Count(), 20u);
    for (int row = 0; row < 20; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const TBuildingLine& line = *cityLines[row];
        const Layer& layer = kLayers[row / 2];
        EXPECT_EQ(line.iColorR, layer.r);
        EXPECT_EQ(line.iColorG, layer.g);
        EXPECT_EQ(line.iColorB, layer.b);
        EXPECT_EQ(line.iPosY, layer.y);
        EXPECT_EQ(line.iSpeed, layer.speed);
        EXPECT_EQ(line.szFont, layer.key);
        EXPECT_EQ(line.iRotation, 0);
        EXPECT_EQ(line.fAlpha, 1.0f);
        EXPECT_EQ(line.fScaleX, 1.0f);
        EXPECT_EQ(line.fScaleY, 1.0f);
        ASSERT_NE(CityFont(layer.key), nullptr) << layer.key << " did not load";

        ASSERT_FALSE(line.szText.empty());
        for (char c : line.szText) EXPECT_TRUE(c >= 'a' && c <= 'z') << int(c);
        EXPECT_EQ(line.iWidthOfCurrent, measured[row].width);
        EXPECT_EQ(line.iWidthOfTwin, measured[row].width);
        EXPECT_GE(measured[row].width, 650);
        EXPECT_LT(measured[row].widthWithoutLast, 650);
    }
}

// One draw from the generator per letter, rows in order, left to right.
TEST(CityIntroSkyline, OneRandomLetterPerDrawFromTheSeed) {
    RunInFrame(1, [] {});
    ASSERT_EQ(cityLines.Count(), 20u);
    SeedRandom(int(kSeed));
    for (const std::string& text : TextsOfLines()) {
        for (char c : text) ASSERT_EQ(RandomRange(97, 122), int(c)) << text;
    }
}

TEST(CityIntroSkyline, SameSeedSameTexts) {
    RunInFrame(1, [] {});
    const auto first = TextsOfLines();
    RunInFrame(1, [] {});
    EXPECT_EQ(TextsOfLines(), first);
    UseSeed(54321);
    scenetest::RunFrames(CityIntroMain, 1);
    EXPECT_NE(TextsOfLines(), first);
}

// Every line, every frame, against the rule: move by the speed, and a line
// whose right end is at or left of x 0 is put at 660 in the same frame.
TEST(CityIntroSkyline, LinesScrollAndWrapAtTheLeftEdge) {
    constexpr int kFrames = 1400;
    std::vector<std::vector<seam::DrawCall>> lines;  // the first 20 texts of each frame
    std::vector<seam::DrawCall> current;
    UseSeed();
    scenetest::RunFrames(
        CityIntroMain, kFrames,
        [&](int) {
            lines.push_back(std::move(current));
            current.clear();
        },
        [&](const seam::DrawCall& call) {
            if (call.kind == seam::DrawCall::Text && current.size() < 20) current.push_back(call);
        });
    ASSERT_EQ(lines.size(), std::size_t(kFrames));
    ASSERT_EQ(cityLines.Count(), 20u);

    std::vector<int> x(20), widths(20);
    for (int row = 0; row < 20; ++row) {
        widths[row] = cityLines[row]->iWidthOfCurrent;
        x[row] = row % 2 == 0 ? 0 : widths[row - 1];
    }
    int wraps = 0;
    for (int frame = 1; frame <= kFrames; ++frame) {
        const auto& drawn = lines[frame - 1];
        ASSERT_EQ(drawn.size(), 20u) << "frame " << frame;
        for (int row = 0; row < 20; ++row) {
            const Layer& layer = kLayers[row / 2];
            x[row] += layer.speed;
            if (x[row] + widths[row] <= 0) {
                x[row] = 660;
                ++wraps;
            }
            const seam::DrawCall& call = drawn[row];
            ASSERT_EQ(call.text, cityLines[row]->szText) << "frame " << frame << " row " << row;
            ASSERT_EQ(call.x, float(x[row])) << "frame " << frame << " row " << row;
            ASSERT_EQ(call.y, float(layer.y));
            ASSERT_EQ(call.red, layer.r);
            ASSERT_EQ(call.green, layer.g);
            ASSERT_EQ(call.blue, layer.b);
            ASSERT_EQ(call.font, CityFont(layer.key).get());
        }
    }
    EXPECT_GT(wraps, 20);

    // The edge cases by name: frame 1, and the far layer's first line at a
    // right end of 1 (stays) and then 0 (wraps).
    EXPECT_EQ(lines[0][0].x, -1.0f);
    EXPECT_EQ(lines[0][18].x, -10.0f);
    EXPECT_EQ(lines[0][1].x, float(widths[0] - 1));
    const int w0 = widths[0];
    ASSERT_LT(w0, kFrames);
    EXPECT_EQ(lines[w0 - 2][0].x, float(1 - w0));
    EXPECT_EQ(lines[w0 - 1][0].x, 660.0f);
    EXPECT_EQ(lines[w0][0].x, 659.0f);
}

// After the scroll the nearest layer's font is current: seen in a frame that
// draws no caption after the skyline. After a build, the built-in font.
TEST(CityIntroSkyline, FontLeftCurrentAfterScrollAndBuild) {
    const std::string sample = "abcdefgh";
    int afterScroll = -1, tek100 = -1, afterBuild = -1;
    RunInFrame(151, [&] {
        ASSERT_EQ(frameCounter, 150);
        afterScroll = MeasureTextWidth(sample);
        tek100 = WidthIn("tek100", sample);
        cityLines = TList<TBuildingLine>();
        BuildCityLines();
        afterBuild = MeasureTextWidth(sample);
    });
    EXPECT_NE(tek100, 64);
    EXPECT_EQ(afterScroll, tek100);
    EXPECT_EQ(afterBuild, 64);
    EXPECT_EQ(cityLines.Count(), 20u);
}

// Letters that do not advance: the build gives up on a line after 26 letters
// in a row that add nothing, and the scene runs on.
TEST(CityIntroSkyline, FontWhoseLettersDoNotAdvanceStillBuilds) {
    const std::span<const unsigned char> embedded =
        scenetest::EmbeddedBytes(cityintro_assets, "./fonts/TEQUILAH.TTF");
    std::vector<unsigned char> font(embedded.begin(), embedded.end());
    ASSERT_FALSE(font.empty());
    // Zero every advance width of the horizontal metrics.
    auto u16 = [&](std::size_t at) { return std::size_t(font.at(at) << 8 | font.at(at + 1)); };
    auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
    std::size_t hhea = 0, hmtx = 0;
    for (std::size_t t = 0, tables = u16(4); t < tables; ++t) {
        const std::size_t record = 12 + 16 * t;
        const std::string tag(font.begin() + long(record), font.begin() + long(record) + 4);
        if (tag == "hhea") hhea = u32(record + 8);
        if (tag == "hmtx") hmtx = u32(record + 8);
    }
    ASSERT_NE(hhea, 0u);
    ASSERT_NE(hmtx, 0u);
    for (std::size_t m = 0, metrics = u16(hhea + 34); m < metrics; ++m) {
        font.at(hmtx + 4 * m) = 0;
        font.at(hmtx + 4 * m + 1) = 0;
    }
    // Registered first, the scene's own registration of the name does nothing.
    RegisterEmbeddedAsset("./fonts/TEQUILAH.TTF", font.data(), font.size());

    std::vector<float> firstFrameX;
    int frames = 0;
    UseSeed();
    const auto result = scenetest::RunFrames(
        CityIntroMain, 3, [&](int frame) { frames = frame; },
        [&](const seam::DrawCall& call) {
            if (frames == 0 && call.kind == seam::DrawCall::Text && firstFrameX.size() < 20) {
                firstFrameX.push_back(call.x);
            }
        });
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.framesPresented, 3);
    ASSERT_EQ(cityLines.Count(), 20u);
    for (const auto& line : cityLines) {
        ASSERT_NE(CityFont(line->szFont), nullptr);
        EXPECT_EQ(line->szText.size(), 26u);
        EXPECT_EQ(line->iWidthOfCurrent, 0);
    }
    // A line of width 0 is past the left edge after its first move.
    ASSERT_EQ(firstFrameX.size(), 20u);
    for (float x : firstFrameX) EXPECT_EQ(x, 660.0f);
}
