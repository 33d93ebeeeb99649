// Software blits of the memory image at whole-pixel positions, normal and additive, optionally
// tinted and mirrored. The formulas are exact integer arithmetic, rounding quirks included.
// Inner loops work on whole rows of plain words so that the compiler can vectorise them.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/PixelOps.h"

namespace Nimb {

using pixel::Div255;
using pixel::SourceView;

namespace {

struct BltPlan {
  int destX, destY, width, height;  // destination pixels touched, clipped to the image
  int srcX, srcY;                   // source pixel drawn at the row's first column (left edge
                                    // unmirrored, right edge mirrored)
};

// The destination rectangle clipped to the picture, and where its rows start in the source.
bool PlanBlt(int x, int y, const Rect& srcRect, int destW, int destH, bool mirror, BltPlan& plan) {
  const Rect c = Rect(x, y, srcRect.width, srcRect.height).Intersection(Rect(0, 0, destW, destH));
  if (c.width <= 0 || c.height <= 0) return false;
  plan.destX = c.x;
  plan.destY = c.y;
  plan.width = c.width;
  plan.height = c.height;
  // Mirrored, the columns cut on the right of the destination are the source's first columns.
  plan.srcX = mirror ? srcRect.x + ((x + srcRect.width) - (c.x + c.width)) : srcRect.x + (c.x - x);
  plan.srcY = srcRect.y + (c.y - y);
  return true;
}

// Destination word i of a row of n: left to right, or right to left when mirrored.
template <bool Mirror>
GV_ROW_INLINE uint32_t& At(uint32_t* row, int n, int i) {
  return Mirror ? row[n - 1 - i] : row[i];
}

// --- normal blit, per pixel (destination with transparency, or tinted) ---------------------

// The destination may have any alpha: N = Da + (255 - Da) e / 255, k = e 255 / N.
inline uint32_t MixUntinted(uint32_t d, uint32_t s) {
  const uint32_t e = s >> 24;
  if (e == 0) return d;
  const uint32_t da = d >> 24;
  const uint32_t n = da + Div255((255 - da) * e);
  const uint32_t k = (e * 255) / n, j = 256 - k;
  const uint32_t rb = ((((d & 0x00FF00FF) * j) >> 8) + (((s & 0x00FF00FF) * k) >> 8)) & 0x00FF00FF;
  const uint32_t g = ((((d & 0xFF00) * j) >> 8) + (((s & 0xFF00) * k) >> 8)) & 0xFF00;
  return (n << 24) | rb | g;
}

struct Tint {
  uint32_t r, g, b, a;
  bool grey;
};

template <bool Grey>
GV_ROW_INLINE uint32_t TintedChannels(uint32_t d, uint32_t s, uint32_t k, uint32_t j, const Tint& t) {
  if (Grey) {
    const uint32_t rb = ((((d & 0x00FF00FF) * j) >> 8) +
                         (((((s & 0x00FF00FF) * t.r) >> 8) & 0x00FF00FF) * k >> 8)) & 0x00FF00FF;
    const uint32_t g = ((((d & 0xFF00) * j) >> 8) + (((s & 0xFF00) * t.r * k) >> 16)) & 0xFF00;
    return rb | g;
  }
  const uint32_t b = ((((d & 0xFF) * j) >> 8) + (((s & 0xFF) * k * t.b) >> 16)) & 0xFF;
  const uint32_t g = ((((d & 0xFF00) * j) >> 8) + (((s & 0xFF00) * k * t.g) >> 16)) & 0xFF00;
  const uint32_t r = ((((d & 0xFF0000) * j) >> 8) + (((((s & 0xFF0000) * k) >> 8) * t.r) >> 8)) & 0xFF0000;
  return r | g | b;
}

inline uint32_t MixTinted(uint32_t d, uint32_t s, const Tint& t) {
  const uint32_t e = Div255((s >> 24) * t.a);
  if (e == 0) return d;
  const uint32_t da = d >> 24;
  const uint32_t n = da + Div255((255 - da) * e);
  const uint32_t k = (e * 255) / n, j = 256 - k;
  return (n << 24) | (t.grey ? TintedChannels<true>(d, s, k, j, t) : TintedChannels<false>(d, s, k, j, t));
}

// The same with a tint alpha outside 0..255, which the quick division above does not cover.
uint32_t MixTintedAnyAlpha(uint32_t d, uint32_t s, const Tint& t) {
  const int64_t e = (int64_t(s >> 24) * int32_t(t.a)) / 255;
  if (e == 0) return d;
  const int64_t da = int64_t(d >> 24);
  const int64_t n = da + ((255 - da) * e) / 255;
  if (n == 0) return d;
  const uint32_t k = uint32_t((e * 255) / n), j = 256 - k;
  return (uint32_t(n) << 24) |
         (t.grey ? TintedChannels<true>(d, s, k, j, t) : TintedChannels<false>(d, s, k, j, t));
}

// Over an opaque destination pixel N is 255 and k is e, so a row that is wholly opaque needs no
// division; the results are the same words.
template <bool Grey>
GV_ROW_INLINE uint32_t MixTintedOpaque(uint32_t d, uint32_t s, const Tint& t) {
  const uint32_t e = Div255((s >> 24) * t.a);
  const uint32_t out = 0xFF000000 | TintedChannels<Grey>(d, s, e, 256 - e, t);
  return e == 0 ? d : out;
}

GV_ROW_INLINE uint32_t MixUntintedOpaque(uint32_t d, uint32_t s) {
  const uint32_t e = s >> 24, j = 256 - e;
  const uint32_t rb = ((((d & 0x00FF00FF) * j) >> 8) + (((s & 0x00FF00FF) * e) >> 8)) & 0x00FF00FF;
  const uint32_t g = ((((d & 0xFF00) * j) >> 8) + (((s & 0xFF00) * e) >> 8)) & 0xFF00;
  return e == 0 ? d : (0xFF000000 | rb | g);
}

GV_ROW_INLINE bool RowOpaque(const uint32_t* row, int n) {
  uint32_t all = 0xFF000000;
  for (int i = 0; i < n; ++i) all &= row[i];
  return all == 0xFF000000;
}

template <bool Mirror>
GV_ROW_INLINE void PerPixelRow(uint32_t* __restrict dst, const uint32_t* __restrict src, int n,
                               bool tinted, const Tint& tint) {
  if (RowOpaque(dst, n)) {
    if (tinted && tint.grey) {
      for (int i = 0; i < n; ++i) {
        uint32_t& d = At<Mirror>(dst, n, i);
        d = MixTintedOpaque<true>(d, src[i], tint);
      }
    } else if (tinted) {
      for (int i = 0; i < n; ++i) {
        uint32_t& d = At<Mirror>(dst, n, i);
        d = MixTintedOpaque<false>(d, src[i], tint);
      }
    } else {
      for (int i = 0; i < n; ++i) {
        uint32_t& d = At<Mirror>(dst, n, i);
        d = MixUntintedOpaque(d, src[i]);
      }
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    uint32_t& d = At<Mirror>(dst, n, i);
    d = tinted ? MixTinted(d, src[i], tint) : MixUntinted(d, src[i]);
  }
}

// --- normal blit, run-length path (opaque destination, untinted) ---------------------------

// A partly transparent pixel over an opaque one: weight a out of 256, result opaque.
GV_ROW_INLINE uint32_t MixRun(uint32_t d, uint32_t s) {
  const uint32_t a = s >> 24, j = 256 - a;
  const uint32_t rb = ((((d & 0x00FF00FF) * j) >> 8) + (((s & 0x00FF00FF) * a) >> 8)) & 0x00FF00FF;
  const uint32_t g = ((((d & 0xFF00) * j) >> 8) + (((s & 0xFF00) * a) >> 8)) & 0xFF00;
  return 0xFF000000 | rb | g;
}

template <bool Mirror>
GV_ROW_INLINE void RunLengthRow(uint32_t* __restrict dst, const uint32_t* __restrict src, const uint8_t* runs,
                  int n) {
  int pos = 0;
  while (pos < n) {
    const int run = std::max(1, std::min<int>(runs[pos], n - pos));
    const uint32_t first = src[pos] >> 24;
    if (first == 255) {
      if (Mirror) {
        for (int i = 0; i < run; ++i) dst[n - 1 - pos - i] = src[pos + i];
      } else {
        std::memcpy(dst + pos, src + pos, sizeof(uint32_t) * size_t(run));
      }
    } else if (first != 0) {
      if (Mirror) {
        for (int i = 0; i < run; ++i) {
          uint32_t& d = dst[n - 1 - pos - i];
          d = MixRun(d, src[pos + i]);
        }
      } else {
        uint32_t* __restrict dr = dst + pos;
        const uint32_t* __restrict sr = src + pos;
        for (int i = 0; i < run; ++i) dr[i] = MixRun(dr[i], sr[i]);
      }
    }
    pos += run;
  }
}

// --- additive blit --------------------------------------------------------------------------

// The destination alpha stays; each colour channel adds and saturates at 255 (the application's
// saturation table holds exactly min(sum, 255) for the sums that occur). Red and blue travel in
// one word, green in another; a ninth bit set in a channel's sum means it saturated.
GV_ROW_INLINE uint32_t AddSaturated(uint32_t d, uint32_t addRB, uint32_t addG) {
  const uint32_t rb = (d & 0x00FF00FF) + addRB;
  const uint32_t g = (d & 0xFF00) + addG;
  const uint32_t overRB = rb & 0x01000100, overG = g & 0x10000;
  return (d & 0xFF000000) | ((rb | (overRB - (overRB >> 8))) & 0x00FF00FF) |
         ((g | (overG - (overG >> 8))) & 0xFF00);
}

inline uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t& addG) {
  addG = g << 8;
  return (r << 16) | b;
}

struct AddTint {
  uint32_t kr, kg, kb;
};

template <bool Tinted, bool SrcAlpha>
GV_ROW_INLINE uint32_t AddedColour(uint32_t s, AddTint t) {
  const uint32_t sa = s >> 24;
  uint32_t addRB, addG;
  if (!Tinted && SrcAlpha) {
    // ((Sr << 16 | Sb) x Sa) >> 8 keeps (Sr Sa) >> 8 and (Sb Sa) >> 8 apart in their bytes.
    addRB = (((s & 0x00FF00FF) * sa) >> 8) & 0x00FF00FF;
    addG = (((s & 0xFF00) * sa) >> 8) & 0xFF00;
  } else if (!Tinted) {
    addRB = s & 0x00FF00FF;
    addG = s & 0xFF00;
  } else {
    const uint32_t sr = (s >> 16) & 0xFF, sg = (s >> 8) & 0xFF, sb = s & 0xFF;
    if (SrcAlpha)
      addRB = Pack((sr * t.kr * sa) >> 16, (sg * t.kg * sa) >> 16, (((sb * t.kb) >> 8) * sa) >> 8, addG);
    else
      addRB = Pack((sr * t.kr) >> 8, (sg * t.kg) >> 8, (sb * t.kb) >> 8, addG);
  }
  return addRB | addG;
}

template <bool Mirror, bool Tinted, bool SrcAlpha>
GV_ROW_INLINE void AdditiveRow(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, AddTint t) {
  int i = 0;
  if (!Mirror && !Tinted) {
    // Eight at a time in one pass: the added colours (alpha byte zero, so the destination's
    // alpha stays) worked out in registers, then their bytes added and held at 255 together.
    const pixel::PixelBytes8 all = ~pixel::PixelBytes8{};
    for (; n - i >= 8; i += 8) {
      uint32_t words[8];
      if (SrcAlpha) {
        pixel::AlphaScaledColour8(src + i, words);
      } else {
        pixel::PixelWords8 add;
        std::memcpy(&add, src + i, sizeof add);
        add &= 0x00FFFFFF;
        std::memcpy(words, &add, sizeof words);
      }
      pixel::AddSaturated8(dst + i, words, all);
    }
  } else if (!Mirror) {
    // Eight at a time: the added colours (alpha byte zero, so the destination's alpha stays),
    // then their bytes added and held at 255 together.
    // In blocks, so that the colours are worked out in one loop the compiler vectorises.
    const pixel::PixelBytes8 all = ~pixel::PixelBytes8{};
    constexpr int kBlock = 256;
    uint32_t add[kBlock];
    while (n - i >= 8) {
      const int m = std::min(n - i, kBlock) & ~7;
      for (int k = 0; k < m; ++k) add[k] = AddedColour<Tinted, SrcAlpha>(src[i + k], t);
      for (int k = 0; k < m; k += 8) pixel::AddSaturated8(dst + i + k, add + k, all);
      i += m;
    }
  }
  for (; i < n; ++i) {
    const uint32_t add = AddedColour<Tinted, SrcAlpha>(src[i], t);
    uint32_t& d = At<Mirror>(dst, n, i);
    d = AddSaturated(d, add & 0x00FF00FF, add & 0xFF00);
  }
}

// Rows of a blit: the destination's first pixel and stride, where each row starts in the source.
struct RowsJob {
  uint32_t* dest;
  int destStride;
  const SourceView* view;
  int64_t srcStart;  // source index of the first row's first pixel
  int srcStride;
  int width, height;
  bool mirror;
  uint32_t* scratch;  // one row, for a palette source
};

// The source row of row r: the pixels themselves, or the palette form expanded into scratch.
GV_ROW_INLINE const uint32_t* SourceRow(const RowsJob& job, int r, int64_t& start) {
  start = job.srcStart + int64_t(r) * job.srcStride;
  return job.view->Run(start, job.width, job.scratch);
}

GV_ROW_INLINE uint32_t* DestRow(const RowsJob& job, int r) { return job.dest + int64_t(r) * job.destStride; }

template <bool Mirror, bool Tinted, bool SrcAlpha>
GV_ROW_INLINE void AdditiveRowsOf(const RowsJob& job, AddTint t) {
  for (int r = 0; r < job.height; ++r) {
    int64_t start;
    const uint32_t* s = SourceRow(job, r, start);
    AdditiveRow<Mirror, Tinted, SrcAlpha>(DestRow(job, r), s, job.width, t);
  }
}

GV_VECTOR_CLONES
void AdditiveRows(const RowsJob& job, bool tinted, bool srcAlpha, AddTint t) {
  const int kind = (job.mirror ? 4 : 0) | (tinted ? 2 : 0) | (srcAlpha ? 1 : 0);
  switch (kind) {
    case 0: AdditiveRowsOf<false, false, false>(job, t); break;
    case 1: AdditiveRowsOf<false, false, true>(job, t); break;
    case 2: AdditiveRowsOf<false, true, false>(job, t); break;
    case 3: AdditiveRowsOf<false, true, true>(job, t); break;
    case 4: AdditiveRowsOf<true, false, false>(job, t); break;
    case 5: AdditiveRowsOf<true, false, true>(job, t); break;
    case 6: AdditiveRowsOf<true, true, false>(job, t); break;
    default: AdditiveRowsOf<true, true, true>(job, t); break;
  }
}

template <bool Mirror>
GV_ROW_INLINE void PerPixelRowsOf(const RowsJob& job, bool tinted, const Tint& tint) {
  for (int r = 0; r < job.height; ++r) {
    int64_t start;
    const uint32_t* s = SourceRow(job, r, start);
    PerPixelRow<Mirror>(DestRow(job, r), s, job.width, tinted, tint);
  }
}

GV_VECTOR_CLONES
void PerPixelRows(const RowsJob& job, bool tinted, const Tint& tint) {
  if (job.mirror) PerPixelRowsOf<true>(job, tinted, tint);
  else PerPixelRowsOf<false>(job, tinted, tint);
}

template <bool Mirror>
GV_ROW_INLINE void RunLengthRowsOf(const RowsJob& job, const uint8_t* runTable) {
  for (int r = 0; r < job.height; ++r) {
    int64_t start;
    const uint32_t* s = SourceRow(job, r, start);
    RunLengthRow<Mirror>(DestRow(job, r), s, runTable + start, job.width);
  }
}

GV_VECTOR_CLONES
void RunLengthRows(const RowsJob& job, const uint8_t* runTable) {
  if (job.mirror) RunLengthRowsOf<true>(job, runTable);
  else RunLengthRowsOf<false>(job, runTable);
}

// Every pixel's added colour, for a source drawn additively again and again.
GV_VECTOR_CLONES
void AlphaScaledColours(const uint32_t* __restrict src, uint32_t* __restrict out, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) pixel::AlphaScaledColour8(src + i, out + i);
  for (; i < n; ++i) out[i] = AddedColour<false, true>(src[i], AddTint{});
}

// The source's added colours kept from an earlier blit, or made now when the same unchanged
// picture is drawn additively a second time; null when the blit works them out as it goes.
const uint32_t* KeptAddedColours(MemoryImage& source) {
  if (source.mAddedColours && source.mAddedColoursChange == source.mChangeCount)
    return source.mAddedColours.get();
  const bool again = source.mAdditiveDrawnChange == source.mChangeCount;
  source.mAdditiveDrawnChange = source.mChangeCount;
  if (!again) return nullptr;
  const size_t n = size_t(source.mWidth) * size_t(source.mHeight);
  source.mAddedColours.reset(new uint32_t[n]);
  AlphaScaledColours(source.GetBits(), source.mAddedColours.get(), n);
  source.mAddedColoursChange = source.mChangeCount;
  return source.mAddedColours.get();
}

}  // namespace

void MemoryImage::Blt(Image* src, int x, int y, const Rect& srcRect, const Color& color,
                      int drawMode) {
  int ox, oy;
  Image* s = GetTextureImage(src, ox, oy);
  const Rect r(srcRect.x + ox, srcRect.y + oy, srcRect.width, srcRect.height);
  if (drawMode == 0) BltNormal(s, x, y, r, color, false);
  else if (drawMode == 1) BltAdditive(s, x, y, r, color, false);
}

void MemoryImage::BltMirror(Image* src, int x, int y, const Rect& srcRect, const Color& color,
                            int drawMode) {
  int ox, oy;
  Image* s = GetTextureImage(src, ox, oy);
  const Rect r(srcRect.x + ox, srcRect.y + oy, srcRect.width, srcRect.height);
  if (drawMode == 0) BltNormal(s, x, y, r, color, true);
  else if (drawMode == 1) BltAdditive(s, x, y, r, color, true);
}

void MemoryImage::BltNormal(Image* src, int x, int y, const Rect& srcRect, const Color& color,
                            bool mirror) {
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  const Rect sr(srcRect.x + ox, srcRect.y + oy, srcRect.width, srcRect.height);
  BltPlan plan;
  if (!PlanBlt(x, y, sr, mWidth, mHeight, mirror, plan)) return;
  MemoryImage* source = dynamic_cast<MemoryImage*>(texture);
  if (!source || !pixel::SourceInside(sr, source->mWidth, source->mHeight)) return;

  const bool tinted = color != Color::White;
  const bool perPixel = mHasTrans || mHasAlpha || tinted;
  const uint8_t* runTable = perPixel ? nullptr : source->GetRLAlphaData();
  const SourceView view(source);
  uint32_t* bits = GetBits();
  std::vector<uint32_t> scratch(view.IsPalette() ? size_t(plan.width) : 0);

  const Tint tint{uint32_t(color.red), uint32_t(color.green), uint32_t(color.blue),
                  uint32_t(color.alpha), color.red == color.green && color.green == color.blue};
  const RowsJob job{bits + int64_t(plan.destY) * mWidth + plan.destX, mWidth, &view,
                    int64_t(plan.srcY) * view.width + plan.srcX, view.width, plan.width, plan.height,
                    mirror, scratch.data()};
  if (tinted && uint32_t(color.alpha) > 255) {
    for (int row = 0; row < job.height; ++row) {
      int64_t start;
      const uint32_t* s = SourceRow(job, row, start);
      uint32_t* d = DestRow(job, row);
      for (int i = 0; i < job.width; ++i) {
        uint32_t& out = mirror ? d[job.width - 1 - i] : d[i];
        out = MixTintedAnyAlpha(out, s[i], tint);
      }
    }
  } else if (perPixel) {
    PerPixelRows(job, tinted, tint);
  } else {
    RunLengthRows(job, runTable);
  }
  BitsChanged();
}

void MemoryImage::BltAdditive(Image* src, int x, int y, const Rect& srcRect, const Color& color,
                              bool mirror) {
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  const Rect sr(srcRect.x + ox, srcRect.y + oy, srcRect.width, srcRect.height);
  MemoryImage* source = dynamic_cast<MemoryImage*>(texture);
  if (!source || !pixel::SourceInside(sr, source->mWidth, source->mHeight)) return;

  // Callers clip to the picture already; clipping again here only keeps a bad rectangle inside.
  BltPlan plan;
  if (PlanBlt(x, y, sr, mWidth, mHeight, mirror, plan)) {
    const bool tinted = color != Color::White;
    const AddTint t{uint32_t(pixel::MulDiv255(color.alpha, color.red)),
                    uint32_t(pixel::MulDiv255(color.alpha, color.green)),
                    uint32_t(pixel::MulDiv255(color.alpha, color.blue))};
    bool srcAlpha = source->mHasAlpha;
    // An untinted blit of a picture with alpha adds the same colours every time: kept, they are
    // added as they stand. Not from the picture itself, whose rows the blit may change as it goes.
    const uint32_t* kept = srcAlpha && !tinted && source != this && !source->HasPaletteForm()
                               ? KeptAddedColours(*source)
                               : nullptr;
    if (kept) srcAlpha = false;
    const SourceView view = kept ? SourceView(kept, source->mWidth, source->mHeight) : SourceView(source);
    uint32_t* bits = GetBits();
    std::vector<uint32_t> scratch(view.IsPalette() ? size_t(plan.width) : 0);
    const RowsJob job{bits + int64_t(plan.destY) * mWidth + plan.destX, mWidth, &view,
                      int64_t(plan.srcY) * view.width + plan.srcX, view.width, plan.width, plan.height,
                      mirror, scratch.data()};
    AdditiveRows(job, tinted, srcAlpha, t);
  }
  BitsChanged();
}

}  // namespace Nimb
