// Fonts (font.cpp): TImageFont, and the loader's entry point on bytes,
// which the fuzz target calls.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "display.h"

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

    TImageFont();
    TImageFont(const TImageFont&) = delete;
    TImageFont& operator=(const TImageFont&) = delete;
    ~TImageFont();

    // A glyph of a line of text that has a picture, and the picture's box
    // from the line's origin (the pen's start, the top of the line), in
    // pixels.
    struct LaidGlyph {
        unsigned char code;
        const Glyph& glyph;
        float x0, y0, x1, y1;
    };

    // The glyph of a Latin-1 code, its picture made and placed on first use.
    const Glyph& GetGlyph(unsigned char code);
    // Calls each(const LaidGlyph&) for every glyph of the line that has a
    // picture, in the text's order: the pen moves on by each glyph's
    // advance, the baseline lies Ascender() below the top.
    template <class Each>
    void LayOut(std::string_view text, Each&& each);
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
    // A rectangle of a sheet's pixels as its texture gets them: white, the
    // coverage as alpha, 0xAARRGGBB, row after row.
    void SheetPixels(int sheet, const SDL_Rect& rect, std::uint32_t* out) const;

    // A FreeType font of these bytes at that size, or nullptr.
    static std::shared_ptr<TImageFont> FromFreeType(std::span<const unsigned char> bytes, int size,
                                                    int style);
    // The built-in 8 x 16 font; it lives until the process ends.
    static TImageFont& BuiltIn();

private:
    struct Source;
    struct Sheet;
    void MakePicture(unsigned char code, Glyph& glyph);
    bool Pack(Glyph& glyph, const std::uint8_t* coverage, int pitch);

    std::array<Glyph, 256> glyphs_{};
    std::unique_ptr<Source> source_;  // FreeType face and its bytes; none for the built-in font
    int ascender_ = 0;
    bool filtered_ = false;
    bool binaryAlpha_ = true;
    int packWidth_ = 0;  // a sheet's width, unless its first glyph is wider
    std::vector<std::unique_ptr<Sheet>> sheets_;
    int openSheet_ = -1;  // the sheet new glyphs go onto
};

template <class Each>
void TImageFont::LayOut(std::string_view text, Each&& each) {
    const float baseline = static_cast<float>(ascender_);
    float pen = 0.0f;
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        const Glyph& g = GetGlyph(code);
        if (!g.exists) continue;
        if (g.width > 0 && g.height > 0) {
            each(LaidGlyph{code, g, pen + g.x0, baseline + g.y0, pen + g.x1, baseline + g.y1});
        }
        pen += g.advance;
    }
}

namespace display {

// The font of these bytes, or nullptr.
TImageFontPtr LoadFontFromBytes(std::span<const unsigned char> bytes, int size, int style);

}  // namespace display
