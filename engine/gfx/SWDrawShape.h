#pragma once
// The entry of the software triangle rasterizer: takes a strip of float vertices, clips every
// triangle against the clip rectangle, turns the clipped polygon into 16.16 records and draws it
// as a fan through SWDrawTriangle.
#include <cstdint>

#include "engine/gfx/Color.h"
#include "engine/gfx/Rect.h"
#include "engine/gfx/SWDrawTypes.h"

namespace Nimb {

class MemoryImage;

// Room of the clipper: intersection points for one triangle and the pointer lists, each closed
// by a null entry. A triangle clipped by four bounds has at most seven vertices.
constexpr int kSWClipRoom = 64;

struct SWClipPool {
  SWShapeVertex points[kSWClipRoom];
  int used = 0;
};

// Draws the strip: triangle i is (v[i], v[i+1], v[i+2]), with the last two swapped for odd i.
// Draw modes other than 0 draw nothing. texture may be null (untextured). The clip is first
// narrowed to the destination, and nothing is drawn without destination pixels or, for a
// textured shape, without texels.
void SWDrawShape(const SWShapeVertex* vertices, int count, MemoryImage* texture, const Color& color, int drawMode,
                 const Rect& clip, const SWSurface& dest, bool linearBlend, bool vertexColors);

// Clips the null-terminated triangle in against left <= x <= right and top <= y <= bottom
// (a point on a bound is inside) into out; returns the vertex count, 0 when nothing is left.
int SWClipPolygon(SWClipPool& pool, const SWShapeVertex** out, const SWShapeVertex* const* in, float left,
                  float right, float top, float bottom);

// One bound each; return the number of pointers written to out, which is then closed by a null.
// A list holds at most kSWClipRoom - 1 vertices before its null: input past that is not read,
// output past it is dropped, and a pool with no point left ends the output early.
int SWClipLeft(SWClipPool& pool, const SWShapeVertex* const* in, const SWShapeVertex** out, float bound);
int SWClipRight(SWClipPool& pool, const SWShapeVertex* const* in, const SWShapeVertex** out, float bound);
int SWClipTop(SWClipPool& pool, const SWShapeVertex* const* in, const SWShapeVertex** out, float bound);
int SWClipBottom(SWClipPool& pool, const SWShapeVertex* const* in, const SWShapeVertex** out, float bound);

// The point where the edge from outside to inside crosses x = bound (SWIntersectX) or
// y = bound (SWIntersectY), always taken from the outside vertex so that both polygons sharing
// the edge get the same point.
void SWIntersectX(SWShapeVertex& out, const SWShapeVertex& inside, const SWShapeVertex& outside, float bound);
void SWIntersectY(SWShapeVertex& out, const SWShapeVertex& inside, const SWShapeVertex& outside, float bound);

}  // namespace Nimb
