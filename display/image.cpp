// Pictures: loading and masking, grabbing the back buffer, and drawing a
// frame about its handle point.
#include "image.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include "assets.h"
#include "draw.h"
#include "png_decoder.h"
#include "screen.h"
#include "seam_state.h"
#include "software_quads.h"

namespace display {

namespace {

// Every pure black pixel becomes fully transparent, its colour the average of
// its non-black neighbours (so smooth sampling does not bleed black at the
// edges); every other pixel becomes fully opaque.
void MaskBlack(std::uint32_t* argb, int width, int height) {
    auto black = [](std::uint32_t p) { return (p & 0xFFFFFFu) == 0; };
    // Averages read the colours before this pass changes any of them; only
    // black pixels change colour, and their neighbours' blackness is read
    // from the colour, which stays non-black for the others.
    std::vector<std::uint32_t> replaced;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = argb[std::size_t(y) * width + x];
            if (!black(p)) continue;
            unsigned r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const std::uint32_t q = argb[std::size_t(ny) * width + nx];
                    if (black(q)) continue;
                    r += (q >> 16) & 0xFF;
                    g += (q >> 8) & 0xFF;
                    b += q & 0xFF;
                    ++n;
                }
            }
            if (n == 0) continue;
            replaced.push_back(static_cast<std::uint32_t>(y) * width + x);
            replaced.push_back((r + n / 2) / n << 16 | (g + n / 2) / n << 8 | (b + n / 2) / n);
        }
    }
    const std::size_t count = std::size_t(width) * height;
    for (std::size_t i = 0; i < count; ++i) argb[i] = black(argb[i]) ? 0u : (argb[i] | 0xFF000000u);
    // An averaged colour is never black, but its pixel stays transparent.
    for (std::size_t i = 0; i < replaced.size(); i += 2) argb[replaced[i]] = replaced[i + 1];
}

// True when every alpha is 0 or 255: the mask cut of such pixels is the
// pixels themselves.
bool AlphaIsBinary(const std::uint32_t* argb, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t a = argb[i] >> 24;
        if (a != 0 && a != 255) return false;
    }
    return true;
}

}  // namespace

bool DecodeLoadedPicture(std::span<const unsigned char> bytes, bool masked, std::uint32_t* out, int width,
                         int height) {
    bool hasAlpha = false;
    if (!DecodePngInto(bytes, out, width, height, hasAlpha)) return false;
    if (masked && !hasAlpha) MaskBlack(out, width, height);
    return true;
}

}  // namespace display

using namespace display;

namespace {

int EffectiveFlags(int flags) { return flags == -1 ? MASKEDIMAGE | FILTEREDIMAGE : flags; }

// A frame's pixels: kept, or decoded again when they were dropped.
class FrameSource final : public PixelSource {
public:
    FrameSource(const TImage& image, const TImage::Frame& frame) : image_(image), frame_(frame) {}
    const std::uint32_t* Argb() const override { return frame_.argb.empty() ? nullptr : frame_.argb.data(); }
    bool Fill(const SDL_Rect& rect, std::uint32_t* out) const override {
        if (frame_.encoded.empty()) return false;
        const int w = image_.width, h = image_.height;
        if (rect.x == 0 && rect.y == 0 && rect.w == w && rect.h == h) {
            return DecodeLoadedPicture(frame_.encoded, image_.Masked(), out, w, h);
        }
        std::vector<std::uint32_t> all(std::size_t(w) * h);
        if (!DecodeLoadedPicture(frame_.encoded, image_.Masked(), all.data(), w, h)) return false;
        for (int y = 0; y < rect.h; ++y) {
            std::copy_n(all.data() + std::size_t(rect.y + y) * w + rect.x, rect.w,
                        out + std::size_t(y) * rect.w);
        }
        return true;
    }

private:
    const TImage& image_;
    const TImage::Frame& frame_;
};

}  // namespace

TImagePtr display::LoadImageFromBytes(std::span<const unsigned char> bytes, int flags) {
    std::optional<Pixels> pixels = DecodePng(bytes);
    if (!pixels) return nullptr;
    auto image = std::make_shared<TImage>();
    image->flags = EffectiveFlags(flags);
    image->width = pixels->width;
    image->height = pixels->height;
    if (image->Masked() && !pixels->hasAlpha) MaskBlack(pixels->argb.data(), pixels->width, pixels->height);
    TImage::Frame& frame = image->frames.emplace_back();
    frame.argb = std::move(pixels->argb);
    // Only a dynamic picture's pixels change; the others can be decoded again.
    if (!(image->flags & DYNAMICIMAGE)) frame.encoded = bytes;
    frame.binaryAlpha = AlphaIsBinary(frame.argb.data(), frame.argb.size());
    return image;
}

TImagePtr LoadImageAsset(const std::string& url, int flags) {
    const auto bytes = OpenEmbeddedAsset(url);
    return bytes ? LoadImageFromBytes(*bytes, flags) : nullptr;
}

void CenterImageHandle(const TImagePtr& image) {
    if (!image) return;
    image->handleX = static_cast<float>(image->width) / 2.0f;
    image->handleY = static_cast<float>(image->height) / 2.0f;
}

TImagePtr CreateBlankImage(int width, int height, int frameCount, int flags) {
    if (width <= 0 || height <= 0 || frameCount <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
        static_cast<std::int64_t>(width) * height * frameCount > kMaxImagePixels) {
        return nullptr;
    }
    auto image = std::make_shared<TImage>();
    image->flags = EffectiveFlags(flags) | DYNAMICIMAGE;
    image->width = width;
    image->height = height;
    image->frames.resize(static_cast<std::size_t>(frameCount));
    for (TImage::Frame& frame : image->frames) frame.argb.assign(std::size_t(width) * height, 0u);
    return image;
}

void GrabScreenToImage(const TImagePtr& image, int x, int y, int frame) {
    if (!image || frame < 0 || frame >= static_cast<int>(image->frames.size())) return;
    SDL_Renderer* renderer = DrawTarget();
    if (!renderer) return;
    const ScreenContext& s = Screen();
    TImage::Frame& f = image->frames[static_cast<std::size_t>(frame)];
    const int w = image->width, h = image->height;
    // Grabbed pixels are the frame's own from now on.
    f.encoded = {};
    // Outside the back buffer there is nothing drawn: black.
    f.argb.assign(std::size_t(w) * h, 0xFF000000u);
    SDL_Rect want{x, y, w, h}, screen{0, 0, s.width, s.height}, inside;
    if (SDL_IntersectRect(&want, &screen, &inside)) {
        std::uint32_t* first = f.argb.data() + std::size_t(inside.y - y) * w + (inside.x - x);
        SDL_RenderReadPixels(renderer, &inside, kBackBufferFormat, first, w * 4);
    }
    // What shows on the screen is the colour; the back buffer's own alpha is
    // no part of it.
    if (image->Masked()) {
        MaskBlack(f.argb.data(), w, h);
    } else {
        for (std::uint32_t& p : f.argb) p |= 0xFF000000u;
    }
    f.binaryAlpha = true;
    f.textures.Changed();
}

namespace {

// The turned copy on SDL's software renderer: src of texture drawn as dst,
// turned about centre (from dst's corner), flipped; tinted as the setup says.
void CopyTurned(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst,
                const SDL_FPoint& centre, SDL_RendererFlip flip, const DrawSetup& setup) {
    SDL_SetTextureColorMod(texture, setup.color.r, setup.color.g, setup.color.b);
    SDL_SetTextureAlphaMod(texture, setup.color.a);
    SDL_RenderCopyExF(renderer, texture, &src, &dst, DrawState().rotation, &centre, flip);
}

// SDL's software renderer turns a smooth picture leaving out its outermost
// half pixel all round, a row and a column in all. Scaled first into a
// picture with a transparent border of the edge colours, the border is what
// is left out, and the picture's own edge blends towards it. False when the
// scaled picture cannot be made.
bool CopyTurnedSmoothly(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src,
                        const SDL_FRect& dst, const SDL_FPoint& centre, SDL_RendererFlip flip,
                        const DrawSetup& setup) {
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w < 1 || h < 1) return false;
    SDL_Texture* scaled =
        SDL_CreateTexture(renderer, kBackBufferFormat, SDL_TEXTUREACCESS_TARGET, w + 2, h + 2);
    if (!scaled) return false;
    if (SDL_SetRenderTarget(renderer, scaled) != 0) {
        SDL_DestroyTexture(scaled);
        SDL_SetRenderTarget(renderer, Screen().backBuffer);
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 0);
    const SDL_Rect around{0, 0, w + 2, h + 2}, inside{1, 1, w, h};
    SDL_RenderCopy(renderer, texture, &src, &around);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderCopy(renderer, texture, &src, &inside);
    SDL_SetRenderTarget(renderer, Screen().backBuffer);
    SDL_SetTextureScaleMode(scaled, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(scaled, setup.mode);
    CopyTurned(renderer, scaled, {0, 0, w + 2, h + 2},
               {dst.x - 1.0f, dst.y - 1.0f, float(w + 2), float(h + 2)}, {centre.x + 1.0f, centre.y + 1.0f},
               flip, setup);
    SDL_DestroyTexture(scaled);
    return true;
}

// SDL's software renderer scales and turns the whole of a copy in memory
// before it draws any of it. A copy far larger than the target is cut down
// to the whole columns and rows of the picture that can show there, and one
// more all round for smooth sampling; an empty src when none of it can show;
// false when the cut copy would still be too large (a pixel of the picture
// far larger than the target).
bool CutToTarget(SDL_Rect& src, SDL_FRect& dst, SDL_FPoint& centre, SDL_RendererFlip flip) {
    const ScreenContext& s = Screen();
    const double targetArea = double(s.width) * s.height;
    if (!(double(dst.w) * dst.h > kWholeCopyTargets * targetArea)) return true;
    // The target's corners, two pixels out, in the copy's unturned box.
    const double radians = double(DrawState().rotation) * (std::numbers::pi / 180.0);
    const double c = std::cos(radians), sn = std::sin(radians);
    double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    for (const double x : {-2.0, s.width + 2.0}) {
        for (const double y : {-2.0, s.height + 2.0}) {
            const double dx = x - dst.x - centre.x, dy = y - dst.y - centre.y;
            const double bx = centre.x + c * dx + sn * dy, by = centre.y - sn * dx + c * dy;
            left = std::min(left, bx), right = std::max(right, bx);
            top = std::min(top, by), bottom = std::max(bottom, by);
        }
    }
    const double column = double(dst.w) / src.w, row = double(dst.h) / src.h;
    auto whole = [](double v, int count) { return int(std::clamp(v, 0.0, double(count))); };
    const int k0 = whole(std::floor(left / column) - 1.0, src.w),
              k1 = whole(std::ceil(right / column) + 1.0, src.w);
    const int l0 = whole(std::floor(top / row) - 1.0, src.h),
              l1 = whole(std::ceil(bottom / row) + 1.0, src.h);
    if (k1 <= k0 || l1 <= l0) {
        src.w = src.h = 0;
        return true;
    }
    const double w = (k1 - k0) * column, h = (l1 - l0) * row;
    // Cut to whole pixels of the picture, it may reach further past the
    // target than a whole copy may.
    if (w * h > 4.0 * kWholeCopyTargets * targetArea) return false;
    // Column k of the box shows the picture's column k, or the mirror of it.
    src = {src.x + ((flip & SDL_FLIP_HORIZONTAL) ? src.w - k1 : k0),
           src.y + ((flip & SDL_FLIP_VERTICAL) ? src.h - l1 : l0), k1 - k0, l1 - l0};
    const float ox = float(k0 * column), oy = float(l0 * row);
    dst = {dst.x + ox, dst.y + oy, float(w), float(h)};
    centre = {centre.x - ox, centre.y - oy};
    return true;
}

// Pictures on SDL's software renderer: its turned copy for every scale. A
// negative scale mirrors about the handle point: the copy is flipped, and
// the handle measured from the side that ends up on the left or top. False
// when the copy would be too large to make.
bool CopyOnSoftware(SDL_Renderer* renderer, SDL_Texture* texture, const TImage& image, float x, float y,
                    const DrawSetup& setup) {
    const DrawingState& d = DrawState();
    const float ax = std::fabs(d.scaleX), ay = std::fabs(d.scaleY);
    SDL_FPoint centre{(d.scaleX < 0.0f ? float(image.width) - image.handleX : image.handleX) * ax,
                      (d.scaleY < 0.0f ? float(image.height) - image.handleY : image.handleY) * ay};
    SDL_FRect dst{x - centre.x, y - centre.y, float(image.width) * ax, float(image.height) * ay};
    SDL_Rect src{0, 0, image.width, image.height};
    const auto flip = static_cast<SDL_RendererFlip>((d.scaleX < 0.0f ? SDL_FLIP_HORIZONTAL : 0) |
                                                    (d.scaleY < 0.0f ? SDL_FLIP_VERTICAL : 0));
    if (!CutToTarget(src, dst, centre, flip)) return false;
    if (src.w <= 0 || src.h <= 0) return true;  // none of it reaches the target
    const bool smoothTurn = image.Filtered() && !setup.nearest && std::fmod(d.rotation, 90.0f) != 0.0f;
    if (!smoothTurn) {
        CopyTurned(renderer, texture, src, dst, centre, flip, setup);
        return true;
    }
    // The border is transparent only where alpha weighs the pixels (alpha
    // and light blending); solid and shade blending would draw it, so they
    // turn at the nearest pixel instead.
    if ((setup.mode == SDL_BLENDMODE_BLEND || setup.mode == SDL_BLENDMODE_ADD) &&
        CopyTurnedSmoothly(renderer, texture, src, dst, centre, flip, setup)) {
        return true;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    CopyTurned(renderer, texture, src, dst, centre, flip, setup);
    SDL_RenderFlush(renderer);  // the copy may wait in SDL's batch
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return true;
}

}  // namespace

void DrawImageAt(const TImagePtr& image, float x, float y, int frame) {
    ReportDraw(seam::DrawCall::Image, image.get(), {}, x, y, image ? float(image->width) : 0.0f,
               image ? float(image->height) : 0.0f);
    if (!image || frame < 0 || frame >= static_cast<int>(image->frames.size())) return;
    SDL_Renderer* renderer = DrawTarget();
    if (!renderer) return;
    TImage::Frame& f = image->frames[static_cast<std::size_t>(frame)];
    const DrawSetup setup = CurrentDrawSetup(f.binaryAlpha);
    if (!setup.draw) return;
    SDL_Texture* texture =
        f.textures.Get(FrameSource(*image, f), image->width, image->height, image->Filtered(), setup.cut);
    if (!texture) return;
    if (!f.encoded.empty() && !f.argb.empty()) {
        // The texture holds them now; the embedded bytes give them again.
        std::vector<std::uint32_t>().swap(f.argb);
    }
    SDL_SetTextureBlendMode(texture, setup.mode);
    const MaskScope scope(setup, texture);
    // SDL's software renderer: its turned copy, which samples smoothly where
    // its triangles sample at the nearest pixel; triangles only where a
    // pixel of the picture is far larger than the screen.
    if (Screen().software && CopyOnSoftware(renderer, texture, *image, x, y, setup)) return;
    QuadBatch& batch = SharedBatch();
    batch.Clear();
    const Transform t = CurrentTransform(x, y);
    batch.Add(t, -image->handleX, -image->handleY, float(image->width) - image->handleX,
              float(image->height) - image->handleY, 0.0f, 0.0f, 1.0f, 1.0f, setup.color);
    batch.Draw(texture);
}
