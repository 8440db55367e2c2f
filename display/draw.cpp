// The drawing state and the drawing every picture, glyph and rectangle goes
// through: blend modes, tint, alpha, rotation and scale onto SDL_Renderer.
#include "draw.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "screen.h"
#include "seam_state.h"
#include "software_quads.h"

namespace display {

namespace {

// Draw alpha as it acts: clamped to 0..1 (NaN draws nothing).
float ClampedAlpha(float a) {
    if (!(a > 0.0f)) return 0.0f;
    return a > 1.0f ? 1.0f : a;
}

Uint8 Channel(int value) { return static_cast<Uint8>(std::clamp(value, 0, 255)); }

// The smallest pixel alpha p (0..255) with p / 255 * alpha >= 128 / 255, or
// 256 when no pixel passes.
int MaskThreshold(float alpha) {
    if (alpha * 255.0f < 128.0f) return 256;
    int t = static_cast<int>(std::ceil(128.0f / alpha));
    t = std::clamp(t, 1, 256);
    while (t > 1 && static_cast<float>(t - 1) * alpha >= 128.0f) --t;
    while (t <= 255 && static_cast<float>(t) * alpha < 128.0f) ++t;
    return t;
}

// The draw module's state.
struct DrawContext {
    DrawingState state;
    AlphaTest alphaTest;                    // the open screen's
    std::uint64_t alphaTestGeneration = 0;  // of the screen it was looked up for
    QuadBatch batch;
};

DrawContext& Draw() {
    static DrawContext context;
    return context;
}

const AlphaTest& ScreenAlphaTest() {
    DrawContext& draw = Draw();
    const ScreenContext& s = Screen();
    if (draw.alphaTestGeneration != s.generation) {
        draw.alphaTestGeneration = s.generation;
        draw.alphaTest = AlphaTest(s.renderer);
    }
    return draw.alphaTest;
}

// Under the alpha test a passing pixel replaces the colour there; the back
// buffer's own alpha, no part of what shows, is left as it is.
SDL_BlendMode ReplaceColour() {
    static const SDL_BlendMode mode =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    return mode;
}

// One mirrored axis of a quad, as an unmirrored one: the matrix's column
// for that axis and the box's bounds negated, the texture coordinates
// swapped.
void Unmirror(float& m0, float& m1, float& low, float& high, float& texLow, float& texHigh) {
    m0 = -m0;
    m1 = -m1;
    const float newLow = -high;
    high = -low;
    low = newLow;
    std::swap(texLow, texHigh);
}

}  // namespace

DrawingState& DrawState() { return Draw().state; }

void ResetDrawState() { Draw().state = DrawingState{}; }

SDL_Renderer* DrawTarget() {
    ScreenContext& s = Screen();
    if (!s.open || !s.renderer) return nullptr;
    if (SDL_GetRenderTarget(s.renderer) != s.backBuffer) SDL_SetRenderTarget(s.renderer, s.backBuffer);
    return s.renderer;
}

AlphaTest::AlphaTest(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strcmp(info.name, "opengl") != 0)
        return;
    enable_ = reinterpret_cast<decltype(enable_)>(SDL_GL_GetProcAddress("glEnable"));
    disable_ = reinterpret_cast<decltype(disable_)>(SDL_GL_GetProcAddress("glDisable"));
    alphaFunc_ = reinterpret_cast<decltype(alphaFunc_)>(SDL_GL_GetProcAddress("glAlphaFunc"));
    usable_ = enable_ && disable_ && alphaFunc_;
}

void AlphaTest::Begin(SDL_Renderer* renderer, SDL_Texture* texture, int threshold) const {
    SDL_RenderFlush(renderer);
    // The renderer makes its context current for each of its commands;
    // binding a texture is SDL's way of asking for that outside them.
    if (SDL_GL_GetCurrentWindow() != SDL_RenderGetWindow(renderer) && texture) {
        SDL_GL_BindTexture(texture, nullptr, nullptr);
        SDL_GL_UnbindTexture(texture);
    }
    enable_(GL_ALPHA_TEST);
    // A quarter level below the threshold: alpha t passes and t - 1 does
    // not, however the renderer rounds the reference or the texel.
    alphaFunc_(GL_GEQUAL, (static_cast<float>(threshold) - 0.25f) / 255.0f);
}

void AlphaTest::End(SDL_Renderer* renderer) const {
    SDL_RenderFlush(renderer);
    disable_(GL_ALPHA_TEST);
}

MaskScope::MaskScope(const DrawSetup& setup, SDL_Texture* texture) {
    SDL_Renderer* renderer = Screen().renderer;
    if (!renderer) return;
    if (setup.alphaTest) {
        const AlphaTest& test = ScreenAlphaTest();
        if (!test.Usable()) return;
        test.Begin(renderer, texture, setup.threshold);
        alphaTest_ = true;
    } else if (setup.nearest && texture) {
        SDL_ScaleMode mode = SDL_ScaleModeNearest;
        if (SDL_GetTextureScaleMode(texture, &mode) == 0 && mode != SDL_ScaleModeNearest) {
            SDL_RenderFlush(renderer);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
            nearest_ = texture;
        }
    }
}

MaskScope::~MaskScope() {
    SDL_Renderer* renderer = Screen().renderer;
    if (!renderer) return;
    if (alphaTest_) ScreenAlphaTest().End(renderer);
    if (nearest_) {
        SDL_RenderFlush(renderer);
        SDL_SetTextureScaleMode(nearest_, SDL_ScaleModeLinear);
    }
}

DrawSetup DrawSetupFor(const DrawingState& d, bool binaryAlpha, bool alphaTest) {
    const float alpha = ClampedAlpha(d.alpha);
    DrawSetup setup;
    setup.draw = true;
    setup.color = {Channel(d.red), Channel(d.green), Channel(d.blue),
                   static_cast<Uint8>(std::lround(alpha * 255.0f))};
    switch (d.blend) {
        case SOLIDBLEND:
            setup.mode = SDL_BLENDMODE_NONE;
            break;
        case ALPHABLEND:
            setup.mode = SDL_BLENDMODE_BLEND;
            break;
        case LIGHTBLEND:
            setup.mode = SDL_BLENDMODE_ADD;
            break;
        case SHADEBLEND:
            setup.mode = SDL_BLENDMODE_MOD;
            break;
        default: {
            // Mask (and any value that names no mode): a pixel is drawn whole where pixel alpha times draw
            // alpha reaches 128, and not at all elsewhere, after sampling. Without OpenGL's alpha test,
            // draw a copy whose alpha is cut to 0 or 255, sampled at the nearest pixel, so that no edge
            // is mixed again.
            const int threshold = MaskThreshold(alpha);
            if (threshold > 255) {
                setup.draw = false;
                break;
            }
            setup.mask = true;
            setup.threshold = threshold;
            setup.color.a = 255;
            if (alphaTest) {
                setup.alphaTest = true;
                setup.mode = ReplaceColour();
            } else {
                setup.nearest = true;
                setup.mode = SDL_BLENDMODE_BLEND;
                setup.cut = binaryAlpha ? 0 : threshold;
            }
            break;
        }
    }
    return setup;
}

DrawSetup CurrentDrawSetup(bool binaryAlpha) {
    return DrawSetupFor(DrawState(), binaryAlpha, ScreenAlphaTest().Usable());
}

Transform TransformFor(const DrawingState& d, float originX, float originY) {
    Transform t{1.0f, 0.0f, 0.0f, 1.0f, originX, originY};
    t.mirrorX = d.scaleX < 0.0f;
    t.mirrorY = d.scaleY < 0.0f;
    if (d.rotation == 0.0f) {
        t.m00 = d.scaleX;
        t.m11 = d.scaleY;
        return t;
    }
    const double radians = static_cast<double>(d.rotation) * (std::numbers::pi / 180.0);
    const double c = std::cos(radians), s = std::sin(radians);
    t.m00 = static_cast<float>(c * d.scaleX);
    t.m01 = static_cast<float>(-s * d.scaleY);
    t.m10 = static_cast<float>(s * d.scaleX);
    t.m11 = static_cast<float>(c * d.scaleY);
    return t;
}

Transform CurrentTransform(float originX, float originY) {
    return TransformFor(DrawState(), originX, originY);
}

SDL_Rect CoveredRect(float x, float y, float width, float height, int screenWidth, int screenHeight) {
    const float x0 = std::min(x, x + width), x1 = std::max(x, x + width);
    const float y0 = std::min(y, y + height), y1 = std::max(y, y + height);
    const float left = std::max(std::ceil(x0 - 0.5f), 0.0f);
    const float right = std::min(std::ceil(x1 - 0.5f), static_cast<float>(screenWidth));
    const float top = std::max(std::ceil(y0 - 0.5f), 0.0f);
    const float bottom = std::min(std::ceil(y1 - 0.5f), static_cast<float>(screenHeight));
    if (!(right > left) || !(bottom > top)) return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

void QuadBatch::Add(const Transform& t, float u0, float v0, float u1, float v1, float s0, float t0, float s1,
                    float t1, SDL_Color color) {
    // Mirrored: the same corners with the same texture coordinates, but
    // listed as an unmirrored quad would be.
    Transform p = t;
    if (t.mirrorX) Unmirror(p.m00, p.m10, u0, u1, s0, s1);
    if (t.mirrorY) Unmirror(p.m01, p.m11, v0, v1, t0, t1);
    vertices.push_back({p.Apply(u0, v0), color, {s0, t0}});
    vertices.push_back({p.Apply(u1, v0), color, {s1, t0}});
    vertices.push_back({p.Apply(u1, v1), color, {s1, t1}});
    vertices.push_back({p.Apply(u0, v1), color, {s0, t1}});
}

void QuadBatch::Draw(SDL_Texture* texture) {
    SDL_Renderer* renderer = DrawTarget();
    if (!renderer || vertices.empty()) return;
    const ScreenContext& s = Screen();
    if (!s.software) {
        const std::size_t quads = vertices.size() / 4;
        // The index pattern only grows; the same indices serve every batch.
        while (indices.size() < quads * 6) {
            const int q = static_cast<int>(indices.size() / 6) * 4;
            for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(q + i);
        }
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(quads * 6));
        return;
    }
    int width = 0, height = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    pieces.clear();
    pieceIndices.clear();
    SoftwareQuads(vertices, width, height, s.width, s.height, pieces, pieceIndices);
    if (pieceIndices.empty()) return;
    SDL_RenderGeometry(renderer, texture, pieces.data(), static_cast<int>(pieces.size()), pieceIndices.data(),
                       static_cast<int>(pieceIndices.size()));
}

QuadBatch& SharedBatch() { return Draw().batch; }

}  // namespace display

using namespace display;

void SetDrawColor(int red, int green, int blue) {
    DrawingState& d = DrawState();
    d.red = red;
    d.green = green;
    d.blue = blue;
}

void GetDrawColor(int& red, int& green, int& blue) {
    const DrawingState& d = DrawState();
    red = d.red;
    green = d.green;
    blue = d.blue;
}

void SetDrawAlpha(float alpha) { DrawState().alpha = alpha; }
void SetDrawBlend(int blendMode) { DrawState().blend = blendMode; }
void SetDrawRotation(float degrees) { DrawState().rotation = degrees; }

void SetDrawScale(float scaleX, float scaleY) {
    DrawState().scaleX = scaleX;
    DrawState().scaleY = scaleY;
}

void ClearScreen() {
    SDL_Renderer* renderer = DrawTarget();
    if (!renderer) return;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
}

void DrawFilledRect(float x, float y, float width, float height) {
    ReportDraw(seam::DrawCall::Rect, nullptr, {}, x, y, width, height);
    SDL_Renderer* renderer = DrawTarget();
    if (!renderer) return;
    const DrawSetup setup = CurrentDrawSetup(true);
    if (!setup.draw) return;
    SDL_SetRenderDrawBlendMode(renderer, FillMode(setup));
    SDL_SetRenderDrawColor(renderer, setup.color.r, setup.color.g, setup.color.b, setup.color.a);

    const Transform t = CurrentTransform(x, y);
    if (t.m01 == 0.0f && t.m10 == 0.0f) {
        // Axis-aligned: which pixels are covered is decided here, not by the
        // renderer.
        const ScreenContext& s = Screen();
        const SDL_Rect r = CoveredRect(x, y, width * t.m00, height * t.m11, s.width, s.height);
        if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer, &r);
        return;
    }
    if (width == 0.0f || height == 0.0f) return;
    QuadBatch& batch = SharedBatch();
    batch.Clear();
    batch.Add(t, 0.0f, 0.0f, width, height, 0.0f, 0.0f, 0.0f, 0.0f, setup.color);
    batch.Draw(nullptr);
}
