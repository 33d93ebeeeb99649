// Matrix-transformed and textured-triangle blits of the memory image. Neither rasterizes by
// itself: both turn their input into screen-space vertices with texture coordinates and hand
// them to the software triangle rasterizer, which stands beside the memory image in the
// graphics core: it reads memory images as its textures, and they draw through it.
#include "engine/base/Matrix3.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SWDrawShape.h"

namespace Nimb {

namespace {
// The rasterizer stops a pixel short of its clip's right and bottom edges. A changed part of
// the screen is drawn again with the part as the clip, and the blits under a transformed
// picture repaint the part whole: handed the part as it is, the picture would leave its last
// column and row to the blits and outline the part. One pixel more reaches exactly the
// part's edges, never past them.
Rect ShapeClip(const Rect& clip) { return Rect(clip.x, clip.y, clip.width + 1, clip.height + 1); }

// The image's own pixels as a destination of the rasterizer.
SWSurface OwnSurface(MemoryImage& image) {
  SWSurface dest;
  dest.pixels = image.GetBits();
  dest.pitch = image.GetWidth() * 4;
  dest.width = image.GetWidth();
  dest.height = image.GetHeight();
  dest.format = image.SWFormatCode();
  return dest;
}
}  // namespace

int MemoryImage::SWFormatCode() const {
  return mModeForced && !mHasTrans && !mHasAlpha ? kSWFormat888 : kSWFormat8888;
}

void MemoryImage::BltMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip,
                            const Color& color, int drawMode, const Rect& srcRect, bool linearBlend) {
  int offsetX = 0, offsetY = 0;
  Image* texture = GetTextureImage(src, offsetX, offsetY);
  const Rect moved(srcRect.x + offsetX, srcRect.y + offsetY, srcRect.width, srcRect.height);
  const SWSurface dest = OwnSurface(*this);
  DrawMatrixQuad(texture, x, y, matrix, clip, color, drawMode, moved, dest, linearBlend);
  BitsChanged();
}

void MemoryImage::DrawMatrixQuad(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip,
                                 const Color& color, int drawMode, const Rect& srcRect, const SWSurface& dest,
                                 bool linearBlend) {
  MemoryImage* source = dynamic_cast<MemoryImage*>(src);
  if (!source || source->mWidth <= 0 || source->mHeight <= 0) return;
  const float sw = float(source->mWidth), sh = float(source->mHeight);
  const float uL = float(srcRect.x) / sw, uR = float(srcRect.x + srcRect.width) / sw;
  const float vT = float(srcRect.y) / sh, vB = float(srcRect.y + srcRect.height) / sh;
  const float hw = float(srcRect.width) / 2, hh = float(srcRect.height) / 2;
  // Top left, top right, bottom left, bottom right: a strip of two triangles. The rasterizer
  // samples pixel (i, j) at (i, j), so the pixel centres of the picture move back by half a pixel.
  const float corners[4][4] = {{-hw, -hh, uL, vT}, {hw, -hh, uR, vT}, {-hw, hh, uL, vB}, {hw, hh, uR, vB}};
  SWShapeVertex quad[4];
  for (int i = 0; i < 4; ++i) {
    const Vector3F p = matrix.TransformVector3(corners[i][0], corners[i][1], 1.0f);
    quad[i].x = p.x + x - 0.5f;
    quad[i].y = p.y + y - 0.5f;
    quad[i].u = corners[i][2];
    quad[i].v = corners[i][3];
    quad[i].color = 0xFFFFFFFF;
  }
  SWDrawShape(quad, 4, source, color, drawMode, ShapeClip(clip), dest, linearBlend, false);
}

void MemoryImage::BltTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clip,
                                  const Color& color, int drawMode, float tx, float ty, bool linearBlend) {
  TextureLinkFactors f;
  Image* source = MapTextureLink(texture, f);
  const SWSurface dest = OwnSurface(*this);
  DrawTexturedTriangles(source, triangles, count, clip, color, drawMode, dest, tx, ty, linearBlend, f.offsetU,
                        f.offsetV, f.scaleU, f.scaleV);
  BitsChanged();
}

void MemoryImage::DrawTexturedTriangles(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clip,
                                        const Color& color, int drawMode, const SWSurface& dest, float tx, float ty,
                                        bool linearBlend, float uOffset, float vOffset, float uScale, float vScale) {
  if (!triangles) return;
  // A texture that is not a memory image is drawn as none: untextured triangles.
  MemoryImage* source = dynamic_cast<MemoryImage*>(texture);
  for (int i = 0; i < count; ++i) {
    SWShapeVertex corners[3];
    bool vertexColors = false;
    for (int k = 0; k < 3; ++k) {
      const TriVertex& in = triangles[i][k];
      corners[k].x = in.x + tx;
      corners[k].y = in.y + ty;
      corners[k].u = in.tu * uScale + uOffset;
      corners[k].v = in.tv * vScale + vOffset;
      corners[k].color = in.color;
      vertexColors = vertexColors || in.color != 0;
    }
    SWDrawShape(corners, 3, source, color, drawMode, ShapeClip(clip), dest, linearBlend, vertexColors);
  }
}

}  // namespace Nimb
