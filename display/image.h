// Pictures (image.cpp): TImage, and the loader's entry point on bytes,
// which the fuzz target calls.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "display.h"
#include "texture_cache.h"

// A picture: each frame becomes a texture when it is first drawn. The pixels
// of a dynamic picture stay in memory; those of a loaded one are dropped once
// a texture is made, and decoded again from the embedded bytes when another
// texture needs them.
class TImage {
public:
    struct Frame {
        std::vector<std::uint32_t> argb;         // 0xAARRGGBB; empty once dropped
        std::span<const unsigned char> encoded;  // the embedded PNG, when loaded from one
        bool binaryAlpha = true;                 // every alpha is 0 or 255: no cut copy needed
        display::TextureCache textures;
    };

    int width = 0;
    int height = 0;
    int flags = 0;
    float handleX = 0.0f, handleY = 0.0f;
    std::vector<Frame> frames;

    bool Masked() const { return (flags & MASKEDIMAGE) != 0; }
    bool Filtered() const { return (flags & FILTEREDIMAGE) != 0; }
};

namespace display {

// The picture of these bytes, or nullptr; the picture may decode them again
// while it lives.
TImagePtr LoadImageFromBytes(std::span<const unsigned char> bytes, int flags);

// Decodes a picture loaded before into out (width x height pixels) again,
// masked the way the loader masked it; false when the bytes do not give a
// picture of that size.
bool DecodeLoadedPicture(std::span<const unsigned char> bytes, bool masked, std::uint32_t* out, int width,
                         int height);

}  // namespace display
