// The SDL floor: the traced draws, turned once into plain SDL calls and
// textures, issued frame after frame by a loop with nothing of ours.
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "bench.h"
#include "display.h"

namespace bench {

namespace {

// As the layer decides: the smallest pixel alpha that passes a mask draw at
// this draw alpha (256: none).
int MaskThreshold(float alpha) {
    if (alpha * 255.0f < 128.0f) return 256;
    int t = std::clamp(static_cast<int>(std::ceil(128.0f / alpha)), 1, 256);
    while (t > 1 && static_cast<float>(t - 1) * alpha >= 128.0f) --t;
    while (t <= 255 && static_cast<float>(t) * alpha < 128.0f) ++t;
    return t;
}

// Switches for finding where a difference between ours and the floor comes
// from (environment): BENCH_FLOOR_GEOMETRY=1 draws pictures as textured quads
// with SDL_RenderGeometry, as the layer does, instead of SDL_RenderCopyExF;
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
    SDL_Rect rect{};
    float x = 0, y = 0;
    const std::vector<GlyphQuad>* glyphs = nullptr;
    float atlasW = 1, atlasH = 1;
};

struct FloorScene {
    // (index, threshold, nearest)
    std::map<std::tuple<int, int, bool>, SDL_Texture*> pictureTextures, fontTextures;
    std::vector<std::vector<SdlDraw>> frames;
};

SDL_Texture* MakeTexture(SDL_Renderer* r, const std::vector<std::uint32_t>& argb, int w, int h, bool filtered,
                         int threshold) {
    std::vector<std::uint32_t> pixels = argb;
    if (threshold > 0 && threshold <= 255)
        for (std::uint32_t& p : pixels)
            p = (p >> 24) >= std::uint32_t(threshold) ? (p | 0xFF000000u) : (p & 0xFFFFFFu);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
    SDL_SetTextureScaleMode(t, filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return t;
}

// Mask blending as the layer draws it: on OpenGL with the alpha test (and
// the colour replaced, the target's alpha kept), elsewhere a copy whose
// alpha is cut at the threshold, sampled at the nearest pixel.
struct AlphaTestGL {
    bool usable = false;
    void(APIENTRY* enable)(GLenum) = nullptr;
    void(APIENTRY* disable)(GLenum) = nullptr;
    void(APIENTRY* alphaFunc)(GLenum, GLclampf) = nullptr;
    explicit AlphaTestGL(SDL_Renderer* r) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(r, &info) != 0 || std::strcmp(info.name, "opengl") != 0) return;
        enable = reinterpret_cast<decltype(enable)>(SDL_GL_GetProcAddress("glEnable"));
        disable = reinterpret_cast<decltype(disable)>(SDL_GL_GetProcAddress("glDisable"));
        alphaFunc = reinterpret_cast<decltype(alphaFunc)>(SDL_GL_GetProcAddress("glAlphaFunc"));
        usable = enable && disable && alphaFunc;
    }
};

// Blend mode, colour, cut threshold (0: none), alpha test threshold (0:
// none) and nearest sampling for a traced draw.
bool Setup(const seam::DrawCall& c, bool binaryAlpha, bool alphaTestGL, SDL_BlendMode& mode, SDL_Color& color,
           int& threshold, int& alphaTest, bool& nearest) {
    const float alpha = !(c.alpha > 0.0f) ? 0.0f : std::min(c.alpha, 1.0f);
    auto ch = [](int v) { return static_cast<Uint8>(std::clamp(v, 0, 255)); };
    color = {ch(c.red), ch(c.green), ch(c.blue), static_cast<Uint8>(std::lround(alpha * 255.0f))};
    threshold = 0;
    alphaTest = 0;
    nearest = false;
    switch (c.blend) {
        case SOLIDBLEND:
            mode = SDL_BLENDMODE_NONE;
            return true;
        case ALPHABLEND:
            mode = SDL_BLENDMODE_BLEND;
            return true;
        case LIGHTBLEND:
            mode = SDL_BLENDMODE_ADD;
            return true;
        case SHADEBLEND:
            mode = SDL_BLENDMODE_MOD;
            return true;
        default: {
            const int t = MaskThreshold(alpha);
            if (t > 255) return false;
            color.a = 255;
            if (alphaTestGL) {
                mode = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO,
                                                  SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                                  SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
                alphaTest = t;
            } else {
                mode = SDL_BLENDMODE_BLEND;
                threshold = binaryAlpha ? 0 : t;
                nearest = true;
            }
            return true;
        }
    }
}

FloorScene BuildFloor(SDL_Renderer* r, const Trace& trace, bool alphaTestGL) {
    FloorScene floor;
    for (const auto& frame : trace.frames) {
        auto& out = floor.frames.emplace_back();
        for (const TracedDraw& d : frame) {
            const seam::DrawCall& c = d.call;
            SdlDraw s{};
            int threshold = 0;
            bool nearest = false;
            if (c.kind == seam::DrawCall::Image && d.picture >= 0) {
                const PictureCopy& p = trace.pictures[d.picture];
                if (!Setup(c, p.binaryAlpha, alphaTestGL, s.mode, s.color, threshold, s.alphaTest, nearest))
                    continue;
                auto& tex = floor.pictureTextures[{d.picture, threshold, nearest}];
                if (!tex) tex = MakeTexture(r, p.argb, p.width, p.height, p.filtered && !nearest, threshold);
                s.kind = SdlDraw::Copy;
                s.texture = tex;
                s.dst = {c.x - p.handleX * c.scaleX, c.y - p.handleY * c.scaleY, p.width * c.scaleX,
                         p.height * c.scaleY};
                s.center = {p.handleX * c.scaleX, p.handleY * c.scaleY};
                s.angle = c.rotation;
            } else if (c.kind == seam::DrawCall::Text && d.font >= 0) {
                const FontCopy& f = trace.fonts[d.font];
                if (!Setup(c, f.binaryAlpha, alphaTestGL, s.mode, s.color, threshold, s.alphaTest, nearest))
                    continue;
                auto& tex = floor.fontTextures[{d.font, threshold, nearest}];
                if (!tex)
                    tex = MakeTexture(r, f.atlas, f.atlasWidth, f.atlasHeight, f.filtered && !nearest,
                                      threshold);
                s.kind = SdlDraw::Text;
                s.texture = tex;
                s.x = c.x;
                s.y = c.y;
                s.glyphs = &d.glyphs;
                s.atlasW = static_cast<float>(f.atlasWidth);
                s.atlasH = static_cast<float>(f.atlasHeight);
            } else if (c.kind == seam::DrawCall::Rect) {
                if (!Setup(c, true, false, s.mode, s.color, threshold, s.alphaTest, nearest)) continue;
                if (c.blend != SOLIDBLEND && c.blend != ALPHABLEND && c.blend != LIGHTBLEND &&
                    c.blend != SHADEBLEND)
                    s.mode = SDL_BLENDMODE_NONE;
                const float x0 = std::min(c.x, c.x + c.width * c.scaleX),
                            x1 = std::max(c.x, c.x + c.width * c.scaleX);
                const float y0 = std::min(c.y, c.y + c.height * c.scaleY),
                            y1 = std::max(c.y, c.y + c.height * c.scaleY);
                const int left = static_cast<int>(std::max(std::ceil(x0 - 0.5f), 0.0f));
                const int right = static_cast<int>(std::min(std::ceil(x1 - 0.5f), float(kWidth)));
                const int top = static_cast<int>(std::max(std::ceil(y0 - 0.5f), 0.0f));
                const int bottom = static_cast<int>(std::min(std::ceil(y1 - 0.5f), float(kHeight)));
                if (right <= left || bottom <= top) continue;
                s.kind = SdlDraw::Fill;
                s.rect = {left, top, right - left, bottom - top};
            } else {
                continue;
            }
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
        r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight)
          : nullptr;
    if (back) {
        rendererName = RendererName(r);
        const AlphaTestGL alphaTest(r);
        FloorScene floor = BuildFloor(r, trace, alphaTest.usable);
        int outW = kWidth, outH = kHeight;
        SDL_GetRendererOutputSize(r, &outW, &outH);
        const double factor = std::min(double(outW) / kWidth, double(outH) / kHeight);
        SDL_SetTextureScaleMode(back,
                                factor == std::floor(factor) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(back, SDL_BLENDMODE_NONE);
        const SDL_FRect shown{float((outW - kWidth * factor) / 2), float((outH - kHeight * factor) / 2),
                              float(kWidth * factor), float(kHeight * factor)};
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
                if (d.alphaTest) {
                    SDL_RenderFlush(r);
                    alphaTest.enable(GL_ALPHA_TEST);
                    alphaTest.alphaFunc(GL_GEQUAL, (float(d.alphaTest) - 0.25f) / 255.0f);
                }
                switch (d.kind) {
                    case SdlDraw::Copy:
                        SDL_SetTextureBlendMode(d.texture, d.mode);
                        if (diagnose.geometry) {
                            // As the layer draws a picture: one textured quad.
                            const double a = d.angle * M_PI / 180.0;
                            const float c = float(std::cos(a)), sn = float(std::sin(a));
                            const float ox = d.dst.x + d.center.x, oy = d.dst.y + d.center.y;
                            const float us[4] = {-d.center.x, d.dst.w - d.center.x, d.dst.w - d.center.x,
                                                 -d.center.x};
                            const float vs[4] = {-d.center.y, -d.center.y, d.dst.h - d.center.y,
                                                 d.dst.h - d.center.y};
                            const float ss[4] = {0, 1, 1, 0}, ts[4] = {0, 0, 1, 1};
                            SDL_Vertex quad[4];
                            for (int k = 0; k < 4; ++k)
                                quad[k] = {{ox + c * us[k] - sn * vs[k], oy + sn * us[k] + c * vs[k]},
                                           d.color,
                                           {ss[k], ts[k]}};
                            SDL_RenderGeometry(r, d.texture, quad, 4, indices.data(), 6);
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
                            const float s0 = g.ax / d.atlasW, t0 = g.ay / d.atlasH;
                            const float s1 = (g.ax + g.aw) / d.atlasW, t1 = (g.ay + g.ah) / d.atlasH;
                            const float x0 = d.x + g.u0, y0 = d.y + g.v0, x1 = d.x + g.u1, y1 = d.y + g.v1;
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
                if (d.alphaTest) {
                    SDL_RenderFlush(r);
                    alphaTest.disable(GL_ALPHA_TEST);
                }
            }
            // The same point as our flip hook: the frame drawn, one pixel read.
            std::uint32_t pixel = 0;
            const SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
            stamps.push_back(NowMs());
            SDL_SetRenderTarget(r, nullptr);
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
            SDL_RenderCopyF(r, back, nullptr, &shown);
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
