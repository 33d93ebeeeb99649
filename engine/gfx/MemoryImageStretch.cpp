// Stretched blits of the memory image: fast (nearest sample, untinted only) and smooth (area
// averaging when reducing, linear interpolation when enlarging, in two separable integer passes).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/PixelOps.h"
#include "engine/gfx/StretchFilter.h"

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

// One row of working sums, as four planes of unsigned 32-bit sums (blue, green, red, alpha: each
// channel value times its weights). Column c belongs to destination column c - 1; there are four
// spare columns for the weights that spill past the last one.
struct SumRow {
  std::vector<uint32_t> b, g, r, a;
  explicit SumRow(size_t columns) : b(columns, 0), g(columns, 0), r(columns, 0), a(columns, 0) {}
  void Zero() {
    std::fill(b.begin(), b.end(), 0u);
    std::fill(g.begin(), g.end(), 0u);
    std::fill(r.begin(), r.end(), 0u);
    std::fill(a.begin(), a.end(), 0u);
  }
};

// How the columns of one source row fall into the working columns; the same for every row.
struct ColumnPlan {
  bool reducing = false;
  // Reducing: for source column ix + i, the working column and the weights (out of 257) into it
  // and into the next one.
  std::vector<int> column;
  std::vector<uint32_t> weight, nextWeight;
  // Enlarging: for working column i (1..dw), the source column (kept inside the row) and the
  // weights of it and of its right-hand neighbour.
  std::vector<int> source;
  std::vector<uint32_t> left, right;
  // A source part narrower than one pixel makes the step negative and a left weight above 257
  // (its partner then wraps round); the shared-word sums below only hold for weights up to 257.
  bool packable = true;
};

ColumnPlan PlanColumns(int dw, double sx, double sw, int ix, int nx, int columns, int rowLength) {
  ColumnPlan plan;
  plan.reducing = dw <= sw;
  if (plan.reducing) {
    const double f = dw / sw;
    for (int i = 0; i < nx; ++i) {
      const double y0 = i * f + (ix - sx) * f + 1;
      const int z = int(y0);
      const double y2 = y0 + f;
      const int z2 = int(y2);
      plan.column.push_back(std::min(std::max(z, 0), columns - 2));
      if (z == z2) {
        plan.weight.push_back(uint32_t(int(f * 257)));
        plan.nextWeight.push_back(0);
      } else {
        plan.weight.push_back(uint32_t(int((z2 - y0) * 257)));
        plan.nextWeight.push_back(uint32_t(int((y2 - z2) * 257)));
      }
    }
  } else {
    const double f = dw == 1 ? sw / dw : (sw - 1) / (dw - 1);
    for (int i = 1; i <= dw; ++i) {
      const double x = sx + (i - 1) * f;
      const int xi = int(x);
      const uint32_t wa = uint32_t(int((1 - (x - xi)) * 257));
      plan.source.push_back(std::min(std::max(xi, 0), rowLength - 1));
      plan.left.push_back(wa);
      plan.right.push_back(257 - wa);
      if (wa > 257) plan.packable = false;
    }
  }
  return plan;
}

// Two channels share a word: each sum stays within 255 x 257, within its 16 bits.
GV_ROW_INLINE void EnlargeRow(const uint32_t* __restrict row, const int* __restrict source,
                              const uint32_t* __restrict left, const uint32_t* __restrict right,
                              uint32_t* __restrict b, uint32_t* __restrict g, uint32_t* __restrict r,
                              uint32_t* __restrict a, int n) {
  for (int i = 0; i < n; ++i) {
    const int x = source[i];
    const uint32_t p = row[x], q = row[x + 1];
    const uint32_t wl = left[i], wr = right[i];
    const uint32_t rb = (p & 0xFF00FF) * wl + (q & 0xFF00FF) * wr;
    const uint32_t ag = ((p >> 8) & 0xFF00FF) * wl + ((q >> 8) & 0xFF00FF) * wr;
    b[i] = rb & 0xFFFF, r[i] = rb >> 16, g[i] = ag & 0xFFFF, a[i] = ag >> 16;
  }
}

// The horizontal pass of one source row. row holds the source row from column 0, followed by the
// word after it in the picture (the next row's first pixel, or the guard word).
GV_VECTOR_CLONES
void HorizontalPass(const ColumnPlan& plan, const uint32_t* __restrict row, int ix, SumRow& out,
                    std::vector<uint32_t>& packed) {
  const size_t columns = out.b.size();
  uint32_t* __restrict b = out.b.data();
  uint32_t* __restrict g = out.g.data();
  uint32_t* __restrict r = out.r.data();
  uint32_t* __restrict a = out.a.data();
  if (plan.reducing) {
    // Two channels share a word while summing: the weights falling into one column add up to at
    // most 257, so each channel's sum stays within 255 x 257 and its 16 bits.
    packed.resize(2 * columns);
    std::memset(packed.data(), 0, packed.size() * sizeof(uint32_t));
    uint32_t* __restrict rb = packed.data();
    uint32_t* __restrict ag = packed.data() + columns;
    const int* __restrict column = plan.column.data();
    const uint32_t* __restrict weight = plan.weight.data();
    const uint32_t* __restrict nextWeight = plan.nextWeight.data();
    const uint32_t* __restrict pixels = row + ix;
    const size_t n = plan.column.size();
    for (size_t i = 0; i < n; ++i) {
      const uint32_t p = pixels[i], w = weight[i], w2 = nextWeight[i];
      const uint32_t prb = p & 0xFF00FF, pag = (p >> 8) & 0xFF00FF;
      const int z = column[i];
      rb[z] += prb * w, ag[z] += pag * w;
      rb[z + 1] += prb * w2, ag[z + 1] += pag * w2;
    }
    for (size_t c = 0; c < columns; ++c) {
      b[c] = rb[c] & 0xFFFF, r[c] = rb[c] >> 16, g[c] = ag[c] & 0xFFFF, a[c] = ag[c] >> 16;
    }
    return;
  }
  // Enlarging: every working column mixes two neighbouring source pixels, weights adding up to 257.
  const int n = int(plan.source.size());
  const int* __restrict source = plan.source.data();
  const uint32_t* __restrict left = plan.left.data();
  const uint32_t* __restrict right = plan.right.data();
  b[0] = g[0] = r[0] = a[0] = 0;
  for (size_t c = size_t(n) + 1; c < columns; ++c) b[c] = g[c] = r[c] = a[c] = 0;
  if (plan.packable) {
    EnlargeRow(row, source, left, right, b + 1, g + 1, r + 1, a + 1, n);
    return;
  }
  for (int i = 0; i < n; ++i) {
    const uint32_t p = row[source[i]], q = row[source[i] + 1], wl = left[i], wr = right[i];
    b[i + 1] = (p & 0xFF) * wl + (q & 0xFF) * wr;
    g[i + 1] = ((p >> 8) & 0xFF) * wl + ((q >> 8) & 0xFF) * wr;
    r[i + 1] = ((p >> 16) & 0xFF) * wl + ((q >> 16) & 0xFF) * wr;
    a[i + 1] = (p >> 24) * wl + (q >> 24) * wr;
  }
}

// Eight sums at a time as one vector (the build's optimisation level does not vectorise plain
// loops of unknown length), the rest one by one.
using Sums8 = pixel::PixelWords8;

GV_ROW_INLINE void AddPlane(uint32_t* __restrict to, const uint32_t* __restrict from, uint32_t w, size_t n) {
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    Sums8 v, f;
    std::memcpy(&v, to + k, sizeof v);
    std::memcpy(&f, from + k, sizeof f);
    v += f * w;
    std::memcpy(to + k, &v, sizeof v);
  }
  for (; k < n; ++k) to[k] += from[k] * w;
}

GV_ROW_INLINE void MixPlane(uint32_t* __restrict to, const uint32_t* __restrict top, uint32_t wt,
                            const uint32_t* __restrict bottom, uint32_t wb, size_t n) {
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    Sums8 t, b;
    std::memcpy(&t, top + k, sizeof t);
    std::memcpy(&b, bottom + k, sizeof b);
    t = t * wt + b * wb;
    std::memcpy(to + k, &t, sizeof t);
  }
  for (; k < n; ++k) to[k] = top[k] * wt + bottom[k] * wb;
}

GV_VECTOR_CLONES
void AddRow(SumRow& to, const SumRow& from, uint32_t w) {
  const size_t n = to.b.size();
  AddPlane(to.b.data(), from.b.data(), w, n);
  AddPlane(to.g.data(), from.g.data(), w, n);
  AddPlane(to.r.data(), from.r.data(), w, n);
  AddPlane(to.a.data(), from.a.data(), w, n);
}

GV_VECTOR_CLONES
void MixRows(SumRow& to, const SumRow& top, uint32_t wt, const SumRow& bottom, uint32_t wb) {
  const size_t n = to.b.size();
  MixPlane(to.b.data(), top.b.data(), wt, bottom.b.data(), wb, n);
  MixPlane(to.g.data(), top.g.data(), wt, bottom.g.data(), wb, n);
  MixPlane(to.r.data(), top.r.data(), wt, bottom.r.data(), wb, n);
  MixPlane(to.a.data(), top.a.data(), wt, bottom.a.data(), wb, n);
}

// One filtered pixel (channels b, g, r, a) over the destination pixel d. The colour is weighted
// by the filtered alpha but not divided by the new alpha. Exact is for filtered alphas above 255
// (weights that wrapped round on a source part narrower than a pixel), where the division by 255
// needs a real division.
template <bool Exact>
GV_ROW_INLINE uint32_t BlendFilteredPixel(uint32_t d, uint32_t b, uint32_t g, uint32_t r, uint32_t a) {
  const uint32_t da = d >> 24, jw = 256 - a;
  const uint32_t alpha = da + (Exact ? uint32_t(int((255 - da) * a) / 255) : Div255((255 - da) * a));
  const uint32_t blue = ((((d & 0xFF) * jw) >> 8) & 0xFF) + ((b * a) >> 8);
  const uint32_t green = ((((d & 0xFF00) * jw) >> 8) & 0xFF00) + (((g * a) >> 8) << 8);
  const uint32_t red = ((((d & 0xFF0000) * jw) >> 8) & 0xFF0000) + (((r * a) >> 8) << 16);
  const uint32_t out = (alpha << 24) | red | green | blue;
  return a == 0 ? d : out;
}

// One destination row from its working row (columns 1..dw). A full-strength pixel sums to about
// 257 x 256 times its value, so >> 16 gives the value.
template <bool Exact>
GV_ROW_INLINE void BlendRow(uint32_t* __restrict dest, const uint32_t* __restrict sb,
                            const uint32_t* __restrict sg, const uint32_t* __restrict sr,
                            const uint32_t* __restrict sa, int dw) {
  for (int j = 0; j < dw; ++j)
    dest[j] = BlendFilteredPixel<Exact>(dest[j], sb[j] >> 16, sg[j] >> 16, sr[j] >> 16, sa[j] >> 16);
}

GV_VECTOR_CLONES
void OutputRow(uint32_t* __restrict dest, const SumRow& sums, int dw, bool replace) {
  const uint32_t* __restrict sb = sums.b.data() + 1;
  const uint32_t* __restrict sg = sums.g.data() + 1;
  const uint32_t* __restrict sr = sums.r.data() + 1;
  const uint32_t* __restrict sa = sums.a.data() + 1;
  if (replace) {
    for (int j = 0; j < dw; ++j)
      dest[j] = ((sa[j] >> 16) << 24) | ((sr[j] >> 16) << 16) | ((sg[j] >> 16) << 8) | (sb[j] >> 16);
    return;
  }
  uint32_t widest = 0;
  for (int j = 0; j < dw; ++j) widest = std::max(widest, sa[j]);
  if (widest >= (256u << 16))
    BlendRow<true>(dest, sb, sg, sr, sa, dw);
  else
    BlendRow<false>(dest, sb, sg, sr, sa, dw);
}

// BlendRow for pixels already filtered: each channel's value in its byte, alpha at most 255.
GV_VECTOR_CLONES
void BlendFiltered(uint32_t* __restrict dest, const uint32_t* __restrict filtered, int n) {
  for (int j = 0; j < n; ++j) {
    const uint32_t f = filtered[j];
    dest[j] = BlendFilteredPixel<false>(dest[j], f & 0xFF, (f >> 8) & 0xFF, (f >> 16) & 0xFF, f >> 24);
  }
}

// The weights the row-by-row code below gives each (working column, source column) pair, for
// the columns drawn (working columns 1..dw, as outputs 0..dw-1). Reducing plans only: an
// enlarging one is already cheap row by row.
stretch::Taps ColumnTaps(const ColumnPlan& plan, int ix, int dw) {
  stretch::TapBuilder taps(dw, 2 * plan.column.size());
  for (size_t i = 0; i < plan.column.size(); ++i) {
    taps.Add(plan.column[i] - 1, ix + int(i), plan.weight[i]);
    taps.Add(plan.column[i], ix + int(i), plan.nextWeight[i]);
  }
  return taps.Finish();
}

// The weights the row-by-row code below gives each (working row, source row) pair, for the rows
// drawn (working rows 1..dh, as outputs 0..dh-1); source rows counted from iy. The same
// arithmetic as there, step for step.
stretch::Taps RowTaps(int dh, double sy, double sh, int iy, int ny) {
  stretch::TapBuilder taps(dh, 2 * size_t(std::max(ny, dh)));
  if (dh <= sh) {
    const double g = dh / sh;
    int base = 0;
    for (int i = 0; i < ny; ++i) {
      const double y0 = g * i + (iy - sy) * g + 1;
      const int z = int(std::floor(y0)), z2 = int(std::floor(y0 + g));
      base = std::max(base, z);
      if (z == z2) {
        taps.Add(base - 1, i, uint32_t(int(g * 256)));
      } else {
        taps.Add(base - 1, i, uint32_t(int((z2 - y0) * 256)));
        taps.Add((z2 == base + 1 ? base + 1 : base) - 1, i, uint32_t(int((y0 + g - z2) * 256)));
      }
    }
  } else {
    const double g = dh == 1 ? sh / dh : (sh - 1) / (dh - 1);
    for (int i = 1; i <= dh; ++i) {
      const double y0 = (sy - int(sy)) + (i - 1) * g;
      const int a0 = std::min(std::max(int(y0), 0), ny - 1);
      const uint32_t wt = uint32_t(int((1 - (y0 - int(y0))) * 256)), wb = 256 - wt;
      const int a1 = a0 + 1 == ny ? a0 : std::min(a0 + 1, ny - 1);
      taps.Add(i - 1, a0, wt);
      taps.Add(i - 1, a1, wb);
    }
  }
  return taps.Finish();
}

// One filtered stretch under way: the source part's texel box, the column plan, and where the
// finished rows go.
struct FilterRows {
  const pixel::SourceView& view;
  int ix, iy, nx, ny;  // the source texels the part covers
  int dw, dh;
  double sy, sh;
  ColumnPlan plan;
  bool replace, freshRows;
  const std::function<uint32_t*(int)>& rowAt;
  const std::function<void(int)>& rowDone;
  std::vector<uint32_t> rowWords;

  // Source row iy + r, with the word that follows it in the picture.
  const uint32_t* SourceRow(int r) {
    const int srcW = view.width;
    const int64_t start = int64_t(iy + r) * srcW;
    const uint32_t* row = view.Run(start, srcW, rowWords.data());
    if (!view.IsPalette()) return row;  // the pixels themselves, guard word included
    rowWords[size_t(srcW)] = start + srcW < int64_t(srcW) * view.height ? view.At(start + srcW) : MemoryImage::kGuardWord;
    return rowWords.data();
  }
  // Working row vRow (from 1) finished: drawn into its destination row.
  void Emit(int vRow, const SumRow& sums) {
    if (vRow < 1 || vRow > dh) return;
    uint32_t* out = rowAt(vRow - 1);
    // Rows that hold nothing yet blend onto transparent black, as a new image's pixels would.
    if (freshRows && !replace) std::fill(out, out + dw, 0u);
    OutputRow(out, sums, dw, replace);
    rowDone(vRow - 1);
  }
};

// Reducing with the separable filter of the chosen taps; false, with nothing drawn, when the
// taps could overflow a channel's sixteen bits.
bool FilterSeparable(FilterRows& f) {
  const stretch::Taps columnTaps = ColumnTaps(f.plan, f.ix, f.dw);
  const stretch::Taps rowTaps = RowTaps(f.dh, f.sy, f.sh, f.iy, f.ny);
  // Within these limits no channel's sum leaves its sixteen bits, whichever way it is summed.
  if (!columnTaps.Within(257) || !rowTaps.Within(256)) return false;
  stretch::SeparableFilter filter(rowTaps, columnTaps);
  const pixel::SourceView& view = f.view;
  const int srcW = view.width;
  // A palette form is expanded a row at a time into a ring holding the rows of one output.
  const int ringSize = std::max(1, *std::max_element(rowTaps.count.begin(), rowTaps.count.end()));
  std::vector<std::vector<uint32_t>> ring(view.IsPalette() ? size_t(ringSize) : 0);
  std::vector<int> ringRow(ring.size(), -1);
  auto rowOf = [&](int r) -> const uint32_t* {
    const int64_t start = int64_t(f.iy + r) * srcW;
    if (!view.IsPalette()) return view.Run(start, srcW, nullptr);
    const size_t slot = size_t(r % ringSize);
    if (ringRow[slot] != r) {
      ring[slot].resize(size_t(srcW));
      view.Run(start, srcW, ring[slot].data());
      ringRow[slot] = r;
    }
    return ring[slot].data();
  };
  std::vector<uint32_t> filtered(f.replace ? 0 : size_t(f.dw));
  for (int r = 0; r < f.dh; ++r) {
    uint32_t* out = f.rowAt(r);
    if (f.replace) {
      filter.Row(r, rowOf, out);
    } else {
      filter.Row(r, rowOf, filtered.data());
      if (f.freshRows) std::fill(out, out + f.dw, 0u);
      BlendFiltered(out, filtered.data(), f.dw);
    }
    f.rowDone(r);
  }
  return true;
}

// Reducing: each source row adds into one or two working rows, which only move downwards; a row
// is finished, and drawn, once the source rows have moved past it.
void FilterReducing(FilterRows& f, SumRow& h0) {
  const int columns = int(h0.b.size());
  std::vector<uint32_t> packed;
  const double g = f.dh / f.sh;
  SumRow v0(columns), v1(columns);
  int base = 0;  // working row held in v0; v1 holds base + 1
  for (int i = 0; i < f.ny; ++i) {
    const double y0 = g * i + (f.iy - f.sy) * g + 1;
    const int z = int(std::floor(y0)), z2 = int(std::floor(y0 + g));
    while (base < z) {
      f.Emit(base, v0);
      std::swap(v0, v1);
      v1.Zero();
      ++base;
    }
    HorizontalPass(f.plan, f.SourceRow(i), f.ix, h0, packed);
    if (z == z2) {
      AddRow(v0, h0, uint32_t(int(g * 256)));
    } else {
      AddRow(v0, h0, uint32_t(int((z2 - y0) * 256)));
      AddRow(z2 == base + 1 ? v1 : v0, h0, uint32_t(int((y0 + g - z2) * 256)));
    }
  }
  f.Emit(base, v0);
  f.Emit(base + 1, v1);
  v0.Zero();
  for (int r = base + 2; r <= f.dh; ++r) f.Emit(r, v0);
}

// Enlarging: each working row mixes two source rows, which only move downwards.
void FilterEnlarging(FilterRows& f, SumRow& h0, SumRow& h1) {
  std::vector<uint32_t> packed;
  const double g = f.dh == 1 ? f.sh / f.dh : (f.sh - 1) / (f.dh - 1);
  SumRow v(int(h0.b.size()));
  int have0 = -1, have1 = -1;  // the source rows held in h0 and h1
  auto horizontal = [&](int r) -> const SumRow& {
    if (r == have0) return h0;
    if (r == have1) return h1;
    // Rows are asked for in order: the older one makes room.
    if (have0 < have1) {
      HorizontalPass(f.plan, f.SourceRow(r), f.ix, h0, packed);
      have0 = r;
      return h0;
    }
    HorizontalPass(f.plan, f.SourceRow(r), f.ix, h1, packed);
    have1 = r;
    return h1;
  };
  for (int i = 1; i <= f.dh; ++i) {
    const double y0 = (f.sy - int(f.sy)) + (i - 1) * g;
    const int a0 = std::min(std::max(int(y0), 0), f.ny - 1);
    const uint32_t wt = uint32_t(int((1 - (y0 - int(y0))) * 256)), wb = 256 - wt;
    const int a1 = a0 + 1 == f.ny ? a0 : std::min(a0 + 1, f.ny - 1);
    const SumRow& top = horizontal(a0);
    const SumRow& bottom = horizontal(a1);
    MixRows(v, top, wt, bottom, wb);
    f.Emit(i, v);
  }
}

}  // namespace

void MemoryImage::StretchBltSmooth(Image* src, const Rect& dest, const FRect& srcPart,
                                   const Color& /*color*/, int drawMode) {
  uint32_t* bits = GetBits();
  const bool drawn = FilterStretchRows(
      src, dest.width, dest.height, srcPart, drawMode, false,
      [&](int row) { return bits + int64_t(dest.y + row) * mWidth + dest.x; }, [](int) {});
  if (drawn) BitsChanged();
}

bool MemoryImage::FilterStretchRows(Image* src, int dw, int dh, const FRect& srcPart, int drawMode,
                                    bool freshRows, const std::function<uint32_t*(int)>& rowAt,
                                    const std::function<void(int)>& rowDone) {
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  const double sx = srcPart.x + ox, sy = srcPart.y + oy;
  const double sw = srcPart.width, sh = srcPart.height;
  MemoryImage* source = dynamic_cast<MemoryImage*>(texture);
  if (!source) return false;
  if (dw <= 0 || dh <= 0) return false;

  const pixel::SourceView view(source);
  const int srcW = view.width, srcH = view.height;
  int ix = int(std::floor(sx)), iy = int(std::floor(sy));
  int nx = int(std::ceil(sw + (sx - ix))), ny = int(std::ceil(sh + (sy - iy)));
  ix = std::max(ix, 0);
  iy = std::max(iy, 0);
  nx = std::min(nx, srcW - ix);
  ny = std::min(ny, srcH - iy);
  if (nx <= 0 || ny <= 0) return false;

  const int columns = dw + 4;
  FilterRows f{view, ix, iy, nx, ny, dw, dh, sy, sh, PlanColumns(dw, sx, sw, ix, nx, columns, srcW),
               drawMode == 3 && !view.IsPalette(), freshRows, rowAt, rowDone, std::vector<uint32_t>(size_t(srcW) + 1)};
  if (f.plan.reducing && stretch::GetFilterCode() != stretch::FilterCode::RowByRow && FilterSeparable(f)) return true;
  SumRow h0(columns), h1(columns);
  if (dh <= sh) FilterReducing(f, h0);
  else FilterEnlarging(f, h0, h1);
  return true;
}

}  // namespace Nimb
