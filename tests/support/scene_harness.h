// Runs a program's real main in-process through the test seam, with
// virtual ticks, and hands each presented frame to the test.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "picture.h"
#include "test_seam.h"

namespace scenetest {

struct RunResult {
    int exitCode = -1;
    int framesPresented = 0;
};

// Runs programMain with virtual ticks. onFrame(n) is called inside the n-th
// FlipScreen (n from 1), with the frame's back buffer ready to read. Space is
// pressed at the first event handling after frame pressAfter has been
// presented (0: before the first frame's events are handled); a scene that
// asks about Space only while it draws (lovescene) still finishes and
// presents the frame in which it sees the press. Gives the exit
// code and the number of frames presented. Settings made on the seam before
// the call (e.g. SetMillisecondClock) hold for the run; every setting of the
// seam is cleared afterwards.
// onDraw, if given, sees every draw call.
RunResult RunFrames(void (*programMain)(), int pressAfter, const std::function<void(int)>& onFrame = {},
                    const std::function<void(const seam::DrawCall&)>& onDraw = {});

// The draw calls of each frame, frame n at index n - 1 (calls after the
// last frame's flip are dropped).
struct Trace {
    RunResult result;
    std::vector<std::vector<seam::DrawCall>> frames;
};
Trace TraceFrames(void (*programMain)(), int frames);

// What a program embeds under name (e.g. "./pictures/blue_wind.png"), from
// its asset table: the very bytes it draws from; empty when the table has no
// such name.
std::span<const unsigned char> EmbeddedBytes(std::span<const EmbeddedAssetEntry> assets,
                                             const std::string& name);
// Those bytes decoded, for comparing frames with the pictures the scene draws.
testsupport::Picture EmbeddedPicture(std::span<const EmbeddedAssetEntry> assets, const std::string& name);

// A cheap digest of the whole back buffer (FNV-1a over the pixels).
std::uint64_t BackBufferDigest();

// Writes the back buffer to a PNG, for looking at a frame by hand.
void SaveBackBuffer(const std::string& path);

}  // namespace scenetest
