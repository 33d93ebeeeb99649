// Stretched blits of the memory image: fast (nearest sample, untinted only) and smooth (area
// averaging when reducing, linear interpolation when enlarging, in two separable integer passes).
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/PixelOps.h"

namespace Nimb {

using pixel::Div255;

void MemoryImage::StretchBlt(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                             const Color& color, int drawMode, bool fastStretch) {
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  const Rect sr(srcRect.x + ox, srcRect.y + oy, srcRect.width, srcRect.height);
  if (!pixel::SourceInside(sr, texture->GetWidth(), texture->GetHeight())) return;
  FRect part;
  Rect clipped;
  if (!MapStretchRects(sr, ClipToImage(clip), destRect, part, clipped)) return;
  if (fastStretch)
    StretchBltFast(texture, clipped, part, color, drawMode);
  else
    StretchBltSmooth(texture, clipped, part, color, drawMode);
}

void MemoryImage::StretchBltMirror(Image*, const Rect&, const Rect&, const Rect&, const Color&, int,
                                   bool) {}

bool MemoryImage::MapStretchRects(const Rect& srcRect, const Rect& clip, const Rect& destRect,
                                  FRect& srcPart, Rect& clippedDest) {
  clippedDest = destRect.Intersection(clip);
  const double scaleX = double(srcRect.width) / destRect.width;
  const double scaleY = double(srcRect.height) / destRect.height;
  srcPart.x = (clippedDest.x - destRect.x) * scaleX + srcRect.x;
  srcPart.y = (clippedDest.y - destRect.y) * scaleY + srcRect.y;
  srcPart.width = scaleX * (clippedDest.width - destRect.width) + srcRect.width;
  srcPart.height = scaleY * (clippedDest.height - destRect.height) + srcRect.height;
  return srcPart.width > 0 && srcPart.height > 0;
}

bool MemoryImage::MapStretchRectsMirror(const Rect& srcRect, const Rect& clip, const Rect& destRect,
                                        FRect& srcPart, Rect& clippedDest) {
  if (!MapStretchRects(srcRect, clip, destRect, srcPart, clippedDest)) return false;
  // The columns cut on the right of the destination are the source's first columns.
  const double scaleX = double(srcRect.width) / destRect.width;
  srcPart.x = ((double(destRect.x) + destRect.width) - (double(clippedDest.x) + clippedDest.width)) *
                  scaleX + srcRect.x;
  return true;
}

void MemoryImage::StretchBltFast(Image* src, const Rect& dest, const FRect& srcPart,
                                 const Color& color, int /*drawMode*/) {
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  const FRect part(srcPart.x + ox, srcPart.y + oy, srcPart.width, srcPart.height);
  MemoryImage* source = dynamic_cast<MemoryImage*>(texture);
  if (source && color == Color::White && dest.width > 0 && dest.height > 0 && source->mWidth > 0 &&
      source->mHeight > 0) {
    const uint32_t* sbits = source->GetBits();
    uint32_t* bits = GetBits();
    const int sw = source->mWidth, sh = source->mHeight;
    const double stepX = part.width / dest.width, stepY = part.height / dest.height;
    double rowPos = part.y;
    for (int i = 0; i < dest.height; ++i, rowPos += stepY) {
      // Positions add up step by step; the clamp only keeps rounding from leaving the picture.
      const int sy = std::min(std::max(int(rowPos), 0), sh - 1);
      const uint32_t* srow = sbits + int64_t(sy) * sw;
      uint32_t* drow = bits + int64_t(dest.y + i) * mWidth + dest.x;
      double colPos = part.x;
      for (int j = 0; j < dest.width; ++j, colPos += stepX) {
        const uint32_t s = srow[std::min(std::max(int(colPos), 0), sw - 1)];
        const uint32_t sa = s >> 24;
        if (sa == 0) continue;
        const uint32_t d = drow[j], da = d >> 24;
        const uint32_t n = da + Div255((255 - da) * sa);
        const uint32_t k = (sa * 255) / n, jj = 256 - k;
        drow[j] = (n << 24) | (((((d & 0xFF) * jj) >> 8) + (((s & 0xFF) * k) >> 8)) & 0xFF) |
                  (((((d & 0xFF00) * jj) >> 8) + (((s & 0xFF00) * k) >> 8)) & 0xFF00) |
                  (((((d & 0xFF0000) * jj) >> 8) + (((s & 0xFF0000) * k) >> 8)) & 0xFF0000);
      }
    }
  }
  BitsChanged();
}

namespace {

// A working cell: sums of blue, green, red and alpha, each channel value times its weights.
constexpr int kCell = 4;

inline void AddPixel(uint32_t* cell, uint32_t p, uint32_t w) {
  cell[0] += (p & 0xFF) * w;
  cell[1] += ((p >> 8) & 0xFF) * w;
  cell[2] += ((p >> 16) & 0xFF) * w;
  cell[3] += (p >> 24) * w;
}

}  // namespace

void MemoryImage::StretchBltSmooth(Image* src, const Rect& dest, const FRect& srcPart,
                                   const Color& /*color*/, int drawMode) {
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  const double sx = srcPart.x + ox, sy = srcPart.y + oy;
  const double sw = srcPart.width, sh = srcPart.height;
  uint32_t* bits = GetBits();
  MemoryImage* source = dynamic_cast<MemoryImage*>(texture);
  if (!source) return;
  const int dw = dest.width, dh = dest.height;
  if (dw <= 0 || dh <= 0) return;

  const pixel::SourceView view(source);
  const bool paletteSource = view.IsPalette();
  const int srcW = view.width, srcH = view.height;
  const int64_t srcCount = int64_t(srcW) * srcH;
  // A neighbour one past the last pixel is the guard word, as in the pixel array itself.
  auto fetch = [&](int64_t at) -> uint32_t {
    return (at >= 0 && at < srcCount) ? view.At(at) : kGuardWord;
  };

  int ix = int(std::floor(sx)), iy = int(std::floor(sy));
  int nx = int(std::ceil(sw + (sx - ix))), ny = int(std::ceil(sh + (sy - iy)));
  ix = std::max(ix, 0);
  iy = std::max(iy, 0);
  nx = std::min(nx, srcW - ix);
  ny = std::min(ny, srcH - iy);
  if (nx <= 0 || ny <= 0) return;

  const int cols = dw + 4;
  const size_t rowCells = size_t(cols) * kCell;
  std::vector<uint32_t> h(size_t(ny) * rowCells, 0);
  std::vector<uint32_t> v(size_t(dh + 4) * rowCells, 0);
  auto hCell = [&](int r, int c) {
    return &h[size_t(r) * rowCells + size_t(std::min(std::max(c, 0), cols - 1)) * kCell];
  };

  // Horizontal pass: every source row of the window into one buffer row (weights out of 257).
  for (int r = 0; r < ny; ++r) {
    const int64_t rowStart = int64_t(iy + r) * srcW;
    if (dw <= sw) {
      const double f = dw / sw;
      for (int i = 0; i < nx; ++i) {
        const uint32_t p = fetch(rowStart + ix + i);
        const double y0 = i * f + (ix - sx) * f + 1;
        const int z = int(y0);
        const double y2 = y0 + f;
        const int z2 = int(y2);
        if (z == z2) {
          AddPixel(hCell(r, z), p, uint32_t(int(f * 257)));
        } else {
          AddPixel(hCell(r, z), p, uint32_t(int((z2 - y0) * 257)));
          AddPixel(hCell(r, z + 1), p, uint32_t(int((y2 - z2) * 257)));
        }
      }
    } else {
      const double f = dw == 1 ? sw / dw : (sw - 1) / (dw - 1);
      for (int i = 1; i <= dw; ++i) {
        const double x = sx + (i - 1) * f;
        const int xi = int(x);
        const uint32_t a = uint32_t(int((1 - (x - xi)) * 257)), b = 257 - a;
        uint32_t* cell = hCell(r, i);
        AddPixel(cell, fetch(rowStart + xi), a);
        AddPixel(cell, fetch(rowStart + xi + 1), b);
      }
    }
  }

  // Vertical pass: whole buffer rows into the final buffer (weights out of 256).
  auto addRow = [&](int to, int from, uint32_t w) {
    to = std::min(to, dh + 3);
    uint32_t* __restrict out = &v[size_t(to) * rowCells];
    const uint32_t* __restrict in = &h[size_t(from) * rowCells];
    for (size_t k = 0; k < rowCells; ++k) out[k] += in[k] * w;
  };
  if (dh <= sh) {
    const double g = dh / sh;
    for (int i = 0; i < ny; ++i) {
      const double y0 = g * i + (iy - sy) * g + 1;
      const int z = int(std::floor(y0)), z2 = int(std::floor(y0 + g));
      if (z == z2) {
        addRow(z, i, uint32_t(int(g * 256)));
      } else {
        addRow(z, i, uint32_t(int((z2 - y0) * 256)));
        addRow(z2, i, uint32_t(int((y0 + g - z2) * 256)));
      }
    }
  } else {
    const double g = dh == 1 ? sh / dh : (sh - 1) / (dh - 1);
    for (int i = 1; i <= dh; ++i) {
      const double y0 = (sy - int(sy)) + (i - 1) * g;
      const int a0 = std::min(std::max(int(y0), 0), ny - 1);
      const uint32_t wb = uint32_t(int((1 - (y0 - int(y0))) * 256)), wc = 256 - wb;
      const int a1 = a0 + 1 == ny ? a0 : a0 + 1;
      uint32_t* __restrict out = &v[size_t(i) * rowCells];
      const uint32_t* __restrict top = &h[size_t(a0) * rowCells];
      const uint32_t* __restrict bottom = &h[size_t(a1) * rowCells];
      for (size_t k = kCell; k < size_t(dw + 3) * kCell; ++k) out[k] = top[k] * wb + bottom[k] * wc;
    }
  }

  // Output: a full-strength pixel sums to about 257 x 256 times its value, so >> 16 gives it.
  const bool replace = drawMode == 3 && !paletteSource;
  for (int i = 0; i < dh; ++i) {
    const uint32_t* __restrict cell = &v[size_t(i + 1) * rowCells + kCell];
    uint32_t* __restrict row = bits + int64_t(dest.y + i) * mWidth + dest.x;
    for (int j = 0; j < dw; ++j, cell += kCell) {
      const uint32_t b16 = cell[0] >> 16, g16 = cell[1] >> 16, r16 = cell[2] >> 16, a16 = cell[3] >> 16;
      if (replace) {
        row[j] = (a16 << 24) | (r16 << 16) | (g16 << 8) | b16;
        continue;
      }
      const uint32_t d = row[j], da = d >> 24, jw = 256 - a16;
      // The colour is weighted by the filtered alpha but not divided by the new alpha.
      const uint32_t alpha = da + Div255((255 - da) * a16);
      const uint32_t blue = ((((d & 0xFF) * jw) >> 8) & 0xFF) + ((b16 * a16) >> 8);
      const uint32_t green = ((((d & 0xFF00) * jw) >> 8) & 0xFF00) + (((g16 * a16) >> 8) << 8);
      const uint32_t red = ((((d & 0xFF0000) * jw) >> 8) & 0xFF0000) + (((r16 * a16) >> 8) << 16);
      const uint32_t out = (alpha << 24) | red | green | blue;
      row[j] = a16 == 0 ? d : out;
    }
  }
  BitsChanged();
}

}  // namespace Nimb
