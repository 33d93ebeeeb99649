// The piece walkers of the blits: each piece of the source rectangle is one textured quad.
#include <algorithm>

#include "engine/gfx/ClipPolygon.h"
#include "engine/gfx/D3DCheck.h"
#include "engine/gfx/RenderStateGuard.h"
#include "engine/gfx/TextureData.h"

namespace Nimb {

namespace {

// Without premultiplied alpha the answer is the source blend already in force, so setting it
// changes nothing; source alpha serves only if the query writes no value.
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

// A piece's quad before placing: corners in the order top left, bottom left, top right,
// bottom right, with their texture coordinates.
struct PieceQuad {
  // A strip in this order shares the diagonal from bottom left to top right. PlaceQuad keeps the
  // order, while QuadPolygon has to change it to go round the edge.
  float x[4], y[4], u[4], v[4];
  PieceQuad(float left, float top, int w, int h, float u1, float v1, float u2, float v2)
      : x{left, left, left + float(w), left + float(w)},
        y{top, top + float(h), top, top + float(h)},
        u{u1, u1, u2, u2},
        v{v1, v2, v1, v2} {}
};

// The quad through the matrix, moved by (offX, offY), into corner; true when a corner lies
// outside the clip (none given: never).
bool PlaceQuad(const PieceQuad& q, const Matrix3& matrix, float offX, float offY, uint32_t c, const Rect* clip,
               D3DTLVERTEX (&corner)[4]) {
  bool needsClip = false;
  for (int i = 0; i < 4; ++i) {
    const Vector2F p = matrix.TransformPoint(q.x[i], q.y[i]);
    corner[i] = TL(p.x + offX, p.y + offY, c, q.u[i], q.v[i]);
    // Left and top edges count as inside, right and bottom as outside: with a clip from 0 to 100,
    // a corner at 0 passes and one at 100 asks for clipping. The test is negated so that a
    // coordinate that is not a number asks for it too.
    if (clip && !(corner[i].x >= float(clip->x) && corner[i].x < float(clip->x) + float(clip->width) &&
                  corner[i].y >= float(clip->y) && corner[i].y < float(clip->y) + float(clip->height)))
      needsClip = true;
  }
  return needsClip;
}

// The quad as a polygon in turning order, for clipping.
void QuadPolygon(const D3DTLVERTEX (&corner)[4], TLPolygon& polygon) {
  polygon.Add(corner[0]);
  polygon.Add(corner[1]);
  polygon.Add(corner[3]);
  polygon.Add(corner[2]);
}

// The part of the rectangle inside the picture, and how far its origin moved.
Rect InsideImage(const Rect& rect, int width, int height, int& dx, int& dy) {
  // A source at x -10, 30 wide, on a picture 64 wide becomes x 0, 20 wide, with dx 10; callers add
  // dx and dy to the target so that the visible part stays in place. Without overlap the offsets
  // mean nothing, so callers test the size first.
  const Rect inside = rect.Intersection(Rect(0, 0, width, height));
  dx = inside.x - rect.x;
  dy = inside.y - rect.y;
  return inside;
}

}  // namespace

// Walks the source row by row in picture pixels (px, py) while X and Y follow on the target.
// GetPieceTexture cuts each request down to one piece, and the cut size is the step to the next.
void TextureData::Blt(platform::Device3D* device, float x, float y, const Rect& rect, const Color& color,
                      const CutTest& cut) {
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
      // Asks for all that is left and lets the piece cut it: with pieces 64 wide, a source from 50
      // to 150 goes out in widths 14, 64 and 22. h is asked anew too, as the call before cut it.
      int w = r.x + r.width - px;
      h = r.y + r.height - py;
      float u1, v1, u2, v2;
      platform::Texture3D* texture = GetPieceTexture(px, py, w, h, u1, v1, u2, v2);
      // An empty part would leave px where it is, and the loop would not end.
      if (w <= 0 || h <= 0) return;
      // Direct3D with such vertices has pixel centres at whole coordinates; half a pixel back lays
      // each texel on one pixel.
      const float left = X - 0.5f, top = Y - 0.5f;
      // A piece left out must still move px and X, or those after it would land in the wrong
      // place.
      if (cut.CutsAway(VertexBox::OfPixels(X, Y, float(w), float(h)))) {
        px += w;
        X += float(w);
        continue;
      }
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
    // The pieces of a row end at the same line, so h of the last one serves for the whole row,
    // even when that piece was cut away.
    py += h;
    Y += float(h);
  }
}

// Only neighbours in the list are joined, so the pieces keep their drawing order: textures A, A,
// B, A make three draws. The caller's vertices are working space, emptied at the start and after
// each draw.
void TextureData::BltPieces(platform::Device3D* device, const PlacedPiece* pieces, int count, const Color& color,
                            std::vector<D3DTLVERTEX>& vertices) {
  RenderStateGuard guard(device, platform::kRsSrcBlend, SourceBlend(device, mPremultipliedAlpha));
  const uint32_t c = PackColor(color);
  vertices.clear();
  platform::Texture3D* held = nullptr;  // the texture of the held quads
  auto send = [&] {
    if (vertices.empty()) return;
    D3DCheckError(device->SetTexture(0, held), "SetTexture gTexture");
    device->SetFVF(kTLVertexFVF);
    D3DCheckError(device->DrawPrimitiveUP(platform::Primitive3D::TriangleList, uint32_t(vertices.size() / 3),
                                          vertices.data(), sizeof(D3DTLVERTEX)),
                  "DrawPrimitive (Tri) 1");
    vertices.clear();
  };
  for (int i = 0; i < count; ++i) {
    const PlacedPiece& p = pieces[i];
    if (p.src.width <= 0 || p.src.height <= 0) continue;
    int dx = 0, dy = 0;
    const Rect r = InsideImage(p.src, mWidth, mHeight, dx, dy);
    if (r.width <= 0 || r.height <= 0) continue;
    int w = r.width, h = r.height;
    float u1, v1, u2, v2;
    platform::Texture3D* texture = GetPieceTexture(r.x, r.y, w, h, u1, v1, u2, v2);
    if (w != r.width || h != r.height) {
      // Over several pieces of the picture: its own blit, after what is held.
      send();
      // The uncut source goes with the uncut position, since Blt cuts to the picture itself;
      // passing r would need dx and dy added.
      Blt(device, float(p.x), float(p.y), p.src, color);
      continue;
    }
    if (texture != held) send();
    held = texture;
    // The strip's two triangles of a blit's quad, the second turned round as a strip turns it.
    const float left = float(p.x + dx) - 0.5f, top = float(p.y + dy) - 0.5f;
    const D3DTLVERTEX tl = TL(left, top, c, u1, v1), tr = TL(left + float(w), top, c, u2, v1),
                      bl = TL(left, top + float(h), c, u1, v2), br = TL(left + float(w), top + float(h), c, u2, v2);
    vertices.insert(vertices.end(), {tl, tr, bl, bl, tr, br});
  }
  send();
}

// The walk is that of Blt, but in local coordinates (LX, LY) which the matrix maps to the target.
// Neighbouring pieces compute their common edge from the same local value, so they still meet
// after turning or scaling.
void TextureData::BltTransformed(platform::Device3D* device, const Matrix3& matrix, const Rect& rect,
                                 const Color& color, const Rect* clip, float x, float y, bool center,
                                 const CutTest& cut) {
  RenderStateGuard guard(device, platform::kRsSrcBlend, SourceBlend(device, mPremultipliedAlpha));
  const uint32_t c = PackColor(color);
  if (rect.width <= 0 || rect.height <= 0) return;
  float originX = 0, originY = 0, shift = 0.5f;
  if (center) {
    // Half of the whole rectangle, not of the part inside the picture, so a cut source keeps its
    // centre: 30 wide with 10 cut off on the left runs from -5 to 15, not from -10 to 10.
    originX = -float(rect.width) / 2;
    originY = -float(rect.height) / 2;
    shift = 0;
  }
  int dx = 0, dy = 0;
  const Rect r = InsideImage(rect, mWidth, mHeight, dx, dy);
  if (r.width <= 0 || r.height <= 0) return;
  // Added after the matrix, so the half pixel is not turned or scaled with the picture.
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
      D3DTLVERTEX corner[4];
      const bool needsClip = PlaceQuad(PieceQuad(LX, LY, w, h, u1, v1, u2, v2), matrix, offX, offY, c, clip, corner);
      VertexBox box;
      for (const D3DTLVERTEX& v : corner) box.Add(v.x, v.y);
      if (cut.CutsAway(box)) {
        px += w;
        LX += float(w);
        continue;
      }
      // ClipAndDrawPolygon is given no texture, so it must be set before either branch.
      D3DCheckError(device->SetTexture(0, texture), "SetTexture gTexture");
      if (!needsClip) {
        device->SetFVF(kTLVertexFVF);
        D3DCheckError(
            device->DrawPrimitiveUP(platform::Primitive3D::TriangleStrip, 2, corner, sizeof(D3DTLVERTEX)),
            "DrawPrimitive (Tri) 1");
      } else {
        // needsClip is set only when a clip was given, so clip is not null here.
        TLPolygon polygon;
        QuadPolygon(corner, polygon);
        ClipAndDrawPolygon(device, *clip, polygon);
      }
      px += w;
      LX += float(w);
    }
    py += h;
    LY += float(h);
  }
}

void TextureData::BltTransformedCopies(platform::Device3D* device, const CopyBatch& batch, const Rect& rect,
                                       const Rect& clip, std::vector<D3DTLVERTEX>& vertices) {
  if (rect.width <= 0 || rect.height <= 0 || batch.count <= 0) return;
  int dx = 0, dy = 0;
  const Rect r = InsideImage(rect, mWidth, mHeight, dx, dy);
  if (r.width <= 0 || r.height <= 0) return;
  int w = r.width, h = r.height;
  float u1, v1, u2, v2;
  // The copies share one source, so a single lookup decides for the whole batch whether it can go
  // out as one draw.
  platform::Texture3D* texture = GetPieceTexture(r.x, r.y, w, h, u1, v1, u2, v2);
  if (w <= 0 || h <= 0) return;
  if (w != r.width || h != r.height) {
    // Over several pieces each copy walks them, as its own blit would.
    for (int i = 0; i < batch.count; ++i) {
      const PlacedCopy& copy = batch.copies[i];
      // The copy's matrix acts first, then the placement; the position is added after both, so the
      // placement does not move it.
      const Matrix3 placed = batch.placement ? batch.placement->Multiply(copy.matrix) : copy.matrix;
      BltTransformed(device, placed, rect, batch.tinted ? copy.color : Color::White, &clip, batch.x + copy.x,
                     batch.y + copy.y, true);
    }
    return;
  }
  RenderStateGuard guard(device, platform::kRsSrcBlend, SourceBlend(device, mPremultipliedAlpha));
  const PieceQuad quad(-float(rect.width) / 2 + float(dx), -float(rect.height) / 2 + float(dy), w, h, u1, v1, u2, v2);
  vertices.clear();
  TLPolygon polygon, cut;
  for (int i = 0; i < batch.count; ++i) {
    const PlacedCopy& copy = batch.copies[i];
    const Matrix3 placed = batch.placement ? batch.placement->Multiply(copy.matrix) : copy.matrix;
    const uint32_t c = PackColor(batch.tinted ? copy.color : Color::White);
    D3DTLVERTEX corner[4];
    if (!PlaceQuad(quad, placed, batch.x + copy.x, batch.y + copy.y, c, &clip, corner)) {
      // The two triangles of the quad's strip, the second turned round as a strip turns it.
      vertices.insert(vertices.end(), {corner[0], corner[1], corner[2], corner[2], corner[1], corner[3]});
      continue;
    }
    // Both polygons are reused from copy to copy, so what the last one left must go first.
    polygon.Clear();
    cut.Clear();
    QuadPolygon(corner, polygon);
    // A quad with one corner outside may come back with five corners, which the fan turns into
    // three triangles, nine vertices; fewer than three corners add nothing.
    ClipPolygonToRect(clip.x, clip.y, clip.width, clip.height, polygon, cut);
    // What is left as the triangles of a fan.
    for (int k = 0; k + 2 < cut.Count(); ++k) vertices.insert(vertices.end(), {cut[0], cut[k + 1], cut[k + 2]});
  }
  if (vertices.empty()) return;
  D3DCheckError(device->SetTexture(0, texture), "SetTexture gTexture");
  device->SetFVF(kTLVertexFVF);
  D3DCheckError(device->DrawPrimitiveUP(platform::Primitive3D::TriangleList, uint32_t(vertices.size() / 3),
                                        vertices.data(), sizeof(D3DTLVERTEX)),
                "DrawPrimitive (Tri) 1");
}

}  // namespace Nimb
