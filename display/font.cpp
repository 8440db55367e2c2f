// Fonts and text: FreeType faces at one pixel size, glyph pictures packed
// onto sheets, text drawn in batches and measured by advances.
#include "font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

#include "assets.h"
#include "builtin_font.h"
#include "draw.h"
#include "seam_state.h"
#include "texture_budget.h"
#include "texture_cache.h"

namespace display {
namespace {

// The font module's state. Neither is ever destroyed: fonts held by statics
// let go of their faces at exit, and the built-in font outlives every screen
// and exit hook.
struct FontContext {
    FT_Library library = nullptr;  // one for the process; nullptr when FreeType cannot start
    bool libraryTried = false;
    TImageFont* builtIn = nullptr;
};

FontContext& Fonts() {
    static FontContext context;
    return context;
}

FT_Library Library() {
    FontContext& fonts = Fonts();
    if (!fonts.libraryTried) {
        fonts.libraryTried = true;
        if (FT_Init_FreeType(&fonts.library) != 0) fonts.library = nullptr;
    }
    return fonts.library;
}

constexpr int kSheetSide = 4096;  // the largest sheet a font packs its glyphs onto
constexpr int kGlyphPad = 1;      // transparent border so smooth sampling never reaches a neighbour
// A glyph larger than this is drawn from a picture made at the largest size
// a sheet holds, magnified.
constexpr int kMaxPicture = kSheetSide - 2 * kGlyphPad;

}  // namespace
}  // namespace display

using namespace display;

struct TImageFont::Source {
    std::vector<unsigned char> bytes;  // FreeType reads the face from these
    FT_Face face = nullptr;
    bool smooth = false;

    Source() = default;
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    ~Source() {
        if (face) FT_Done_Face(face);
    }
};

// Glyph pictures as coverage, 1 byte a pixel, packed on shelves; white ARGB
// pixels are made from it only to upload them. Its rows grow as the shelves
// need them, doubling, up to kSheetSide; its texture is only as large as what
// the glyphs on it reach. A sheet let go is empty again, and its epoch tells
// the glyphs that stood on it.
struct TImageFont::Sheet final : Budgeted {
    int width = 0;
    int height = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    int usedWidth = 0, usedHeight = 0;   // what its glyphs reach: its texture's size
    std::vector<std::uint8_t> coverage;  // width x height
    std::uint32_t epoch = 1;
    TextureCache textures;

    std::size_t HeldBytes() const override { return coverage.capacity() + textures.PlainBytes(); }
    void LetGo() override {
        std::vector<std::uint8_t>().swap(coverage);
        height = shelfX = shelfY = shelfHeight = usedWidth = usedHeight = 0;
        textures.Clear();
        ++epoch;
    }
    bool Empty() const { return height == 0; }

    // Where a w x h box goes on the shelves, if it fits.
    bool Fits(int w, int h, int& x, int& y) const {
        if (w > width) return false;
        x = shelfX;
        y = shelfY;
        if (x + w > width) {
            x = 0;
            y += shelfHeight;
        }
        return y + h <= kSheetSide;
    }
};

TImageFont::TImageFont() = default;
TImageFont::~TImageFont() = default;

std::shared_ptr<TImageFont> TImageFont::FromFreeType(std::span<const unsigned char> bytes, int size,
                                                     int style) {
    FT_Library library = Library();
    if (!library || bytes.empty() || size < 1) return nullptr;
    auto font = std::make_shared<TImageFont>();
    font->source_ = std::make_unique<Source>();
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
    // Shelves as wide as 16 cells.
    font->packWidth_ = std::clamp(cell * 16, 64, kSheetSide);
    return font;
}

TImageFont& TImageFont::BuiltIn() {
    TImageFont*& font = Fonts().builtIn;
    if (!font) {
        font = new TImageFont;
        font->ascender_ = kBuiltinAscender;
        font->packWidth_ = 128;
    }
    return *font;
}

const TImageFont::Glyph& TImageFont::GetGlyph(unsigned char code) {
    Glyph& glyph = glyphs_[code];
    if (!glyph.made) {
        glyph.made = true;
        MakePicture(code, glyph);
    }
    return glyph;
}

bool TImageFont::Placed(const Glyph& glyph) const {
    return glyph.width > 0 && glyph.sheet >= 0 && sheets_[glyph.sheet]->epoch == glyph.epoch;
}

bool TImageFont::Place(unsigned char code) {
    Glyph& glyph = glyphs_[code];
    const bool fresh = !glyph.made;
    GetGlyph(code);
    if (glyph.width <= 0) return false;
    if (!fresh && !Placed(glyph)) MakePicture(code, glyph);
    return Placed(glyph);
}

void TImageFont::MakePicture(unsigned char code, Glyph& glyph) {
    if (!source_) {
        if (code < 32 || code > 127) return;
        glyph.exists = true;
        glyph.advance = 8.0f;
        glyph.x0 = 0.0f;
        glyph.y0 = -static_cast<float>(kBuiltinAscender);
        glyph.x1 = 8.0f;
        glyph.y1 = glyph.y0 + 16.0f;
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
    // A glyph too big for a sheet is made smaller by the outline's
    // transform and magnified back when drawn; try again smaller if the
    // rendered bitmap still comes out too big.
    double reduce = 1.0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (FT_Load_Glyph(face, index, load) != 0) return;
        FT_GlyphSlot slot = face->glyph;
        const bool outline = slot->format == FT_GLYPH_FORMAT_OUTLINE;
        if (outline) {
            // The bitmap may take a pixel more on either side than the box.
            const double side =
                static_cast<double>(std::max(slot->metrics.width, slot->metrics.height)) / 64.0;
            if (attempt == 0 && side + 2.0 > kMaxPicture) reduce = (kMaxPicture - 2.0) / side;
            if (reduce < 1.0) {
                const auto f = static_cast<FT_Fixed>(reduce * 65536.0);
                FT_Matrix m{f, 0, 0, f};
                FT_Outline_Transform(&slot->outline, &m);
            }
        }
        if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
            FT_Render_Glyph(slot, source_->smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) {
            return;
        }
        glyph.exists = true;
        glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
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
        if (w > kMaxPicture || h > kMaxPicture) {
            FT_Bitmap_Done(Library(), &gray);
            if (!outline) return;
            reduce *= 0.9 * kMaxPicture / std::max(w, h);
            continue;
        }
        if (w > 0 && h > 0) {
            glyph.width = w;
            glyph.height = h;
            glyph.x0 = static_cast<float>(slot->bitmap_left / reduce);
            glyph.y0 = static_cast<float>(-slot->bitmap_top / reduce);
            glyph.x1 = static_cast<float>((slot->bitmap_left + w) / reduce);
            glyph.y1 = static_cast<float>((h - slot->bitmap_top) / reduce);
            if (levels == 256 && bitmap->pitch > 0) {
                Pack(glyph, bitmap->buffer, bitmap->pitch);
            } else {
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
                Pack(glyph, coverage.data(), w);
            }
        }
        FT_Bitmap_Done(Library(), &gray);
        return;
    }
}

// Places a glyph's coverage on the open sheet, or on a fresh one when it
// does not fit there. Glyphs placed before keep their places.
bool TImageFont::Pack(Glyph& glyph, const std::uint8_t* coverage, int pitch) {
    const int w = glyph.width + 2 * kGlyphPad, h = glyph.height + 2 * kGlyphPad;
    if (w > kSheetSide || h > kSheetSide) return false;
    int x = 0, y = 0;
    if (openSheet_ < 0 || !sheets_[openSheet_]->Fits(w, h, x, y)) {
        // A sheet let go before, or a new one.
        auto empty = std::find_if(sheets_.begin(), sheets_.end(), [](const auto& s) { return s->Empty(); });
        if (empty == sheets_.end()) {
            sheets_.push_back(std::make_unique<Sheet>());
            empty = sheets_.end() - 1;
        }
        openSheet_ = static_cast<int>(empty - sheets_.begin());
        Sheet& fresh = **empty;
        fresh.width = std::max(packWidth_, w);
        fresh.Fits(w, h, x, y);
    }
    Sheet& sheet = *sheets_[openSheet_];
    if (y != sheet.shelfY) sheet.shelfHeight = 0;
    sheet.shelfX = x + w;
    sheet.shelfY = y;
    sheet.shelfHeight = std::max(sheet.shelfHeight, h);
    if (y + h > sheet.height) {
        sheet.height = std::min(kSheetSide, std::max(y + h, sheet.height * 2));
        sheet.coverage.resize(std::size_t(sheet.width) * sheet.height, 0);
    }
    sheet.usedWidth = std::max(sheet.usedWidth, x + w);
    sheet.usedHeight = std::max(sheet.usedHeight, y + h);
    glyph.sheet = openSheet_;
    glyph.epoch = sheet.epoch;
    glyph.sheetX = x + kGlyphPad;
    glyph.sheetY = y + kGlyphPad;
    for (int row = 0; row < glyph.height; ++row) {
        std::copy_n(coverage + std::size_t(row) * pitch, glyph.width,
                    sheet.coverage.data() + std::size_t(glyph.sheetY + row) * sheet.width + glyph.sheetX);
    }
    sheet.textures.Changed({x, y, w, h});
    UseBudgeted(sheet);
    FitBudget(sheet);
    return true;
}

int TImageFont::SheetWidth(int sheet) const { return sheets_[sheet]->usedWidth; }
int TImageFont::SheetHeight(int sheet) const { return sheets_[sheet]->usedHeight; }

void TImageFont::SheetPixels(int index, const SDL_Rect& r, std::uint32_t* out) const {
    const Sheet& sheet = *sheets_[index];
    for (int y = 0; y < r.h; ++y) {
        const std::uint8_t* in = sheet.coverage.data() + std::size_t(r.y + y) * sheet.width + r.x;
        for (int x = 0; x < r.w; ++x) *out++ = std::uint32_t(in[x]) << 24 | 0xFFFFFFu;
    }
}

SDL_Texture* TImageFont::SheetTexture(int index, int cut) {
    Sheet& sheet = *sheets_[index];
    if (sheet.Empty()) return nullptr;
    struct Expanded final : PixelSource {
        const TImageFont& font;
        int sheet;
        Expanded(const TImageFont& f, int s) : font(f), sheet(s) {}
        bool Fill(const SDL_Rect& r, std::uint32_t* out) const override {
            font.SheetPixels(sheet, r, out);
            return true;
        }
        bool CheapRectangles() const override { return true; }
    };
    // Its cut copy must not push the sheet itself out.
    const BudgetPin pin(sheet);
    SDL_Texture* texture =
        sheet.textures.Get(Expanded(*this, index), sheet.usedWidth, sheet.usedHeight, filtered_, cut);
    UseBudgeted(sheet);
    FitBudget(sheet);
    return texture;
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
    // Place every glyph first: a sheet's texture is then brought up to date
    // once for the whole line.
    for (char c : text) font.Place(static_cast<unsigned char>(c));
    const DrawSetup setup = CurrentDrawSetup(font.BinaryAlpha());
    if (!setup.draw) return;

    const Transform t = CurrentTransform(x, y);
    QuadBatch& batch = SharedBatch();
    batch.Clear();
    // One batch for each run of glyphs on the same sheet, in the text's
    // order. A glyph whose sheet was let go meanwhile is placed again, after
    // the batch so far is drawn.
    int sheet = -1;
    SDL_Texture* texture = nullptr;
    float sx = 0.0f, sy = 0.0f;
    auto flush = [&] {
        if (texture && !batch.vertices.empty()) {
            const MaskScope scope(setup, texture);
            batch.Draw(texture);
        }
        batch.Clear();
    };
    font.LayOut(text, [&](const TImageFont::LaidGlyph& laid) {
        const TImageFont::Glyph& g = laid.glyph;
        if (!font.Placed(g) || g.sheet != sheet) {
            flush();
            sheet = -1;
            texture = nullptr;
            if (font.Place(laid.code)) {
                texture = font.SheetTexture(g.sheet, setup.cut);
                if (texture) {
                    sheet = g.sheet;
                    SDL_SetTextureBlendMode(texture, setup.mode);
                    sx = 1.0f / static_cast<float>(font.SheetWidth(sheet));
                    sy = 1.0f / static_cast<float>(font.SheetHeight(sheet));
                }
            }
        }
        if (texture) {
            batch.Add(t, laid.x0, laid.y0, laid.x1, laid.y1, static_cast<float>(g.sheetX) * sx,
                      static_cast<float>(g.sheetY) * sy, static_cast<float>(g.sheetX + g.width) * sx,
                      static_cast<float>(g.sheetY + g.height) * sy, setup.color);
        }
    });
    flush();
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
