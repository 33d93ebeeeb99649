// Textured drawing of image rectangles: the plain blit and the blit through a matrix, with the
// mirrored, clipped, stretched and rotated blits built on it.
#include <cmath>

#include "engine/base/Transform2D.h"
#include "engine/gfx/D3DCheck.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/RTImage.h"
#include "engine/gfx/TextureData.h"

namespace Nimb {

namespace {

// Process-wide, as the sampler it describes belongs to the one device that draws.
int gTextureFilter = 0;

// A whole pixel position well inside what an int holds.
bool WholePixel(float v) { return std::floor(v) == v && std::fabs(v) < 1e7f; }

// Each texel alone (white modulates to itself, no fog, one stage), of alpha 255 at a pixel
// centre: the normal blend then gives the texel exactly, whichever of its two source factors.
bool DrawsTexelsAsTheyStand(const Graphics* g) {
  // A null g fails here, so a blit without a drawing context takes the ordinary drawn route.
  return g && g->GetTextureColorOp() == platform::kTopModulate && !g->GetFogEnabled() && !g->GetTexture1Image() &&
         (g->GetSrcBlend() == platform::kBlendSrcAlpha || g->GetSrcBlend() == platform::kBlendOne) &&
         g->GetDestBlend() == platform::kBlendInvSrcAlpha;
}

// Adds the corners of the rectangle at (left, top) through the matrix, moved by (offX, offY).
void AddPlacedCorners(VertexBox& box, const Matrix3& matrix, float left, float top, const Rect& srcRect, float offX,
                      float offY) {
  // Bit 0 of the corner picks the right edge and bit 1 the bottom one, giving (0,0), (w,0), (0,h),
  // (w,h). All four are needed because after a rotation or a flip a different corner may be the
  // outermost.
  for (int corner = 0; corner < 4; ++corner) {
    const Vector2F p =
        matrix.TransformPoint(left + float((corner & 1) * srcRect.width), top + float((corner >> 1) * srcRect.height));
    // The offset is added after the matrix, so it is neither scaled nor rotated.
    box.Add(p.x + offX, p.y + offY);
  }
}

}  // namespace

int D3DInterface::GetTextureFilterCache() { return gTextureFilter; }

// Changes only the remembered value, not the device. It holds only while sampler 0 really is point
// sampled; otherwise the next request for point sampling would be skipped as already set.
void D3DInterface::ResetTextureFilterCache() { gTextureFilter = 0; }

// Picks the factors of source * srcBlend + target * destBlend. Mode 0 mixes with the context's own
// factors, mode 1 adds the source weighted by its alpha, and mode 2 multiplies: a source channel
// of 128 over a target of 200 gives about 100. An unknown mode leaves the factors of the previous
// draw in place.
void D3DInterface::SetupDrawMode(int drawMode, Graphics* g) {
  platform::Device3D* d = mD3DDevice.get();
  if (!d) return;
  switch (drawMode) {
    case 0:
      d->SetRenderState(platform::kRsSrcBlend, g ? uint32_t(g->GetSrcBlend()) : platform::kBlendSrcAlpha);
      d->SetRenderState(platform::kRsDestBlend, g ? uint32_t(g->GetDestBlend()) : platform::kBlendInvSrcAlpha);
      break;
    case 1:
      d->SetRenderState(platform::kRsSrcBlend, platform::kBlendSrcAlpha);
      d->SetRenderState(platform::kRsDestBlend, platform::kBlendOne);
      break;
    case 2:
      d->SetRenderState(platform::kRsSrcBlend, platform::kBlendZero);
      d->SetRenderState(platform::kRsDestBlend, platform::kBlendSrcColor);
      break;
    default: break;
  }
}

void D3DInterface::SetTextureFilter(platform::Device3D* device, bool linear) {
  const int wanted = linear ? 1 : 0;
  // Sampler calls are skipped while the filter stays the same. A null device also leaves the cache
  // alone, so it never claims a filter that was not sent.
  if (gTextureFilter == wanted || !device) return;
  const uint32_t value = linear ? platform::kFilterLinear : platform::kFilterPoint;
  const char* context = linear ? "SetTextureStageState LINEAR" : "SetTextureStageState Point";
  D3DCheckError(device->SetSamplerState(0, platform::kSampMinFilter, value), context);
  D3DCheckError(device->SetSamplerState(0, platform::kSampMagFilter, value), context);
  D3DCheckError(device->SetSamplerState(0, platform::kSampMipFilter, value), context);
  gTextureFilter = wanted;
}

// Tries the cheapest route first: nothing at all when cut away, then a device copy, then a
// textured quad. Pushed transforms are dealt with before these, since the plain box and the copy
// know only unrotated, unscaled pixels.
void D3DInterface::Blt(Image* src, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
                       Graphics* g, bool linear) {
  if (!mD3DDevice) return;
  if (!transformStack.empty()) {
    // Through the pushed transform: a placed quad, not a screen-aligned copy.
    Transform2D t;
    // The position goes into the matrix and not into the x and y arguments, which are added after
    // the pushed transform. With a pushed scale of 2, x = 10 must land at 20, not stay at 10. This
    // route filters linearly whatever the caller asked for.
    t.Translate(x, y);
    BltTransformed(src, nullptr, color, drawMode, srcRect, t, true, g, 0, 0, false);
    return;
  }
  if (CutAway(VertexBox::OfPixels(x, y, float(srcRect.width), float(srcRect.height)), src)) return;
  if (CopyOpaqueTarget(src, x, y, srcRect, color, drawMode, g)) return;
  if (MemoryImage* image = PrepareDraw(src, drawMode, linear, g))
    image->mTextureData->Blt(mD3DDevice.get(), x, y, srcRect, color, PieceCut());
}

bool D3DInterface::CopyOpaqueTarget(Image* src, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
                                    Graphics* g) {
  RTImage* target = dynamic_cast<RTImage*>(src);
  // A copy can neither tint, blend nor sample between texels, so each condition rules out a case
  // where it would differ from the drawn picture.
  if (!target || !target->HasRenderTarget() || !target->mModeForced || target->mHasTrans || target->mHasAlpha ||
      !(color == Color::White) || drawMode != 0 || !WholePixel(x) || !WholePixel(y) || !DrawsTexelsAsTheyStand(g))
    return false;
  // Returning true ends the blit here; false would send Blt on to PrepareDraw, which would only
  // try PreDraw again.
  if (!PreDraw(g)) return true;
  std::shared_ptr<platform::Surface3D> surface;
  if (platform::Failed3D(target->GetRenderTextureRef()->GetSurfaceLevel(0, &surface)) || !surface) return false;
  // The device takes edges, not sizes: a source of (10, 20, 30, 40) becomes left 10, top 20, right
  // 40, bottom 60.
  const platform::Rect3D from{srcRect.x, srcRect.y, srcRect.x + srcRect.width, srcRect.y + srcRect.height};
  // The casts lose nothing, as WholePixel has let through only whole values below 1e7. A refused
  // copy returns false, and the blit is drawn instead.
  return !platform::Failed3D(mD3DDevice->CopyRect(surface.get(), from, int32_t(x), int32_t(y)));
}

void D3DInterface::BltPieces(Image* src, const PlacedPiece* pieces, int count, const Color& color, int drawMode,
                             Graphics* g) {
  if (!mD3DDevice || count <= 0) return;
  if (!transformStack.empty()) {
    // Under a pushed transform each piece becomes its own draw through Blt, and is filtered
    // linearly there despite the false passed.
    for (int i = 0; i < count; ++i)
      Blt(src, float(pieces[i].x), float(pieces[i].y), pieces[i].src, color, drawMode, g, false);
    return;
  }
  // One box spans all the pieces, so the batch is passed over only as a whole; a box that touches
  // a part sends every piece.
  VertexBox box;
  for (int i = 0; i < count; ++i) {
    const PlacedPiece& p = pieces[i];
    const VertexBox one = VertexBox::OfPixels(float(p.x), float(p.y), float(p.src.width), float(p.src.height));
    box.Add(one.left, one.top);
    box.Add(one.right, one.bottom);
  }
  if (CutAway(box, src)) return;
  if (MemoryImage* image = PrepareDraw(src, drawMode, false, g))
    image->mTextureData->BltPieces(mD3DDevice.get(), pieces, count, color, mCopyVertices);
}

// Null means there is nothing to draw, and callers must test for it. A result that is not null has
// its mTextureData made by CreateImageTexture, which is why callers use it unchecked.
MemoryImage* D3DInterface::PrepareDraw(Image* src, int drawMode, bool linear, Graphics* g) {
  if (!mD3DDevice) return nullptr;
  if (!PreDraw(g)) return nullptr;
  MemoryImage* image = dynamic_cast<MemoryImage*>(src);
  if (!image || !CreateImageTexture(image)) return nullptr;
  SetupDrawMode(drawMode, g);
  image->mTextureData->mPremultipliedAlpha = image->IsPremultipliedAlpha();
  SetTextureFilter(mD3DDevice.get(), linear);
  return image;
}

MemoryImage* D3DInterface::PrepareClampedDraw(Image* src, int drawMode, bool linear, Graphics* g) {
  MemoryImage* image = PrepareDraw(src, drawMode, linear, g);
  if (!image) return nullptr;
  // Clamping keeps linear filtering at the picture's border from blending in texels of the
  // opposite edge.
  mD3DDevice->SetSamplerState(0, platform::kSampAddressU, platform::kAddressClamp);
  mD3DDevice->SetSamplerState(0, platform::kSampAddressV, platform::kAddressClamp);
  return image;
}

void D3DInterface::BltTransformed(Image* src, const Rect* clip, const Color& color, int drawMode,
                                  const Rect& srcRect, const Matrix3& matrix, bool linear, Graphics* g, float x,
                                  float y, bool center) {
  // The caller's matrix acts first and the pushed transform on its result.
  const Matrix3 placed = transformStack.empty() ? matrix : transformStack.back().Multiply(matrix);
  // As the picture's quads go: from its top left corner, or about its centre.
  VertexBox box;
  // An uncentred quad sits half a pixel up and left, so the box must too. Unscaled, a 32 wide
  // picture at x = 100 spans 99.5 to 131.5, or 84 to 116 when centred.
  const float shift = center ? 0 : 0.5f;
  AddPlacedCorners(box, placed, center ? -float(srcRect.width) / 2 : 0, center ? -float(srcRect.height) / 2 : 0,
                   srcRect, x - shift, y - shift);
  if (CutAway(box, src)) return;
  MemoryImage* image = PrepareClampedDraw(src, drawMode, linear, g);
  if (!image) return;
  image->mTextureData->BltTransformed(mD3DDevice.get(), placed, srcRect, color, clip, x, y, center, PieceCut());
}

void D3DInterface::BltTransformedCopies(Image* src, const Rect& clip, int drawMode, const Rect& srcRect,
                                        const PlacedCopy* copies, int count, float x, float y, bool tinted,
                                        bool linear, Graphics* g) {
  if (count <= 0) return;
  VertexBox box;
  for (int i = 0; i < count; ++i) {
    const Matrix3 placed = transformStack.empty() ? copies[i].matrix : transformStack.back().Multiply(copies[i].matrix);
    AddPlacedCorners(box, placed, -float(srcRect.width) / 2, -float(srcRect.height) / 2, srcRect, x + copies[i].x,
                     y + copies[i].y);
  }
  if (CutAway(box, src)) return;
  MemoryImage* image = PrepareClampedDraw(src, drawMode, linear, g);
  if (!image) return;
  // The batch borrows the copies and the top transform by pointer, so neither may change until the
  // call below returns.
  const CopyBatch batch{copies, count, x, y, tinted, transformStack.empty() ? nullptr : &transformStack.back()};
  image->mTextureData->BltTransformedCopies(mD3DDevice.get(), batch, srcRect, clip, mCopyVertices);
}

// Shifts the picture left by its width, flips it about x = 0, then moves it into place. For width
// 32 at x = 100 the left edge goes 0, -32, 32, 132 and the right edge 32, 0, 0, 100, so it covers
// the same span as an unmirrored blit.
void D3DInterface::BltMirror(Image* src, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
                             Graphics* g, bool linear) {
  Transform2D t;
  t.Translate(-float(srcRect.width), 0);
  t.Scale(-1, 1);
  t.Translate(x, y);
  BltTransformed(src, nullptr, color, drawMode, srcRect, t, linear, g, 0, 0, false);
}

void D3DInterface::BltClipF(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                            int drawMode, Graphics* g) {
  Transform2D t;
  t.Translate(x, y);
  BltTransformed(src, &clip, color, drawMode, srcRect, t, true, g, 0, 0, false);
}

void D3DInterface::StretchBlt(Image* src, const Rect& destRect, const Rect& srcRect, const Rect* clip,
                              const Color& color, int drawMode, bool fastStretch, Graphics* g, bool mirror) {
  // Keeps the divisions below from a zero divisor.
  if (srcRect.width <= 0 || srcRect.height <= 0) return;
  const float sx = float(destRect.width) / float(srcRect.width);
  const float sy = float(destRect.height) / float(srcRect.height);
  Transform2D t;
  if (mirror) {
    // As in BltMirror, but the flip also scales: 32 texels stretched to 64 at x = 10 put the left
    // edge at 74 and the right edge at 10.
    t.Translate(-float(srcRect.width), 0);
    t.Scale(-sx, sy);
  } else {
    t.Scale(sx, sy);
  }
  t.Translate(float(destRect.x), float(destRect.y));
  // A fast stretch is a point-sampled one, hence the negation.
  BltTransformed(src, clip, color, drawMode, srcRect, t, !fastStretch, g, 0, 0, false);
}

// Turns the picture by an angle in radians about (centerX, centerY), measured from its own top
// left corner. That point ends at (x + centerX, y + centerY) for any angle: a centre of (16, 16)
// drawn at (100, 50) stays at (116, 66).
void D3DInterface::BltRotated(Image* src, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
                              double angle, float centerX, float centerY, const Rect* clip, Graphics* g) {
  Transform2D t;
  t.Translate(-centerX, -centerY);
  t.RotateRad(float(angle));
  t.Translate(x + centerX, y + centerY);
  BltTransformed(src, clip, color, drawMode, srcRect, t, true, g, 0, 0, false);
}

}  // namespace Nimb
