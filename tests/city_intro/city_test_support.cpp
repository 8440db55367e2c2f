#include "city_test_support.h"


#include <fstream>
#include <iterator>
#include <stdexcept>

#include "scene_harness.h"

namespace citytest {

void UseSeed(std::uint32_t seed) {
    seam::SetMillisecondClock([seed] { return seed; });
}

std::vector<unsigned char> ReadAssetFile(const std::string& assetName) {
    std::ifstream in(std::string(CITYINTRO_SOURCE_DIR) + "/" + assetName, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + assetName);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Picture LoadPicture(const std::string& assetName) {
    Picture picture = scenetest::ReadPicture(std::string(CITYINTRO_SOURCE_DIR) + "/" + assetName);
    if (picture.pixels.empty()) throw std::runtime_error("cannot decode " + assetName);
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
            if (inBody && draws) draws->push_back(call);
        });
}

}  // namespace citytest
