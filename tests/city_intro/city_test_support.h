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

// The skyline's ten layers as the frames must show them, far to near.
struct Layer {
    int r, g, b, y, speed;
    const char* key;
};
// clang-format off
inline constexpr Layer kLayers[10] = {
    { 46,  45,  45, 255,  -1, "tek10"},
    { 57,  56,  56, 258,  -2, "tek20"},
    { 69,  68,  68, 265,  -3, "tek30"},
    { 83,  82,  82, 275,  -4, "tek40"},
    {100,  99,  99, 290,  -5, "tek50"},
    {118, 117, 117, 305,  -6, "tek60"},
    {136, 134, 134, 330,  -7, "tek70"},
    {166, 163, 163, 355,  -8, "tek80"},
    {190, 187, 187, 385,  -9, "tek90"},
    {255, 255, 255, 415, -10, "tek100"},
};
// clang-format on

// Width of text in the font the scene holds under key; changes the current font.
int WidthIn(const std::string& key, const std::string& text);

// Runs the real scene, seeded, and calls body inside the flip of the given
// frame, with the scene set up and its screen open; the scene ends after that
// frame. draws, if given, receives the draw calls that body makes.
void RunInFrame(int frame, const std::function<void()>& body, std::vector<seam::DrawCall>* draws = nullptr);

}  // namespace citytest
