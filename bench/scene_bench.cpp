// The benchmark: what a frame of each scene costs on SDL's OpenGL and
// software renderers next to the same draws issued straight to SDL and to
// copying the frame's full-screen layers; start-up time and peak memory of
// the real executables next to an empty SDL program; and the pacing of the
// tick timer and of FlipScreen. Prints one table.
//
//   scene_bench [--rounds N] [--bin DIR --probe LIB --xdotool PATH]
//               [--skip-exe] [--skip-pacing] [google benchmark flags]
//
// The executables are run on the X display in $DISPLAY (bench/run.sh starts
// an Xvfb); without --bin that part is left out.
#include <SDL.h>
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "assets.h"
#include "builtin_font.h"
#include "city_intro.h"
#include "font.h"
#include "image.h"
#include "scene_harness.h"
#include "screen.h"
#include "test_seam.h"

extern char** environ;

void StarsAndHeartsMain();
void StarParadeMain();
void PlasmaTitleMain();
void CityIntroMain();

namespace {

constexpr int kFrames = 600;   // frames run per measurement
constexpr int kWarmUp = 40;    // first frames left out: textures and glyphs are made then
constexpr std::uint32_t kSeed = 20261214;
constexpr int kWidth = 640, kHeight = 480;

struct Options {
    int rounds = 5;
    std::string binDir, probe, xdotool = "xdotool";
    bool exe = true, pacing = true;
} options;

struct Scene {
    const char* name;
    void (*main)();
};
const Scene kScenes[] = {
    {"lovescene", StarsAndHeartsMain},
    {"starparade", StarParadeMain},
    {"plasmatitle", PlasmaTitleMain},
    {"cityintro", CityIntroMain},
};

enum class Renderer { OpenGL, Software };
const char* RendererLabel(Renderer r) { return r == Renderer::OpenGL ? "opengl" : "software"; }
// SDL's dummy video driver has no OpenGL, so both the layer and a plain SDL
// program end up on the software renderer there.
const char* VideoDriver(Renderer r) { return r == Renderer::OpenGL ? "offscreen" : "dummy"; }

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const double at = p * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(at));
    const auto hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}
double Median(const std::vector<double>& v) { return Percentile(v, 0.5); }
double Mean(const std::vector<double>& v) {
    return v.empty() ? NAN : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// Frame intervals from timestamps, the warm-up left out.
std::vector<double> Intervals(const std::vector<double>& stamps, int skip) {
    std::vector<double> out;
    for (std::size_t i = static_cast<std::size_t>(skip) + 1; i < stamps.size(); ++i)
        out.push_back(stamps[i] - stamps[i - 1]);
    return out;
}

// Every figure the table shows, by key.
std::map<std::string, double> figures;
std::map<std::string, std::string> notes;
std::map<std::string, std::vector<double>> roundMedians;

std::string RendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "?";
}

// ---------------------------------------------------------------------------
// Our frame: the real main, virtual ticks, timed between consecutive flips.
// Each flip first reads one pixel back, which waits until the renderer has
// finished everything queued before it (the previous present included), so
// an interval holds exactly one frame's update, draws and present.

std::vector<double> TimeOurFrames(void (*main)(), std::string& renderer) {
    std::vector<double> stamps;
    stamps.reserve(kFrames + 8);
    seam::SetMillisecondClock([] { return kSeed; });
    scenetest::RunFrames(main, kFrames, [&](int presented) {
        seam::ReadPixel(0, 0);
        stamps.push_back(NowMs());
        if (presented == 1) renderer = RendererName(display::Screen().renderer);
    });
    return Intervals(stamps, kWarmUp);
}

// ---------------------------------------------------------------------------
// The trace: every frame's draws as the layer received them, with copies of
// the pictures' pixels and of the fonts' glyph places, so that a plain SDL
// loop can issue the same draws with the same textures.

struct PictureCopy {
    int width = 0, height = 0;
    float handleX = 0, handleY = 0;
    bool filtered = false, binaryAlpha = true;
    std::vector<std::uint32_t> argb;
};

struct GlyphQuad {
    float u0, v0, u1, v1;  // from the pen origin, in pixels
    int ax, ay, aw, ah;    // place on the atlas
    unsigned char code;
};

struct FontCopy {
    int atlasWidth = 0, atlasHeight = 0;
    bool filtered = false, binaryAlpha = true;
    std::vector<std::uint32_t> atlas;  // glyph coverage as white with alpha
};

struct TracedDraw {
    seam::DrawCall call;
    int picture = -1;                  // Image: index into Trace::pictures
    int font = -1;                     // Text: index into Trace::fonts
    std::vector<GlyphQuad> glyphs;     // Text: the line's glyphs
};

struct Trace {
    std::vector<PictureCopy> pictures;
    std::vector<FontCopy> fonts;
    std::vector<std::vector<TracedDraw>> frames;
    int fullScreenLayers = 0;  // per frame in the steady state: clear, full-screen pictures, present
};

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
        std::sort(glyphs.begin(), glyphs.end(), [](const GlyphQuad& a, const GlyphQuad& b) { return a.code < b.code; });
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
        if (x0 <= 0 && y0 <= 0 && x0 + p.width * d.call.scaleX >= kWidth && y0 + p.height * d.call.scaleY >= kHeight)
            ++layers;
    }
    trace.fullScreenLayers = layers;
    return trace;
}

// ---------------------------------------------------------------------------
// The SDL floor: the traced draws, turned once into plain SDL calls and
// textures, issued frame after frame by a loop with nothing of ours.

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
        for (std::uint32_t& p : pixels) p = (p >> 24) >= std::uint32_t(threshold) ? (p | 0xFF000000u) : (p & 0xFFFFFFu);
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
        case SOLIDBLEND: mode = SDL_BLENDMODE_NONE; return true;
        case ALPHABLEND: mode = SDL_BLENDMODE_BLEND; return true;
        case LIGHTBLEND: mode = SDL_BLENDMODE_ADD; return true;
        case SHADEBLEND: mode = SDL_BLENDMODE_MOD; return true;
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
                if (c.blend != SOLIDBLEND && c.blend != ALPHABLEND && c.blend != LIGHTBLEND && c.blend != SHADEBLEND)
                    s.mode = SDL_BLENDMODE_NONE;
                const float x0 = std::min(c.x, c.x + c.width * c.scaleX), x1 = std::max(c.x, c.x + c.width * c.scaleX);
                const float y0 = std::min(c.y, c.y + c.height * c.scaleY), y1 = std::max(c.y, c.y + c.height * c.scaleY);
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
        r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight) : nullptr;
    if (back) {
        rendererName = RendererName(r);
        const AlphaTestGL alphaTest(r);
        FloorScene floor = BuildFloor(r, trace, alphaTest.usable);
        int outW = kWidth, outH = kHeight;
        SDL_GetRendererOutputSize(r, &outW, &outH);
        const double factor = std::min(double(outW) / kWidth, double(outH) / kHeight);
        SDL_SetTextureScaleMode(back, factor == std::floor(factor) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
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
                            const float us[4] = {-d.center.x, d.dst.w - d.center.x, d.dst.w - d.center.x, -d.center.x};
                            const float vs[4] = {-d.center.y, -d.center.y, d.dst.h - d.center.y, d.dst.h - d.center.y};
                            const float ss[4] = {0, 1, 1, 0}, ts[4] = {0, 0, 1, 1};
                            SDL_Vertex quad[4];
                            for (int k = 0; k < 4; ++k)
                                quad[k] = {{ox + c * us[k] - sn * vs[k], oy + sn * us[k] + c * vs[k]}, d.color, {ss[k], ts[k]}};
                            SDL_RenderGeometry(r, d.texture, quad, 4, indices.data(), 6);
                        } else {
                            SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
                            SDL_SetTextureAlphaMod(d.texture, d.color.a);
                            SDL_RenderCopyExF(r, d.texture, nullptr, &d.dst, d.angle, &d.center, SDL_FLIP_NONE);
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

std::map<std::string, Trace> traces;

const Trace& TraceOf(const Scene& scene) {
    auto found = traces.find(scene.name);
    if (found != traces.end()) return found->second;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return traces.emplace(scene.name, TraceScene(scene.main)).first->second;
}

void Record(benchmark::State& state, const std::string& key, const std::vector<double>& frameMs) {
    const double median = Median(frameMs);
    roundMedians[key].push_back(median);
    figures[key] = Median(roundMedians[key]);
    state.SetIterationTime(median / 1000.0);
    state.counters["median_ms"] = median;
    state.counters["p90_ms"] = Percentile(frameMs, 0.9);
    state.counters["frames"] = static_cast<double>(frameMs.size());
}

void BM_OurFrame(benchmark::State& state, const Scene* scene, Renderer renderer) {
    const std::string key = std::string(scene->name) + "/" + RendererLabel(renderer);
    for (auto _ : state) {
        setenv("SDL_VIDEODRIVER", VideoDriver(renderer), 1);
        std::string name;
        const auto frames = TimeOurFrames(scene->main, name);
        notes[key + "/ours"] = name;
        Record(state, key + "/ours", frames);
    }
}

void BM_FloorFrame(benchmark::State& state, const Scene* scene, Renderer renderer) {
    const std::string key = std::string(scene->name) + "/" + RendererLabel(renderer);
    const std::string what = "/floor";
    const Trace& trace = TraceOf(*scene);
    for (auto _ : state) {
        setenv("SDL_VIDEODRIVER", VideoDriver(renderer), 1);
        std::string name;
        const auto frames = TimeFloorFrames(trace, name);
        notes[key + what] = name;
        Record(state, key + what, frames);
    }
}

// Memory bandwidth: the frame's full-screen layers copied with memcpy, each
// from its own buffer, into one back buffer.
void BM_MemcpyLayers(benchmark::State& state, const Scene* scene) {
    const int layers = TraceOf(*scene).fullScreenLayers;
    const std::size_t bytes = std::size_t(kWidth) * kHeight * 4;
    std::vector<std::vector<unsigned char>> sources(static_cast<std::size_t>(layers), std::vector<unsigned char>(bytes, 1));
    std::vector<unsigned char> target(bytes, 0);
    std::vector<double> times;
    for (auto _ : state) {
        const double begin = NowMs();
        for (auto& source : sources) std::memcpy(target.data(), source.data(), bytes);
        benchmark::ClobberMemory();
        times.push_back(NowMs() - begin);
    }
    figures[std::string(scene->name) + "/memcpy"] = Median(times);
    figures[std::string(scene->name) + "/layers"] = layers;
    state.counters["layers"] = layers;
    state.counters["median_ms"] = Median(times);
}

// ---------------------------------------------------------------------------
// Real executables under X: start-up to the first presented frame, and peak
// memory after 600 frames, through the preloaded probe.

struct ProbeReport {
    bool ok = false;
    std::map<std::string, long long> values;
};

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.starts_with("SDL_VIDEODRIVER=") || entry.starts_with("LD_PRELOAD=") ||
            entry.starts_with("BENCH_PROBE_") || entry.starts_with("WAYLAND_DISPLAY="))
            continue;
        env.push_back(entry);
    }
    for (const auto& e : extraEnv) env.push_back(e);
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits up to timeoutMs for the child; kills it after that. Gives the exit
// status, or -1.
int WaitChild(pid_t pid, int timeoutMs) {
    const double end = NowMs() + timeoutMs;
    int status = 0;
    while (NowMs() < end) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

std::uint64_t MonotonicMicros() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint64_t(ts.tv_sec) * 1000000u + std::uint64_t(ts.tv_nsec) / 1000u;
}

// One run of an executable: started, probed after `frames` frames, then
// ended with a real Space press under X (killed if that does not end it), or
// with SIGTERM on the offscreen driver, where no key can be pressed.
ProbeReport RunExecutable(const std::string& exe, const std::string& argument, int frames, bool offscreen,
                          std::uint64_t& spawnedAt) {
    ProbeReport report;
    const std::string out = "/tmp/scene_bench_probe_" + std::to_string(getpid()) + ".txt";
    unlink(out.c_str());
    std::vector<std::string> env{"LD_PRELOAD=" + options.probe, "BENCH_PROBE_OUT=" + out,
                                 "BENCH_PROBE_FRAMES=" + std::to_string(frames)};
    if (offscreen) env.push_back("SDL_VIDEODRIVER=offscreen");
    spawnedAt = MonotonicMicros();
    std::vector<std::string> argv{exe};
    if (!argument.empty()) argv.push_back(argument);
    const pid_t pid = Spawn(argv, env);
    if (pid < 0) return report;
    const double deadline = NowMs() + 60000;
    struct stat st{};
    while (stat(out.c_str(), &st) != 0 && NowMs() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return report;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::ifstream in(out);
    std::string key;
    long long value = 0;
    while (in >> key >> value) report.values[key] = value;
    report.ok = report.values.count("first_frame") && report.values["first_frame"] > 0;
    if (offscreen) {
        kill(pid, SIGTERM);
    } else {
        const pid_t press = Spawn({options.xdotool, "key", "space"}, {});
        if (press > 0) WaitChild(press, 5000);
    }
    WaitChild(pid, 5000);
    unlink(out.c_str());
    return report;
}

// Start-up in ms with the vsync trial, when there was one, left out: from
// asking for vsync to the end of the read-back after the last trial present.
double StartUp(ProbeReport& r, std::uint64_t spawned, double& trial) {
    auto& v = r.values;
    trial = v["trial_end"] > 0 && v["vsync_on"] > 0 ? (v["trial_end"] - v["vsync_on"]) / 1000.0 : 0.0;
    return (v["first_frame"] - static_cast<long long>(spawned)) / 1000.0 - trial;
}

// The scene's textures: its pictures and its fonts' atlases, 4 bytes a
// pixel (the layer keeps no decoded pixels of loaded pictures once drawn).
double TextureMb(const std::string& program) {
    for (const Scene& s : kScenes) {
        if (program != s.name) continue;
        const Trace& t = TraceOf(s);
        double bytes = 0;
        for (const PictureCopy& p : t.pictures) bytes += 4.0 * p.width * p.height;
        for (const FontCopy& f : t.fonts) bytes += 4.0 * f.atlasWidth * f.atlasHeight;
        return bytes / (1024.0 * 1024.0);
    }
    return 0;
}

// "sdl_textured" is empty_sdl --textured.
void BM_Executable(benchmark::State& state, std::string program) {
    const bool textured = program == "sdl_textured";
    const std::string exe = options.binDir + "/" + (textured ? "empty_sdl" : program);
    for (auto _ : state) {
        std::vector<double> startups, trials, headless;
        double hwm = NAN;
        // Under X: one long run for the memory, four short ones for the
        // start-up; then three headless ones on the offscreen driver.
        for (int run = 0; run < 8; ++run) {
            const bool offscreen = run >= 5;
            std::uint64_t spawned = 0;
            ProbeReport r = RunExecutable(exe, textured ? "--textured" : "", run == 0 ? 600 : 2, offscreen, spawned);
            if (!r.ok) continue;
            double trial = 0;
            const double startup = StartUp(r, spawned, trial);
            if (offscreen) {
                headless.push_back(startup);
                continue;
            }
            trials.push_back(trial);
            startups.push_back(startup);
            if (run == 0) hwm = r.values["vm_hwm_kb"] / 1024.0;
        }
        figures[program + "/startup"] = Median(startups);
        figures[program + "/headless"] = Median(headless);
        figures[program + "/trial"] = Median(trials);
        figures[program + "/hwm"] = hwm;
        if (program != "empty_sdl" && !textured) figures[program + "/textures"] = TextureMb(program);
        state.SetIterationTime(startups.empty() ? 0 : Median(startups) / 1000.0);
        state.counters["startup_ms"] = Median(startups);
        state.counters["headless_ms"] = Median(headless);
        state.counters["trial_ms"] = Median(trials);
        state.counters["vm_hwm_mb"] = hwm;
    }
}

// ---------------------------------------------------------------------------
// Pacing, with real time.

void BM_TickTimer(benchmark::State& state) {
    for (auto _ : state) {
        seam::Reset();
        InitPlatform();
        TTimerPtr timer = CreateTickTimer(50);
        const double start = NowMs();
        const double end = start + 10000.0 + 10.0;  // half a period past the 500th tick
        long ticks = 0;
        std::vector<double> returns;
        while (timer) {
            const int n = WaitTick(timer);
            const double now = NowMs();
            if (now > end) break;
            ticks += n;
            returns.push_back(now);
        }
        StopTickTimer(timer);
        const auto gaps = Intervals(returns, 0);
        figures["ticks/count"] = static_cast<double>(ticks);
        figures["ticks/mean"] = Mean(gaps);
        figures["ticks/min"] = gaps.empty() ? NAN : *std::min_element(gaps.begin(), gaps.end());
        figures["ticks/max"] = gaps.empty() ? NAN : *std::max_element(gaps.begin(), gaps.end());
        figures["ticks/p99"] = Percentile(gaps, 0.99);
        double var = 0;
        for (double g : gaps) var += (g - Mean(gaps)) * (g - Mean(gaps));
        figures["ticks/sd"] = gaps.empty() ? NAN : std::sqrt(var / gaps.size());
        state.SetIterationTime(10.0);
        state.counters["ticks"] = static_cast<double>(ticks);
    }
}

void BM_FlipSchedule(benchmark::State& state) {
    for (auto _ : state) {
        seam::Reset();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // depth 0: a window, where FlipScreen paces by the sleep schedule.
        if (!OpenScreen(kWidth, kHeight, 0, 60, 0)) {
            state.SkipWithError("no screen");
            return;
        }
        std::vector<double> stamps;
        for (int i = 0; i < 601; ++i) {
            FlipScreen(-1);
            stamps.push_back(NowMs());
        }
        CloseScreen();
        const auto gaps = Intervals(stamps, 0);
        figures["flip/mean"] = Mean(gaps);
        figures["flip/p99"] = Percentile(gaps, 0.99);
        figures["flip/max"] = *std::max_element(gaps.begin(), gaps.end());
        state.SetIterationTime(Mean(gaps) / 1000.0);
        state.counters["mean_ms"] = Mean(gaps);
        state.counters["p99_ms"] = Percentile(gaps, 0.99);
    }
}

// ---------------------------------------------------------------------------
// The table.

class CollectingReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) std::fprintf(stderr, "%s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
        }
    }
};

std::string Fmt(double v, int decimals = 2) {
    if (std::isnan(v)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// ours / SDL per round, each pair run back to back, then the median: the
// machine's load changes less within a pair than across the run.
double Ratio(const std::string& key) {
    const auto& ours = roundMedians[key + "/ours"];
    const auto& floor = roundMedians[key + "/floor"];
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(ours.size(), floor.size()); ++i) ratios.push_back(ours[i] / floor[i]);
    return Median(ratios);
}

double Fig(const std::string& key) {
    auto f = figures.find(key);
    return f == figures.end() ? NAN : f->second;
}

void PrintTable() {
    std::printf("\nFrame time, median over %d frames after %d warm-up (ms), virtual ticks, median of %d rounds\n",
                kFrames - kWarmUp - 1, kWarmUp, options.rounds);
    std::printf("%-12s %-9s %7s %7s %6s %7s %6s %7s  %-14s %s\n", "program", "renderer", "ours", "SDL", "ratio",
                "memcpy", "layers", "budget", "targets", "renderer (ours / SDL)");
    for (const Scene& s : kScenes) {
        for (Renderer r : {Renderer::OpenGL, Renderer::Software}) {
            const std::string key = std::string(s.name) + "/" + RendererLabel(r);
            const double ours = Fig(key + "/ours"), floor = Fig(key + "/floor");
            // The frame's budget: 1/50 s for the 50-tick scenes, 1/60 for the others.
            const bool fifty = std::strcmp(s.name, "lovescene") == 0 || std::strcmp(s.name, "cityintro") == 0;
            const double budget = fifty ? 20.0 : 1000.0 / 60.0;
            const double ratio = Ratio(key);
            std::string targets;
            if (!std::isnan(ratio)) targets = ratio <= 1.10 ? "ratio ok" : "ratio MISS";
            if (r == Renderer::OpenGL && !std::isnan(ours)) targets += 100.0 * ours / budget <= 25.0 ? ", 1/4 ok" : ", 1/4 MISS";
            std::printf("%-12s %-9s %7s %7s %6s %7s %6s %6s%%  %-14s %s / %s\n", s.name, RendererLabel(r),
                        Fmt(ours).c_str(), Fmt(floor).c_str(), Fmt(ratio).c_str(),
                        Fmt(Fig(std::string(s.name) + "/memcpy"), 3).c_str(),
                        Fmt(Fig(std::string(s.name) + "/layers"), 0).c_str(), Fmt(100.0 * ours / budget, 0).c_str(),
                        targets.c_str(), notes[key + "/ours"].c_str(), notes[key + "/floor"].c_str());
        }
    }
    std::printf("ours: the real main; SDL: the same draws straight to SDL_Renderer, presented scaled to fill the\n"
                "output as ours presents; ratio: median over the rounds of ours / SDL, each pair measured back to back;\n"
                "memcpy: the frame's full-screen layers copied;\n"
                "budget: ours as a share of 1/50 s (lovescene, cityintro) or 1/60 s (starparade, plasmatitle).\n");
    if (options.exe && !options.binDir.empty()) {
        std::printf("\nReal executables: start-up to the first presented frame (ms, vsync trial left out, median of 5 under\n"
                    "Xvfb and of 3 headless on the offscreen driver) and peak memory after 600 frames under Xvfb\n");
        std::printf("%-12s %8s %8s %8s %9s %10s %9s %12s  %s\n", "program", "Xvfb", "-empty", "trial", "headless",
                    "VmHWM MB", "-empty", "textures MB", "targets (start < 100 ms, memory within 20 MB)");
        const std::string e = "empty_sdl";
        for (const char* p : {"empty_sdl", "sdl_textured", "lovescene", "starparade", "plasmatitle", "cityintro"}) {
            const std::string k = p;
            const bool empty = k == e;
            const bool baseline = empty || k == "sdl_textured";
            std::string targets;
            if (!baseline && !std::isnan(Fig(k + "/startup"))) {
                targets = Fig(k + "/startup") < 100 ? "start ok" : "start MISS";
                targets += Fig(k + "/headless") < 100 ? " (headless ok)" : " (headless MISS)";
                targets += Fig(k + "/hwm") - Fig(e + "/hwm") <= 20 ? ", memory ok" : ", memory MISS";
            }
            std::printf("%-12s %8s %8s %8s %9s %10s %9s %12s  %s\n", p, Fmt(Fig(k + "/startup"), 0).c_str(),
                        empty ? "" : Fmt(Fig(k + "/startup") - Fig(e + "/startup"), 0).c_str(),
                        Fmt(Fig(k + "/trial"), 0).c_str(), Fmt(Fig(k + "/headless"), 0).c_str(),
                        Fmt(Fig(k + "/hwm"), 1).c_str(), empty ? "" : Fmt(Fig(k + "/hwm") - Fig(e + "/hwm"), 1).c_str(),
                        baseline ? "" : Fmt(Fig(k + "/textures"), 1).c_str(), targets.c_str());
        }
        std::printf("trial: the vsync trial's length, left out; textures MB: the scene's pictures and glyph atlases as\n"
                    "textures, 4 bytes a pixel; sdl_textured: empty_sdl drawing one small turning picture\n"
                    "into a 640x480 target each frame (what drawing through a back buffer costs any SDL program).\n");
    }
    if (options.pacing) {
        std::printf("\nPacing (real time)\n");
        std::printf("50-tick timer, 10 s: %s ticks; interval mean %s ms, sd %s, min %s, max %s, p99 %s\n",
                    Fmt(Fig("ticks/count"), 0).c_str(), Fmt(Fig("ticks/mean"), 3).c_str(), Fmt(Fig("ticks/sd"), 3).c_str(),
                    Fmt(Fig("ticks/min"), 2).c_str(), Fmt(Fig("ticks/max"), 2).c_str(), Fmt(Fig("ticks/p99"), 2).c_str());
        std::printf("  target 500 +- 1: %s\n", std::fabs(Fig("ticks/count") - 500) <= 1 ? "ok" : "MISS");
        std::printf("FlipScreen(-1), window, schedule at 60, 600 presents: interval mean %s ms, p99 %s ms, max %s ms\n",
                    Fmt(Fig("flip/mean"), 3).c_str(), Fmt(Fig("flip/p99"), 2).c_str(), Fmt(Fig("flip/max"), 2).c_str());
        std::printf("  target mean 16.67 +- 0.1 ms: %s\n", std::fabs(Fig("flip/mean") - 1000.0 / 60) <= 0.1 ? "ok" : "MISS");
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--rounds") options.rounds = std::max(1, std::atoi(next().c_str()));
        else if (a == "--bin") options.binDir = next();
        else if (a == "--probe") options.probe = next();
        else if (a == "--xdotool") options.xdotool = next();
        else if (a == "--skip-exe") options.exe = false;
        else if (a == "--skip-pacing") options.pacing = false;
        else rest.push_back(argv[i]);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    for (int round = 0; round < options.rounds; ++round) {
        for (const Scene& s : kScenes) {
            for (Renderer r : {Renderer::OpenGL, Renderer::Software}) {
                const std::string name = std::string(s.name) + "/" + RendererLabel(r);
                benchmark::RegisterBenchmark(("frame/" + name + "/ours").c_str(), BM_OurFrame, &s, r)
                    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(("frame/" + name + "/sdl").c_str(), BM_FloorFrame, &s, r)
                    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
            }
        }
    }
    for (const Scene& s : kScenes)
        benchmark::RegisterBenchmark((std::string("memcpy/") + s.name).c_str(), BM_MemcpyLayers, &s)
            ->Unit(benchmark::kMicrosecond);
    if (options.exe && !options.binDir.empty()) {
        for (const char* p : {"empty_sdl", "sdl_textured", "lovescene", "starparade", "plasmatitle", "cityintro"})
            benchmark::RegisterBenchmark((std::string("exe/") + p).c_str(), BM_Executable, std::string(p))
                ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    if (options.pacing) {
        benchmark::RegisterBenchmark("pacing/ticks50", BM_TickTimer)->Iterations(1)->UseManualTime();
        benchmark::RegisterBenchmark("pacing/flip60", BM_FlipSchedule)->Iterations(1)->UseManualTime();
    }

    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 2;
    // The scenes write their console texts on standard output: keep them
    // out of the table.
    std::fflush(stdout);
    const int table = dup(STDOUT_FILENO);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);
    if (table >= 0) dup2(table, STDOUT_FILENO);
    PrintTable();
    return 0;
}
