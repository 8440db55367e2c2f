/*
 * Test helpers for the city intro: a fixed clock value seeds the scene, pictures come from its
 * embedded bytes, and RunInFrame runs the real scene and calls a body in the flip of one chosen
 * frame.
 */
#include "city_test_support.h"

#include <stdexcept>

#include "cityintro_assets.h"
#include "scene_harness.h"

namespace citytest {

void UseSeed(std::uint32_t seed) {
    seam::SetMillisecondClock([seed] { return seed; });
}

Picture ScenePicture(const std::string& name) {
    Picture picture = scenetest::EmbeddedPicture(cityintro_assets, name);
    // An empty pixel vector means the name failed to decode.
    if (picture.pixels.empty()) throw std::runtime_error("cannot decode " + name);
    return picture;
}

int WidthIn(const std::string& key, const std::string& text) {
    SetTextFont(CityFont(key));
    return MeasureTextWidth(text);
}

void RunInFrame(int frame, const std::function<void()>& body, std::vector<seam::DrawCall>* draws) {
    UseSeed();
    bool inBody = false;
    scenetest::RunFrames(
        CityIntroMain, frame,
        [&](int n) {
            if (n != frame) return;
            inBody = true;
            body();
            inBody = false;
        },
        [&](const seam::DrawCall& call) {
            // inBody limits capture to calls the body makes, not the scene's own drawing in that
            // frame.
            if (inBody && draws) draws->push_back(call);
        });
}

}  // namespace citytest
