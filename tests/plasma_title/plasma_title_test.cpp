// The plasma title scene, run through its real main: where each layer is in
// every frame, what the screen shows, and when the Space bar ends it.
#include "plasma_title.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "plasmatitle_assets.h"
#include "scene_harness.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Where the four layers were drawn in one frame, read from its draw calls.
struct Layers {
    int leftX, rightX, upperY, lowerY;
};

bool operator==(const Layers& a, const Layers& b) {
    return a.leftX == b.leftX && a.rightX == b.rightX && a.upperY == b.upperY && a.lowerY == b.lowerY;
}

std::ostream& operator<<(std::ostream& os, const Layers& l) {
    return os << "left " << l.leftX << " right " << l.rightX << " upper " << l.upperY << " lower "
              << l.lowerY;
}

// The five draws of a frame, in drawing order: upper, right, lower, left,
// star. Checks what every frame must draw and gives the layer positions.
Layers ReadLayers(const std::vector<seam::DrawCall>& calls, int frame) {
    struct Expected {
        float width, height, alpha;
    };
    const Expected expected[5] = {
        {640, 960, 1.0f}, {1280, 480, 0.25f}, {640, 960, 0.5f}, {1280, 480, 0.75f}, {640, 480, 1.0f}};
    EXPECT_EQ(calls.size(), 5u) << "frame " << frame;
    if (calls.size() != 5u) return {};
    for (int i = 0; i < 5; ++i) {
        const seam::DrawCall& c = calls[i];
        SCOPED_TRACE("frame " + std::to_string(frame) + " draw " + std::to_string(i + 1));
        EXPECT_EQ(c.kind, seam::DrawCall::Image);
        EXPECT_EQ(c.width, expected[i].width);
        EXPECT_EQ(c.height, expected[i].height);
        EXPECT_EQ(c.alpha, expected[i].alpha);
        EXPECT_EQ(c.blend, ALPHABLEND);
        EXPECT_EQ(c.red, 255);
        EXPECT_EQ(c.green, 255);
        EXPECT_EQ(c.blue, 255);
        EXPECT_EQ(c.rotation, 0.0f);
        EXPECT_EQ(c.scaleX, 1.0f);
        EXPECT_EQ(c.scaleY, 1.0f);
    }
    // Horizontal layers sit at y 0, vertical ones at x 0, the star at 0,0.
    EXPECT_EQ(calls[0].x, 0.0f);
    EXPECT_EQ(calls[1].y, 0.0f);
    EXPECT_EQ(calls[2].x, 0.0f);
    EXPECT_EQ(calls[3].y, 0.0f);
    EXPECT_EQ(calls[4].x, 0.0f);
    EXPECT_EQ(calls[4].y, 0.0f);
    // Positions are whole pixels.
    for (const seam::DrawCall& c : calls) {
        EXPECT_EQ(c.x, static_cast<float>(static_cast<int>(c.x)));
        EXPECT_EQ(c.y, static_cast<float>(static_cast<int>(c.y)));
    }
    return {static_cast<int>(calls[3].x), static_cast<int>(calls[1].x), static_cast<int>(calls[0].y),
            static_cast<int>(calls[2].y)};
}

// A picture decoded from the very bytes the program embeds.
testsupport::Picture ScenePicture(const std::string& name) {
    testsupport::Picture picture = scenetest::EmbeddedPicture(plasmatitle_assets, name);
    EXPECT_FALSE(picture.pixels.empty()) << "cannot decode " << name;
    return picture;
}

int Channel(std::uint32_t argb, int c) { return static_cast<int>((argb >> (16 - 8 * c)) & 0xff); }

}  // namespace

// Every frame draws the four layers and the star in order, at their alphas,
// and the positions follow the back-and-forth sweep.
TEST(PlasmaTitle, LayersSweepBackAndForthWithinTheirRanges) {
    const int frames = 1921;
    scenetest::Trace trace = scenetest::TraceFrames(PlasmaTitleMain, frames);
    ASSERT_EQ(trace.result.exitCode, 0);
    ASSERT_EQ(trace.result.framesPresented, frames);
    ASSERT_EQ(trace.frames.size(), static_cast<std::size_t>(frames));

    std::vector<Layers> at(frames + 1);
    for (int n = 1; n <= frames; ++n) at[n] = ReadLayers(trace.frames[n - 1], n);
    ASSERT_FALSE(testing::Test::HasFailure());

    // The same two pictures for the upper and lower layers in every frame,
    // and they are different pictures (likewise left and right).
    for (int n = 2; n <= frames; ++n) {
        for (int i = 0; i < 5; ++i) ASSERT_EQ(trace.frames[n - 1][i].image, trace.frames[0][i].image) << n;
    }
    EXPECT_NE(trace.frames[0][0].image, trace.frames[0][2].image);
    EXPECT_NE(trace.frames[0][1].image, trace.frames[0][3].image);

    const std::map<int, Layers> known = {
        {1, {-638, -2, -478, -2}},     {120, {-400, -240, -240, -240}}, {160, {-320, -320, -160, -320}},
        {240, {-160, -480, 0, -480}},  {241, {-158, -482, -2, -478}},   {320, {0, -640, -160, -320}},
        {321, {-2, -638, -162, -318}}, {480, {-320, -320, -480, 0}},    {481, {-322, -318, -478, -2}},
        {640, {-640, 0, -160, -320}},  {641, {-638, -2, -158, -322}},   {720, {-480, -160, 0, -480}},
        {960, {0, -640, -480, 0}},     {1920, {-640, 0, -480, 0}},      {1921, {-638, -2, -478, -2}},
    };
    for (const auto& [n, layers] : known) EXPECT_EQ(at[n], layers) << "frame " << n;

    for (int n = 1; n <= frames; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        const Layers& l = at[n];
        EXPECT_EQ(l.leftX + l.rightX, -640);
        EXPECT_EQ(l.upperY + l.lowerY, -480);
        for (int x : {l.leftX, l.rightX}) EXPECT_TRUE(x >= -640 && x <= 0) << x;
        for (int y : {l.upperY, l.lowerY}) EXPECT_TRUE(y >= -480 && y <= 0) << y;
        if (n > 1) {
            // Never rests: 2 pixels every frame, an end shown in one frame only.
            EXPECT_EQ(std::abs(l.leftX - at[n - 1].leftX), 2);
            EXPECT_EQ(std::abs(l.upperY - at[n - 1].upperY), 2);
        }
        if (n > 1920) {
            EXPECT_EQ(l, at[n - 1920]);
        }
    }
}

// The whole scene repeats every 1920 frames.
TEST(PlasmaTitle, Frame1921ShowsTheSamePictureAsFrame1) {
    std::vector<std::uint32_t> first, second, last;
    scenetest::RunResult run = scenetest::RunFrames(PlasmaTitleMain, 1921, [&](int n) {
        if (n == 1) first = seam::ReadBackBuffer();
        if (n == 2) second = seam::ReadBackBuffer();
        if (n == 1921) last = seam::ReadBackBuffer();
    });
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.framesPresented, 1921);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(kWidth * kHeight));
    EXPECT_NE(first, second) << "the layers do not move";
    EXPECT_TRUE(first == last) << "frame 1921 differs from frame 1";
}

// Each screen pixel is the four opaque layers blended in order under the
// star: 0.75 left + 0.125 lower + 0.03125 right + 0.09375 upper where the
// star is transparent, the star's own colour where it is opaque. Checked at
// frames that put the layers at their ends, where a gap would show black.
TEST(PlasmaTitle, ScreenIsTheBlendOfTheFourLayersUnderTheStar) {
    const testsupport::Picture left = ScenePicture("./pictures/left_plasma_component2.png");
    const testsupport::Picture right = ScenePicture("./pictures/right_plasma_component2.png");
    const testsupport::Picture upper = ScenePicture("./pictures/upper_plasma_component2.png");
    const testsupport::Picture lower = ScenePicture("./pictures/lower_plasma_component2.png");
    const testsupport::Picture star = ScenePicture("./pictures/big_yellow_star_eyes_open.png");
    ASSERT_FALSE(testing::Test::HasFailure());
    ASSERT_EQ(star.width, kWidth);
    ASSERT_EQ(star.height, kHeight);

    // The star must hold transparent, opaque black and opaque yellow pixels,
    // or this test would prove nothing about them.
    int transparent = 0, opaqueBlack = 0, opaqueYellow = 0;
    for (const std::uint32_t s : star.pixels) {
        if (testsupport::Alpha(s) == 0) ++transparent;
        if (s == 0xFF000000u) ++opaqueBlack;
        if (s == 0xFFFFCC00u) ++opaqueYellow;
    }
    ASSERT_GT(transparent, 0);
    ASSERT_GT(opaqueBlack, 0);
    ASSERT_GT(opaqueYellow, 0);

    const std::vector<int> checked = {1, 240, 320, 480, 640};
    std::vector<seam::DrawCall> calls;
    int framesChecked = 0;
    scenetest::RunResult run = scenetest::RunFrames(
        PlasmaTitleMain, checked.back(),
        [&](int n) {
            std::vector<seam::DrawCall> frameCalls = std::move(calls);
            calls.clear();
            if (std::find(checked.begin(), checked.end(), n) == checked.end()) return;
            ++framesChecked;
            const Layers l = ReadLayers(frameCalls, n);
            const std::vector<std::uint32_t> screen = seam::ReadBackBuffer();
            ASSERT_EQ(screen.size(), static_cast<std::size_t>(kWidth * kHeight));
            int worst = 0, wrong = 0, blackShown = 0;
            std::string firstWrong;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const std::uint32_t got = screen[static_cast<std::size_t>(y) * kWidth + x];
                    const std::uint32_t s = star.At(x, y);
                    const int starAlpha = testsupport::Alpha(s);
                    const double a = starAlpha / 255.0;
                    bool sameAsBlack = true;
                    for (int c = 0; c < 3; ++c) {
                        const double plasma = 0.75 * Channel(left.At(x - l.leftX, y), c) +
                                              0.125 * Channel(lower.At(x, y - l.lowerY), c) +
                                              0.03125 * Channel(right.At(x - l.rightX, y), c) +
                                              0.09375 * Channel(upper.At(x, y - l.upperY), c);
                        const double want = a * Channel(s, c) + (1 - a) * plasma;
                        const int diff = static_cast<int>(std::abs(Channel(got, c) - want) + 0.5);
                        // Opaque star pixels are copied; the rest is blended.
                        const int tolerance = starAlpha == 255 ? 0 : 3;
                        if (diff > worst) worst = diff;
                        if (diff > tolerance && wrong++ == 0) {
                            std::ostringstream os;
                            os << "pixel " << x << "," << y << " channel " << c << " got " << Channel(got, c)
                               << " want " << want << " star alpha " << starAlpha;
                            firstWrong = os.str();
                        }
                        // Black that the star does not put there is cleared screen.
                        const double blackWant = a * Channel(s, c);
                        if (std::abs(Channel(got, c) - blackWant) > 3) sameAsBlack = false;
                    }
                    if (starAlpha < 255 && sameAsBlack) ++blackShown;
                }
            }
            EXPECT_EQ(wrong, 0) << "frame " << n << " (" << l << "): " << firstWrong << "; worst " << worst;
            EXPECT_EQ(blackShown, 0) << "frame " << n << ": cleared black shows through";
        },
        [&](const seam::DrawCall& call) { calls.push_back(call); });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(framesChecked, static_cast<int>(checked.size()));
}

// The Space bar is asked about once a frame, before the frame is computed:
// a press ends the program after the frame it came in, and nothing of the
// next frame is drawn.
TEST(PlasmaTitle, SpaceEndsTheSceneBeforeTheNextFrame) {
    enum When { BeforeFirstFrame, WhileDrawing, WhileWaiting };
    struct Case {
        const char* name;
        When when;
        int frame;  // the frame during which Space goes down
        bool held;  // the key stays down and repeats
    };
    const Case cases[] = {
        {"before the first frame", BeforeFirstFrame, 0, false},
        {"held before the first frame", BeforeFirstFrame, 0, true},
        {"while frame 1 is drawn", WhileDrawing, 1, false},
        {"while frame 7 is drawn", WhileDrawing, 7, false},
        {"while frame 7 waits for its tick", WhileWaiting, 7, false},
        {"held from frame 3 on", WhileDrawing, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int presented = 0, draws = 0, drawsInFrame = 0;
        // Events are handled twice between two flips (the wait after one
        // frame, the Space test before the next) and never while drawing.
        int pumpsSinceFlip = 0, pumpsAtFirstDraw = 0, pumpsWhileDrawing = 0;
        std::vector<int> pumpsBetweenFlips;
        bool pressed = false;
        bool hiddenPointer = true;
        auto press = [&] {
            if (c.held && pressed) {
                seam::PressKey(KEY_SPACE, true);
                return;
            }
            if (pressed) return;
            pressed = true;
            seam::PressKey(KEY_SPACE);
        };
        seam::SetVirtualTicks(true);
        seam::SetFlipHook([&] {
            if (presented > 0) pumpsBetweenFlips.push_back(pumpsSinceFlip);
            pumpsWhileDrawing += pumpsSinceFlip - pumpsAtFirstDraw;
            pumpsSinceFlip = 0;
            ++presented;
            drawsInFrame = 0;
            if (SDL_ShowCursor(SDL_QUERY) != SDL_DISABLE) hiddenPointer = false;
        });
        seam::SetDrawHook([&](const seam::DrawCall&) {
            ++draws;
            if (drawsInFrame == 0) pumpsAtFirstDraw = pumpsSinceFlip;
            // Press in the middle of the frame's drawing (after the second
            // layer), so that the frame still has to finish.
            if (++drawsInFrame == 2 && c.when == WhileDrawing && presented + 1 >= c.frame) press();
        });
        seam::SetPumpHook([&] {
            ++pumpsSinceFlip;
            if (c.when == BeforeFirstFrame || (c.when == WhileWaiting && presented >= c.frame) ||
                (c.held && pressed)) {
                press();
            }
        });
        const int exitCode = seam::RunMain(PlasmaTitleMain);
        seam::Reset();
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(presented, c.frame);
        EXPECT_EQ(draws, 5 * c.frame);
        EXPECT_TRUE(hiddenPointer);
        EXPECT_EQ(pumpsWhileDrawing, 0);
        EXPECT_EQ(pumpsBetweenFlips, std::vector<int>(c.frame > 1 ? c.frame - 1 : 0, 2));
    }
}
