/*
 * Gives images their base behaviour: single drawing operations that do nothing, and batch and
 * outline draws built on them, so a subclass overriding FillRect, Blt or BltMatrix gets those too.
 * Pixel access goes through a Lock, which follows mTextureLink to the image that holds the pixels,
 * adding each mLinkRect offset, and calls do_lock and do_unlock there. A counted link pairs one
 * texture reference with mHoldsLinkRef, and the destructor gives it back.
 */
#include "engine/gfx/Image.h"

#include "engine/base/ProfileScope.h"
#include "engine/gfx/ImageHost.h"

namespace Nimb {

// The animation is copied in depth, while the link and the draw context are shared pointers to the
// same objects. mHoldsLinkRef and mDrawn aren't copied and start false.
Image::Image(const Image& other)
    : mTextureLink(other.mTextureLink),
      mLinkRect(other.mLinkRect),
      mFilePath(other.mFilePath),
      mWidth(other.mWidth),
      mHeight(other.mHeight),
      mNumRows(other.mNumRows),
      mNumCols(other.mNumCols),
      mAnimInfo(other.mAnimInfo ? std::make_unique<AnimInfo>(*other.mAnimInfo) : nullptr),
      mDrawGraphics(other.mDrawGraphics),
      mPremultipliedAlpha(other.mPremultipliedAlpha) {
  // Without its own reference the copy would outlive a texture the cache may drop.
  if (mTextureLink && other.mHoldsLinkRef) {
    GetImageHost()->AddTextureReference(mTextureLink);
    mHoldsLinkRef = true;
  }
}

Image::~Image() {
  // A link set without mHoldsLinkRef isn't counted, so releasing it here would give back a
  // reference this image never took.
  if (mTextureLink && mHoldsLinkRef) GetImageHost()->ReleaseTexture(mTextureLink);
}

bool Image::PolyFill3D(const Point*, int, const Rect*, const Color&, int, int, int) { return false; }

// Leaves mPixels null, so a lock on a plain image counts as failed and is never unlocked.
void Image::do_lock(Lock&, const Rect&, int) {}

void Image::do_unlock(Lock&) {}

// The lock covers just this pixel, so it is mPixels[0]. A failed lock reads as transparent black.
Color Image::do_get_pixel(int x, int y) {
  ProfileScope scope("Image:do_get_pixel");
  Lock lock(this, Rect(x, y, 1, 1), kLockRead);
  if (!lock.mPixels) return Color(0, 0, 0, 0);
  return Color(static_cast<int>(lock.mPixels[0]));
}

void Image::FillRect(const Rect&, const Color&, int) {}

// The outline spans width + 1 by height + 1 pixels: Rect(0, 0, 4, 3) fills rows 0 and 3 from x 0
// to 4, then columns 0 and 4 on rows 1 and 2. The sides skip the corners, which would otherwise be
// blended twice.
void Image::DrawRect(const Rect& r, const Color& color, int drawMode) {
  FillRect(Rect(r.x, r.y, r.width + 1, 1), color, drawMode);
  FillRect(Rect(r.x, r.y + r.height, r.width + 1, 1), color, drawMode);
  FillRect(Rect(r.x, r.y + 1, 1, r.height - 1), color, drawMode);
  FillRect(Rect(r.x + r.width, r.y + 1, 1, r.height - 1), color, drawMode);
}

void Image::ClearRect(const Rect&) {}

void Image::DrawLine(double, double, double, double, const Color&, int) {}

void Image::DrawLineAA(double, double, double, double, const Color&, int) {}

void Image::FillScanLines(const Span* spans, int count, const Color& color, int drawMode) {
  for (int i = 0; i < count; ++i)
    FillRect(Rect(spans[i].x, spans[i].y, spans[i].width, 1), color, drawMode);
}

void Image::FillScanLinesWithCoverage(const Span*, int, const Color&, int, const uint8_t*, int, int,
                                      int, int) {}

void Image::Blt(Image*, int, int, const Rect&, const Color&, int) {}

void Image::BltPieces(Image* src, const PlacedPiece* pieces, int count, const Color& color, int drawMode) {
  for (int i = 0; i < count; ++i) Blt(src, pieces[i].x, pieces[i].y, pieces[i].src, color, drawMode);
}

void Image::BltF(Image*, float, float, const Rect&, const Rect&, const Color&, int) {}

void Image::BltRotated(Image*, float, float, const Rect&, const Rect&, const Color&, int, double,
                       float, float) {}

void Image::StretchBlt(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}

void Image::BltMatrix(Image*, float, float, const Matrix3&, const Rect&, const Color&, int,
                      const Rect&, bool) {}

void Image::BltMatrices(Image* src, const PlacedCopy* copies, int count, float x, float y,
                        const Rect& clip, bool tinted, int drawMode, const Rect& srcRect,
                        bool linearBlend) {
  for (int i = 0; i < count; ++i) {
    const PlacedCopy& c = copies[i];
    BltMatrix(src, x + c.x, y + c.y, c.matrix, clip, tinted ? c.color : Color::White, drawMode,
              srcRect, linearBlend);
  }
}

void Image::BltTrianglesTex(Image*, const TriVertex (*)[3], int, const Rect&, const Color&, int,
                            float, float, bool) {}

void Image::BltTrianglesTex3D(Image*, const TriVertex (*)[3], int, const Rect&, const Color&, int,
                              float, float, bool) {}

void Image::BltMirror(Image*, int, int, const Rect&, const Color&, int) {}

void Image::StretchBltMirror(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}

void Image::Create(int, int) {}

bool Image::HasRenderTarget() { return true; }

void Image::begin_draw() {}

void Image::end_draw() {}

void* Image::GetRenderTexture() { return nullptr; }

// Each link adds its offset, so pixel (3, 2) of a region at (64, 32) is read at (67, 34). The
// recursion ends at an unlinked image.
Color Image::get_pixel(int x, int y) {
  ProfileScope scope("Image:get_pixel");
  if (mTextureLink) return mTextureLink->get_pixel(x + mLinkRect.x, y + mLinkRect.y);
  return do_get_pixel(x, y);
}

// The size becomes that of the region, so GetWidth and GetHeight don't report the texture's. No
// reference is taken here.
void Image::link_to_texture(Image* texture, const Rect& rect) {
  mTextureLink = texture;
  mLinkRect = rect;
  mWidth = rect.width;
  mHeight = rect.height;
}

void Image::CopyAttributes(const Image* other) {
  mNumRows = other->mNumRows;
  mNumCols = other->mNumCols;
  mAnimInfo = other->mAnimInfo ? std::make_unique<AnimInfo>(*other->mAnimInfo) : nullptr;
}

// Walks the whole chain of links, so r ends in the coordinates of the image that is really locked.
// mImage keeps the one asked for.
Image::Lock::Lock(Image* image, const Rect& rect, int mode) : mImage(image), mMode(mode) {
  Image* target = image;
  Rect r = rect;
  while (target->mTextureLink) {
    r.x += target->mLinkRect.x;
    r.y += target->mLinkRect.y;
    target = target->mTextureLink;
  }
  target->do_lock(*this, r, mode);
}

// Finds the locked image by walking the links again, so they must not change while the lock is
// held.
Image::Lock::~Lock() {
  if (!mPixels) return;
  Image* target = mImage;
  while (target->mTextureLink) target = target->mTextureLink;
  target->do_unlock(*this);
}

void Image::Lock::Set(const Rect& rect, uint32_t* pixels, int pitch) {
  mRect = rect;
  mPixels = pixels;
  mPitch = pitch;
}

// Follows one link only, unlike Lock. The offsets are set in each case, and a null image comes
// back as null with zero offsets.
Image* GetTextureImage(Image* image, int& offsetX, int& offsetY) {
  if (image && image->mTextureLink) {
    offsetX = image->mLinkRect.x;
    offsetY = image->mLinkRect.y;
    return image->mTextureLink;
  }
  offsetX = 0;
  offsetY = 0;
  return image;
}

Image* MapTextureLink(Image* image, TextureLinkFactors& factors) {
  factors = TextureLinkFactors();
  if (!image || !image->mTextureLink) return image;
  Image* shared = image->mTextureLink;
  const float sw = float(shared->GetWidth()), sh = float(shared->GetHeight());
  // Guards the divisions; a shared image without size keeps the factors 0, 0, 1, 1. A 64 x 32
  // region at (128, 0) in a 256 x 256 texture gives offsets 0.5 and 0, scales 0.25 and 0.125.
  if (sw > 0 && sh > 0) {
    factors.offsetU = float(image->mLinkRect.x) / sw;
    factors.offsetV = float(image->mLinkRect.y) / sh;
    factors.scaleU = float(image->GetWidth()) / sw;
    factors.scaleV = float(image->GetHeight()) / sh;
  }
  return shared;
}

}  // namespace Nimb
