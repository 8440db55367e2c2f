// Writes one frame of a scene as a PNG, as the scene draws it:
//   frametool <scene> <frame> <out.png>
// The scene runs headless with virtual ticks up to that frame; then Space
// ends it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scenes.h"
#include "test_seam.h"

int main(int argc, char** argv) {
    const scenes::Scene* scene = argc == 4 ? scenes::Find(argv[1]) : nullptr;
    const int frame = argc == 4 ? std::atoi(argv[2]) : 0;
    if (!scene || frame < 1) {
        std::string names;
        for (const scenes::Scene& s : scenes::kScenes) {
            names += (names.empty() ? "" : "|") + std::string(s.name);
        }
        std::fprintf(stderr, "usage: frametool %s <frame, from 1> <out.png>\n", names.c_str());
        return 2;
    }
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::string out = argv[3];
    int presented = 0;
    bool reached = false, written = false;
    seam::SetVirtualTicks(true);
    // Seeded scenes get a fixed seed, so a screenshot can be made again.
    seam::SetMillisecondClock([] { return 20261214u; });
    seam::SetFlipHook([&] {
        if (++presented == frame) {
            reached = true;
            written = seam::WritePng(out, seam::ReadBackBuffer(), 640, 480);
            seam::PressKey(KEY_SPACE);
        }
    });
    const int code = seam::RunMain(scene->main);
    if (!reached) {
        std::fprintf(stderr, "frametool: %s ended (exit code %d) before frame %d\n", argv[1], code, frame);
        return 1;
    }
    if (!written) {
        std::fprintf(stderr, "frametool: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
