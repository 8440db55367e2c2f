// The trace: every frame's draws as the layer received them, with copies of
// the pictures' pixels, of each line's glyphs as the layer lays them out and
// of the fonts' glyph sheets as the layer uploads them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench.h"
#include "draw.h"
#include "font.h"
#include "image.h"
#include "scene_harness.h"

namespace bench {

namespace {

// A font the scene draws with, held for the run so that its glyph sheet can
// be read once the scene has ended.
struct FontSeen {
    TImageFontPtr held;  // nullptr: the built-in font
    bool laid = false;   // a glyph with a picture was laid out, so there is a sheet
    TImageFont& Font() const { return held ? *held : TImageFont::BuiltIn(); }
};

// The font's glyph sheet as the layer uploads it. The scenes' fonts each fit
// on one sheet.
void CopySheet(TImageFont& font, FontCopy& copy) {
    copy.filtered = font.Filtered();
    copy.binaryAlpha = font.BinaryAlpha();
    copy.sheetWidth = font.SheetWidth(0);
    copy.sheetHeight = font.SheetHeight(0);
    copy.sheet.resize(std::size_t(copy.sheetWidth) * copy.sheetHeight);
    font.SheetPixels(0, {0, 0, copy.sheetWidth, copy.sheetHeight}, copy.sheet.data());
}

Trace TraceScene(void (*main)()) {
    Trace trace;
    std::map<const TImage*, int> pictureIndex;
    std::map<const TImageFont*, int> fontIndex;
    std::vector<FontSeen> fontsSeen;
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
            auto [it, added] = fontIndex.emplace(call.font, static_cast<int>(fontsSeen.size()));
            if (added) {
                // The font in force is the one the call names.
                fontsSeen.push_back({display::DrawState().font});
                trace.fonts.emplace_back();
            }
            draw.font = it->second;
            FontSeen& seen = fontsSeen[it->second];
            seen.Font().LayOut(call.text, [&](const TImageFont::LaidGlyph& laid) {
                const TImageFont::Glyph& g = laid.glyph;
                if (g.sheet != 0) std::fprintf(stderr, "scene_bench: a glyph on a second sheet\n");
                draw.glyphs.push_back(
                    {laid.x0, laid.y0, laid.x1, laid.y1, g.sheetX, g.sheetY, g.width, g.height});
                seen.laid = true;
            });
        }
        current.push_back(std::move(draw));
    };
    const auto onFrame = [&](int) {
        trace.frames.push_back(std::move(current));
        current.clear();
    };
    scenetest::RunFrames(main, kFrames, onFrame, onDraw);
    for (std::size_t i = 0; i < fontsSeen.size(); ++i) {
        if (fontsSeen[i].laid) CopySheet(fontsSeen[i].Font(), trace.fonts[i]);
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
