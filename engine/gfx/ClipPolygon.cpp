/*
 * Cuts a polygon to a rectangle one side at a time and draws what remains as a triangle fan.
 * ClipPolygonToRect makes four passes, left, top, right and bottom, each working on the result of
 * the one before. InterpolateVertex builds the vertex at fraction t between two others, and
 * ClipComponent picks a coordinate by number.
 */
#include "engine/gfx/ClipPolygon.h"

namespace Nimb {

namespace {

// Blends each of the four bytes separately, so none carries into its neighbour; t must stay within
// 0 to 1, or the mask wraps the result. From 10 to 13 at 0.5 gives 11.5, stored as 11.
uint32_t InterpolateColor(uint32_t a, uint32_t b, float t) {
  if (a == b) return a;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int ca = int((a >> shift) & 0xFF), cb = int((b >> shift) & 0xFF);
    const int c = int(float(ca) + t * float(cb - ca));  // toward zero
    out |= uint32_t(c & 0xFF) << shift;
  }
  return out;
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

float ClipComponent(const D3DTLVERTEX& v, int component) {
  switch (component) {
    case kClipX: return v.x;
    case kClipY: return v.y;
    case kClipZ: return v.z;
    case kClipU: return v.tu1;
    case kClipV: return v.tv1;
    default: return 0;
  }
}

float ClipComponent(const Vertex3D& v, int component) {
  switch (component) {
    case kClipX: return v.x;
    case kClipY: return v.y;
    case kClipZ: return v.z;
    case kClipU: return v.tu1;
    case kClipV: return v.tv1;
    default: return 0;
  }
}

D3DTLVERTEX InterpolateVertex(const D3DTLVERTEX& a, const D3DTLVERTEX& b, float t) {
  D3DTLVERTEX v;
  v.x = Lerp(a.x, b.x, t);
  v.y = Lerp(a.y, b.y, t);
  v.z = Lerp(a.z, b.z, t);
  v.rhw = Lerp(a.rhw, b.rhw, t);
  v.tu1 = Lerp(a.tu1, b.tu1, t);
  v.tv1 = Lerp(a.tv1, b.tv1, t);
  v.tu2 = Lerp(a.tu2, b.tu2, t);
  v.tv2 = Lerp(a.tv2, b.tv2, t);
  // Specular is copied from a, not blended, so swapping a and b changes the result even at
  // matching t.
  v.specular = a.specular;
  v.diffuse = InterpolateColor(a.diffuse, b.diffuse, t);
  return v;
}

Vertex3D InterpolateVertex(const Vertex3D& a, const Vertex3D& b, float t) {
  Vertex3D v;
  v.x = Lerp(a.x, b.x, t);
  v.y = Lerp(a.y, b.y, t);
  v.z = Lerp(a.z, b.z, t);
  v.tu1 = Lerp(a.tu1, b.tu1, t);
  v.tv1 = Lerp(a.tv1, b.tv1, t);
  v.tu2 = Lerp(a.tu2, b.tu2, t);
  v.tv2 = Lerp(a.tv2, b.tv2, t);
  v.specular = a.specular;
  v.diffuse = InterpolateColor(a.diffuse, b.diffuse, t);
  return v;
}

void ClipPolygonToRect(int x, int y, int width, int height, const TLPolygon& polygon, TLPolygon& out) {
  TLPolygon a, b;
  a.Assign(polygon);
  ClipPolygonMin(kClipX, float(x), a, b);
  // The two buffers swap roles after each pass, and the next target is emptied first so that no
  // vertices of an earlier pass remain.
  a.Clear();
  ClipPolygonMin(kClipY, float(y), b, a);
  b.Clear();
  // The sum is taken in 64 bits, since x + width could overflow an int.
  ClipPolygonMax(kClipX, float(int64_t(x) + width), a, b);
  out.Clear();
  ClipPolygonMax(kClipY, float(int64_t(y) + height), b, out);
}

}  // namespace Nimb

#include "engine/gfx/D3DCheck.h"
#include "engine/gfx/Rect.h"

namespace Nimb {

void ClipAndDrawPolygon(platform::Device3D* device, const Rect& clip, const TLPolygon& polygon) {
  TLPolygon out;
  ClipPolygonToRect(clip.x, clip.y, clip.width, clip.height, polygon, out);
  // A fan of n vertices has n - 2 triangles, so fewer than three leave nothing to draw.
  if (out.Count() <= 2 || !device) return;
  device->SetFVF(kTLVertexFVF);
  D3DCheckError(device->DrawPrimitiveUP(platform::Primitive3D::TriangleFan, uint32_t(out.Count() - 2), out.Data(),
                                        sizeof(D3DTLVERTEX)),
                "DrawPrimitive (Tri) 1");
}

}  // namespace Nimb
