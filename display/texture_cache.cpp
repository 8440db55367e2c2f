// The textures made from a picture's or a glyph sheet's pixels: made on
// demand for the open screen, brought up to date where the pixels changed,
// and the mask cut copies kept within the texture budget.
#include "texture_cache.h"

#include <algorithm>
#include <cstring>

#include "screen.h"

namespace display {

namespace {

bool Live(SDL_Texture* texture, std::uint64_t generation) {
    const ScreenContext& s = Screen();
    return texture && s.open && generation == s.generation;
}

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

void Include(SDL_Rect& into, const SDL_Rect& rect) {
    if (Empty(rect)) return;
    if (Empty(into)) {
        into = rect;
        return;
    }
    SDL_UnionRect(&into, &rect, &into);
}

// Uploads the rectangle of the pixels, their alpha cut at threshold when it
// is not 0; false when the pixels cannot be had. Pixels at hand or cheap to
// make go up in bands of about a megapixel, so that a large sheet does not
// need a second copy of itself.
bool Upload(SDL_Texture* texture, const PixelSource& pixels, int width, const SDL_Rect& r, int threshold) {
    const std::uint32_t* argb = pixels.Argb();
    if (argb && threshold == 0) {
        return SDL_UpdateTexture(texture, &r, argb + std::size_t(r.y) * width + r.x, width * 4) == 0;
    }
    const int rows = argb || pixels.CheapRectangles() ? std::clamp((1 << 20) / r.w, 1, r.h) : r.h;
    std::vector<std::uint32_t> made(std::size_t(r.w) * rows);
    for (int top = r.y; top < r.y + r.h; top += rows) {
        const SDL_Rect band{r.x, top, r.w, std::min(rows, r.y + r.h - top)};
        if (argb) {
            for (int y = 0; y < band.h; ++y) {
                std::memcpy(made.data() + std::size_t(y) * band.w,
                            argb + std::size_t(band.y + y) * width + band.x, std::size_t(band.w) * 4);
            }
        } else if (!pixels.Fill(band, made.data())) {
            return false;
        }
        if (threshold > 0) CutAlpha(made, threshold);
        if (SDL_UpdateTexture(texture, &band, made.data(), band.w * 4) != 0) return false;
    }
    return true;
}

// Makes the texture when there is none, or uploads what changed; nullptr
// when that fails.
SDL_Texture* Refresh(SDL_Texture* texture, SDL_Rect& dirty, const PixelSource& pixels, int width, int height,
                     SDL_ScaleMode scaleMode, int threshold) {
    const ScreenContext& s = Screen();
    SDL_Rect todo = dirty;
    if (!texture) {
        texture = SDL_CreateTexture(s.renderer, kBackBufferFormat, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!texture) return nullptr;
        SDL_SetTextureScaleMode(texture, scaleMode);
        todo = {0, 0, width, height};
    }
    dirty = {};
    if (!Empty(todo) && !Upload(texture, pixels, width, todo, threshold)) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

}  // namespace

void CutAlpha(std::span<std::uint32_t> argb, int threshold) {
    const auto t = static_cast<std::uint32_t>(threshold);
    for (std::uint32_t& p : argb) p = (p >> 24) >= t ? (p | 0xFF000000u) : (p & 0xFFFFFFu);
}

TextureCache::Cut::~Cut() {
    if (Live(texture, generation)) SDL_DestroyTexture(texture);
}

std::size_t TextureCache::Cut::HeldBytes() const {
    return Live(texture, generation) ? std::size_t(width) * height * 4 : 0;
}

void TextureCache::Cut::LetGo() {
    if (Live(texture, generation)) SDL_DestroyTexture(texture);
    texture = nullptr;
}

TextureCache::TextureCache(TextureCache&& other) noexcept
    : generation_(other.generation_),
      width_(other.width_),
      height_(other.height_),
      texture_(other.texture_),
      plainDirty_(other.plainDirty_),
      cuts_(std::move(other.cuts_)) {
    other.texture_ = nullptr;
    other.cuts_.clear();
}

TextureCache::~TextureCache() { DestroyAll(); }

void TextureCache::DestroyAll() {
    // Textures of a screen that is gone went with its renderer.
    if (Live(texture_, generation_)) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    plainDirty_ = {};
    for (auto& cut : cuts_) cut->LetGo();
}

void TextureCache::Clear() {
    DestroyAll();
    cuts_.clear();
}

void TextureCache::Changed() { Changed({0, 0, width_, height_}); }

void TextureCache::Changed(const SDL_Rect& rect) {
    if (texture_) Include(plainDirty_, rect);
    for (auto& cut : cuts_) {
        if (cut->texture) Include(cut->dirty, rect);
    }
}

std::size_t TextureCache::PlainBytes() const {
    return Live(texture_, generation_) ? std::size_t(width_) * height_ * 4 : 0;
}

SDL_Texture* TextureCache::Get(const PixelSource& pixels, int width, int height, bool filtered,
                               int threshold) {
    const ScreenContext& s = Screen();
    if (!s.open || width <= 0 || height <= 0) return nullptr;
    if (generation_ != s.generation || width != width_ || height != height_) {
        DestroyAll();
        generation_ = s.generation;
        width_ = width;
        height_ = height;
    }
    // Each texture is made only when a draw asks for it: a picture drawn
    // only under mask blending never needs its plain one.
    if (threshold <= 0 || threshold > 255) {
        texture_ = Refresh(texture_, plainDirty_, pixels, width, height,
                           filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest, 0);
        return texture_;
    }
    auto found =
        std::find_if(cuts_.begin(), cuts_.end(), [&](const auto& c) { return c->threshold == threshold; });
    if (found == cuts_.end()) {
        cuts_.push_back(std::make_unique<Cut>());
        found = cuts_.end() - 1;
        (*found)->threshold = threshold;
    }
    Cut& cut = **found;
    // Mask blending draws a cut copy whole or not at all per pixel: it is
    // never sampled smoothly.
    cut.texture = Refresh(cut.texture, cut.dirty, pixels, width, height, SDL_ScaleModeNearest, threshold);
    cut.generation = s.generation;
    cut.width = width;
    cut.height = height;
    if (!cut.texture) return nullptr;
    UseBudgeted(cut);
    FitBudget(cut);
    return cut.texture;
}

}  // namespace display
