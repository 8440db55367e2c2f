// Pictures, fonts and the textured drawing they share: what draw.cpp,
// image.cpp and font.cpp need from each other, and the loaders' entry points
// that the fuzz targets call.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "internal.h"
#include "texture_budget.h"

namespace display {

// Decoded pixels, row after row, each 0xAARRGGBB.
struct Pixels {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;  // the PNG had an alpha channel
    std::vector<std::uint32_t> argb;
};

// Largest picture we decode or create: bounds the memory a hostile file can
// make us take.
constexpr int kMaxImageSide = 8192;
constexpr std::int64_t kMaxImagePixels = 4096 * 4096;

// 8-bit RGB or RGBA PNG; anything else, or a damaged file, gives nothing.
std::optional<Pixels> DecodePng(std::span<const unsigned char> bytes);

// Decodes a picture loaded before into out (width x height pixels) again,
// masked the way the loader masked it; false when the bytes do not give a
// picture of that size.
bool DecodeLoadedPicture(std::span<const unsigned char> bytes, bool masked, std::uint32_t* out, int width,
                         int height);

// Every pure black pixel becomes fully transparent, its colour the average of
// its non-black neighbours (so smooth sampling does not bleed black at the
// edges); every other pixel becomes fully opaque.
void MaskBlack(std::uint32_t* argb, int width, int height);

// True when every alpha is 0 or 255: the mask cut of such pixels is the
// pixels themselves.
bool AlphaIsBinary(const std::uint32_t* argb, std::size_t count);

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

// Pixels kept as they are.
class ArgbSource final : public PixelSource {
public:
    explicit ArgbSource(const std::uint32_t* argb) : argb_(argb) {}
    const std::uint32_t* Argb() const override { return argb_; }
    bool Fill(const SDL_Rect&, std::uint32_t*) const override { return false; }

private:
    const std::uint32_t* argb_;
};

// The textures made from a picture's or a glyph sheet's pixels for the open
// screen: the pixels as they are and, for mask blending where the renderer
// has no alpha test, copies whose alpha is cut to 0 or 255 at a threshold.
// Each is made when first asked for, made again after the screen is
// reopened, and brought up to date where the pixels changed. The cut copies
// count against the texture budget.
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

// How the current drawing state draws a texture: nothing at all, or with this
// SDL blend mode and vertex colour. Under mask blending a pixel either
// replaces what is there or is not drawn: the OpenGL renderer tests each
// sampled pixel's alpha against the threshold (alphaTest); other renderers
// draw a cut copy at the nearest pixel.
struct DrawSetup {
    bool draw = false;
    bool mask = false;
    bool alphaTest = false;
    bool nearest = false;  // sample at the nearest pixel whatever the picture's flag
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_Color color{255, 255, 255, 255};
    int threshold = 0;  // mask: the smallest pixel alpha drawn
    int cut = 0;        // for TextureCache::Get
};
// binaryAlpha: the pixels' alpha is only 0 or 255, so no cut copy is needed.
DrawSetup CurrentDrawSetup(bool binaryAlpha);

// Around the draws of one texture under the setup: the OpenGL alpha test, or
// nearest sampling of a filtered texture; nothing for other setups.
class MaskScope {
public:
    MaskScope(const DrawSetup& setup, SDL_Texture* texture);
    MaskScope(const MaskScope&) = delete;
    MaskScope& operator=(const MaskScope&) = delete;
    ~MaskScope();

private:
    bool alphaTest_ = false;
    SDL_Texture* nearest_ = nullptr;  // set back to smooth sampling afterwards
};

// The drawing state's matrix (cos r * sx, -sin r * sy; sin r * sx, cos r * sy)
// applied about an origin; mirrorX and mirrorY when sx or sy is negative.
struct Transform {
    float m00, m01, m10, m11;
    float ox, oy;
    bool mirrorX = false, mirrorY = false;
    SDL_FPoint Apply(float u, float v) const { return {ox + m00 * u + m01 * v, oy + m10 * u + m11 * v}; }
};
Transform CurrentTransform(float originX, float originY);

// Vertex and index storage reused by every draw, so that the steady state
// allocates nothing.
struct QuadBatch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    void Clear() { vertices.clear(); }
    // One quad: corners (u0,v0)-(u1,v1) in local units through t, texture
    // coordinates s0,t0-s1,t1. A mirrored quad is given as the mirror image
    // of the box with its texture coordinates swapped, so that every
    // renderer fills and samples it as it does an unmirrored one.
    void Add(const Transform& t, float u0, float v0, float u1, float v1, float s0, float t0, float s1,
             float t1, SDL_Color color);
    // Draws the batch with one SDL_RenderGeometry call.
    void Draw(SDL_Texture* texture);
};
QuadBatch& SharedBatch();

// The renderer of the open screen with the back buffer as its target, or
// nullptr when no screen is open.
SDL_Renderer* DrawTarget();

// Shows a draw to the test seam's hook, with the drawing state in force.
void ReportDraw(seam::DrawCall::Kind kind, const TImage* image, const std::string& text, float x, float y,
                float width, float height);

}  // namespace display

// A picture: each frame becomes a texture when it is first drawn. The pixels
// of a dynamic picture stay in memory; those of a loaded one are dropped once
// a texture is made, and decoded again from the embedded bytes when another
// texture needs them.
class TImage {
public:
    struct Frame {
        std::vector<std::uint32_t> argb;         // empty once dropped
        std::span<const unsigned char> encoded;  // the embedded PNG, when loaded from one
        bool binaryAlpha = true;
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

// A font at one pixel size: FreeType's, or the built-in bitmap font. Glyph
// pictures are made on first use and packed onto sheets, so that a line of
// text is a few textures and batches, usually one. Sheets count against the
// texture budget; a glyph whose sheet was let go is made again when drawn.
class TImageFont {
public:
    struct Glyph {
        bool made = false;
        bool exists = false;  // the font has a glyph for this code
        float advance = 0.0f;
        // The picture's box from pen and baseline, in pixels, y downwards.
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
        int width = 0, height = 0;  // the picture on its sheet; 0 when it has none
        int sheet = -1;             // where it stands, while that sheet's epoch is still epoch
        std::uint32_t epoch = 0;
        int sheetX = 0, sheetY = 0;
    };

    TImageFont() = default;
    TImageFont(const TImageFont&) = delete;
    TImageFont& operator=(const TImageFont&) = delete;
    ~TImageFont();

    // The glyph of a Latin-1 code, its picture made and placed on first use.
    const Glyph& GetGlyph(unsigned char code);
    // Makes sure the glyph's picture stands on a sheet, made again if its
    // sheet was let go; false when it has no picture there.
    bool Place(unsigned char code);
    bool Placed(const Glyph& glyph) const;
    int Ascender() const { return ascender_; }
    bool Filtered() const { return filtered_; }
    bool BinaryAlpha() const { return binaryAlpha_; }
    // A sheet's texture for the open screen, cut for mask blending when cut
    // is not 0, and its size.
    SDL_Texture* SheetTexture(int sheet, int cut);
    int SheetWidth(int sheet) const;
    int SheetHeight(int sheet) const;

    // The fonts font.cpp makes: from FreeType, and the built-in one.
    struct Source;
    static std::shared_ptr<TImageFont> FromFreeType(std::span<const unsigned char> bytes, int size,
                                                    int style);
    static TImageFont& BuiltIn();

private:
    struct Sheet;
    void MakePicture(unsigned char code, Glyph& glyph);
    bool Pack(Glyph& glyph, const std::uint8_t* coverage, int pitch);

    std::array<Glyph, 256> glyphs_{};
    Source* source_ = nullptr;  // FreeType face and its bytes; nullptr for the built-in font
    int ascender_ = 0;
    bool filtered_ = false;
    bool binaryAlpha_ = true;
    int packWidth_ = 0;  // a sheet's width, unless its first glyph is wider
    std::vector<std::unique_ptr<Sheet>> sheets_;
    int openSheet_ = -1;  // the sheet new glyphs go onto
};

namespace display {
// The loaders' entry points, which the fuzz targets call. The picture of
// these bytes, or nullptr; the picture may decode them again while it lives.
TImagePtr LoadImageFromBytes(std::span<const unsigned char> bytes, int flags);
// The font of these bytes, or nullptr.
TImageFontPtr LoadFontFromBytes(std::span<const unsigned char> bytes, int size, int style);
// The built-in 8 x 16 font's rows for codes 32 to 127, leftmost pixel in the
// high bit.
extern const std::uint8_t kBuiltinGlyphs[96][16];
constexpr int kBuiltinAscender = 13;
}  // namespace display
