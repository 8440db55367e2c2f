#include "scene_harness.h"

#include <png.h>

namespace scenetest {

RunResult RunFrames(void (*programMain)(), int pressAfter, const std::function<void(int)>& onFrame,
                    const std::function<void(const seam::DrawCall&)>& onDraw) {
    RunResult result;
    bool pressed = false;
    seam::SetVirtualTicks(true);
    if (onDraw) seam::SetDrawHook(onDraw);
    seam::SetFlipHook([&] {
        ++result.framesPresented;
        if (onFrame) onFrame(result.framesPresented);
    });
    seam::SetPumpHook([&] {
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
            trace.frames.push_back(std::move(current));
            current.clear();
        },
        [&](const seam::DrawCall& call) { current.push_back(call); });
    return trace;
}

std::uint64_t BackBufferDigest() {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint32_t p : seam::ReadBackBuffer()) {
        h = (h ^ p) * 1099511628211ull;
    }
    return h;
}

Picture ReadPicture(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    image.format = PNG_FORMAT_BGRA;  // little-endian words of 0xAARRGGBB
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.pixels.resize(std::size_t(picture.width) * picture.height);
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) return Picture{};
    return picture;
}

void SaveBackBuffer(const std::string& path) {
    seam::WritePng(path, seam::ReadBackBuffer(), 640, 480);
}

}  // namespace scenetest
