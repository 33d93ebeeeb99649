// The image draws of the drawing context: plain, source-rectangle, stretched, mirrored,
// fractional, rotated, matrix and transform draws, and the 3 x 3 box.
#include <cmath>

#include "engine/gfx/Check3D.h"
#include "engine/gfx/Graphics.h"

namespace Nimb {

namespace {

// Turns a source rectangle in the image's own coordinates into one in its texture's, by the offset
// GetTextureImage gave.
Rect Moved(const Rect& r, int dx, int dy) { return Rect(r.x + dx, r.y + dy, r.width, r.height); }

}  // namespace

// The source start moves by as much as the clip cuts off the destination. A 10 wide image placed
// at -3 under a clip from 0 gives c.x 0 and c.width 7, and is read from column 3 plus ox.
void Graphics::DrawImage(Image* image, int x, int y) {
  Register();
  if (mScaleX != 1 || mScaleY != 1) {
    // x and y go on untranslated, because DrawImageSrc applies TX and TY itself.
    DrawImageSrc(image, x, y, Rect(0, 0, image->GetWidth(), image->GetHeight()));
    return;
  }
  const Rect d(TX(x), TY(y), image->GetWidth(), image->GetHeight());
  const Rect c = d.Intersection(mClipRect);
  int ox, oy;
  Image* texture = GetTextureImage(image, ox, oy);
  if (c.width < 1 || c.height < 1) return;
  mDestImage->Blt(texture, c.x, c.y, Rect(c.x - d.x + ox, c.y - d.y + oy, c.width, c.height), Tint(),
                  mDrawMode);
}

// An unscaled draw is clipped here and becomes a plain Blt. A scaled one passes its whole
// rectangles and mClipRect to StretchBlt, since a cut could fall inside a source pixel.
void Graphics::DrawImageSrc(Image* image, int x, int y, const Rect& src) {
  Register();
  // A source reaching past the right or bottom edge is refused as a whole.
  if (src.x + src.width > image->GetWidth() || src.y + src.height > image->GetHeight()) return;
  int ox, oy;
  Image* texture = GetTextureImage(image, ox, oy);
  const Rect s = Moved(src, ox, oy);
  const int px = TX(x), py = TY(y);

  if (mScaleX == 1 && mScaleY == 1) {
    const Rect d = Rect(px, py, src.width, src.height).Intersection(mClipRect);
    if (d.width < 1 || d.height < 1) return;
    mDestImage->Blt(texture, d.x, d.y, Rect(s.x + d.x - px, s.y + d.y - py, d.width, d.height),
                    Tint(), mDrawMode);
    return;
  }
  // The scale products are single precision before the rounding, as the layout expects.
  const float w = std::ceil(mScaleX * float(src.width));
  const float h = std::ceil(mScaleY * float(src.height));
  // The distance from the scale origin is scaled and floored, then the origin is added back. With
  // scale 1.5, origin 4, px 10 and a source 5 wide, fx is 9, the left edge 13 and the width
  // ceil(7.5) = 8. Flooring the position and rounding the size up makes adjoining pieces overlap
  // rather than leave a gap.
  const float fx = std::floor(mScaleX * (float(px) - mScaleOrigX));
  const float fy = std::floor(mScaleY * (float(py) - mScaleOrigY));
  const Rect dest(int(fx + mScaleOrigX), int(fy + mScaleOrigY), int(w), int(h));
  mDestImage->StretchBlt(texture, dest, s, mClipRect, Tint(), mDrawMode, mFastStretch);
}

// Sends the pieces that survive clipping in one BltPieces call. The vector is also the working
// storage: an unscaled draw leaves it holding clipped pieces in destination and texture
// coordinates, so it can't be drawn from again, while a scaled draw leaves it unchanged.
void Graphics::DrawImagePieces(Image* image, std::vector<PlacedPiece>& pieces) {
  if (mScaleX != 1 || mScaleY != 1) {
    for (const PlacedPiece& p : pieces) DrawImageSrc(image, p.x, p.y, p.src);
    return;
  }
  Register();
  int ox, oy;
  Image* texture = GetTextureImage(image, ox, oy);
  size_t kept = 0;
  for (const PlacedPiece& p : pieces) {
    // As DrawImageSrc: a source reaching past the right or bottom edge is refused as a whole.
    if (p.src.x + p.src.width > image->GetWidth() || p.src.y + p.src.height > image->GetHeight()) continue;
    const Rect s = Moved(p.src, ox, oy);
    const int px = TX(p.x), py = TY(p.y);
    const Rect d = Rect(px, py, p.src.width, p.src.height).Intersection(mClipRect);
    if (d.width < 1 || d.height < 1) continue;
    // Overwrites the list while it is being read. kept never passes the piece being read, and the
    // new values are complete before they are stored, so no unread piece is lost.
    pieces[kept++] = {d.x, d.y, Rect(s.x + d.x - px, s.y + d.y - py, d.width, d.height)};
  }
  pieces.resize(kept);
  if (kept) mDestImage->BltPieces(texture, pieces.data(), int(kept), Tint(), mDrawMode);
}

// The size is used as given, without mScaleX and mScaleY, and StretchBlt does the clipping.
void Graphics::DrawImageStretched(Image* image, int x, int y, int width, int height) {
  Register();
  int ox, oy;
  Image* texture = GetTextureImage(image, ox, oy);
  mDestImage->StretchBlt(texture, Rect(TX(x), TY(y), width, height),
                         Rect(ox, oy, image->GetWidth(), image->GetHeight()), mClipRect, Tint(),
                         mDrawMode, mFastStretch);
}

void Graphics::DrawImageRect(Image* image, const Rect& dest, const Rect& src) {
  Register();
  int ox, oy;
  Image* texture = GetTextureImage(image, ox, oy);
  mDestImage->StretchBlt(texture, Rect(TX(dest.x), TY(dest.y), dest.width, dest.height),
                         Moved(src, ox, oy), mClipRect, Tint(), mDrawMode, mFastStretch);
}

void Graphics::DrawImageMirror(Image* image, int x, int y, bool mirror) {
  DrawImageMirrorSrc(image, x, y, Rect(0, 0, image->GetWidth(), image->GetHeight()), mirror);
}

// Without mirror the draw scale applies, through DrawImageSrc; the mirrored path doesn't read it.
void Graphics::DrawImageMirrorSrc(Image* image, int x, int y, const Rect& src, bool mirror) {
  Register();
  int ox, oy;
  Image* texture = GetTextureImage(image, ox, oy);
  const Rect s = Moved(src, ox, oy);
  if (!mirror) {
    // The texture has to go with s: passing image here would add the link offset a second time.
    DrawImageSrc(texture, x, y, s);
    return;
  }
  if (s.x + s.width > texture->GetWidth() || s.y + s.height > texture->GetHeight()) return;
  const Rect d(TX(x), TY(y), s.width, s.height);
  const Rect c = d.Intersection(mClipRect);
  if (c.width < 1 || c.height < 1) return;
  // Flipped: the columns cut off on the left of the destination are the source's right-hand ones.
  const Rect flipped(s.x + s.width - c.width - (c.x - d.x), s.y + c.y - d.y, c.width, c.height);
  // With a 10 wide source at s.x 0 and the first 3 destination columns clipped, c.width is 7 and
  // the start is 0 + 10 - 7 - 3 = 0. Columns 0 to 6 are read, and column 6 lands leftmost.
  mDestImage->BltMirror(texture, c.x, c.y, flipped, Tint(), mDrawMode);
}

// A mirrored draw of equal size needs no stretch and takes the BltMirror path; other sizes go
// whole to StretchBltMirror.
void Graphics::DrawImageMirrorRect(Image* image, const Rect& dest, const Rect& src, bool mirror) {
  Register();
  int ox, oy;
  Image* texture = GetTextureImage(image, ox, oy);
  const Rect s = Moved(src, ox, oy);
  if (!mirror) {
    DrawImageRect(texture, dest, s);
  } else if (dest.width == s.width && dest.height == s.height) {
    DrawImageMirrorSrc(texture, dest.x, dest.y, s, true);
  } else {
    mDestImage->StretchBltMirror(texture, Rect(TX(dest.x), TY(dest.y), dest.width, dest.height), s,
                                 mClipRect, Tint(), mDrawMode, mFastStretch);
  }
}

void Graphics::DrawImageF(Image* image, float x, float y) {
  Register();
  int ox, oy;
  Image* texture = GetTextureImage(image, ox, oy);
  mDestImage->BltF(texture, x + mTransX, y + mTransY,
                   Rect(ox, oy, image->GetWidth(), image->GetHeight()), mClipRect, Tint(),
                   mDrawMode);
}

void Graphics::DrawImageFSrc(Image* image, float x, float y, const Rect& src) {
  Register();
  int ox, oy;
  Image* texture = GetTextureImage(image, ox, oy);
  mDestImage->BltF(texture, x + mTransX, y + mTransY, Moved(src, ox, oy), mClipRect, Tint(),
                   mDrawMode);
}

// Turns about the middle of the source, halved as integers: a 5 wide source has its centre at 2,
// not 2.5. A null src means the whole image.
void Graphics::DrawImageRotated(Image* image, int x, int y, double angle, const Rect* src) {
  const int w = src ? src->width : image->GetWidth();
  const int h = src ? src->height : image->GetHeight();
  DrawImageRotatedF(image, float(x), float(y), angle, float(w / 2), float(h / 2), src);
}

void Graphics::DrawImageRotatedAt(Image* image, int x, int y, double angle, int centerX,
                                  int centerY, const Rect* src) {
  DrawImageRotatedF(image, float(x), float(y), angle, float(centerX), float(centerY), src);
}

// x and y place the corner of the unrotated source, and the centre is an offset from that corner,
// not a destination position.
void Graphics::DrawImageRotatedF(Image* image, float x, float y, double angle, float centerX,
                                 float centerY, const Rect* src) {
  Register();
  int ox, oy;
  Image* texture = GetTextureImage(image, ox, oy);
  const Rect s = src ? Moved(*src, ox, oy) : Rect(ox, oy, image->GetWidth(), image->GetHeight());
  mDestImage->BltRotated(texture, x + mTransX, y + mTransY, s, mClipRect, Tint(), mDrawMode, angle,
                         centerX, centerY);
}

// src stays in the image's own coordinates, unlike in the draws that call GetTextureImage;
// shifting it here as well would count the link offset twice.
void Graphics::DrawImageMatrix(Image* image, const Matrix3& matrix, const Rect& src, float x,
                               float y) {
  Register();
  // The image goes as it is: the matrix blit follows a link itself.
  mDestImage->BltMatrix(image, x + mTransX, y + mTransY, matrix, mClipRect, Tint(), mDrawMode, src,
                        mLinearBlend);
}

// mColorizeImages only switches tinting on: the colours come from the copies, and mColor isn't
// read here.
void Graphics::DrawImageMatrices(Image* image, const PlacedCopy* copies, int count) {
  if (count <= 0) return;
  Register();
  mDestImage->BltMatrices(image, copies, count, mTransX, mTransY, mClipRect, mColorizeImages, mDrawMode,
                          Rect(0, 0, image->GetWidth(), image->GetHeight()), mLinearBlend);
}

void Graphics::DrawImageTransform(Image* image, const Transform& transform, float x, float y) {
  DrawImageTransformHelper(image, transform, Rect(0, 0, image->GetWidth(), image->GetHeight()), x, y,
                           false);
}

void Graphics::DrawImageTransformF(Image* image, const Transform& transform, float x, float y) {
  DrawImageTransformHelper(image, transform, Rect(0, 0, image->GetWidth(), image->GetHeight()), x, y,
                           true);
}

void Graphics::DrawImageTransformFSrc(Image* image, const Transform& transform, const Rect& src, float x,
                                      float y) {
  DrawImageTransformHelper(image, transform, src, x, y, true);
}

// Takes the first route that fits: matrix, rotation, scale, then plain translation. After the
// matrix route, x and y stand for a centre rather than a corner, so half sizes are taken off. src
// stays in image coordinates because the draws called resolve the link themselves.
void Graphics::DrawImageTransformHelper(Image* image, const Transform& t, const Rect& src, float x, float y,
                                        bool fractional) {
  const float w2 = float(src.width) / 2;
  const float h2 = float(src.height) / 2;

  if (t.IsComplex() || (fractional && Check3D(mDestImage))) {
    DrawImageMatrix(image, t.GetMatrix(), src, x, y);
    return;
  }
  if (t.HasRotation()) {
    // The pivot inside the image moves against the first translation. With a 20 wide source, x 100
    // and translations 4 and 10, cx is 6 and px 104.5, cut to 104 for a whole-pixel draw. The
    // pivot then lies at 110, which is x plus the second translation.
    const float cx = w2 - t.GetTransX1(), cy = h2 - t.GetTransY1();
    const double px = (x + t.GetTransX2() - cx) + 0.5, py = (y + t.GetTransY2() - cy) + 0.5;
    if (fractional)
      DrawImageRotatedF(image, float(px), float(py), t.GetRotation(), cx, cy, &src);
    else
      DrawImageRotatedAt(image, int(px), int(py), t.GetRotation(), int(cx), int(cy), &src);
    return;
  }
  if (t.HasScale()) {
    if (t.GetScaleX() == -1 && t.GetScaleY() == 1) {
      DrawImageMirrorSrc(image, int((x + t.GetTransX1() + t.GetTransX2() - w2) + 0.5),
                         int((y + t.GetTransY1() + t.GetTransY2() - h2) + 0.5), src, true);
      return;
    }
    const float sx = w2 * t.GetScaleX(), sy = h2 * t.GetScaleY();
    // A negative scale gives a destination of negative size with its origin on the far edge;
    // it is turned round so that the stretch sees a proper rectangle, and drawn mirrored when
    // the flip is horizontal.
    float left = x + t.GetTransX2() - sx, top = y + t.GetTransY2() - sy;
    float width = 2 * sx, height = 2 * sy;
    // left must move before width changes sign. A 10 wide source scaled by -2 at x 50,
    // untranslated, has left 60 and width -20; this makes them 40 and 20, the same span.
    if (width < 0) left += width, width = -width;
    if (height < 0) top += height, height = -height;
    DrawImageMirrorRect(image, Rect(int(left), int(top), int(width), int(height)), src,
                        t.GetScaleX() < 0);
    return;
  }
  const double px = (x + t.GetTransX1() + t.GetTransX2() - w2) + 0.5;
  const double py = (y + t.GetTransY1() + t.GetTransY2() - h2) + 0.5;
  if (fractional)
    DrawImageFSrc(image, float(px), float(py), src);
  else
    DrawImageSrc(image, int(px), int(py), src);
}

void Graphics::DrawImageBox(const Rect& dest, Image* image) {
  DrawImageBoxSrc(Rect(0, 0, image->GetWidth(), image->GetHeight()), dest, image);
}

// Corners are drawn once, edges and middle repeated. Corner sizes round down and the middle takes
// the rest, so 10 splits into 3, 4 and 3. With empty sources turned away, mw and mh are at least
// 1, which the divisions below rely on.
void Graphics::DrawImageBoxSrc(const Rect& src, const Rect& dest, Image* image) {
  if (src.width <= 0 || src.height <= 0) return;
  const int cw = src.width / 3, ch = src.height / 3;
  const int mw = src.width - 2 * cw, mh = src.height - 2 * ch;
  const int right = dest.x + dest.width - cw, bottom = dest.y + dest.height - ch;

  DrawImageSrc(image, dest.x, dest.y, Rect(src.x, src.y, cw, ch));
  DrawImageSrc(image, right, dest.y, Rect(src.x + cw + mw, src.y, cw, ch));
  DrawImageSrc(image, dest.x, bottom, Rect(src.x, src.y + ch + mh, cw, ch));
  DrawImageSrc(image, right, bottom, Rect(src.x + cw + mw, src.y + ch + mh, cw, ch));

  // Rounds the tile count up. With cw 3, mw 4 and a dest 31 wide, (31 + 4 - 6 - 1) / 4 gives 7
  // columns for 25 pixels, the last showing one. A dest no wider than both corners gives zero or
  // less, and the loops don't run.
  const int columns = (dest.width + mw - 2 * cw - 1) / mw;
  const int rows = (dest.height + mh - 2 * ch - 1) / mh;
  {
    // The clip is set on a copy, so it trims the last tile before the right-hand corners and ends
    // with the block, leaving this context's clip alone.
    Graphics g(*this);
    g.ClipRect(dest.x + cw, dest.y, dest.width - 2 * cw, dest.height);
    for (int j = 0; j < columns; ++j) {
      g.DrawImageSrc(image, dest.x + cw + j * mw, dest.y, Rect(src.x + cw, src.y, mw, ch));
      g.DrawImageSrc(image, dest.x + cw + j * mw, bottom, Rect(src.x + cw, src.y + ch + mh, mw, ch));
    }
  }
  {
    Graphics g(*this);
    g.ClipRect(dest.x, dest.y + ch, dest.width, dest.height - 2 * ch);
    for (int i = 0; i < rows; ++i) {
      g.DrawImageSrc(image, dest.x, dest.y + ch + i * mh, Rect(src.x, src.y + ch, cw, mh));
      g.DrawImageSrc(image, right, dest.y + ch + i * mh, Rect(src.x + cw + mw, src.y + ch, cw, mh));
    }
  }
  {
    Graphics g(*this);
    g.ClipRect(dest.x + cw, dest.y + ch, dest.width - 2 * cw, dest.height - 2 * ch);
    for (int j = 0; j < columns; ++j)
      for (int i = 0; i < rows; ++i)
        g.DrawImageSrc(image, dest.x + cw + j * mw, dest.y + ch + i * mh,
                       Rect(src.x + cw, src.y + ch, mw, mh));
  }
}

}  // namespace Nimb
