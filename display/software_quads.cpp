// Quads split where SDL's software renderer would overflow. SDL 2 keeps a
// vertex as whole pixels shifted left one bit, a triangle's doubled area and
// its edge functions as int, and the third vertex's texel times that area as
// int too: the checks below follow that arithmetic.
#include "software_quads.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace display {

namespace {

using Int = std::int64_t;

constexpr Int kIntMax = std::numeric_limits<int>::max();
// Positions beyond this are not even taken as ints.
constexpr float kMaxPosition = float(1 << 28);
// Corner to corner, pieces of an untextured quad are no longer than this.
constexpr double kMaxSide = 1024.0;

bool FitsInt(Int v) { return v > -kIntMax && v < kIntMax; }

struct Fixed {
    Int x, y;
};

// (b - a) x (c - a) as SDL computes it; false when that overflows.
bool Cross(const Fixed& a, const Fixed& b, Int cx, Int cy, Int& out) {
    const Int p = (b.x - a.x) * (cy - a.y), q = (b.y - a.y) * (cx - a.x);
    out = p - q;
    return FitsInt(p) && FitsInt(q) && FitsInt(out);
}

// Whether the software renderer draws the triangle without overflowing.
bool TriangleFits(const SDL_Vertex& v0, const SDL_Vertex& v1, const SDL_Vertex& v2, int texWidth,
                  int texHeight, int targetWidth, int targetHeight) {
    Fixed d[3];
    const SDL_Vertex* v[3] = {&v0, &v1, &v2};
    for (int i = 0; i < 3; ++i) {
        const SDL_FPoint& p = v[i]->position;
        if (!(std::fabs(p.x) < kMaxPosition) || !(std::fabs(p.y) < kMaxPosition)) return false;
        d[i] = {Int(static_cast<int>(p.x)) * 2, Int(static_cast<int>(p.y)) * 2};
    }
    Int area = 0;
    if (!Cross(d[0], d[1], d[2].x, d[2].y, area)) return false;
    if (area == 0) return true;  // flat: nothing is drawn
    // The pixels it may touch, and one past them, where the edge functions
    // reach their extremes.
    const Int left = std::max<Int>(std::min({d[0].x, d[1].x, d[2].x}) / 2, 0);
    const Int top = std::max<Int>(std::min({d[0].y, d[1].y, d[2].y}) / 2, 0);
    const Int right = std::min<Int>(std::max({d[0].x, d[1].x, d[2].x}) / 2 + 1, targetWidth);
    const Int bottom = std::min<Int>(std::max({d[0].y, d[1].y, d[2].y}) / 2 + 1, targetHeight);
    if (right < left || bottom < top) return true;  // off the target
    for (const Int x : {left, right}) {
        for (const Int y : {top, bottom}) {
            Int w = 0;
            for (int e = 0; e < 3; ++e) {
                if (!Cross(d[(e + 1) % 3], d[(e + 2) % 3], 2 * x + 1, 2 * y + 1, w)) return false;
            }
        }
    }
    if (texWidth > 0) {
        const Int sx = static_cast<int>(v2.tex_coord.x * float(texWidth));
        const Int sy = static_cast<int>(v2.tex_coord.y * float(texHeight));
        if (!FitsInt(sx * area) || !FitsInt(sy * area)) return false;
    }
    return true;
}

bool QuadFits(const SDL_Vertex* q, int texWidth, int texHeight, int targetWidth, int targetHeight) {
    return TriangleFits(q[0], q[1], q[2], texWidth, texHeight, targetWidth, targetHeight) &&
           TriangleFits(q[0], q[2], q[3], texWidth, texHeight, targetWidth, targetHeight);
}

// The pieces of the quad on the target, from a grid over it: each piece at
// most kMaxSide along a side and, when textured, small enough that its area
// times the largest texel stays far within an int. Neighbours share their
// corners exactly, so that no pixel between them is left out or drawn twice.
void Split(const SDL_Vertex* q, int texWidth, int texHeight, int targetWidth, int targetHeight,
           std::vector<SDL_Vertex>& out) {
    const double x0 = q[0].position.x, y0 = q[0].position.y;
    const double ax = q[1].position.x - x0, ay = q[1].position.y - y0;
    const double bx = q[3].position.x - x0, by = q[3].position.y - y0;
    const double s0 = q[0].tex_coord.x, t0 = q[0].tex_coord.y;
    const double sa = q[1].tex_coord.x - s0, ta = q[1].tex_coord.y - t0;
    const double sb = q[3].tex_coord.x - s0, tb = q[3].tex_coord.y - t0;
    const double det = ax * by - ay * bx;
    if (!std::isfinite(det) || det == 0.0) return;  // flat, or nowhere
    const double texels = std::max({texWidth, texHeight, 1});
    const double side = std::min(kMaxSide, std::sqrt(double(1 << 27) / texels));
    const double cells = double(Int(1) << 40);
    const double nu = std::clamp(std::ceil(std::hypot(ax, ay) / side), 1.0, cells);
    const double nv = std::clamp(std::ceil(std::hypot(bx, by) / side), 1.0, cells);
    // The target, a pixel wider all round, in the quad's own coordinates.
    double aLow = 1.0, aHigh = 0.0, bLow = 1.0, bHigh = 0.0;
    for (const double cx : {-1.0, targetWidth + 1.0}) {
        for (const double cy : {-1.0, targetHeight + 1.0}) {
            const double a = ((cx - x0) * by - (cy - y0) * bx) / det;
            const double b = (ax * (cy - y0) - ay * (cx - x0)) / det;
            aLow = std::min(aLow, a), aHigh = std::max(aHigh, a);
            bLow = std::min(bLow, b), bHigh = std::max(bHigh, b);
        }
    }
    const Int i0 = Int(std::clamp(std::floor(aLow * nu), 0.0, nu));
    const Int i1 = Int(std::clamp(std::ceil(aHigh * nu), 0.0, nu));
    const Int j0 = Int(std::clamp(std::floor(bLow * nv), 0.0, nv));
    const Int j1 = Int(std::clamp(std::ceil(bHigh * nv), 0.0, nv));
    auto corner = [&](Int i, Int j) {
        const double a = double(i) / nu, b = double(j) / nv;
        SDL_Vertex v;
        v.position = {float(x0 + a * ax + b * bx), float(y0 + a * ay + b * by)};
        v.color = q[0].color;
        v.tex_coord = {float(std::clamp(s0 + a * sa + b * sb, 0.0, 1.0)),
                       float(std::clamp(t0 + a * ta + b * tb, 0.0, 1.0))};
        return v;
    };
    for (Int j = j0; j < j1; ++j) {
        for (Int i = i0; i < i1; ++i) {
            const SDL_Vertex piece[4] = {corner(i, j), corner(i + 1, j), corner(i + 1, j + 1),
                                         corner(i, j + 1)};
            float left = piece[0].position.x, right = left, top = piece[0].position.y, bottom = top;
            for (const SDL_Vertex& v : piece) {
                left = std::min(left, v.position.x), right = std::max(right, v.position.x);
                top = std::min(top, v.position.y), bottom = std::max(bottom, v.position.y);
            }
            if (right < -1.0f || bottom < -1.0f || left > float(targetWidth) + 1.0f ||
                top > float(targetHeight) + 1.0f) {
                continue;
            }
            // Only a quad with sides of over about 10^14 pixels gives pieces
            // still too large: they are left out.
            if (!QuadFits(piece, texWidth, texHeight, targetWidth, targetHeight)) continue;
            out.insert(out.end(), piece, piece + 4);
        }
    }
}

// SDL draws a quad whose sides run along the axes as a copy of a rectangle,
// not as triangles.
bool AxisAligned(const SDL_Vertex* q) {
    return q[0].position.y == q[1].position.y && q[1].position.x == q[2].position.x &&
           q[2].position.y == q[3].position.y && q[3].position.x == q[0].position.x;
}

// An axis-aligned quad SDL can copy as it is: a copy reaching past the
// target is first scaled whole into a picture of its own size.
bool CopiedWhole(const SDL_Vertex* q, int targetWidth, int targetHeight) {
    const double x0 = q[0].position.x, y0 = q[0].position.y, x1 = q[2].position.x, y1 = q[2].position.y;
    for (const double p : {x0, y0, x1, y1}) {
        if (!(std::fabs(p) < kMaxPosition)) return false;
    }
    return std::fabs((x1 - x0) * (y1 - y0)) <= kWholeCopyTargets * targetWidth * targetHeight;
}

}  // namespace

void SoftwareQuads(const std::vector<SDL_Vertex>& quads, int texWidth, int texHeight, int targetWidth,
                   int targetHeight, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    for (std::size_t i = 0; i + 4 <= quads.size(); i += 4) {
        const SDL_Vertex* q = quads.data() + i;
        const bool whole = AxisAligned(q) ? CopiedWhole(q, targetWidth, targetHeight)
                                          : QuadFits(q, texWidth, texHeight, targetWidth, targetHeight);
        std::size_t first = vertices.size();
        if (whole) {
            vertices.insert(vertices.end(), q, q + 4);
        } else {
            Split(q, texWidth, texHeight, targetWidth, targetHeight, vertices);
        }
        for (; first < vertices.size(); first += 4) {
            const int base = static_cast<int>(first);
            if (whole) {
                for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
            } else {
                // A flat triangle between the two halves of a piece keeps SDL
                // from pairing them into a rectangle to copy.
                for (int k : {0, 1, 2, 0, 0, 0, 0, 2, 3}) indices.push_back(base + k);
            }
        }
    }
}

}  // namespace display
