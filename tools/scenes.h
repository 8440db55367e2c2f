// The four programs, for running a scene in-process: the frame tool, the
// tests and the benchmark take the list from here.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "display.h"

namespace scenes {

struct Scene {
    const char* name;                            // the executable's name
    void (*main)();                              // the program's main
    std::span<const EmbeddedAssetEntry> assets;  // what it embeds, in the order it registers them
};

// lovescene, starparade, plasmatitle, cityintro.
extern const std::array<Scene, 4> kScenes;

// The scene whose executable is called name, or nullptr.
const Scene* Find(std::string_view name);

}  // namespace scenes
