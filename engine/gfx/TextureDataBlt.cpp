// The piece walkers of the blits: each piece of the source rectangle is one textured quad.
#include <algorithm>

#include "engine/gfx/ClipPolygon.h"
#include "engine/gfx/D3DCheck.h"
#include "engine/gfx/RenderStateGuard.h"
#include "engine/gfx/TextureData.h"

namespace Nimb {

namespace {

uint32_t SourceBlend(platform::Device3D* device, bool premultiplied) {
  uint32_t value = platform::kBlendSrcAlpha;
  device->GetRenderState(platform::kRsSrcBlend, &value);
  // A premultiplied picture already carries its alpha in its colour.
  return premultiplied ? uint32_t(platform::kBlendOne) : value;
}

D3DTLVERTEX TL(float x, float y, uint32_t color, float u, float v) {
  D3DTLVERTEX t;
  t.x = x;
  t.y = y;
  t.diffuse = color;
  t.tu1 = t.tu2 = u;
  t.tv1 = t.tv2 = v;
  return t;
}

// The part of the rectangle inside the picture, and how far its origin moved.
Rect InsideImage(const Rect& rect, int width, int height, int& dx, int& dy) {
  const Rect inside = rect.Intersection(Rect(0, 0, width, height));
  dx = inside.x - rect.x;
  dy = inside.y - rect.y;
  return inside;
}

}  // namespace

void TextureData::Blt(platform::Device3D* device, float x, float y, const Rect& rect, const Color& color) {
  RenderStateGuard guard(device, platform::kRsSrcBlend, SourceBlend(device, mPremultipliedAlpha));
  const uint32_t c = PackColor(color);
  if (rect.width <= 0 || rect.height <= 0) return;
  // A source reaching outside the picture would address pieces that do not exist.
  int dx = 0, dy = 0;
  const Rect r = InsideImage(rect, mWidth, mHeight, dx, dy);
  if (r.width <= 0 || r.height <= 0) return;
  float Y = y + float(dy);
  for (int py = r.y; py < r.y + r.height;) {
    float X = x + float(dx);
    int h = 0;
    for (int px = r.x; px < r.x + r.width;) {
      int w = r.x + r.width - px;
      h = r.y + r.height - py;
      float u1, v1, u2, v2;
      platform::Texture3D* texture = GetPieceTexture(px, py, w, h, u1, v1, u2, v2);
      if (w <= 0 || h <= 0) return;
      const float left = X - 0.5f, top = Y - 0.5f;
      const D3DTLVERTEX quad[4] = {TL(left, top, c, u1, v1), TL(left + float(w), top, c, u2, v1),
                                   TL(left, top + float(h), c, u1, v2),
                                   TL(left + float(w), top + float(h), c, u2, v2)};
      D3DCheckError(device->SetTexture(0, texture), "SetTexture gTexture");
      device->SetFVF(kTLVertexFVF);
      D3DCheckError(device->DrawPrimitiveUP(platform::Primitive3D::TriangleStrip, 2, quad, sizeof(D3DTLVERTEX)),
                    "DrawPrimitive (Tri) 1");
      px += w;
      X += float(w);
    }
    py += h;
    Y += float(h);
  }
}

void TextureData::BltTransformed(platform::Device3D* device, const Matrix3& matrix, const Rect& rect,
                                 const Color& color, const Rect* clip, float x, float y, bool center) {
  RenderStateGuard guard(device, platform::kRsSrcBlend, SourceBlend(device, mPremultipliedAlpha));
  const uint32_t c = PackColor(color);
  if (rect.width <= 0 || rect.height <= 0) return;
  float originX = 0, originY = 0, shift = 0.5f;
  if (center) {
    originX = -float(rect.width) / 2;
    originY = -float(rect.height) / 2;
    shift = 0;
  }
  int dx = 0, dy = 0;
  const Rect r = InsideImage(rect, mWidth, mHeight, dx, dy);
  if (r.width <= 0 || r.height <= 0) return;
  const float offX = x - shift, offY = y - shift;
  float LY = originY + float(dy);
  for (int py = r.y; py < r.y + r.height;) {
    float LX = originX + float(dx);
    int h = 0;
    for (int px = r.x; px < r.x + r.width;) {
      int w = r.x + r.width - px;
      h = r.y + r.height - py;
      float u1, v1, u2, v2;
      platform::Texture3D* texture = GetPieceTexture(px, py, w, h, u1, v1, u2, v2);
      if (w <= 0 || h <= 0) return;
      const float cx[4] = {LX, LX, LX + float(w), LX + float(w)};
      const float cy[4] = {LY, LY + float(h), LY, LY + float(h)};
      const float cu[4] = {u1, u1, u2, u2};
      const float cv[4] = {v1, v2, v1, v2};
      D3DTLVERTEX corner[4];
      bool needsClip = false;
      for (int i = 0; i < 4; ++i) {
        const Vector2F p = matrix.TransformPoint(cx[i], cy[i]);
        corner[i] = TL(p.x + offX, p.y + offY, c, cu[i], cv[i]);
        if (clip && !(corner[i].x >= float(clip->x) && corner[i].x < float(clip->x) + float(clip->width) &&
                      corner[i].y >= float(clip->y) && corner[i].y < float(clip->y) + float(clip->height)))
          needsClip = true;
      }
      D3DCheckError(device->SetTexture(0, texture), "SetTexture gTexture");
      if (!needsClip) {
        device->SetFVF(kTLVertexFVF);
        D3DCheckError(
            device->DrawPrimitiveUP(platform::Primitive3D::TriangleStrip, 2, corner, sizeof(D3DTLVERTEX)),
            "DrawPrimitive (Tri) 1");
      } else {
        TLPolygon polygon;
        polygon.Add(corner[0]);
        polygon.Add(corner[1]);
        polygon.Add(corner[3]);
        polygon.Add(corner[2]);
        ClipAndDrawPolygon(device, *clip, polygon);
      }
      px += w;
      LX += float(w);
    }
    py += h;
    LY += float(h);
  }
}

}  // namespace Nimb
