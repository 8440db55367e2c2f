// Fonts and text: FreeType faces at one pixel size, glyph pictures packed
// into one atlas per font, text drawn as one batch and measured by advances.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <algorithm>
#include <cmath>

#include "draw_internal.h"

namespace display {
namespace {

// One FreeType library for the process; it lives until exit.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

constexpr int kAtlasMaxSide = 4096;
constexpr int kGlyphPad = 1;  // transparent border so smooth sampling never reaches a neighbour

}  // namespace
}  // namespace display

using namespace display;

struct TImageFont::Source {
    std::vector<unsigned char> bytes;  // FreeType reads the face from these
    FT_Face face = nullptr;
    bool smooth = false;
};

TImageFont::~TImageFont() {
    if (source_) {
        if (source_->face) FT_Done_Face(source_->face);
        delete source_;
    }
}

std::shared_ptr<TImageFont> TImageFont::FromFreeType(std::span<const unsigned char> bytes, int size,
                                                     int style) {
    FT_Library library = Library();
    if (!library || bytes.empty() || size < 1) return nullptr;
    auto font = std::make_shared<TImageFont>();
    font->source_ = new Source;
    Source& src = *font->source_;
    src.bytes.assign(bytes.begin(), bytes.end());
    src.smooth = (style & SMOOTHFONT) != 0;
    if (FT_New_Memory_Face(library, src.bytes.data(), static_cast<FT_Long>(src.bytes.size()), 0, &src.face) !=
        0) {
        src.face = nullptr;
        return nullptr;
    }
    // The size asked for, or else the next smaller one that the font takes.
    // FreeType takes any size above 65535 as 65535.
    int pixels = std::min(size, 0xFFFF);
    while (pixels >= 1 && FT_Set_Pixel_Sizes(src.face, 0, static_cast<FT_UInt>(pixels)) != 0) --pixels;
    if (pixels < 1) return nullptr;
    font->ascender_ = static_cast<int>((src.face->size->metrics.ascender + 63) >> 6);
    font->filtered_ = src.smooth;
    font->binaryAlpha_ = !src.smooth;
    const int cell =
        std::max(static_cast<int>((src.face->size->metrics.height + 63) >> 6), pixels) + 2 * kGlyphPad;
    // Shelves as wide as 16 cells; the atlas itself is only as large as
    // what is packed on them.
    font->packWidth_ = std::clamp(cell * 16, 64, kAtlasMaxSide);
    return font;
}

TImageFont& TImageFont::BuiltIn() {
    // Never destroyed: it outlives every screen and exit hook.
    static TImageFont* font = [] {
        auto* f = new TImageFont;
        f->ascender_ = kBuiltinAscender;
        f->packWidth_ = 128;
        return f;
    }();
    return *font;
}

const TImageFont::Glyph& TImageFont::GetGlyph(unsigned char code) {
    Glyph& glyph = glyphs_[code];
    if (!glyph.made) {
        glyph.made = true;
        Make(code, glyph);
    }
    return glyph;
}

void TImageFont::Make(unsigned char code, Glyph& glyph) {
    if (!source_) {
        if (code < 32 || code > 127) return;
        glyph.exists = true;
        glyph.advance = 8.0f;
        glyph.left = 0;
        glyph.top = kBuiltinAscender;
        glyph.width = 8;
        glyph.height = 16;
        std::uint8_t coverage[16 * 8];
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 8; ++x) {
                coverage[y * 8 + x] = (kBuiltinGlyphs[code - 32][y] & (0x80 >> x)) ? 255 : 0;
            }
        }
        Pack(glyph, coverage, 8);
        return;
    }
    FT_Face face = source_->face;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) return;
    const FT_Int32 load = source_->smooth ? FT_LOAD_DEFAULT : (FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO);
    if (FT_Load_Glyph(face, index, load) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    // A glyph too big for any atlas keeps its advance but has no picture;
    // rendering it would only cost memory.
    const FT_Pos limit = static_cast<FT_Pos>(kAtlasMaxSide - 2 * kGlyphPad - 2) << 6;
    if (slot->metrics.width > limit || slot->metrics.height > limit) {
        glyph.exists = true;
        glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
        return;
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, source_->smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) {
        return;
    }
    glyph.exists = true;
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;

    // Coverage as 0..255 whatever form the bitmap came in.
    FT_Bitmap gray;
    FT_Bitmap_Init(&gray);
    const FT_Bitmap* bitmap = &slot->bitmap;
    int levels = 256;
    if (!bitmap->buffer) {
        // A damaged font can give a glyph a size but no pixels.
        bitmap = nullptr;
    } else if (bitmap->pixel_mode == FT_PIXEL_MODE_GRAY) {
        levels = std::max<int>(bitmap->num_grays, 2);
    } else if (FT_Bitmap_Convert(Library(), &slot->bitmap, &gray, 1) == 0) {
        bitmap = &gray;
        levels = std::max<int>(gray.num_grays, 2);
    } else {
        bitmap = nullptr;
    }
    const int w = bitmap ? static_cast<int>(bitmap->width) : 0;
    const int h = bitmap ? static_cast<int>(bitmap->rows) : 0;
    if (w > 0 && h > 0 && w <= kAtlasMaxSide - 2 * kGlyphPad && h <= kAtlasMaxSide - 2 * kGlyphPad) {
        std::vector<std::uint8_t> coverage(std::size_t(w) * h);
        for (int y = 0; y < h; ++y) {
            const int row = bitmap->pitch >= 0 ? y : h - 1 - y;
            const unsigned char* in =
                bitmap->buffer + static_cast<std::ptrdiff_t>(row) * std::abs(bitmap->pitch);
            for (int x = 0; x < w; ++x) {
                coverage[std::size_t(y) * w + x] =
                    static_cast<std::uint8_t>(std::min(255, in[x] * 255 / (levels - 1)));
            }
        }
        glyph.width = w;
        glyph.height = h;
        if (!Pack(glyph, coverage.data(), w)) glyph.width = glyph.height = 0;
    }
    FT_Bitmap_Done(Library(), &gray);
}

// Places a glyph's coverage on the atlas, starting a new shelf below when
// it does not fit on the current one; false when the atlas cannot grow
// further. Glyphs placed before keep their places.
bool TImageFont::Pack(Glyph& glyph, const std::uint8_t* coverage, int pitch) {
    const int w = glyph.width + 2 * kGlyphPad, h = glyph.height + 2 * kGlyphPad;
    if (w > packWidth_) return false;
    if (shelfX_ + w > packWidth_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > kAtlasMaxSide) return false;
    if (shelfY_ + h > atlasHeight_) {
        atlasHeight_ = shelfY_ + h;
        coverage_.resize(std::size_t(packWidth_) * atlasHeight_, 0);
    }
    glyph.atlasX = shelfX_ + kGlyphPad;
    glyph.atlasY = shelfY_ + kGlyphPad;
    for (int y = 0; y < glyph.height; ++y) {
        std::copy_n(coverage + std::size_t(y) * pitch, glyph.width,
                    coverage_.data() + std::size_t(glyph.atlasY + y) * packWidth_ + glyph.atlasX);
    }
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    atlasWidth_ = std::max(atlasWidth_, shelfX_);
    atlasTextures_.Changed();
    return true;
}

SDL_Texture* TImageFont::AtlasTexture(int threshold) {
    // White pixels whose alpha is the coverage.
    struct Expanded final : PixelSource {
        const TImageFont& font;
        explicit Expanded(const TImageFont& f) : font(f) {}
        bool Fill(std::uint32_t* out) const override {
            for (int y = 0; y < font.atlasHeight_; ++y) {
                const std::uint8_t* in = font.coverage_.data() + std::size_t(y) * font.packWidth_;
                for (int x = 0; x < font.atlasWidth_; ++x) *out++ = std::uint32_t(in[x]) << 24 | 0xFFFFFFu;
            }
            return true;
        }
    };
    return atlasTextures_.Get(Expanded(*this), atlasWidth_, atlasHeight_, filtered_, threshold);
}

namespace display {

TImageFontPtr LoadFontFromBytes(std::span<const unsigned char> bytes, int size, int style) {
    return TImageFont::FromFreeType(bytes, size, style);
}

}  // namespace display

namespace {

TImageFont& CurrentFont() {
    TImageFont* font = DrawState().font.get();
    return font ? *font : TImageFont::BuiltIn();
}

}  // namespace

TImageFontPtr LoadFontAsset(const std::string& url, int size, int style) {
    const auto bytes = OpenEmbeddedAsset(url);
    if (!bytes) return nullptr;
    return LoadFontFromBytes(*bytes, size, style);
}

void SetTextFont(const TImageFontPtr& font) { DrawState().font = font; }

void DrawTextAt(const std::string& text, float x, float y) {
    ReportDraw(seam::DrawCall::Text, nullptr, text, x, y, 0.0f, 0.0f);
    if (!DrawTarget()) return;
    TImageFont& font = CurrentFont();
    // Make every glyph first: packing may grow the atlas, which moves the
    // texture coordinates of those already placed.
    for (char c : text) font.GetGlyph(static_cast<unsigned char>(c));
    const DrawSetup setup = CurrentDrawSetup(font.BinaryAlpha());
    if (!setup.draw) return;
    SDL_Texture* texture = font.AtlasTexture(setup.threshold);
    if (!texture) return;
    SDL_SetTextureBlendMode(texture, setup.mode);

    const Transform t = CurrentTransform(x, y);
    const float sx = 1.0f / static_cast<float>(font.AtlasWidth());
    const float sy = 1.0f / static_cast<float>(font.AtlasHeight());
    const float baseline = static_cast<float>(font.Ascender());
    QuadBatch& batch = SharedBatch();
    batch.Clear();
    float pen = 0.0f;
    for (char c : text) {
        const TImageFont::Glyph& g = font.GetGlyph(static_cast<unsigned char>(c));
        if (!g.exists) continue;
        if (g.width > 0 && g.height > 0) {
            const float u0 = pen + static_cast<float>(g.left), v0 = baseline - static_cast<float>(g.top);
            batch.Add(t, u0, v0, u0 + static_cast<float>(g.width), v0 + static_cast<float>(g.height),
                      static_cast<float>(g.atlasX) * sx, static_cast<float>(g.atlasY) * sy,
                      static_cast<float>(g.atlasX + g.width) * sx,
                      static_cast<float>(g.atlasY + g.height) * sy, setup.color);
        }
        pen += g.advance;
    }
    batch.Draw(texture);
}

int MeasureTextWidth(const std::string& text) {
    TImageFont& font = CurrentFont();
    float width = 0.0f;
    for (char c : text) {
        const TImageFont::Glyph& g = font.GetGlyph(static_cast<unsigned char>(c));
        if (g.exists) width = std::trunc(width + g.advance);
    }
    return static_cast<int>(width);
}
