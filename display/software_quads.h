// Quads as SDL's software renderer can take them (software_quads.cpp). Its
// triangle blitter works in 32-bit integers: a quad much larger than the
// screen, or one sampling far into a large texture, overflows them and the
// blitter reads outside the texture. An axis-aligned quad it copies instead,
// first scaling the whole of it in memory when it reaches past the target. A
// quad too large for either is drawn as the pieces of it that lie on the
// target, as triangles; every other quad is left as it is.
#pragma once

#include <SDL.h>

#include <vector>

namespace display {

// A copy SDL scales whole in memory before drawing it (one that reaches past
// the target) is kept within this many times the target's area.
constexpr double kWholeCopyTargets = 4.0;

// Appends the quads (4 vertices each, drawn as triangles 0 1 2 and 0 2 3,
// opposite sides parallel) to vertices and their triangles to indices, split
// where the software renderer needs it. texWidth and texHeight: the
// texture's size, 0 for none; the target is targetWidth x targetHeight.
void SoftwareQuads(const std::vector<SDL_Vertex>& quads, int texWidth, int texHeight, int targetWidth,
                   int targetHeight, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);

}  // namespace display
