// The UFO's flight and the story's caption schedule, as the real scene draws
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <tuple>

#include "city_test_support.h"
#include "scene_harness.h"

using namespace citytest;

namespace {

struct Text {
    std::string text;
    int x, y, r, g, b;
    bool operator==(const Text&) const = default;
};

const std::vector<std::vector<Text>> kCaptions = {
    {},
    {{"Dr Zembo wandered", 10, 10, 255, 255, 255}, {"alone through...", 50, 60, 255, 255, 255}},
    {{"...the black' n", 10, 10, 255, 255, 255}, {"white city...", 50, 60, 255, 255, 255}},
    {{"...for so long", 10, 10, 255, 255, 255}, {"that he was...", 50, 60, 255, 255, 255}},
    {{"...about to become...", 10, 10, 255, 255, 255}},
    {{".", 10, 10, 255, 255, 255},
     {".", 50, 10, 255, 255, 255},
     {".", 90, 10, 255, 255, 255},
     {"G", 130, 10, 254, 0, 0},
     {"A", 170, 10, 241, 124, 54},
     {"Y", 210, 10, 255, 255, 0},
     {"!", 260, 10, 1, 192, 0},
     {"!", 300, 10, 0, 0, 192},
     {"!", 340, 10, 121, 0, 191}},
};

// The expected y of the UFO in frame n (from 1): up from 251 to 220 in frame
// 32, then down and up between 220 and 240 every 40 frames.
int UfoY(int frame) {
    if (frame < 32) return 252 - frame;
    const int phase = (frame - 32) % 40;
    return 220 + (phase <= 20 ? phase : 40 - phase);
}

}  // namespace

TEST(CityIntroUfo, FliesInThreeAFrameThenHoversAt283) {
    constexpr int kFrames = 250;
    std::vector<seam::DrawCall> ufo;
    UseSeed();
    scenetest::RunFrames(CityIntroMain, kFrames, {}, [&](const seam::DrawCall& call) {
        // The UFO: the one picture of 78 x 76.
        if (call.kind == seam::DrawCall::Image && call.width == 78 && call.height == 76) ufo.push_back(call);
    });
    ASSERT_EQ(ufo.size(), std::size_t(kFrames));
    for (int frame = 1; frame <= kFrames; ++frame) {
        const seam::DrawCall& call = ufo[frame - 1];
        SCOPED_TRACE("frame " + std::to_string(frame));
        ASSERT_EQ(call.x, float(frame <= 120 ? -80 + 3 * frame : 283));
        ASSERT_EQ(call.y, float(UfoY(frame)));
        ASSERT_EQ(call.red, 255);
        ASSERT_EQ(call.green, 255);
        ASSERT_EQ(call.blue, 255);
        ASSERT_EQ(call.alpha, 1.0f);
        ASSERT_EQ(call.blend, int(MASKBLEND));
        ASSERT_EQ(call.rotation, 0.0f);
        ASSERT_EQ(call.scaleX, 1.0f);
        ASSERT_EQ(call.scaleY, 1.0f);
    }
    // By name: the first frame, the last step of the fly-in, the turns.
    EXPECT_EQ(std::tie(ufo[0].x, ufo[0].y), std::make_tuple(-77.0f, 251.0f));
    EXPECT_EQ(ufo[119].x, 280.0f);
    EXPECT_EQ(ufo[120].x, 283.0f);
    EXPECT_EQ(ufo[31].y, 220.0f);
    EXPECT_EQ(ufo[51].y, 240.0f);
    EXPECT_EQ(ufo[71].y, 220.0f);
    EXPECT_EQ(ufo[91].y, 240.0f);
    for (const auto& call : ufo) EXPECT_TRUE(call.x != 281.0f && call.x != 282.0f);
}

// The UFO on screen in its own colours, over the skyline: in frame 10 its
// right part shows at the left edge; in frame 200 it hovers at x 283.
TEST(CityIntroUfo, DrawnOverTheSkylineInItsOwnColours) {
    const Picture picture = ScenePicture("./pictures/dr_zembo_in_ufo.png");
    ASSERT_EQ(picture.width, 78);
    ASSERT_EQ(picture.height, 76);
    struct Shot {
        int frame, x, y;
        std::vector<std::uint32_t> pixels;
    };
    std::vector<Shot> shots = {{10, -50, UfoY(10), {}}, {200, 283, UfoY(200), {}}};
    UseSeed();
    scenetest::RunFrames(CityIntroMain, 200, [&](int frame) {
        for (Shot& shot : shots) {
            if (shot.frame == frame) shot.pixels = seam::ReadBackBuffer();
        }
    });
    for (const Shot& shot : shots) {
        SCOPED_TRACE("frame " + std::to_string(shot.frame));
        ASSERT_EQ(shot.pixels.size(), 640u * 480u);
        int checked = 0, overSkyline = 0;
        for (int py = 0; py < picture.height; ++py) {
            for (int px = 0; px < picture.width; ++px) {
                const int sx = shot.x + px, sy = shot.y + py;
                if (sx < 0 || sx >= 640 || (picture.At(px, py) >> 24) != 255) continue;
                ASSERT_EQ(Rgb(shot.pixels[std::size_t(sy) * 640 + sx]), Rgb(picture.At(px, py)))
                    << "picture pixel " << px << "," << py;
                ++checked;
                if (sy >= 255) ++overSkyline;
            }
        }
        EXPECT_GT(checked, 10);
        EXPECT_GT(overSkyline, 5);
    }
}

// Every frame of three story cycles: which caption, and its exact texts,
// places, colours and font.
TEST(CityIntroCaptions, FollowTheScheduleAndRepeat) {
    constexpr int kFrames = 2300;
    std::vector<int> shown;  // caption per frame, 0 for none
    std::vector<int> counterAtFlip;
    std::vector<Text> current;
    int skylineTexts = 0;
    UseSeed();
    scenetest::RunFrames(
        CityIntroMain, kFrames,
        [&](int) {
            int caption = -1;
            for (std::size_t c = 0; c < kCaptions.size(); ++c) {
                if (current == kCaptions[c]) caption = int(c);
            }
            ASSERT_NE(caption, -1) << "frame " << shown.size() + 1 << " drew an unknown caption, first text "
                                   << (current.empty() ? "" : current[0].text);
            shown.push_back(caption);
            counterAtFlip.push_back(frameCounter);
            current.clear();
            skylineTexts = 0;
        },
        [&](const seam::DrawCall& call) {
            if (call.kind != seam::DrawCall::Text) return;
            if (skylineTexts < 20) {
                ++skylineTexts;
                return;
            }
            EXPECT_EQ(call.font, CityFont("wel40").get());
            current.push_back({call.text, int(call.x), int(call.y), call.red, call.green, call.blue});
        });
    ASSERT_EQ(shown.size(), std::size_t(kFrames));

    // Runs of (caption, frames): the first cycle 752 frames, later ones 751.
    std::vector<std::pair<int, int>> expected = {{1, 150}, {0, 1},   {2, 149}, {0, 1},   {3, 149},
                                                 {0, 1},   {4, 149}, {0, 1},   {5, 150}, {0, 1}};
    const std::vector<std::pair<int, int>> later = {{1, 149}, {0, 1},   {2, 149}, {0, 1},   {3, 149},
                                                    {0, 1},   {4, 149}, {0, 1},   {5, 150}, {0, 1}};
    while (expected.size() < 40) expected.insert(expected.end(), later.begin(), later.end());
    std::vector<std::pair<int, int>> runs;
    for (int caption : shown) {
        if (!runs.empty() && runs.back().first == caption) {
            ++runs.back().second;
        } else {
            runs.push_back({caption, 1});
        }
    }
    // The run still under way at the end is cut short.
    ASSERT_LE(runs.size(), expected.size());
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) EXPECT_EQ(runs[i], expected[i]) << "run " << i;
    EXPECT_EQ(runs.back().first, expected[runs.size() - 1].first);
    EXPECT_LE(runs.back().second, expected[runs.size() - 1].second);
    EXPECT_GE(runs.size(), 21u);  // into the third cycle

    // The counter as the caption step leaves it at the flip: 0 in frame 1,
    // set back to 0 in frame 752, then 1 in frame 753.
    EXPECT_EQ(counterAtFlip[0], 0);
    EXPECT_EQ(counterAtFlip[750], 750);
    EXPECT_EQ(counterAtFlip[751], 0);
    EXPECT_EQ(counterAtFlip[752], 1);
    EXPECT_EQ(counterAtFlip[1502], 0);
}

// Captions on screen: caption 1 in white in frame 1; the punch line's
// characters in their colours, each starting at its fixed place.
TEST(CityIntroCaptions, ShowOnScreenInTheirColoursAndPlaces) {
    std::vector<std::uint32_t> first, punch;
    UseSeed();
    scenetest::RunFrames(CityIntroMain, 602, [&](int frame) {
        if (frame == 1) first = seam::ReadBackBuffer();
        if (frame == 602) punch = seam::ReadBackBuffer();
    });
    ASSERT_EQ(first.size(), 640u * 480u);
    ASSERT_EQ(punch.size(), 640u * 480u);

    // Leftmost and topmost pixel of a colour within the caption rows, where
    // the sky has another colour.
    const Picture sky = ScenePicture("./pictures/greyscale_background5.png");
    auto extent = [&](const std::vector<std::uint32_t>& pixels, std::uint32_t rgb, int top, int bottom) {
        int left = INT_MAX, up = INT_MAX;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < 640; ++x) {
                if (Rgb(pixels[std::size_t(y) * 640 + x]) == rgb && Rgb(sky.At(x, y)) != rgb) {
                    left = std::min(left, x);
                    up = std::min(up, y);
                }
            }
        }
        return std::make_pair(left, up);
    };
    // Caption 1's lines, white, starting near x 10 and x 50.
    const auto line1 = extent(first, 0xFFFFFF, 0, 58);
    const auto line2 = extent(first, 0xFFFFFF, 60, 110);
    EXPECT_GE(line1.first, 10);
    EXPECT_LT(line1.first, 20);
    EXPECT_GE(line2.first, 50);
    EXPECT_LT(line2.first, 60);
    EXPECT_GE(line1.second, 10);

    for (const Text& c : kCaptions[5]) {
        if (c.text == ".") continue;  // white: caption 1 shows white at these places
        const auto at = extent(punch, Rgb(c.r, c.g, c.b), 0, 120);
        EXPECT_GE(at.first, c.x) << c.text << " at " << c.x;
        EXPECT_LT(at.first, c.x + 15) << c.text << " at " << c.x;
        EXPECT_GE(at.second, 10) << c.text << " at " << c.x;
    }
}
