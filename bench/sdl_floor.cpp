// The SDL floor: the traced draws, turned once into plain SDL calls and
// textures, issued frame after frame by a loop with nothing of ours. What a
// draw turns into (blend mode, colour, mask threshold and cut, the alpha
// test, the pixels a rectangle covers, where the frame shows) comes from the
// layer's own functions, so the floor draws what the layer draws.
#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "bench.h"
#include "draw.h"
#include "screen.h"
#include "texture_cache.h"

namespace bench {

namespace {

// Switches for finding where a difference between ours and the floor comes
// from (environment): BENCH_FLOOR_GEOMETRY=1 draws pictures as the layer's
// textured quads with SDL_RenderGeometry instead of SDL_RenderCopyExF;
// BENCH_FLOOR_PUMPS=n handles events n times after each picture.
struct Diagnose {
    bool geometry = std::getenv("BENCH_FLOOR_GEOMETRY") != nullptr;
    int pumpsPerDraw = std::getenv("BENCH_FLOOR_PUMPS") ? std::atoi(std::getenv("BENCH_FLOOR_PUMPS")) : 0;
} diagnose;

struct SdlDraw {
    enum Kind { Copy, Text, Fill } kind;
    SDL_Texture* texture = nullptr;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_Color color{255, 255, 255, 255};
    int alphaTest = 0;  // mask blending on OpenGL: the smallest pixel alpha drawn
    SDL_FRect dst{};
    SDL_FPoint center{};
    double angle = 0;
    SDL_Vertex quad[4]{};  // Copy under BENCH_FLOOR_GEOMETRY
    SDL_Rect rect{};
    float x = 0, y = 0;
    const std::vector<GlyphQuad>* glyphs = nullptr;
    float sheetW = 1, sheetH = 1;
};

struct FloorScene {
    // (index, cut, nearest)
    std::map<std::tuple<int, int, bool>, SDL_Texture*> pictureTextures, fontTextures;
    std::vector<std::vector<SdlDraw>> frames;
};

// The pixels as a texture, their alpha cut for mask blending when cut is not
// 0.
SDL_Texture* MakeTexture(SDL_Renderer* r, const std::vector<std::uint32_t>& argb, int w, int h, bool filtered,
                         int cut) {
    std::vector<std::uint32_t> pixels = argb;
    if (cut > 0) display::CutAlpha(pixels, cut);
    SDL_Texture* t = SDL_CreateTexture(r, display::kBackBufferFormat, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
    SDL_SetTextureScaleMode(t, filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return t;
}

// The drawing state a traced draw was made under.
display::DrawingState StateOf(const seam::DrawCall& c) {
    display::DrawingState state;
    state.red = c.red;
    state.green = c.green;
    state.blue = c.blue;
    state.alpha = c.alpha;
    state.blend = c.blend;
    state.rotation = c.rotation;
    state.scaleX = c.scaleX;
    state.scaleY = c.scaleY;
    return state;
}

FloorScene BuildFloor(SDL_Renderer* r, const Trace& trace, bool alphaTest) {
    FloorScene floor;
    // A texture as the setup draws it, made once for each (index, cut, nearest).
    const auto textureOf = [r](auto& textures, int index, const std::vector<std::uint32_t>& pixels, int w,
                               int h, bool filtered, const display::DrawSetup& setup) {
        SDL_Texture*& texture = textures[{index, setup.cut, setup.nearest}];
        if (!texture) texture = MakeTexture(r, pixels, w, h, filtered && !setup.nearest, setup.cut);
        return texture;
    };
    display::QuadBatch quad;
    for (const auto& frame : trace.frames) {
        auto& out = floor.frames.emplace_back();
        for (const TracedDraw& d : frame) {
            const seam::DrawCall& c = d.call;
            const display::DrawingState state = StateOf(c);
            SdlDraw s{};
            display::DrawSetup setup;
            if (c.kind == seam::DrawCall::Image && d.picture >= 0) {
                const PictureCopy& p = trace.pictures[d.picture];
                setup = display::DrawSetupFor(state, p.binaryAlpha, alphaTest);
                if (!setup.draw) continue;
                s.kind = SdlDraw::Copy;
                s.texture =
                    textureOf(floor.pictureTextures, d.picture, p.argb, p.width, p.height, p.filtered, setup);
                s.dst = {c.x - p.handleX * c.scaleX, c.y - p.handleY * c.scaleY, p.width * c.scaleX,
                         p.height * c.scaleY};
                s.center = {p.handleX * c.scaleX, p.handleY * c.scaleY};
                s.angle = c.rotation;
                if (diagnose.geometry) {
                    quad.Clear();
                    quad.Add(display::TransformFor(state, c.x, c.y), -p.handleX, -p.handleY,
                             float(p.width) - p.handleX, float(p.height) - p.handleY, 0.0f, 0.0f, 1.0f, 1.0f,
                             setup.color);
                    std::copy_n(quad.vertices.begin(), 4, s.quad);
                }
            } else if (c.kind == seam::DrawCall::Text && d.font >= 0) {
                const FontCopy& f = trace.fonts[d.font];
                setup = display::DrawSetupFor(state, f.binaryAlpha, alphaTest);
                if (!setup.draw) continue;
                s.kind = SdlDraw::Text;
                s.texture = textureOf(floor.fontTextures, d.font, f.sheet, f.sheetWidth, f.sheetHeight,
                                      f.filtered, setup);
                s.x = c.x;
                s.y = c.y;
                s.glyphs = &d.glyphs;
                s.sheetW = static_cast<float>(f.sheetWidth);
                s.sheetH = static_cast<float>(f.sheetHeight);
            } else if (c.kind == seam::DrawCall::Rect) {
                setup = display::DrawSetupFor(state, true, alphaTest);
                if (!setup.draw) continue;
                s.rect =
                    display::CoveredRect(c.x, c.y, c.width * c.scaleX, c.height * c.scaleY, kWidth, kHeight);
                if (s.rect.w <= 0 || s.rect.h <= 0) continue;
                s.kind = SdlDraw::Fill;
            } else {
                continue;
            }
            // A rectangle is filled as the layer fills it: no alpha test.
            s.mode = s.kind == SdlDraw::Fill ? display::FillMode(setup) : setup.mode;
            s.color = setup.color;
            s.alphaTest = s.kind != SdlDraw::Fill && setup.alphaTest ? setup.threshold : 0;
            out.push_back(s);
        }
    }
    return floor;
}

}  // namespace

// The present scales the back buffer to fill the output, keeping its shape,
// as the layer's present does.
std::vector<double> TimeFloorFrames(const Trace& trace, std::string& rendererName) {
    std::vector<double> stamps;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_FULLSCREEN_DESKTOP);
    // What a plain SDL program gets: the first renderer that can draw into
    // textures, SDL's own choice.
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE) : nullptr;
    SDL_Texture* back =
        r ? SDL_CreateTexture(r, display::kBackBufferFormat, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight)
          : nullptr;
    if (back) {
        rendererName = RendererName(r);
        const display::AlphaTest alphaTest(r);
        FloorScene floor = BuildFloor(r, trace, alphaTest.Usable());
        int outW = kWidth, outH = kHeight;
        SDL_GetRendererOutputSize(r, &outW, &outH);
        const display::Fit shown = display::FitToOutput(kWidth, kHeight, outW, outH);
        SDL_SetTextureScaleMode(back, shown.scaleMode);
        SDL_SetTextureBlendMode(back, SDL_BLENDMODE_NONE);
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        for (int q = 0; q < 1024; ++q)
            for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(q * 4 + i);
        stamps.reserve(floor.frames.size());
        SDL_SetRenderTarget(r, back);
        for (const auto& frame : floor.frames) {
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
            for (const SdlDraw& d : frame) {
                if (d.alphaTest) alphaTest.Begin(r, d.texture, d.alphaTest);
                switch (d.kind) {
                    case SdlDraw::Copy:
                        SDL_SetTextureBlendMode(d.texture, d.mode);
                        if (diagnose.geometry) {
                            SDL_RenderGeometry(r, d.texture, d.quad, 4, indices.data(), 6);
                        } else {
                            SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
                            SDL_SetTextureAlphaMod(d.texture, d.color.a);
                            SDL_RenderCopyExF(r, d.texture, nullptr, &d.dst, d.angle, &d.center,
                                              SDL_FLIP_NONE);
                        }
                        for (int k = 0; k < diagnose.pumpsPerDraw; ++k) SDL_PumpEvents();
                        break;
                    case SdlDraw::Text: {
                        vertices.clear();
                        for (const GlyphQuad& g : *d.glyphs) {
                            const float s0 = g.sheetX / d.sheetW, t0 = g.sheetY / d.sheetH;
                            const float s1 = (g.sheetX + g.width) / d.sheetW,
                                        t1 = (g.sheetY + g.height) / d.sheetH;
                            const float x0 = d.x + g.x0, y0 = d.y + g.y0, x1 = d.x + g.x1, y1 = d.y + g.y1;
                            vertices.push_back({{x0, y0}, d.color, {s0, t0}});
                            vertices.push_back({{x1, y0}, d.color, {s1, t0}});
                            vertices.push_back({{x1, y1}, d.color, {s1, t1}});
                            vertices.push_back({{x0, y1}, d.color, {s0, t1}});
                        }
                        if (vertices.empty()) break;
                        SDL_SetTextureBlendMode(d.texture, d.mode);
                        SDL_RenderGeometry(r, d.texture, vertices.data(), static_cast<int>(vertices.size()),
                                           indices.data(), static_cast<int>(vertices.size() / 4 * 6));
                        break;
                    }
                    case SdlDraw::Fill:
                        SDL_SetRenderDrawBlendMode(r, d.mode);
                        SDL_SetRenderDrawColor(r, d.color.r, d.color.g, d.color.b, d.color.a);
                        SDL_RenderFillRect(r, &d.rect);
                        break;
                }
                if (d.alphaTest) alphaTest.End(r);
            }
            // The same point as our flip hook: the frame drawn, one pixel read.
            std::uint32_t pixel = 0;
            const SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(r, &one, display::kBackBufferFormat, &pixel, 4);
            stamps.push_back(NowMs());
            SDL_SetRenderTarget(r, nullptr);
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
            SDL_RenderCopyF(r, back, nullptr, &shown.dst);
            SDL_RenderPresent(r);
            SDL_SetRenderTarget(r, back);
        }
        for (auto& [key, t] : floor.pictureTextures) SDL_DestroyTexture(t);
        for (auto& [key, t] : floor.fontTextures) SDL_DestroyTexture(t);
    }
    if (back) SDL_DestroyTexture(back);
    if (r) SDL_DestroyRenderer(r);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Intervals(stamps, kWarmUp);
}

}  // namespace bench
