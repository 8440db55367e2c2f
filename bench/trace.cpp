// The trace: every frame's draws as the layer received them, with copies of
// the pictures' pixels and of the fonts' glyph places.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "assets.h"
#include "bench.h"
#include "builtin_font.h"
#include "city_intro.h"
#include "font.h"
#include "image.h"
#include "scene_harness.h"

namespace bench {

namespace {

// Glyph coverage as FreeType draws it, at the places the layer's atlas holds
// the glyphs.
void RasteriseFont(FontCopy& copy, const TImageFont* font, const std::vector<GlyphQuad>& glyphs) {
    copy.atlas.assign(std::size_t(copy.atlasWidth) * copy.atlasHeight, 0x00FFFFFFu);
    auto put = [&](const GlyphQuad& g, int x, int y, int coverage) {
        if (x >= g.aw || y >= g.ah) return;
        const int px = g.ax + x, py = g.ay + y;
        if (px < 0 || py < 0 || px >= copy.atlasWidth || py >= copy.atlasHeight) return;
        copy.atlas[std::size_t(py) * copy.atlasWidth + px] = std::uint32_t(coverage) << 24 | 0xFFFFFFu;
    };
    if (font == &TImageFont::BuiltIn() || font == nullptr) {
        for (const GlyphQuad& g : glyphs) {
            if (g.code < 32 || g.code > 127) continue;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 8; ++x)
                    put(g, x, y, (display::kBuiltinGlyphs[g.code - 32][y] & (0x80 >> x)) ? 255 : 0);
        }
        return;
    }
    const CityFontSlot* slot = nullptr;
    for (const CityFontSlot& s : cityFonts)
        if (s.font.get() == font) slot = &s;
    const auto bytes = slot ? display::OpenEmbeddedAsset(slot->url) : std::nullopt;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (!bytes || FT_Init_FreeType(&library) != 0) {
        for (const GlyphQuad& g : glyphs)  // no source: solid boxes, same sizes
            for (int y = 0; y < g.ah; ++y)
                for (int x = 0; x < g.aw; ++x) put(g, x, y, 255);
        return;
    }
    if (FT_New_Memory_Face(library, bytes->data(), static_cast<FT_Long>(bytes->size()), 0, &face) == 0 &&
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(slot->size)) == 0) {
        for (const GlyphQuad& g : glyphs) {
            if (FT_Load_Char(face, g.code, FT_LOAD_RENDER) != 0) continue;
            const FT_Bitmap& b = face->glyph->bitmap;
            const int levels = std::max<int>(b.num_grays, 2);
            for (int y = 0; y < static_cast<int>(b.rows); ++y)
                for (int x = 0; x < static_cast<int>(b.width); ++x)
                    put(g, x, y, std::min(255, b.buffer[y * b.pitch + x] * 255 / (levels - 1)));
        }
    }
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
}

Trace TraceScene(void (*main)()) {
    Trace trace;
    std::map<const TImage*, int> pictureIndex;
    std::map<const TImageFont*, int> fontIndex;
    std::vector<const TImageFont*> fontsSeen;
    std::vector<std::vector<GlyphQuad>> fontGlyphs;
    std::vector<TracedDraw> current;

    seam::SetMillisecondClock([] { return kSeed; });
    const auto onDraw = [&](const seam::DrawCall& call) {
        TracedDraw draw{call, -1, -1, {}};
        draw.call.image = nullptr;
        draw.call.font = nullptr;
        if (call.kind == seam::DrawCall::Image && call.image && !call.image->frames.empty()) {
            auto [it, added] = pictureIndex.emplace(call.image, static_cast<int>(trace.pictures.size()));
            if (added) {
                const TImage& image = *call.image;
                PictureCopy copy;
                copy.width = image.width;
                copy.height = image.height;
                copy.handleX = image.handleX;
                copy.handleY = image.handleY;
                copy.filtered = image.Filtered();
                copy.binaryAlpha = image.frames[0].binaryAlpha;
                copy.argb = image.frames[0].argb;
                trace.pictures.push_back(std::move(copy));
            }
            draw.picture = it->second;
        } else if (call.kind == seam::DrawCall::Text) {
            TImageFont* font = call.font ? const_cast<TImageFont*>(call.font) : &TImageFont::BuiltIn();
            auto [it, added] = fontIndex.emplace(font, static_cast<int>(fontsSeen.size()));
            if (added) {
                fontsSeen.push_back(font);
                fontGlyphs.emplace_back();
                trace.fonts.emplace_back();
            }
            draw.font = it->second;
            const float baseline = static_cast<float>(font->Ascender());
            FontCopy& copy = trace.fonts[it->second];
            float pen = 0.0f;
            for (char c : call.text) {
                const TImageFont::Glyph& g = font->GetGlyph(static_cast<unsigned char>(c));
                if (!g.exists) continue;
                if (g.width > 0 && g.height > 0) {
                    // The scenes' fonts each fit on one sheet.
                    if (g.sheet != 0) std::fprintf(stderr, "scene_bench: a glyph on a second sheet\n");
                    GlyphQuad q{pen + g.x0,      baseline + g.y0, pen + g.x1,
                                baseline + g.y1, g.sheetX,        g.sheetY,
                                g.width,         g.height,        static_cast<unsigned char>(c)};
                    draw.glyphs.push_back(q);
                    fontGlyphs[it->second].push_back(q);
                    copy.atlasWidth = font->SheetWidth(g.sheet);
                    copy.atlasHeight = font->SheetHeight(g.sheet);
                }
                pen += g.advance;
            }
            copy.filtered = font->Filtered();
            copy.binaryAlpha = font->BinaryAlpha();
        }
        current.push_back(std::move(draw));
    };
    const auto onFrame = [&](int) {
        trace.frames.push_back(std::move(current));
        current.clear();
    };
    // The fonts are rasterised while the run's fonts still live: the city's
    // are held until its next run.
    scenetest::RunFrames(main, kFrames, onFrame, onDraw);
    for (std::size_t i = 0; i < fontsSeen.size(); ++i) {
        auto& glyphs = fontGlyphs[i];
        std::sort(glyphs.begin(), glyphs.end(),
                  [](const GlyphQuad& a, const GlyphQuad& b) { return a.code < b.code; });
        glyphs.erase(std::unique(glyphs.begin(), glyphs.end(),
                                 [](const GlyphQuad& a, const GlyphQuad& b) { return a.code == b.code; }),
                     glyphs.end());
        RasteriseFont(trace.fonts[i], fontsSeen[i], glyphs);
    }

    // Full-screen layers of a steady frame.
    const std::size_t probe = std::min<std::size_t>(trace.frames.size() - 1, 100);
    int layers = 2;  // the clear and the present's copy
    for (const TracedDraw& d : trace.frames[probe]) {
        if (d.picture < 0 || d.call.rotation != 0.0f) continue;
        const PictureCopy& p = trace.pictures[d.picture];
        const float x0 = d.call.x - p.handleX * d.call.scaleX, y0 = d.call.y - p.handleY * d.call.scaleY;
        if (x0 <= 0 && y0 <= 0 && x0 + p.width * d.call.scaleX >= kWidth &&
            y0 + p.height * d.call.scaleY >= kHeight)
            ++layers;
    }
    trace.fullScreenLayers = layers;
    return trace;
}

std::map<std::string, Trace> traces;

}  // namespace

const Trace& TraceOf(const scenes::Scene& scene) {
    auto found = traces.find(scene.name);
    if (found != traces.end()) return found->second;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return traces.emplace(scene.name, TraceScene(scene.main)).first->second;
}

}  // namespace bench
