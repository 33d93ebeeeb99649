// Textured triangle lists: 2-D ones already in pixels, and 3-D ones in model space drawn with
// the context's matrices.
#include "engine/gfx/D3DCheck.h"
#include "engine/gfx/D3DHost.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/TextureData.h"

namespace Nimb {

namespace {

platform::Matrix3D ToDevice(const Matrix4x4& m) {
  platform::Matrix3D out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = m.m[r * 4 + c];
  return out;
}

// What triangles without a texture image draw with: one piece-less texture record, so the
// device draws their vertex colours.
TextureData& Untextured() {
  static TextureData record;
  record.mMaxTotalU = record.mMaxTotalV = 1.0f;
  return record;
}

}  // namespace

// The shared start of both triangle draws; the texture record to walk, or null when nothing
// is to be drawn.
static TextureData* PrepareTriangles(D3DInterface* d3d, Image* texture, Graphics* g, int drawMode, bool linear) {
  if (!d3d->PreDraw(g)) return nullptr;
  MemoryImage* image = nullptr;
  if (texture) {
    image = dynamic_cast<MemoryImage*>(texture);
    if (!image || !d3d->CreateImageTexture(image)) return nullptr;
  }
  d3d->SetupDrawMode(drawMode, g);
  D3DInterface::SetTextureFilter(d3d->GetDevice(), linear);
  if (!image) {
    Untextured().mPremultipliedAlpha = false;
    return &Untextured();
  }
  image->mTextureData->mPremultipliedAlpha = image->IsPremultipliedAlpha();
  return image->mTextureData;
}

void D3DInterface::DrawTrianglesTex(const TriVertex (*triangles)[3], int count, const Color& color, int drawMode,
                                    Image* texture, Graphics* g, float tx, float ty, bool linear,
                                    const TexCoordMapping& mapping) {
  if (!triangles || count <= 0) return;
  VertexBox box;
  for (int i = 0; i < count; ++i)
    for (const TriVertex& v : triangles[i]) box.Add(v.x + tx, v.y + ty);
  // Drawn as wire frames, their edges reach up to a pixel past.
  box.margin = GetD3DHost()->IsWireframe() ? 1.0f : 0.0f;
  if (CutAway(box, texture)) return;
  TextureData* td = PrepareTriangles(this, texture, g, drawMode, linear);
  if (!td) return;
  td->BltTriangles(this, mD3DDevice.get(), triangles, count, PackColor(color), g, tx, ty, mapping);
}

void D3DInterface::DrawTrianglesTex3D(const TriVertex (*triangles)[3], int count, const Color& color, int drawMode,
                                      Image* texture, Graphics* g, float tx, float ty, bool linear,
                                      const TexCoordMapping& mapping) {
  if (!triangles || count <= 0) return;
  TextureData* td = PrepareTriangles(this, texture, g, drawMode, linear);
  if (!td) return;
  platform::Device3D* d = mD3DDevice.get();
  static const GraphicsState identity = [] {
    GraphicsState s;
    for (Matrix4x4* m : {&s.mWorldMatrix, &s.mProjectionMatrix, &s.mViewMatrix, &s.mTexture0Matrix,
                         &s.mTexture1Matrix})
      for (int i = 0; i < 4; ++i) m->m[i * 5] = 1;
    return s;
  }();
  const GraphicsState& s = g ? static_cast<const GraphicsState&>(*g) : identity;
  d->SetTransform(platform::kTsWorld, ToDevice(s.mWorldMatrix));
  d->SetTransform(platform::kTsProjection, ToDevice(s.mProjectionMatrix));
  d->SetTransform(platform::kTsView, ToDevice(s.mViewMatrix));
  d->SetTransform(platform::kTsTexture0, ToDevice(s.mTexture0Matrix));
  d->SetTransform(platform::kTsTexture1, ToDevice(s.mTexture1Matrix));
  d->SetTextureStageState(0, platform::kTssTextureTransformFlags, platform::kTtffCount3);
  d->SetTextureStageState(1, platform::kTssTextureTransformFlags, platform::kTtffCount3);
  td->BltTriangles3D(d, triangles, count, PackColor(color), g, tx, ty, mapping);
  d->SetTextureStageState(0, platform::kTssTextureTransformFlags, platform::kTtffDisable);
  d->SetTextureStageState(1, platform::kTssTextureTransformFlags, platform::kTtffDisable);
}

}  // namespace Nimb
