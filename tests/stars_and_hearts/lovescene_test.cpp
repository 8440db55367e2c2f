// The stars-and-hearts scene, run through its real main with virtual ticks:
// what each frame draws, the pixels of the back buffer, the random sequence
// and the Space bar.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "lovescene_assets.h"
#include "scene_harness.h"
#include "stars_and_hearts.h"
#include "test_seam.h"

namespace {

constexpr int kRecords = 100;
constexpr int kBackgroundIndex = 0;  // pictures of a frame: background, the records, the cloud
constexpr int kCloudIndex = kRecords + 1;
constexpr int kPicturesPerFrame = kRecords + 2;

constexpr std::uint32_t kStarTint = 0xFFFB49C7;   // 251, 73, 199
constexpr std::uint32_t kHeartTint = 0xFFFA24BB;  // 250, 36, 187
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;

// Record n (1 to 100) as the scene builds it.
struct Plan {
    bool star;
    int x, y, red, green, blue, speed;
};
Plan PlanOf(int n) {
    static constexpr int starX[5] = {35, 178, 320, 462, 604};
    static constexpr int heartX[5] = {106, 248, 390, 532, 674};
    const int m = (n - 1) % 50;
    const bool star = n <= 50;
    return star ? Plan{true, starX[m / 10], -60 + 60 * (m % 10), 251, 73, 199, 1}
                : Plan{false, heartX[m / 10], -60 + 60 * (m % 10), 250, 36, 187, -1};
}

// The first hundred numbers of the unseeded generator, as 360-to-1 draws.
std::vector<int> StartAngles() {
    SeedRandom(0);
    std::vector<int> angles;
    for (int n = 0; n < kRecords; ++n) angles.push_back(RandomRange(360, 1));
    return angles;
}

// A seed after which the next RandomRange(high, 1) gives `high`: a test
// reseeds the generator at a chosen moment to make a blink or a bar happen.
int SeedGivingTop(int high) {
    for (int seed = 1;; ++seed) {
        SeedRandom(seed);
        if (RandomRange(high, 1) == high) return seed;
    }
}

struct Draw {
    const TImage* image;
    float x, y, width, height;
    int red, green, blue;
    float rotation, scaleX, scaleY;
};
Draw Compact(const seam::DrawCall& c) {
    return {c.image, c.x, c.y, c.width, c.height, c.red, c.green, c.blue, c.rotation, c.scaleX, c.scaleY};
}

struct Frame {
    std::vector<Draw> pictures;
    std::vector<Draw> rects;
};

struct Play {
    int exitCode = -1;
    std::vector<Draw> stripes;  // drawn before the first frame
    std::vector<Frame> frames;
};

// Plays `frames` frames (Space then ends the scene). afterPicture(frame,
// count) runs after each picture drawn, count pictures into that frame;
// onFrame(frame) runs with the frame's back buffer ready to read.
Play PlayFrames(int frames, const std::function<void(int, int)>& afterPicture = {},
                const std::function<void(int)>& onFrame = {}) {
    Play play;
    play.frames.reserve(frames);
    Frame current;
    int frame = 1;
    const auto run = scenetest::RunFrames(
        StarsAndHeartsMain, frames,
        [&](int n) {
            if (onFrame && n <= frames) onFrame(n);
            play.frames.push_back(std::move(current));
            current = Frame{};
            frame = n + 1;
        },
        [&](const seam::DrawCall& call) {
            if (call.kind == seam::DrawCall::Image) {
                current.pictures.push_back(Compact(call));
                if (afterPicture) afterPicture(frame, int(current.pictures.size()));
            } else if (call.kind == seam::DrawCall::Rect) {
                (frame == 1 && current.pictures.empty() ? play.stripes : current.rects)
                    .push_back(Compact(call));
            }
        });
    play.exitCode = run.exitCode;
    // The press after frame `frames` is seen while the next frame is drawn,
    // and that frame is still finished and presented.
    EXPECT_EQ(run.framesPresented, frames + 1);
    if (int(play.frames.size()) > frames) play.frames.resize(frames);
    return play;
}

using Rgb = std::array<int, 3>;
Rgb ColourOf(const Draw& d) { return {d.red, d.green, d.blue}; }

// The background and the cloud: a whole-screen picture at 0,0, unturned,
// unscaled and untinted.
void ExpectPlainFullScreen(const Draw& d) {
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, 0);
    EXPECT_EQ(d.width, 640);
    EXPECT_EQ(d.height, 480);
    EXPECT_EQ(d.rotation, 0);
    EXPECT_EQ(d.scaleX, 1);
    EXPECT_EQ(d.scaleY, 1);
    EXPECT_EQ(ColourOf(d), (Rgb{255, 255, 255}));
}

std::uint32_t Pixel(const std::vector<std::uint32_t>& buffer, int x, int y) { return buffer[y * 640 + x]; }

TEST(LovesceneScene, BuildsTheHundredRecordsOfTheTableInOrder) {
    // Space after the first stripe: the records stay as they were built.
    const auto run = scenetest::RunFrames(StarsAndHeartsMain, 0);
    ASSERT_EQ(run.exitCode, 0);
    const auto angles = StartAngles();
    ASSERT_EQ(graphicalObjects.Count(), std::size_t(kRecords));
    for (int n = 1; n <= kRecords; ++n) {
        SCOPED_TRACE("record " + std::to_string(n));
        const TGraphicalObject& go = *graphicalObjects[n - 1];
        const Plan plan = PlanOf(n);
        EXPECT_EQ(go.iID, 0);
        EXPECT_EQ(go.iColorR, plan.red);
        EXPECT_EQ(go.iColorG, plan.green);
        EXPECT_EQ(go.iColorB, plan.blue);
        EXPECT_EQ(go.iPosX, plan.x);
        EXPECT_EQ(go.iPosY, plan.y);
        EXPECT_EQ(go.iRotation, angles[n - 1]);
        EXPECT_EQ(go.iSpeed, plan.speed);
        EXPECT_EQ(go.iCurrentFrame, 1);
        EXPECT_EQ(go.iCounter, 0);
        EXPECT_EQ(go.szType, plan.star ? "star" : "heart");
        EXPECT_EQ(go.szName, plan.star ? "Star0" : "Heart0");
        EXPECT_EQ(go.fAlpha, 1.0f);
        EXPECT_EQ(go.fScaleX, 1.0f);
        EXPECT_EQ(go.fScaleY, 1.0f);
    }
}

TEST(LovesceneScene, PaintsNineStripesAndDrawsThemAsTheBackgroundOfEveryFrame) {
    std::vector<std::uint32_t> background;
    // The first frame as its first record comes: the background alone.
    const Play play = PlayFrames(2, [&](int frame, int count) {
        if (frame == 1 && count == 2) background = seam::ReadBackBuffer();
    });
    ASSERT_EQ(play.exitCode, 0);

    ASSERT_EQ(play.stripes.size(), 9u);
    for (int i = 1; i <= 9; ++i) {
        const Draw& s = play.stripes[i - 1];
        EXPECT_EQ(s.x, (i - 1) * 71 + 1);
        EXPECT_EQ(s.y, 0);
        EXPECT_EQ(s.width, 71);
        EXPECT_EQ(s.height, 480);
        const Rgb colour = i % 2 ? Rgb{250, 36, 187} : Rgb{251, 73, 199};
        EXPECT_EQ(ColourOf(s), colour) << "stripe " << i;
    }

    ASSERT_EQ(background.size(), 640u * 480u);
    int wrong = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 1; x < 640; ++x) {
            const int stripe = (x - 1) / 71 + 1;
            const std::uint32_t want = stripe % 2 ? kHeartTint : kStarTint;
            if (Pixel(background, x, y) != want && ++wrong <= 5) {
                ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << Pixel(background, x, y);
            }
        }
    }
    EXPECT_EQ(wrong, 0);

    for (const Frame& f : play.frames) {
        ASSERT_EQ(f.pictures.size(), std::size_t(kPicturesPerFrame));
        ExpectPlainFullScreen(f.pictures[kBackgroundIndex]);
    }
}

TEST(LovesceneScene, FirstFrameDrawsEveryRecordOneStepOn) {
    std::vector<std::uint32_t> shown;
    const Play play = PlayFrames(1, {}, [&](int) { shown = seam::ReadBackBuffer(); });
    ASSERT_EQ(play.exitCode, 0);
    ASSERT_EQ(play.frames.size(), 1u);
    const Frame& f = play.frames[0];
    ASSERT_EQ(f.pictures.size(), std::size_t(kPicturesPerFrame));
    const auto angles = StartAngles();

    for (int n = 1; n <= kRecords; ++n) {
        SCOPED_TRACE("record " + std::to_string(n));
        const Plan plan = PlanOf(n);
        const Draw& d = f.pictures[n];
        int y = plan.y + plan.speed;
        if (y <= -61) y = 540;  // the top-row hearts go straight back to the bottom
        EXPECT_EQ(d.x, plan.x);
        EXPECT_EQ(d.y, y);
        EXPECT_EQ(d.rotation, angles[n - 1] == 360 ? 0 : angles[n - 1] + 1);
        EXPECT_EQ(ColourOf(d), (Rgb{plan.red, plan.green, plan.blue}));
        EXPECT_EQ(d.scaleX, 1);
        EXPECT_EQ(d.scaleY, 1);
        EXPECT_EQ(d.width, 67);
        EXPECT_EQ(d.height, 60);
        // Every record starts with its eyes open: one picture per kind.
        EXPECT_EQ(d.image, f.pictures[plan.star ? 1 : 51].image);
    }
    EXPECT_NE(f.pictures[1].image, f.pictures[51].image);
    EXPECT_EQ(f.pictures[10].y, 481);  // bottom star
    EXPECT_EQ(f.pictures[51].y, 540);  // top heart, moved back at once
    EXPECT_EQ(f.pictures[52].y, -1);   // second heart
    EXPECT_EQ(f.pictures[60].y, 479);  // bottom heart

    ExpectPlainFullScreen(f.pictures[kCloudIndex]);

    // On the screen: the centre of each record left of the cloud's balloon
    // shows the record's tint, whatever its angle.
    ASSERT_EQ(shown.size(), 640u * 480u);
    for (int n = 1; n <= kRecords; ++n) {
        const Draw& d = f.pictures[n];
        if (d.x > 200 || d.y < 0 || d.y >= 480) continue;
        EXPECT_EQ(Pixel(shown, int(d.x), int(d.y)), PlanOf(n).star ? kStarTint : kHeartTint)
            << "record " << n << " at " << d.x << "," << d.y;
    }
}

TEST(LovesceneScene, RecordsWrapAroundAndComeBackAfter601Frames) {
    const Play play = PlayFrames(602);
    ASSERT_EQ(play.frames.size(), 602u);
    bool starAt539 = false;
    bool heartAtMinus60 = false;
    for (std::size_t k = 0; k + 1 < play.frames.size(); ++k) {
        const auto& now = play.frames[k].pictures;
        const auto& next = play.frames[k + 1].pictures;
        ASSERT_EQ(now.size(), std::size_t(kPicturesPerFrame));
        ASSERT_EQ(next.size(), std::size_t(kPicturesPerFrame));
        for (int n = 1; n <= kRecords; ++n) {
            const Plan plan = PlanOf(n);
            const float y = now[n].y;
            float want;
            if (plan.star) {
                starAt539 |= y == 539;
                want = y == 539 ? -61 : y + 1;
            } else {
                heartAtMinus60 |= y == -60;
                want = y == -60 ? 540 : y - 1;
            }
            ASSERT_EQ(next[n].y, want) << "record " << n << " after frame " << k + 1;
            ASSERT_EQ(next[n].x, plan.x) << "record " << n << " after frame " << k + 1;
            ASSERT_EQ(next[n].rotation, now[n].rotation == 360 ? 0 : now[n].rotation + 1);
            // Never drawn at 540 while falling, nor at -61 while rising.
            ASSERT_NE(next[n].y, plan.star ? 540 : -61);
        }
    }
    EXPECT_TRUE(starAt539);
    EXPECT_TRUE(heartAtMinus60);
    for (int n = 1; n <= kRecords; ++n) {
        EXPECT_EQ(play.frames[601].pictures[n].y, play.frames[0].pictures[n].y) << "record " << n;
    }
}

// Draws both heart pictures at the fifth heart column, x 674, at every
// angle the scene uses, the way the scene draws them; what the screen holds
// before and after is kept here.
std::vector<std::uint32_t> beforeHearts;
std::vector<std::uint32_t> afterHearts;
void DrawFifthHeartColumnAtEveryAngle() {
    for (const EmbeddedAssetEntry& e : lovescene_assets) RegisterEmbeddedAsset(e.name, e.bytes, e.size);
    InitPlatform();
    if (!OpenScreen(640, 480, 32, 60, 0)) return;
    beforeHearts = seam::ReadBackBuffer();
    for (const char* name : {"./pictures/heart-eyes_opened.png", "./pictures/heart-eyes_closed.png"}) {
        const TImagePtr heart = LoadImageAsset(std::string("incbin::") + name, 0);
        if (!heart) return;
        CenterImageHandle(heart);
        SetDrawColor(250, 36, 187);
        for (int angle = 0; angle <= 360; ++angle) {
            SetDrawRotation(float(angle));
            DrawImageAt(heart, 674, 240, 0);
        }
    }
    afterHearts = seam::ReadBackBuffer();
    EndProgram();
}

TEST(LovesceneScene, FifthHeartColumnNeverCoversAPixel) {
    ASSERT_EQ(seam::RunMain(DrawFifthHeartColumnAtEveryAngle), 0);
    ASSERT_EQ(afterHearts.size(), 640u * 480u);
    EXPECT_TRUE(beforeHearts == afterHearts);
}

TEST(LovesceneScene, BlinkShowsClosedEyesForFourFramesThenOpensThem) {
    const int blinkSeed = SeedGivingTop(1000);
    // Record 4, a star at x 35, closes its eyes in frame 5; record 54, a
    // heart at x 106, in frame 20. The reseed comes right before each one's
    // number.
    struct Blink {
        int record, frame;
    };
    const Blink blinks[] = {{4, 5}, {54, 20}};
    std::vector<std::vector<std::uint32_t>> shown(31);
    const Play play = PlayFrames(
        30,
        [&](int frame, int count) {
            for (const Blink& b : blinks)
                if (frame == b.frame && count == b.record) SeedRandom(blinkSeed);
        },
        [&](int frame) { shown[frame] = seam::ReadBackBuffer(); });
    ASSERT_EQ(play.frames.size(), 30u);

    for (const Blink& b : blinks) {
        SCOPED_TRACE("record " + std::to_string(b.record));
        const TImage* open = play.frames[0].pictures[b.record].image;
        const TImage* closed = play.frames[b.frame - 1].pictures[b.record].image;
        EXPECT_NE(closed, open);
        for (int frame = b.frame - 2; frame <= b.frame + 5; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const bool eyesClosed = frame >= b.frame && frame < b.frame + 4;
            const Draw& d = play.frames[frame - 1].pictures[b.record];
            EXPECT_EQ(d.image, eyesClosed ? closed : open);
            // The left eye's middle, turned with the record: black while
            // open, the record's tint while closed.
            const bool star = PlanOf(b.record).star;
            const float dx = star ? 29.0f - 33.5f : 28.0f - 33.5f;
            const float dy = star ? 29.5f - 30.0f : 24.5f - 30.0f;
            const float r = d.rotation * 3.14159265f / 180.0f;
            const int ex = int(std::floor(d.x + dx * std::cos(r) - dy * std::sin(r)));
            const int ey = int(std::floor(d.y + dx * std::sin(r) + dy * std::cos(r)));
            ASSERT_TRUE(ex >= 0 && ex < 640 && ey >= 0 && ey < 480);
            EXPECT_EQ(Pixel(shown[frame], ex, ey), eyesClosed ? (star ? kStarTint : kHeartTint) : kBlack);
        }
    }
}

TEST(LovesceneScene, BarGrowsAndShrinksOverTheFigureEyesIn24Frames) {
    const int barSeed = SeedGivingTop(200);
    // A 200 in frame 3 starts a cycle, one in frame 10 comes during it and
    // changes nothing, one in frame 27 starts the next cycle at once.
    const std::set<int> forced = {3, 10, 27};
    std::vector<std::vector<std::uint32_t>> shown(31);
    const Play play = PlayFrames(
        30,
        [&](int frame, int count) {
            if (count == kPicturesPerFrame && forced.count(frame)) SeedRandom(barSeed);
        },
        [&](int frame) { shown[frame] = seam::ReadBackBuffer(); });
    ASSERT_EQ(play.frames.size(), 30u);

    std::vector<int> heights;
    for (int h = 4; h <= 48; h += 4) heights.push_back(h);
    for (int h = 44; h >= 0; h -= 4) heights.push_back(h);
    ASSERT_EQ(heights.size(), 24u);

    for (int frame = 1; frame <= 30; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const auto& rects = play.frames[frame - 1].rects;
        int want = -1;  // no bar
        if (frame >= 3 && frame <= 26) want = heights[frame - 3];
        if (frame >= 27) want = heights[frame - 27];
        if (want < 0) {
            EXPECT_TRUE(rects.empty());
            continue;
        }
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].x, 500);
        EXPECT_EQ(rects[0].y, 400);
        EXPECT_EQ(rects[0].width, 60);
        EXPECT_EQ(rects[0].height, want);
        EXPECT_EQ(ColourOf(rects[0]), (Rgb{255, 255, 255}));
        // The bar covers the figure's eyes from the top down.
        for (int y = 406; y <= 443; ++y) {
            for (int x : {514, 548}) {
                ASSERT_EQ(Pixel(shown[frame], x, y), y < 400 + want ? kWhite : kBlack) << x << "," << y;
            }
        }
    }
}

TEST(LovesceneScene, RandomNumbersDecideBlinksAndBarsInTheirOrder) {
    constexpr int kFrames = 1000;
    const Play play = PlayFrames(kFrames);
    ASSERT_EQ(play.frames.size(), std::size_t(kFrames));

    // The same numbers again: the start angles, then per frame one number
    // for each record with open eyes, in list order, then one for the bar.
    SeedRandom(0);
    for (int n = 0; n < kRecords; ++n) RandomRange(360, 1);
    std::array<int, kRecords> closedFor{};  // drawn frames still to show closed eyes
    int barFrame = -1;                      // frame within a bar cycle, -1 none
    static constexpr int kHeights[24] = {4,  8,  12, 16, 20, 24, 28, 32, 36, 40, 44, 48,
                                         44, 40, 36, 32, 28, 24, 20, 16, 12, 8,  4,  0};
    const TImage* open[2] = {play.frames[0].pictures[1].image, play.frames[0].pictures[51].image};
    std::set<const TImage*> closed[2];
    int blinks = 0;
    int cycles = 0;
    for (int frame = 1; frame <= kFrames; ++frame) {
        const Frame& f = play.frames[frame - 1];
        ASSERT_EQ(f.pictures.size(), std::size_t(kPicturesPerFrame)) << "frame " << frame;
        for (int n = 1; n <= kRecords; ++n) {
            int& left = closedFor[n - 1];
            if (left == 0 && RandomRange(1000, 1) == 1000) {
                left = 4;
                ++blinks;
            }
            const int kind = PlanOf(n).star ? 0 : 1;
            const TImage* image = f.pictures[n].image;
            if (left > 0) {
                ASSERT_NE(image, open[kind]) << "record " << n << " frame " << frame;
                closed[kind].insert(image);
                --left;
            } else {
                ASSERT_EQ(image, open[kind]) << "record " << n << " frame " << frame;
            }
        }
        if (RandomRange(200, 1) == 200 && barFrame < 0) {
            barFrame = 0;
            ++cycles;
        }
        if (barFrame < 0) {
            ASSERT_TRUE(f.rects.empty()) << "frame " << frame;
        } else {
            ASSERT_EQ(f.rects.size(), 1u) << "frame " << frame;
            ASSERT_EQ(f.rects[0].height, kHeights[barFrame]) << "frame " << frame;
            if (++barFrame == 24) barFrame = -1;
        }
    }
    // Each kind has one closed-eyes picture, and the run saw enough.
    EXPECT_EQ(closed[0].size(), 1u);
    EXPECT_EQ(closed[1].size(), 1u);
    EXPECT_GE(blinks, 50) << "blinks";
    EXPECT_GE(cycles, 3) << "bar cycles";
}

TEST(LovesceneScene, TwoRunsShowTheSameFrames) {
    constexpr int kFrames = 700;
    std::vector<std::uint64_t> runs[2];
    for (auto& digests : runs) {
        const Play play =
            PlayFrames(kFrames, {}, [&](int) { digests.push_back(scenetest::BackBufferDigest()); });
        ASSERT_EQ(play.exitCode, 0);
        ASSERT_EQ(digests.size(), std::size_t(kFrames));
    }
    EXPECT_TRUE(runs[0] == runs[1]);
    EXPECT_NE(runs[0][0], runs[0][1]);  // the scene does move
}

// How a run that Space ended went.
struct Ending {
    int exitCode = -1;
    int stripes = 0;            // stripes painted
    int flips = 0;              // frames presented
    int lastFramePictures = 0;  // pictures drawn into the last presented frame
    int picturesAfter = 0;      // pictures drawn after the last presented frame
    int pumpsAfter = 0;         // event handlings after the last present
};

// Presses Space right after each draw for which press(frame, pictures into
// the frame, stripes) holds.
Ending RunUntilSpace(const std::function<bool(int, int, int)>& press) {
    Ending e;
    int pictures = 0;
    seam::SetVirtualTicks(true);
    seam::SetFlipHook([&] {
        ++e.flips;
        e.lastFramePictures = pictures;
        pictures = 0;
        e.pumpsAfter = 0;
        if (e.flips >= 20) seam::PressKey(KEY_SPACE);  // a press that was missed must not run forever
    });
    seam::SetPumpHook([&] { ++e.pumpsAfter; });
    seam::SetDrawHook([&](const seam::DrawCall& call) {
        if (call.kind == seam::DrawCall::Image) ++pictures;
        if (call.kind == seam::DrawCall::Rect && e.flips == 0 && pictures == 0) ++e.stripes;
        if (press(e.flips + 1, pictures, e.stripes)) seam::PressKey(KEY_SPACE);
    });
    e.exitCode = seam::RunMain(StarsAndHeartsMain);
    e.picturesAfter = pictures;
    seam::Reset();
    return e;
}

TEST(LovesceneScene, SpaceDuringTheStripesEndsBeforeAnyFrame) {
    for (int stripe : {1, 5, 9}) {
        SCOPED_TRACE("stripe " + std::to_string(stripe));
        const Ending e = RunUntilSpace([&](int frame, int pictures, int stripes) {
            return frame == 1 && pictures == 0 && stripes == stripe;
        });
        EXPECT_EQ(e.exitCode, 0);
        EXPECT_EQ(e.stripes, stripe);
        EXPECT_EQ(e.flips, 0);
        EXPECT_EQ(e.picturesAfter, 0);
        EXPECT_EQ(e.pumpsAfter, 2 * stripe);  // each stripe asks for the key and waits its tick
    }
}

TEST(LovesceneScene, SpaceDuringAFrameEndsAfterThatFrameIsPresentedAndWaitedFor) {
    struct Case {
        int frame;
        std::set<int> records;  // Space goes down as each of these is drawn
    };
    const Case cases[] = {{1, {1}}, {3, {50}}, {3, {100}}, {4, {30, 80}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame) + ", first record " +
                     std::to_string(*c.records.begin()));
        const Ending e = RunUntilSpace([&](int frame, int pictures, int) {
            return frame == c.frame && c.records.count(pictures - 1) > 0;
        });
        EXPECT_EQ(e.exitCode, 0);
        EXPECT_EQ(e.stripes, 9);
        EXPECT_EQ(e.flips, c.frame);
        EXPECT_EQ(e.lastFramePictures, kPicturesPerFrame);
        EXPECT_EQ(e.picturesAfter, 0);
        EXPECT_EQ(e.pumpsAfter, 1);  // the frame's tick
    }
}

}  // namespace
