// What the city intro's tests share: the seed, the scene's own pictures,
// widths in the fonts the scene loaded, a body run inside a frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "city_intro.h"
#include "scene_harness.h"
#include "test_seam.h"

namespace citytest {

// The seed every test gives the scene through its clock.
constexpr std::uint32_t kSeed = 12345;
void UseSeed(std::uint32_t seed = kSeed);

using testsupport::Picture;
// A picture decoded from the very bytes the scene embeds under name, e.g.
// "./pictures/dr_zembo_in_ufo.png".
Picture ScenePicture(const std::string& name);

inline std::uint32_t Rgb(std::uint32_t pixel) { return pixel & 0xFFFFFFu; }
inline std::uint32_t Rgb(int r, int g, int b) {
    return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

// Width of text in the font the scene holds under key; changes the current font.
int WidthIn(const std::string& key, const std::string& text);

// Runs the real scene, seeded, and calls body inside the flip of the given
// frame, with the scene set up and its screen open; the scene ends after that
// frame. draws, if given, receives the draw calls that body makes.
void RunInFrame(int frame, const std::function<void()>& body, std::vector<seam::DrawCall>* draws = nullptr);

}  // namespace citytest
