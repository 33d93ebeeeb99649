// The triangle walkers: the caller's triangles become device vertices, straight onto the one
// texture of a single-piece image, or cut along the piece grid and gathered per piece.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/gfx/BatchRenderer.h"
#include "engine/gfx/ClipPolygon.h"
#include "engine/gfx/D3DCheck.h"
#include "engine/gfx/D3DHost.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/RenderStateGuard.h"
#include "engine/gfx/TextureData.h"

namespace Nimb {

namespace {

// The most vertices one batch takes: a whole number of triangles below the 16-bit index limit.
constexpr int kMaxBatchVertices = 60000;
constexpr int kBufferedTriangles = 100;

uint32_t TriangleSourceBlend(platform::Device3D* device, bool premultiplied) {
  uint32_t value = platform::kBlendSrcAlpha;
  device->GetRenderState(platform::kRsSrcBlend, &value);
  return premultiplied ? uint32_t(platform::kBlendOne) : value;
}

const GraphicsState& StateOf(Graphics* g) {
  static const GraphicsState defaults;
  return g ? static_cast<const GraphicsState&>(*g) : defaults;
}

uint32_t Address(bool wrap) { return wrap ? platform::kAddressWrap : platform::kAddressClamp; }

void SetWrapModes(platform::Device3D* device, const GraphicsState& s) {
  device->SetSamplerState(0, platform::kSampAddressU, Address(s.mTexture0WrapU));
  device->SetSamplerState(0, platform::kSampAddressV, Address(s.mTexture0WrapV));
  device->SetSamplerState(1, platform::kSampAddressU, Address(s.mTexture1WrapU));
  device->SetSamplerState(1, platform::kSampAddressV, Address(s.mTexture1WrapV));
}

// A piece holds only part of the image, so wrapping would let filtering at its edge pick up texels
// from its far side.
void SetClampModes(platform::Device3D* device) {
  for (uint32_t s = 0; s < 2; ++s) {
    device->SetSamplerState(s, platform::kSampAddressU, platform::kAddressClamp);
    device->SetSamplerState(s, platform::kSampAddressV, platform::kAddressClamp);
  }
}

// Texture coordinates come in as fractions of the image, go through the mapping and are scaled to
// units of pieces: with maxU 2.5, 0.5 becomes 1.25, a quarter into the second column. The second
// set is mapped but not scaled.
template <typename V>
void BuildVertex(V& v, const TriVertex& p, uint32_t color, float tx, float ty, const TexCoordMapping& m, float maxU,
                 float maxV, bool secondSet) {
  v.x = p.x + tx;
  v.y = p.y + ty;
  v.z = p.z;
  // A vertex colour of 0 means none given, so a vertex cannot ask for transparent black unless the
  // shared colour is 0.
  v.diffuse = p.color != 0 ? p.color : color;
  v.specular = 0;
  v.tu1 = (p.tu * m.scaleU0 + m.offsetU0) * maxU;
  v.tv1 = (p.tv * m.scaleV0 + m.offsetV0) * maxV;
  v.tu2 = secondSet ? p.tu2 * m.scaleU1 + m.offsetU1 : 0.0f;
  v.tv2 = secondSet ? p.tv2 * m.scaleV1 + m.offsetV1 : 0.0f;
}

void BuildTL(D3DTLVERTEX& v, const TriVertex& p, uint32_t color, float tx, float ty, const TexCoordMapping& m,
             float maxU, float maxV, bool secondSet) {
  BuildVertex(v, p, color, tx, ty, m, maxU, maxV, secondSet);
  v.rhw = p.rhw;
}

// Cuts one triangle along the piece grid and appends the parts, as triangles, to the lists of
// the pieces they fall on.
template <typename V>
void SplitTriangle(const V (&tri)[3], const TextureData& td, std::vector<std::vector<V>>& lists) {
  float minU = td.mMaxTotalU, minV = td.mMaxTotalV, maxU = 0, maxV = 0;
  for (const V& v : tri) {
    minU = std::min(minU, v.tu1);
    minV = std::min(minV, v.tv1);
    maxU = std::max(maxU, v.tu1);
    maxV = std::max(maxV, v.tv1);
  }
  // Coordinates beyond any int give no piece at all rather than an undefined conversion.
  auto toInt = [](float f) { return f < -1e9f ? -1000000000 : (f > 1e9f ? 1000000000 : int(f)); };
  // The first column is rounded down, the end column rounded up and not included: u from 0.4 to
  // 2.2 gives columns 0, 1 and 2. Limiting both to the grid drops what lies outside the image, so
  // an image of several pieces is not tiled.
  const int c0 = std::max(toInt(std::floor(minU)), 0), c1 = std::min(toInt(std::ceil(maxU)), td.mTexVecWidth);
  const int r0 = std::max(toInt(std::floor(minV)), 0), r1 = std::min(toInt(std::ceil(maxV)), td.mTexVecHeight);
  if (td.mTextures.empty()) return;
  const TexturePiece& first = td.mTextures[0];
  for (int r = r0; r < r1; ++r) {
    for (int c = c0; c < c1; ++c) {
      // One index picks both texture and list, so callers must size lists to mTextures.
      const size_t k = size_t(r) * size_t(td.mTexVecWidth) + size_t(c);
      const TexturePiece& piece = td.mTextures[k];
      ClipPolygon<V> polygon;
      for (const V& v : tri) {
        V moved = v;
        moved.tu1 -= float(c);
        moved.tv1 -= float(r);
        // Coordinates count in pieces of the first one's size, and the last row and column may
        // differ. With a first piece 64 wide and a last one 32 wide, 0.25 into the last column is
        // 16 pixels, half its width, so it becomes 0.5.
        if (r == td.mTexVecHeight - 1) moved.tv1 *= float(first.mHeight) / float(piece.mHeight);
        if (c == td.mTexVecWidth - 1) moved.tu1 *= float(first.mWidth) / float(piece.mWidth);
        polygon.Add(moved);
      }
      ClipToPieceUV(polygon);
      // A fan from corner 0: four corners give two triangles, fewer than three give none.
      for (int i = 2; i < polygon.Count(); ++i) {
        lists[k].push_back(polygon[0]);
        lists[k].push_back(polygon[i - 1]);
        lists[k].push_back(polygon[i]);
      }
    }
  }
}

// Copies vertices into the batch in whole-triangle chunks that always fit one lock.
void AddToBatch(BatchRenderer& batch, const D3DTLVERTEX* vertices, size_t count, D3DHost* host) {
  // Both count and the limit are multiples of 3, so no triangle is split between chunks: 150000
  // vertices go in as 60000, 60000 and 30000. The limit also keeps a chunk within the uint16_t
  // handed to EnsureRoom.
  size_t done = 0;
  while (done < count) {
    const size_t chunk = std::min(count - done, size_t(kMaxBatchVertices));
    if (batch.EnsureRoom(uint16_t(chunk))) host->AddDrawCalls(1);
    for (size_t i = 0; i < chunk; ++i) *batch.NextVertex() = vertices[done + i];
    done += chunk;
  }
}

}  // namespace

void TextureData::BltTriangles(D3DInterface* d3d, platform::Device3D* device, const TriVertex (*triangles)[3],
                               int count, uint32_t color, Graphics* g, float tx, float ty,
                               const TexCoordMapping& mapping) {
  RenderStateGuard guard(device, platform::kRsSrcBlend, TriangleSourceBlend(device, mPremultipliedAlpha));
  D3DHost* host = GetD3DHost();
  uint32_t savedFVF = 0, savedOffset = 0, savedStride = 0;
  platform::VertexBuffer3D* savedStream = nullptr;
  // Vertex format and stream 0 are saved before the batch begins and put back after it ends, so
  // later draws find them as they were.
  device->GetFVF(&savedFVF);
  D3DCheckError(device->GetStreamSource(0, &savedStream, &savedOffset, &savedStride));
  BatchRenderer batch(platform::Primitive3D::TriangleList);
  if (host->IsWireframe()) device->SetRenderState(platform::kRsFillMode, platform::kFillWireframe);

  // Totals up to 1 mean that one texture holds the whole image, so the device can wrap coordinates
  // itself and both sets are used. Otherwise the triangles are cut along the grid, with clamping
  // and the second set at 0.
  if (mMaxTotalU <= 1.0f && mMaxTotalV <= 1.0f) {
    batch.Begin(d3d, count <= 100 ? count * 3 : 100);
    SetWrapModes(device, StateOf(g));
    D3DCheckError(device->SetTexture(0, mTextures.empty() ? nullptr : mTextures[0].mTexture.get()),
                  "SetTexture gTexture");
    for (int i = 0; i < count; ++i) {
      // Room is asked for a whole triangle so that its three vertices stay together. A true result
      // is counted as a draw, and the Flush after the loop is counted separately.
      if (batch.EnsureRoom(3)) host->AddDrawCalls(1);
      for (int j = 0; j < 3; ++j)
        BuildTL(*batch.NextVertex(), triangles[i][j], color, tx, ty, mapping, mMaxTotalU, mMaxTotalV, true);
    }
    host->AddTriangles(count);
    batch.Flush();
    host->AddDrawCalls(1);
  } else {
    batch.Begin(d3d, 100);
    SetClampModes(device);
    // Static, so the outer array's storage lasts from call to call; calls must not overlap.
    static std::vector<std::vector<D3DTLVERTEX>> lists;
    lists.clear();
    lists.resize(mTextures.size());
    for (int i = 0; i < count; ++i) {
      D3DTLVERTEX tri[3];
      for (int j = 0; j < 3; ++j)
        BuildTL(tri[j], triangles[i][j], color, tx, ty, mapping, mMaxTotalU, mMaxTotalV, false);
      SplitTriangle(tri, *this, lists);
    }
    // All triangles are sorted into lists before the first draw, so a texture is set at most once.
    // Drawing order is therefore by piece, and the caller's order holds only within a piece.
    for (size_t k = 0; k < lists.size(); ++k) {
      if (lists[k].empty()) continue;
      D3DCheckError(device->SetTexture(0, mTextures[k].mTexture.get()), "SetTexture gTexture");
      AddToBatch(batch, lists[k].data(), lists[k].size(), host);
      // The batch must be emptied before the next SetTexture, or these vertices would be drawn
      // with the next piece's texture.
      batch.Flush();
      // Counts the parts after cutting, so a triangle lying over two pieces counts at least twice.
      host->AddTriangles(int(lists[k].size() / 3));
      host->AddDrawCalls(1);
    }
  }
  batch.End();
  device->SetStreamSource(0, savedStream, savedOffset, savedStride);
  device->SetFVF(savedFVF);
}

// Takes the same two paths as BltTriangles, but its vertices get no rhw and are drawn straight
// from memory, without a BatchRenderer.
void TextureData::BltTriangles3D(platform::Device3D* device, const TriVertex (*triangles)[3], int count,
                                 uint32_t color, Graphics* g, float tx, float ty, const TexCoordMapping& mapping) {
  RenderStateGuard guard(device, platform::kRsSrcBlend, TriangleSourceBlend(device, mPremultipliedAlpha));
  D3DHost* host = GetD3DHost();
  if (host->IsWireframe()) device->SetRenderState(platform::kRsFillMode, platform::kFillWireframe);

  if (mMaxTotalU <= 1.0f && mMaxTotalV <= 1.0f) {
    SetWrapModes(device, StateOf(g));
    D3DCheckError(device->SetTexture(0, mTextures.empty() ? nullptr : mTextures[0].mTexture.get()),
                  "SetTexture gTexture");
    static Vertex3D buffer[kBufferedTriangles * 3];
    int held = 0;
    for (int i = 0; i < count; ++i) {
      for (int j = 0; j < 3; ++j)
        BuildVertex(buffer[held * 3 + j], triangles[i][j], color, tx, ty, mapping, mMaxTotalU, mMaxTotalV, true);
      ++held;
      // A full buffer or the last triangle sends it: 250 triangles go out as 100, 100 and 50, and
      // a count of 0 draws nothing.
      if (held == kBufferedTriangles || i == count - 1) {
        device->SetFVF(kVertex3DFVF);
        D3DCheckError(device->DrawPrimitiveUP(platform::Primitive3D::TriangleList, uint32_t(held), buffer,
                                              sizeof(Vertex3D)),
                      "DrawPrimitive (Tri) 1");
        host->AddTriangles(held);
        host->AddDrawCalls(1);
        held = 0;
      }
    }
    return;
  }
  SetClampModes(device);
  static std::vector<std::vector<Vertex3D>> lists;
  lists.clear();
  lists.resize(mTextures.size());
  for (int i = 0; i < count; ++i) {
    Vertex3D tri[3];
    for (int j = 0; j < 3; ++j)
      BuildVertex(tri[j], triangles[i][j], color, tx, ty, mapping, mMaxTotalU, mMaxTotalV, false);
    SplitTriangle(tri, *this, lists);
  }
  // Here a list goes out as one draw whatever its length, without the chunks of AddToBatch.
  for (size_t k = 0; k < lists.size(); ++k) {
    if (lists[k].empty()) continue;
    D3DCheckError(device->SetTexture(0, mTextures[k].mTexture.get()), "SetTexture gTexture");
    device->SetFVF(kVertex3DFVF);
    host->AddTriangles(int(lists[k].size() / 3));
    D3DCheckError(device->DrawPrimitiveUP(platform::Primitive3D::TriangleList, uint32_t(lists[k].size() / 3),
                                          lists[k].data(), sizeof(Vertex3D)),
                  "DrawPrimitive (Tri) 1");
    host->AddDrawCalls(1);
  }
}

}  // namespace Nimb
