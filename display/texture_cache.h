// The textures made from a picture's or a glyph sheet's pixels for the open
// screen (texture_cache.cpp), and where those pixels come from.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "texture_budget.h"

namespace display {

// Where a texture's pixels come from when it is made: kept in memory as
// they are, or made again on demand (a font's coverage, a picture decoded
// again), so that they need not stay in memory beside their textures.
class PixelSource {
public:
    // The pixels, row after row, when they are kept as 0xAARRGGBB; nullptr
    // when they have to be made with Fill.
    virtual const std::uint32_t* Argb() const { return nullptr; }
    // Writes the pixels of the rectangle, row after row, to out; false when
    // they cannot be had.
    virtual bool Fill(const SDL_Rect& rect, std::uint32_t* out) const = 0;
    // Whether a part costs only its own share of making them all.
    virtual bool CheapRectangles() const { return false; }

protected:
    ~PixelSource() = default;
};

// A mask cut copy's pixels: alpha below threshold (1 to 255) becomes 0, the
// rest 255.
void CutAlpha(std::span<std::uint32_t> argb, int threshold);

// Pixels kept as they are.
class ArgbSource final : public PixelSource {
public:
    explicit ArgbSource(const std::uint32_t* argb) : argb_(argb) {}
    const std::uint32_t* Argb() const override { return argb_; }
    bool Fill(const SDL_Rect&, std::uint32_t*) const override { return false; }

private:
    const std::uint32_t* argb_;
};

// The textures of one set of pixels: the pixels as they are and, for mask
// blending where the renderer has no alpha test, copies whose alpha is cut
// to 0 or 255 at a threshold. Each is made when first asked for, made again
// after the screen is reopened, and brought up to date where the pixels
// changed. The cut copies count against the texture budget.
class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    TextureCache(TextureCache&& other) noexcept;
    TextureCache& operator=(TextureCache&&) = delete;
    ~TextureCache();

    // threshold 0: the pixels as they are, sampled smoothly when filtered;
    // 1 to 255: alpha below the threshold becomes 0, the rest 255, sampled
    // at the nearest pixel. nullptr when no screen is open or SDL cannot
    // make the texture.
    SDL_Texture* Get(const PixelSource& pixels, int width, int height, bool filtered, int threshold);
    SDL_Texture* Get(const std::uint32_t* argb, int width, int height, bool filtered, int threshold) {
        return Get(ArgbSource(argb), width, height, filtered, threshold);
    }
    // The pixels changed, all of them or those of the rectangle: upload them
    // again when next asked for.
    void Changed();
    void Changed(const SDL_Rect& rect);
    // The bytes of the texture of the pixels as they are, for the open screen.
    std::size_t PlainBytes() const;
    // Destroys every texture.
    void Clear();

private:
    // A cut copy at one threshold; the budget may let it go.
    struct Cut final : Budgeted {
        int threshold = 0;
        SDL_Texture* texture = nullptr;
        std::uint64_t generation = 0;
        int width = 0, height = 0;
        SDL_Rect dirty{};  // what changed since it was uploaded
        Cut() = default;
        Cut(const Cut&) = delete;
        Cut& operator=(const Cut&) = delete;
        ~Cut();
        std::size_t HeldBytes() const override;
        void LetGo() override;
    };

    void DestroyAll();

    std::uint64_t generation_ = 0;
    int width_ = 0, height_ = 0;
    SDL_Texture* texture_ = nullptr;
    SDL_Rect plainDirty_{};
    std::vector<std::unique_ptr<Cut>> cuts_;
};

}  // namespace display
