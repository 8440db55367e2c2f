/*
 * Test helpers for the city intro that read assets from the source directory. They provide raw
 * file bytes, PNG pictures decoded with libpng's simplified API, and fonts looked up by key in the
 * scene's cityFonts table. RunInFrame runs the real scene seeded and calls a body in one chosen
 * frame's flip, capturing only the body's draw calls.
 */
#include "city_test_support.h"

#include <png.h>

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
    const std::string path = std::string(CITYINTRO_SOURCE_DIR) + "/" + assetName;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // begin_read only reads the header. The format is set afterwards, and finish_read decodes into
    // a buffer of width*height words.
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error("cannot decode " + path);
    // BGRA bytes are 0xAARRGGBB words on a little-endian machine.
    image.format = PNG_FORMAT_BGRA;
    Picture picture;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.pixels.resize(std::size_t(image.width) * image.height);
    // A row stride of 0 lets libpng use the tightly packed row width.
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
        throw std::runtime_error("cannot decode " + path);
    }
    return picture;
}

const TImageFont* CityFont(const std::string& key) {
    for (const CityFontSlot& slot : cityFonts) {
        if (key == slot.key) return slot.font.get();
    }
    return nullptr;
}

int WidthIn(const std::string& key, const std::string& text) {
    for (const CityFontSlot& slot : cityFonts) {
        // There is no break, so with repeated keys the last matching slot wins; with no match the
        // current font is left unchanged.
        if (key == slot.key) SetTextFont(slot.font);
    }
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
