/*
 * Drives a program's main through the seam's hooks: RunFrames installs a flip hook that counts
 * presented frames and a pump hook that injects one Space press, then runs main to its end.
 * TraceFrames builds on RunFrames to group draw calls by frame, and the other helpers read the
 * back buffer or look up embedded assets. The hooks capture RunFrames' locals by reference, so
 * seam::Reset must clear them before it returns.
 */
#include "scene_harness.h"

namespace scenetest {

RunResult RunFrames(void (*programMain)(), int pressAfter, const std::function<void(int)>& onFrame,
                    const std::function<void(const seam::DrawCall&)>& onDraw) {
    RunResult result;
    bool pressed = false;
    seam::SetVirtualTicks(true);
    if (onDraw) seam::SetDrawHook(onDraw);
    seam::SetFlipHook([&] {
        ++result.framesPresented;
        // The count is raised before onFrame runs, so the first frame is reported as 1.
        if (onFrame) onFrame(result.framesPresented);
    });
    seam::SetPumpHook([&] {
        // pressed limits the run to one press; with pressAfter 0 the first pump already presses,
        // before any frame.
        if (!pressed && result.framesPresented >= pressAfter) {
            pressed = true;
            seam::PressKey(KEY_SPACE);
        }
    });
    result.exitCode = seam::RunMain(programMain);
    seam::Reset();
    return result;
}

Trace TraceFrames(void (*programMain)(), int frames) {
    Trace trace;
    std::vector<seam::DrawCall> current;
    trace.result = RunFrames(
        programMain, frames,
        [&](int) {
            // Frame n holds the calls drawn since the previous flip; calls after the last flip
            // stay in current and are dropped.
            trace.frames.push_back(std::move(current));
            current.clear();
        },
        [&](const seam::DrawCall& call) { current.push_back(call); });
    return trace;
}

std::uint64_t BackBufferDigest() {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint32_t p : seam::ReadBackBuffer()) {
        // Each pixel is mixed in as one whole 32-bit word, so the digest depends on every pixel's
        // value and position.
        h = (h ^ p) * 1099511628211ull;
    }
    return h;
}

std::span<const unsigned char> EmbeddedBytes(std::span<const EmbeddedAssetEntry> assets,
                                             const std::string& name) {
    for (const EmbeddedAssetEntry& asset : assets) {
        // The first entry with a matching name wins.
        if (name == asset.name) return {asset.bytes, asset.size};
    }
    return {};
}

testsupport::Picture EmbeddedPicture(std::span<const EmbeddedAssetEntry> assets, const std::string& name) {
    const std::span<const unsigned char> bytes = EmbeddedBytes(assets, name);
    return testsupport::DecodePicture(bytes.data(), bytes.size());
}

void SaveBackBuffer(const std::string& path) { seam::WritePng(path, seam::ReadBackBuffer(), 640, 480); }

}  // namespace scenetest
