// Drawing (draw.cpp): the drawing state the programs set, and what every
// draw of a picture, a glyph or a rectangle goes through: the setup of blend
// mode, tint and alpha, the mask scope, the transform and the quad batch.
#pragma once

#include <SDL.h>
#include <SDL_opengl.h>

#include <vector>

#include "display.h"

namespace display {

// The drawing state: global to the screen, kept until changed, reset by
// OpenScreen. Values are kept as they were set; drawing clamps them.
struct DrawingState {
    int red = 255, green = 255, blue = 255;
    float alpha = 1.0f;
    int blend = MASKBLEND;
    float rotation = 0.0f;  // degrees, clockwise on the screen
    float scaleX = 1.0f, scaleY = 1.0f;
    TImageFontPtr font;  // nullptr: the built-in font
};
DrawingState& DrawState();
void ResetDrawState();

// The renderer of the open screen with the back buffer as its target, or
// nullptr when no screen is open.
SDL_Renderer* DrawTarget();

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
// binaryAlpha: the pixels' alpha is only 0 or 255, so no cut copy is needed;
// alphaTest: the renderer has the alpha test.
DrawSetup DrawSetupFor(const DrawingState& state, bool binaryAlpha, bool alphaTest);
// The setup of the current drawing state on the open screen.
DrawSetup CurrentDrawSetup(bool binaryAlpha);
// A rectangle is opaque: under mask blending it simply replaces.
inline SDL_BlendMode FillMode(const DrawSetup& setup) { return setup.mask ? SDL_BLENDMODE_NONE : setup.mode; }

// The OpenGL renderer's alpha test, reached through SDL's loader: SDL has
// none of its own, and with it a filtered picture stays smooth under mask
// blending while each sampled pixel is still drawn whole or not at all.
class AlphaTest {
public:
    AlphaTest() = default;  // none
    // The test of SDL's OpenGL renderer; none on any other renderer.
    explicit AlphaTest(SDL_Renderer* renderer);
    bool Usable() const { return usable_; }
    // Draws what was queued, then lets only sampled pixels whose alpha
    // reaches threshold (1 to 255) be drawn; texture is the one about to be
    // drawn.
    void Begin(SDL_Renderer* renderer, SDL_Texture* texture, int threshold) const;
    // Draws what was queued under the test, then turns it off.
    void End(SDL_Renderer* renderer) const;

private:
    bool usable_ = false;
    void(APIENTRY* enable_)(GLenum) = nullptr;
    void(APIENTRY* disable_)(GLenum) = nullptr;
    void(APIENTRY* alphaFunc_)(GLenum, GLclampf) = nullptr;
};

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
// The transform of a drawing state about an origin, and that of the current
// one.
Transform TransformFor(const DrawingState& state, float originX, float originY);
Transform CurrentTransform(float originX, float originY);

// The pixels an axis-aligned rectangle covers on a screen of that size: those
// whose centre lies inside, left and top edges included. (x, y) is one
// corner, width and height reach the other (negative: left or up). Empty
// (w or h 0) when none.
SDL_Rect CoveredRect(float x, float y, float width, float height, int screenWidth, int screenHeight);

// Vertex and index storage reused by every draw, so that the steady state
// allocates nothing.
struct QuadBatch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // What the software renderer is given instead.
    std::vector<SDL_Vertex> pieces;
    std::vector<int> pieceIndices;
    void Clear() { vertices.clear(); }
    // One quad: corners (u0,v0)-(u1,v1) in local units through t, texture
    // coordinates s0,t0-s1,t1. A mirrored quad is given as the mirror image
    // of the box with its texture coordinates swapped, so that every
    // renderer fills and samples it as it does an unmirrored one.
    void Add(const Transform& t, float u0, float v0, float u1, float v1, float s0, float t0, float s1,
             float t1, SDL_Color color);
    // Draws the batch with one SDL_RenderGeometry call; on the software
    // renderer a quad too large for it goes as pieces.
    void Draw(SDL_Texture* texture);
};
// The one batch every draw uses.
QuadBatch& SharedBatch();

}  // namespace display
