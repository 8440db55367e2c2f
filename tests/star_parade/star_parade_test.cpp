// The star parade, run through its real main with virtual ticks: what each
// frame draws, how the stars move and blink and how Space ends it.
#include "star_parade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "scene_harness.h"
#include "starparade_assets.h"

namespace {

constexpr std::uint32_t kSeed = 12345;
const std::string kConsoleTexts =
    "    <640*480*32 screen successfully opened>    "
    "    <Mouse pointer hidden>    "
    "    <Screen properties OK>    ";
const std::string kBackgroundName = "./pictures/blue_wind.png";
const std::string kStarOpenName = "./pictures/ecran_constitution_equipe-STAR_SMALL_SIZE-LOOK1.png";
const std::string kStarClosedName = "./pictures/ecran_constitution_equipe-STAR_SMALL_SIZE-LOOK4.png";

void SeedThroughClock(std::uint32_t seed) {
    seam::SetMillisecondClock([seed] { return seed; });
}

int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xff); }

using testsupport::Picture;

// A picture decoded from the very bytes the program embeds.
Picture ScenePicture(const std::string& name) { return scenetest::EmbeddedPicture(starparade_assets, name); }

// The thirty-two stars a seed gives, built as the program builds them.
std::vector<TStar> StarsFromSeed(std::uint32_t seed) {
    SeedRandom(static_cast<int>(seed));
    std::vector<TStar> stars;
    for (int i = 0; i < 32; ++i) stars.push_back(*TStar::CreateStar());
    return stars;
}

// One frame's step of one star as the scene describes it, with the number
// the star draws in that frame.
void StepStar(TStar& star, int number) {
    star.iRotation += 1;
    if (star.iRotation > 360) star.iRotation = 0;
    star.iPosX += star.iSpeed;
    if (star.iPosX > 708) star.iPosX = -68;
    star.bEyeState = (number == 100 && star.bEyeState == 1) ? 0 : 1;
}

// ---------------------------------------------------------------------------
// Standard output and the Space bar

// A run whose hooks log what happened, in order: 'P' the layer handles
// events (the Space test, then WaitTick), 'D' a draw, 'F' a presentation.
// press(kind, count) is asked at each of them, count being how many of that
// kind have happened so far, this one included; true presses Space there.
struct Timeline {
    int exitCode = -1;
    std::string events;
    std::string output;
};

Timeline RunPressing(const std::function<bool(char, int)>& press, bool holdWithRepeats = false) {
    Timeline timeline;
    int counts[256] = {};
    auto happen = [&](char kind) {
        timeline.events += kind;
        if (press(kind, ++counts[static_cast<unsigned char>(kind)])) {
            seam::PressKey(KEY_SPACE);
            if (holdWithRepeats) {
                for (int i = 0; i < 5; ++i) seam::PressKey(KEY_SPACE, true);
            }
        }
    };
    SeedThroughClock(kSeed);
    seam::SetVirtualTicks(true);
    seam::SetPumpHook([&] { happen('P'); });
    seam::SetDrawHook([&](const seam::DrawCall&) { happen('D'); });
    seam::SetFlipHook([&] { happen('F'); });
    testing::internal::CaptureStdout();
    timeline.exitCode = seam::RunMain(StarParadeMain);
    timeline.output = testing::internal::GetCapturedStdout();
    seam::Reset();
    return timeline;
}

// The events of a run of `frames` whole frames that Space then ends.
std::string FramesThenEnd(int frames) {
    std::string frame = "P" + std::string(33, 'D') + "PF";
    std::string events;
    for (int i = 0; i < frames; ++i) events += frame;
    return events + "P";
}

TEST(StarParadeSpace, EndsAtTheNextSpaceTestWithTheThreeTextsWritten) {
    struct Case {
        const char* what;
        std::function<bool(char, int)> press;
        bool hold;
        int frames;
    };
    const Case cases[] = {
        {"before the first frame", [](char kind, int n) { return kind == 'P' && n == 1; }, false, 0},
        {"while frame 3 draws its stars", [](char kind, int n) { return kind == 'D' && n == 2 * 33 + 12; },
         false, 3},
        {"while frame 3 waits for its tick", [](char kind, int n) { return kind == 'P' && n == 6; }, false,
         3},
        {"while frame 3 is presented", [](char kind, int n) { return kind == 'F' && n == 3; }, false, 3},
        {"held down from frame 5 on", [](char kind, int n) { return kind == 'F' && n == 5; }, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Timeline timeline = RunPressing(c.press, c.hold);
        EXPECT_EQ(timeline.exitCode, 0);
        EXPECT_EQ(timeline.events, FramesThenEnd(c.frames));
        // Byte for byte: the three texts, their spaces, no line break.
        EXPECT_EQ(timeline.output, kConsoleTexts);
    }
}

// The screen the scene presents on: full screen with no refresh rate asked
// for, which makes every presentation wait for vertical sync.
TEST(StarParadeScreen, PresentsFullScreenWithNoRefreshRateAskedFor) {
    int checked = 0;
    SeedThroughClock(kSeed);
    scenetest::RunFrames(StarParadeMain, 2, [&](int) {
        const seam::OpenedScreen screen = seam::ScreenAsOpened();
        ASSERT_TRUE(screen.open);
        EXPECT_EQ(screen.width, 640);
        EXPECT_EQ(screen.height, 480);
        EXPECT_EQ(screen.depth, 32);
        EXPECT_EQ(screen.refreshRate, 0);
        EXPECT_TRUE(screen.fullScreen);
        ++checked;
    });
    EXPECT_EQ(checked, 2);
}

// With the real 100-tick timer and real presentation the scene runs and ends
// the same way: nothing there waits for ever.
TEST(StarParadeScreen, RunsOnTheRealTimerAndEndsOnSpace) {
    int presented = 0;
    SeedThroughClock(kSeed);
    seam::SetFlipHook([&] { ++presented; });
    seam::SetPumpHook([&] {
        if (presented == 10) seam::PressKey(KEY_SPACE);
    });
    testing::internal::CaptureStdout();
    const int exitCode = seam::RunMain(StarParadeMain);
    const std::string output = testing::internal::GetCapturedStdout();
    seam::Reset();
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(presented, 10);
    EXPECT_EQ(output, kConsoleTexts);
}

// ---------------------------------------------------------------------------
// What every frame draws

// Checks one draw call against what the frame should draw there.
testing::AssertionResult DrawnAs(const seam::DrawCall& call, float x, float y, int red, int green, int blue,
                                 float rotation, float width, float height) {
    std::ostringstream got;
    got << "kind " << call.kind << " at " << call.x << "," << call.y << " size " << call.width << "x"
        << call.height << " colour " << call.red << "," << call.green << "," << call.blue << " alpha "
        << call.alpha << " blend " << call.blend << " rotation " << call.rotation << " scale " << call.scaleX
        << "," << call.scaleY;
    if (call.kind != seam::DrawCall::Image || call.x != x || call.y != y || call.red != red ||
        call.green != green || call.blue != blue || call.rotation != rotation || call.scaleX != 1.0f ||
        call.scaleY != 1.0f || call.alpha != 1.0f || call.blend != ALPHABLEND || call.width != width ||
        call.height != height) {
        return testing::AssertionFailure()
               << "expected a picture at " << x << "," << y << " colour " << red << "," << green << ","
               << blue << " rotation " << rotation << ", got " << got.str();
    }
    return testing::AssertionSuccess();
}

// Over a long run, every frame draws the background untinted at 0,0 and then
// each star, in building order, after its step: one degree more (360 then 0),
// its speed further right (past 708 back to -68), and the eyes closed only in
// a frame whose number is 100 while they were open. Each star takes one
// number a frame, right after the numbers of the build.
TEST(StarParadeFrames, EachFrameDrawsTheBackgroundThenEveryStarAfterItsStep) {
    const int frames = 1500;
    SeedThroughClock(kSeed);
    const scenetest::Trace trace = scenetest::TraceFrames(StarParadeMain, frames);
    ASSERT_EQ(trace.result.exitCode, 0);
    ASSERT_EQ(trace.result.framesPresented, frames);
    ASSERT_EQ(trace.frames.size(), static_cast<std::size_t>(frames));

    std::vector<TStar> stars = StarsFromSeed(kSeed);
    ASSERT_FALSE(trace.frames[0].empty());
    const TImage* backgroundImage = trace.frames[0][0].image;
    const TImage* openImage = nullptr;
    const TImage* closedImage = nullptr;
    int closings = 0, hundredsWhileClosed = 0, wraps = 0, turns = 0;
    for (int f = 0; f < frames; ++f) {
        const auto& calls = trace.frames[f];
        ASSERT_EQ(calls.size(), 33u) << "frame " << f + 1;
        ASSERT_TRUE(DrawnAs(calls[0], 0, 0, 255, 255, 255, 0, 640, 480)) << "background, frame " << f + 1;
        ASSERT_EQ(calls[0].image, backgroundImage);
        for (int k = 0; k < 32; ++k) {
            TStar& star = stars[k];
            const int number = RandomRange(100, 1);
            if (number == 100 && star.bEyeState == 0) ++hundredsWhileClosed;
            const int before = star.iPosX;
            StepStar(star, number);
            if (star.bEyeState == 0) ++closings;
            if (star.iPosX < before) ++wraps;
            if (star.iRotation == 0) ++turns;
            const seam::DrawCall& call = calls[k + 1];
            ASSERT_TRUE(DrawnAs(call, static_cast<float>(star.iPosX), static_cast<float>(star.iPosY),
                                star.iColorR, star.iColorG, star.iColorB, static_cast<float>(star.iRotation),
                                67, 60))
                << "frame " << f + 1 << ", star " << k;
            const TImage*& expected = star.bEyeState == 1 ? openImage : closedImage;
            if (!expected) expected = call.image;
            ASSERT_EQ(call.image, expected)
                << "frame " << f + 1 << ", star " << k << ", eyes " << (star.bEyeState ? "open" : "closed");
        }
    }
    EXPECT_NE(openImage, closedImage);
    EXPECT_NE(openImage, backgroundImage);
    EXPECT_NE(closedImage, backgroundImage);
    // The run went through the cases that matter: stars that closed their
    // eyes, a 100 right after a closed frame, wraps and full turns.
    EXPECT_GT(closings, 0);
    EXPECT_GT(hundredsWhileClosed, 0);
    EXPECT_GE(wraps, 32);
    EXPECT_GE(turns, 32 * 4);

    // The stars the program keeps are the ones it drew.
    ASSERT_EQ(starList.Count(), 32u);
    for (int k = 0; k < 32; ++k) {
        EXPECT_EQ(starList[k]->iPosX, stars[k].iPosX);
        EXPECT_EQ(starList[k]->iRotation, stars[k].iRotation);
        EXPECT_EQ(starList[k]->bEyeState, stars[k].bEyeState);
    }
}

// The edges of the step, set up between two frames: where a star is drawn in
// the two frames that follow.
TEST(StarParadeFrames, StarsWrapPast708AndTurnThrough360And0) {
    // clang-format off
    struct Case {
        int posX, speed, rotation;     // set after frame 1
        int drawnX2, drawnRotation2;   // drawn in frame 2
        int drawnX3, drawnRotation3;   // drawn in frame 3
    };
    const Case cases[] = {
        {705, 3, 359, 708, 360, -68, 0},  // 708 stays and is drawn
        {707, 3, 360, -68, 0, -65, 1},    // 710: the overshoot is dropped; 360 goes to 0
        {706, 3, 0, -68, 1, -65, 2},      // 709 is already past; 0 goes to 1
        {707, 1, 100, 708, 101, -68, 102},
        {708, 2, 200, -68, 201, -66, 202},
        {-68, 1, 1, -67, 2, -66, 3},
        {600, 2, 358, 602, 359, 604, 360},
    };
    // clang-format on
    const int count = static_cast<int>(std::size(cases));
    std::vector<std::vector<seam::DrawCall>> drawn(4);
    int frame = 1;
    SeedThroughClock(kSeed);
    const scenetest::RunResult result = scenetest::RunFrames(
        StarParadeMain, 3,
        [&](int presented) {
            frame = presented + 1;
            if (presented != 1) return;
            for (int k = 0; k < count; ++k) {
                starList[k]->iPosX = cases[k].posX;
                starList[k]->iSpeed = cases[k].speed;
                starList[k]->iRotation = cases[k].rotation;
            }
        },
        [&](const seam::DrawCall& call) {
            if (frame < 4) drawn[frame].push_back(call);
        });
    ASSERT_EQ(result.framesPresented, 3);
    ASSERT_EQ(drawn[2].size(), 33u);
    ASSERT_EQ(drawn[3].size(), 33u);
    for (int k = 0; k < count; ++k) {
        SCOPED_TRACE(testing::Message() << "star " << k << " at " << cases[k].posX << " speed "
                                        << cases[k].speed << " angle " << cases[k].rotation);
        EXPECT_EQ(drawn[2][k + 1].x, cases[k].drawnX2);
        EXPECT_EQ(drawn[2][k + 1].rotation, cases[k].drawnRotation2);
        EXPECT_EQ(drawn[3][k + 1].x, cases[k].drawnX3);
        EXPECT_EQ(drawn[3][k + 1].rotation, cases[k].drawnRotation3);
    }
}

// ---------------------------------------------------------------------------
// Pixels

// How many pixels of the frame differ from the background with one star
// drawn over it: the picture tinted, centred at cx,cy, turned by angle
// degrees, blended by its alpha. Pixels that no point of the star can reach
// must be the background exactly; under the star a pixel may take either
// texel where its centre falls on a texel edge, within 2 levels.
int LoneStarMismatches(const std::vector<std::uint32_t>& frame, const Picture& background,
                       const Picture& star, int cx, int cy, double angle, int red, int green, int blue,
                       int* starPixels = nullptr) {
    const double r = angle * std::acos(-1.0) / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    const int tint[3] = {red, green, blue};
    int mismatches = 0, covered = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const std::uint32_t got = frame[static_cast<std::size_t>(y) * 640 + x];
            const std::uint32_t under = background.At(x, y);
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy >= 46.0 * 46.0) {
                if ((got & 0xffffff) != (under & 0xffffff)) ++mismatches;
                continue;
            }
            const double u = c * dx + s * dy + 33.5, v = -s * dx + c * dy + 30.0;
            bool matched = false;
            for (double eu : {-0.02, 0.02}) {
                for (double ev : {-0.02, 0.02}) {
                    const int tu = static_cast<int>(std::floor(u + eu)),
                              tv = static_cast<int>(std::floor(v + ev));
                    std::uint32_t texel = 0;
                    if (tu >= 0 && tu < star.width && tv >= 0 && tv < star.height) texel = star.At(tu, tv);
                    const double a = Channel(texel, 24) / 255.0;
                    bool close = true;
                    for (int ch = 0; ch < 3; ++ch) {
                        const int shift = 16 - 8 * ch;
                        const double source = Channel(texel, shift) * tint[ch] / 255.0;
                        const double want = source * a + Channel(under, shift) * (1.0 - a);
                        close = close && std::abs(Channel(got, shift) - want) <= 2.0;
                    }
                    matched = matched || close;
                }
            }
            if (!matched) ++mismatches;
            if ((got & 0xffffff) != (under & 0xffffff)) ++covered;
        }
    }
    if (starPixels) *starPixels = covered;
    return mismatches;
}

// The eye state of star k in each frame (from 1) that the seed gives.
std::vector<std::vector<int>> EyeStatesFromSeed(std::uint32_t seed, int frames) {
    std::vector<TStar> stars = StarsFromSeed(seed);
    std::vector<std::vector<int>> eyes(frames + 1, std::vector<int>(32, 1));
    for (int f = 1; f <= frames; ++f) {
        for (int k = 0; k < 32; ++k) {
            StepStar(stars[k], RandomRange(100, 1));
            eyes[f][k] = stars[k].bEyeState;
        }
    }
    return eyes;
}

TEST(StarParadePixels, TheBackgroundCoversTheScreenUntinted) {
    const Picture background = ScenePicture(kBackgroundName);
    ASSERT_EQ(background.width, 640);
    ASSERT_EQ(background.height, 480);
    std::vector<std::uint32_t> frame;
    std::vector<std::pair<int, int>> centres;
    SeedThroughClock(kSeed);
    scenetest::RunFrames(
        StarParadeMain, 1, [&](int) { frame = seam::ReadBackBuffer(); },
        [&](const seam::DrawCall& call) {
            if (call.width == 67) centres.emplace_back(static_cast<int>(call.x), static_cast<int>(call.y));
        });
    ASSERT_EQ(frame.size(), 640u * 480u);
    ASSERT_EQ(centres.size(), 32u);
    int compared = 0, mismatches = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            bool nearStar = false;
            for (const auto& [cx, cy] : centres) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                nearStar = nearStar || dx * dx + dy * dy < 46.0 * 46.0;
            }
            if (nearStar) continue;
            ++compared;
            if ((frame[static_cast<std::size_t>(y) * 640 + x] & 0xffffff) !=
                (background.At(x, y) & 0xffffff)) {
                ++mismatches;
            }
        }
    }
    EXPECT_GT(compared, 640 * 300);
    EXPECT_EQ(mismatches, 0);
}

// One star alone on the screen (the others moved far off the left edge):
// its pixels are its picture, tinted, turned and centred on its position.
TEST(StarParadePixels, AStarIsDrawnCentredWithItsTintAndAngle) {
    const Picture background = ScenePicture(kBackgroundName);
    const Picture openStar = ScenePicture(kStarOpenName);
    const Picture closedStar = ScenePicture(kStarClosedName);
    ASSERT_EQ(openStar.width, 67);
    ASSERT_EQ(openStar.height, 60);
    ASSERT_EQ(closedStar.width, 67);
    ASSERT_EQ(closedStar.height, 60);

    // The first frame from 3 on in which a star closes its eyes.
    const std::vector<std::vector<int>> eyes = EyeStatesFromSeed(kSeed, 3000);
    int closingFrame = 0, closingStar = 0;
    for (int f = 3; f <= 3000 && !closingFrame; ++f) {
        for (int k = 0; k < 32 && !closingFrame; ++k) {
            if (eyes[f][k] == 0) closingFrame = f, closingStar = k;
        }
    }
    ASSERT_NE(closingFrame, 0);

    struct Case {
        const char* what;
        int frame, star, angle;
    };
    const Case cases[] = {
        {"upright", 2, 0, 360},
        {"a quarter turn clockwise", 2, 5, 90},
        {"turned 45 degrees", 2, 17, 45},
        {"eyes closing", closingFrame, closingStar, 360},
        {"eyes open again the next frame", closingFrame + 1, closingStar, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint32_t> frame;
        TStar drawn;
        SeedThroughClock(kSeed);
        scenetest::RunFrames(StarParadeMain, c.frame, [&](int presented) {
            if (presented == c.frame - 1) {
                for (const auto& star : starList) star->iPosX = -400;
                TStar& lone = *starList[c.star];
                lone.iPosX = 320 - lone.iSpeed;
                lone.iRotation = c.angle == 0 ? 360 : c.angle - 1;
            }
            if (presented == c.frame) {
                frame = seam::ReadBackBuffer();
                drawn = *starList[c.star];
            }
        });
        ASSERT_EQ(frame.size(), 640u * 480u);
        ASSERT_EQ(drawn.iPosX, 320);
        ASSERT_EQ(drawn.iRotation, c.angle);
        ASSERT_EQ(drawn.bEyeState, eyes[c.frame][c.star]);
        const Picture& shown = drawn.bEyeState ? openStar : closedStar;
        const Picture& other = drawn.bEyeState ? closedStar : openStar;
        int starPixels = 0;
        EXPECT_EQ(LoneStarMismatches(frame, background, shown, 320, drawn.iPosY, c.angle, drawn.iColorR,
                                     drawn.iColorG, drawn.iColorB, &starPixels),
                  0);
        EXPECT_GT(starPixels, 1000);
        // The check tells the two pictures apart.
        EXPECT_GT(LoneStarMismatches(frame, background, other, 320, drawn.iPosY, c.angle, drawn.iColorR,
                                     drawn.iColorG, drawn.iColorB),
                  0);
    }
}

// The seed alone decides the run.
TEST(StarParadePixels, TheSameSeedGivesTheSameFrames) {
    auto digests = [](std::uint32_t seed) {
        std::vector<std::uint64_t> result;
        SeedThroughClock(seed);
        scenetest::RunFrames(StarParadeMain, 40,
                             [&](int) { result.push_back(scenetest::BackBufferDigest()); });
        return result;
    };
    const std::vector<std::uint64_t> first = digests(kSeed);
    const std::vector<std::uint64_t> again = digests(kSeed);
    const std::vector<std::uint64_t> other = digests(kSeed + 1);
    ASSERT_EQ(first.size(), 40u);
    EXPECT_EQ(first, again);
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_NE(first[i], other[i]) << "frame " << i + 1;
}

}  // namespace
