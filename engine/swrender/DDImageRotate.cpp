// The rotated blit (and through it every fractional-position blit in software): routing, the
// inverse mapping of destination rows into the source in 16.16 fixed point, the clipping of each
// row to the source rectangle, and the bilinear sampling with the six blend variants.
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Pixel16.h"
#include "engine/gfx/PixelOps.h"
#include "engine/swrender/BlitJob.h"
#include "engine/swrender/DDImage.h"
#include "engine/swrender/DDImageHost.h"
#include "engine/swrender/SurfaceBlitters.h"
#include "engine/swrender/SurfacePixels.h"

namespace Nimb {

namespace {

using sw::SurfaceView;

// The source rectangle's texels: 32-bit pixels, or palette entries through index bytes.
struct Bits {
  const uint32_t* origin;  // the rectangle's top-left texel
  int stride;
  uint32_t At(int64_t i) const { return origin[i]; }
};
struct Palette {
  const uint8_t* origin;
  const uint32_t* table;
  int stride;
  uint32_t At(int64_t i) const { return table[origin[i]]; }
};

// The alpha-weighted bilinear sample of the 2 x 2 texels at (X >> 16, Y >> 16).
struct RotateSample {
  uint32_t w[4];
  uint32_t t[4];
  uint32_t a;  // sum of the weights, at most 254

  template <class Src>
  RotateSample(const Src& src, int64_t X, int64_t Y) {
    const int64_t i = (Y >> 16) * src.stride + (X >> 16);
    t[0] = src.At(i), t[1] = src.At(i + 1), t[2] = src.At(i + src.stride), t[3] = src.At(i + src.stride + 1);
    // Four clear texels weigh nothing wherever the sample falls between them: most of a turned
    // clock hand's square.
    if (((t[0] | t[1] | t[2] | t[3]) >> 24) == 0) {
      w[0] = w[1] = w[2] = w[3] = a = 0;
      return;
    }
    const uint32_t fx = (uint32_t(X) & 0xFFFE) | 1, fy = (uint32_t(Y) & 0xFFFE) | 1;
    const uint32_t b[4] = {((65536 - fx) * (65536 - fy)) >> 16, ((65536 - fy) * fx) >> 16,
                           ((65536 - fx) * fy) >> 16, (fx * fy) >> 16};
    a = 0;
    for (int k = 0; k < 4; ++k) a += w[k] = ((t[k] >> 24) * b[k]) >> 16;
  }
  uint32_t Sum(uint32_t mask) const {
    uint32_t s = 0;
    for (int k = 0; k < 4; ++k) s += (t[k] & mask) * w[k];
    return s;
  }
  void ScaleWeights(uint32_t A) {
    a = 0;
    for (uint32_t& weight : w) a += weight = (weight * A) >> 8;
  }
};

// The same sample at a position exactly on a texel (both fractions 0, as an upright blit at a
// whole position samples): the fractions forced odd make the factors 65534, 0, 0 and 0, so the
// texel itself carries the only weight and its three neighbours need not be read.
struct TexelSample {
  uint32_t t, w, a;

  template <class Src>
  TexelSample(const Src& src, int64_t i) : t(src.At(i)), w(((t >> 24) * 65534u) >> 16), a(w) {}
  uint32_t Sum(uint32_t mask) const { return (t & mask) * w; }
  void ScaleWeights(uint32_t A) { a = w = (w * A) >> 8; }
};

template <uint32_t K>
struct Fast16 {
  static constexpr int kBytes = 2;
  Fast16(const SurfaceView&, const sw::BlitColour&) {}
  template <class S>
  void operator()(const S& s, uint8_t* d) const {
    const uint32_t inv5 = (256 - s.a) >> 3;
    const uint32_t c = ((s.Sum(0x00FF00FF) & 0xFF00FF00) | (s.Sum(0x0000FF00) & 0x00FF0000)) >> 8;
    const uint32_t P = K == sw::kPacked565 ? ToPacked565(c) : ToPacked555(c);
    const uint32_t q = (((sw::Pack(sw::Load16(d), K) * inv5) >> 5) & K) + P;
    sw::Store16(d, sw::Unpack(q));
  }
};

struct Fast8888 {
  static constexpr int kBytes = 4;
  Fast8888(const SurfaceView&, const sw::BlitColour&) {}
  template <class S>
  void operator()(const S& s, uint8_t* d) const {
    const uint32_t v = sw::Load32(d);
    if (s.a == 0) {  // what the blend below comes to without weight: the colour kept, the top byte cleared
      sw::Store32(d, v & 0x00FFFFFF);
      return;
    }
    const uint32_t inv = 256 - s.a;
    sw::Store32(d, ((((v & 0x00FF00FF) * inv + (s.Sum(0x00FF00FF) & 0xFF00FF00)) >> 8) & 0x00FF00FF) |
                       ((((v & 0x0000FF00) * inv + (s.Sum(0x0000FF00) & 0x00FF0000)) >> 8) & 0x0000FF00));
  }
};

constexpr uint32_t kChannelMask[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
constexpr int kTop[3] = {32, 24, 16};  // where each channel's weighted sum ends

template <int Bytes>
struct Masked {
  static constexpr int kBytes = Bytes;
  const SurfaceView* v;
  Masked(const SurfaceView& view, const sw::BlitColour&) : v(&view) {}
  template <class S>
  void operator()(const S& s, uint8_t* d) const {
    const uint32_t inv = 256 - s.a, old = Bytes == 2 ? sw::Load16(d) : sw::Load32(d);
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
      const sw::Channel& h = v->ch[c];
      out |= ((((old & h.mask) * inv) >> 8) & h.mask) + ((s.Sum(kChannelMask[c]) >> (kTop[c] - h.bits)) << h.shift);
    }
    if (Bytes == 2) sw::Store16(d, out);
    else sw::Store32(d, out);
  }
};

template <int Bytes>
struct MaskedTinted {
  static constexpr int kBytes = Bytes;
  const SurfaceView* v;
  uint32_t A;
  uint32_t C[3];
  MaskedTinted(const SurfaceView& view, const sw::BlitColour& c)
      : v(&view), A(c.A), C{uint32_t(c.color.red), uint32_t(c.color.green), uint32_t(c.color.blue)} {}
  template <class S>
  void operator()(S s, uint8_t* d) const {
    s.ScaleWeights(A);
    const uint32_t inv = 256 - s.a, old = Bytes == 2 ? sw::Load16(d) : sw::Load32(d);
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
      const sw::Channel& h = v->ch[c];
      out |= ((((old & h.mask) * inv) >> 8) & h.mask) +
             ((((s.Sum(kChannelMask[c]) >> 8) * (C[c] + 1)) >> (kTop[c] - h.bits)) << h.shift);
    }
    if (Bytes == 2) sw::Store16(d, out);
    else sw::Store32(d, out);
  }
};

template <int Bytes>
struct AdditiveSample {
  static constexpr int kBytes = Bytes;
  const SurfaceView* v;
  uint32_t k[3];
  AdditiveSample(const SurfaceView& view, const sw::BlitColour& c) : v(&view), k{c.k[0], c.k[1], c.k[2]} {}
  template <class S>
  void operator()(const S& s, uint8_t* d) const {
    const uint32_t old = Bytes == 2 ? sw::Load16(d) : sw::Load32(d);
    const sw::Channel* h = v->ch;
    const uint32_t red = ((old & h[0].mask) >> h[0].shift) + (((s.Sum(0x00FF0000) >> (32 - h[0].bits)) * k[0]) >> 8);
    const uint32_t green = ((old & h[1].mask) >> h[1].shift) + ((s.Sum(0x0000FF00) * k[1]) >> (32 - h[1].bits));
    const uint32_t blue = ((old & h[2].mask) >> h[2].shift) + ((s.Sum(0x000000FF) * k[2]) >> (24 - h[2].bits));
    const uint32_t out = (uint32_t(h[0].table[red]) << h[0].shift) | (uint32_t(h[1].table[green]) << h[1].shift) |
                         (uint32_t(h[2].table[blue]) << h[2].shift);
    if (Bytes == 2) sw::Store16(d, out);
    else sw::Store32(d, out);
  }
};

// A row of texel samples added onto the 0xFF0000 / 0xFF00 / 0xFF layout, whose saturation tables
// hold each channel at 255: the additive variant's arithmetic for a weight w = a x 65534 >> 16
// on one texel (red scaled down before its factor, green and blue after), in a loop the
// compiler vectorises. The top byte becomes 0 as in the variant.
GV_VECTOR_CLONES
void AddTexelRow32(uint32_t* __restrict d, const uint32_t* __restrict t, int n, uint32_t kR, uint32_t kG,
                   uint32_t kB) {
  for (int i = 0; i < n; ++i) {
    const uint32_t p = t[i], v = d[i];
    const uint32_t w = ((p >> 24) * 65534u) >> 16;
    const uint32_t r = ((v >> 16) & 0xFF) + (((((p >> 16) & 0xFF) * w >> 8) * kR) >> 8);
    const uint32_t g = ((v >> 8) & 0xFF) + ((((p >> 8) & 0xFF) * w * kG) >> 16);
    const uint32_t b = (v & 0xFF) + (((p & 0xFF) * w * kB) >> 16);
    d[i] = (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
  }
}

// The additive variant on that layout; rows sampled on texels of a 32-bit source go as a whole.
struct AdditiveOrdered32 : AdditiveSample<4> {
  using AdditiveSample<4>::AdditiveSample;
  void TexelRow(uint8_t* d, const uint32_t* texels, int64_t n) const {
    AddTexelRow32(reinterpret_cast<uint32_t*>(d), texels, int(n), k[0], k[1], k[2]);
  }
};

template <class Variant, class = void>
struct HasTexelRow : std::false_type {};
template <class Variant>
struct HasTexelRow<Variant, std::void_t<decltype(&Variant::TexelRow)>> : std::true_type {};

using RowGeometry = sw::RotateJob;

// Columns [first, last] of a row whose samples keep their 2 x 2 texels inside the source;
// false when none.
// Upright: the steps are known to be one texel across and none down, so the divisions by them
// are shifts (an upright blit is every fractional-position blit and every unturned particle).
template <bool Upright>
bool ClipRow(const RowGeometry& g, int64_t X, int64_t Y, int64_t& first, int64_t& last) {
  const int64_t W = g.W, H = g.H;
  const int64_t sx = Upright ? 65536 : g.stepX, sy = Upright ? 0 : g.stepY;
  if (sx < 0) {
    if (X < 0) return false;
    first = std::max(first, (W * 65536 - 0x27FFF - X) / sx);
    last = std::min(last, (0x7FFF - X) / sx);
  } else if (sx > 0) {
    if ((X >> 16) >= W - 1) return false;
    first = std::max(first, (0x10000 - X) / sx);
    last = std::min(last, (W * 65536 - 0x17FFF - X) / sx);
  } else if (X < 0 || X >= (W - 1) * 65536) {
    return false;
  }
  if (sy < 0) {
    if (Y < 0) return false;
    first = std::max(first, (H * 65536 - 0x27FFF - Y) / sy);
    last = std::min(last, (0 - Y) / sy);
  } else if (sy > 0) {
    if ((Y >> 16) >= H - 1) return false;
    first = std::max(first, (0x10000 - Y) / sy);
    last = std::min(last, (H * 65536 - 0x17FFF - Y) / sy);
  } else if (Y < 0 || Y >= (H - 1) * 65536) {
    return false;
  }
  // The bounds hold for steps of at most one texel; the ends are checked so that no other step
  // can read outside (the samples of a row lie on a line, so its two ends decide).
  auto inside = [&](int64_t col) {
    const int64_t px = (X + col * sx) >> 16, py = (Y + col * sy) >> 16;
    return px >= 0 && py >= 0 && px < W - 1 && py < H - 1;
  };
  while (first <= last && !inside(first)) ++first;
  while (first <= last && !inside(last)) --last;
  return first <= last;
}

// The row's position in the source, 16.16, as every row of a rotated blit works it out.
inline void RowStart(const RowGeometry& g, int left, int row, int64_t& X, int64_t& Y) {
  const float dx = float(left) - g.cx - g.x;
  const float dy = float(row) - g.cy - g.y;
  X = int64_t((double(dx) * g.cosA - double(dy) * g.sinA + g.cx) * 65536.0);
  Y = int64_t((double(dx) * g.sinA + double(dy) * g.cosA + g.cy) * 65536.0);
}

// An upright blit (steps of one texel across, none down): a row is inside when its Y is, and its
// columns depend on its X alone, so they are worked out again only when X changes. The same
// columns and rows as the clipping of each row; whole-texel rows are sampled on their texels.
template <class Variant, class Src>
void UprightRows(const SurfaceView& view, const RowGeometry& g, const Src& src, const Variant& px) {
  constexpr int bytes = Variant::kBytes;
  const int top = int(g.dest.y), left = int(g.dest.x);
  uint8_t* rowBase = view.Row(top) + int64_t(left) * bytes;
  const int64_t lastColumn = int64_t(g.dest.width - 1);
  int64_t columnsFor = 0, first = 0, last = -1;
  bool known = false;
  for (int i = 0; double(i) < g.dest.height; ++i, rowBase += view.pitch) {
    int64_t X, Y;
    RowStart(g, left, top + i, X, Y);
    if (Y < 0 || Y >= int64_t(g.H - 1) * 65536) continue;
    if (!known || X != columnsFor) {
      known = true;
      columnsFor = X;
      first = 0, last = lastColumn;
      // Y is inside here, so only the columns are cut.
      if (!ClipRow<true>(g, X, 0, first, last)) last = first - 1;
    }
    if (first > last) continue;
    uint8_t* d = rowBase + first * bytes;
    X += first * 65536;
    if ((X & 0xFFFF) != 0 || (Y & 0xFFFF) != 0) {
      for (int64_t col = first; col <= last; ++col, X += 65536, d += bytes) px(RotateSample(src, X, Y), d);
      continue;
    }
    // Every sample of the row lies on a texel of one source row.
    const int64_t at = (Y >> 16) * src.stride + (X >> 16);
    if constexpr (HasTexelRow<Variant>::value && std::is_same_v<Src, Bits>) {
      px.TexelRow(d, src.origin + at, last - first + 1);
    } else {
      for (int64_t col = 0; col <= last - first; ++col, d += bytes) px(TexelSample(src, at + col), d);
    }
  }
}

template <class Variant, class Src>
void RotateRows(const SurfaceView& view, const RowGeometry& g, const Src& src, const Variant& px) {
  if (g.stepX == 65536 && g.stepY == 0) {
    UprightRows(view, g, src, px);
    return;
  }
  constexpr int bytes = Variant::kBytes;
  const int top = int(g.dest.y), left = int(g.dest.x);
  uint8_t* rowBase = view.Row(top) + int64_t(left) * bytes;
  for (int i = 0; double(i) < g.dest.height; ++i, rowBase += view.pitch) {
    int64_t X, Y;
    RowStart(g, left, top + i, X, Y);
    int64_t first = 0, last = int64_t(g.dest.width - 1);
    if (!ClipRow<false>(g, X, Y, first, last)) continue;
    X += first * g.stepX;
    Y += first * g.stepY;
    uint8_t* d = rowBase + first * bytes;
    for (int64_t col = first; col <= last; ++col, X += g.stepX, Y += g.stepY, d += bytes) px(RotateSample(src, X, Y), d);
  }
}

// One table entry: the variant made for the blit's colour over a palettised or 32-bit source.
template <class Variant>
void RotateWith(const SurfaceView& view, const sw::RotateJob& job, const sw::BlitColour& colour) {
  const Variant px(view, colour);
  if (job.indices) RotateRows(view, job, Palette{job.indices, job.table, job.stride}, px);
  else RotateRows(view, job, Bits{job.bits, job.stride}, px);
}

template <int Bytes>
void PutRotate(sw::Blitters& t) {
  t.rotate[0][sw::kFormWhite] = &RotateWith<Masked<Bytes>>;
  t.rotate[0][sw::kFormGrey] = t.rotate[0][sw::kFormTinted] = &RotateWith<MaskedTinted<Bytes>>;
  for (int form = 0; form < sw::kFormCount; ++form) t.rotate[1][form] = &RotateWith<AdditiveSample<Bytes>>;
}

}  // namespace

namespace sw {

void FillRotateBlitters(Blitters& t) {
  const bool is16 = t.layout == kLayout565 || t.layout == kLayout555 || t.layout == kLayoutMasked16;
  if (t.layout == kLayoutNone) return;
  if (is16) PutRotate<2>(t);
  else PutRotate<4>(t);
  if (t.layout == kLayoutOrdered32)
    for (int form = 0; form < kFormCount; ++form) t.rotate[1][form] = &RotateWith<AdditiveOrdered32>;
  // The fast forms fix red above green above blue.
  if (!t.ordered) return;
  if (t.layout == kLayout565) t.rotate[0][kFormWhite] = &RotateWith<Fast16<kPacked565>>;
  else if (t.layout == kLayout555) t.rotate[0][kFormWhite] = &RotateWith<Fast16<kPacked555>>;
  else if (!is16) t.rotate[0][kFormWhite] = &RotateWith<Fast8888>;
}

}  // namespace sw

void DDImage::BltRotated(Image* theSrc, float x, float y, const Rect& srcRect, const Rect& clip, const Color& theColor,
                         int drawMode, double angle, float centerX, float centerY) {
  Rect r = srcRect;
  Image* src = sw::ResolveSource(theSrc, r);
  if (!src) return;
  src->mDrawn = true;
  CommitBits();
  if (Check3D()) {
    if (D3DInterface* d3d = mDisplayInterface->GetD3DInterface())
      d3d->BltRotated(src, x, y, r, theColor, drawMode, angle, centerX, centerY, &clip, GetDrawGraphics());
    return;
  }
  if (mLockForbidden) return;
  if (NeedsMemoryRoute()) {
    MemoryImage::BltRotated(src, x, y, r, clip, theColor, drawMode, angle, centerX, centerY);
    return;
  }
  sw::RotateJob job;
  if (!PlaceRotated(src, x, y, r, clip, angle, centerX, centerY, job)) return;
  if (!LockSurface()) return;
  const SurfaceView view = sw::MakeView(mLockedDescription, mDisplayInterface);
  const sw::Blitters& table = SurfaceBlitters();
  if (table.Draws() && view.pixels && view.ch[0].table) {
    const sw::BlitColour colour = sw::MakeBlitColour(theColor, view);
    if (sw::RotateBlitter rotate = table.rotate[drawMode == 0 ? 0 : 1][colour.form]) rotate(view, job, colour);
  }
  UnlockSurface();
  DropMemoryCopies();
}

bool DDImage::PlaceRotated(Image* src, float x, float y, const Rect& r, const Rect& clip, double angle, float centerX,
                           float centerY, sw::RotateJob& job) {
  // The clip is cut to this image and a source rectangle reaching outside its image is refused:
  // nothing outside either is read or written.
  FRect dest;
  if (!GetRotatedBltBounds(x, y, r, clip.Intersection(Rect(0, 0, mWidth, mHeight)), angle, dest, centerX, centerY))
    return false;
  MemoryImage* source = dynamic_cast<MemoryImage*>(src);
  if (!source || r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 || int64_t(r.x) + r.width > source->mWidth ||
      int64_t(r.y) + r.height > source->mHeight)
    return false;
  source->CommitBits();
  const int64_t origin = int64_t(r.y) * source->mWidth + r.x;
  job.stride = source->mWidth;
  if (source->HasPaletteForm()) {
    job.indices = source->mColorIndices.get() + origin;
    job.table = source->mColorTable.get();
  } else {
    const uint32_t* pixels = source->GetBits();
    if (!pixels) return false;
    job.bits = pixels + origin;
  }
  job.dest = dest;
  job.x = x, job.y = y, job.cx = centerX, job.cy = centerY;
  job.cosA = std::cos(angle);
  job.sinA = std::sin(angle);
  job.stepX = int32_t(job.cosA * 65536.0);
  job.stepY = int32_t(job.sinA * 65536.0);
  job.W = r.width;
  job.H = r.height;
  return true;
}

}  // namespace Nimb
