#pragma once
// Pixel arithmetic shared by the memory image's drawing and blits. Internal to engine/gfx.
#include <cstdint>
#include <cstring>

#include "engine/gfx/MemoryImage.h"

// Row loops of unknown length that the build's optimisation level would leave scalar: vectorised
// wherever the compiler judges it pays. Integer arithmetic, so the results are the same words.
#if defined(__GNUC__) && !defined(__clang__)
#define GV_VECTORISE_ROWS __attribute__((optimize("vect-cost-model=dynamic")))
#else
#define GV_VECTORISE_ROWS
#endif
// Row loops marked with this are vectorised as above and also compiled for AVX2, the better copy
// picked when the program starts; the arithmetic is the same integer arithmetic either way. The
// second copy is left out under the sanitizers, whose start-up does not mix well with the resolver.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__)
#define GV_VECTOR_CLONES __attribute__((target_clones("avx2", "default"))) GV_VECTORISE_ROWS
#else
#define GV_VECTOR_CLONES GV_VECTORISE_ROWS
#endif
// Row helpers are inlined into each of those copies so that they are vectorised for both.
#if defined(__GNUC__)
#define GV_ROW_INLINE inline __attribute__((always_inline))
#else
#define GV_ROW_INLINE inline
#endif

namespace Nimb {
namespace pixel {

// Eight 0xAARRGGBB pixels as 32 bytes (the compiler's vector type): each byte of add added to
// d's and held at 255, as d + min(add, 255 - d), which becomes one unsigned byte minimum and one
// byte add; then only the bytes set in keep are kept.
typedef uint8_t PixelBytes8 __attribute__((vector_size(32)));

GV_ROW_INLINE void AddSaturated8(uint32_t* d, const uint32_t* add, const PixelBytes8& keep) {
  PixelBytes8 v, s;
  std::memcpy(&v, d, sizeof v);
  std::memcpy(&s, add, sizeof s);
  const PixelBytes8 room = ~v;
  v = (v + (s < room ? s : room)) & keep;
  std::memcpy(d, &v, sizeof v);
}

// The same eight pixels as words, and as sixteen-bit halves for byte products that fit in 16 bits.
typedef uint32_t PixelWords8 __attribute__((vector_size(32)));
typedef uint16_t PixelHalves8 __attribute__((vector_size(32)));

// The colour that an additive blit adds for eight 0xAARRGGBB pixels: each colour byte times the
// pixel's alpha, shifted down by 8, alpha byte zero. Red and blue are multiplied as two 16-bit
// halves of one word, green in the low half of another, by the alpha placed in both halves.
GV_ROW_INLINE void AlphaScaledColour8(const uint32_t* src, uint32_t* out) {
  PixelWords8 s;
  std::memcpy(&s, src, sizeof s);
  const PixelWords8 alpha2 = (s >> 24) | ((s >> 8) & 0x00FF0000);
  const PixelHalves8 rb = (PixelHalves8)(s & 0x00FF00FF) * (PixelHalves8)alpha2 >> 8;
  const PixelHalves8 g = (PixelHalves8)((s >> 8) & 0xFF) * (PixelHalves8)alpha2 >> 8;
  const PixelWords8 add = (PixelWords8)rb | ((PixelWords8)g << 8);
  std::memcpy(out, &add, sizeof add);
}

// x / 255, truncated, for 0 <= x <= 65534 (every product of two bytes), without a division so
// that loops using it can be vectorised.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// Colour c over destination d with weight a (1..255): the new alpha N = Da + (255 - Da) a / 255,
// the colour mixed with k = a 255 / N out of 256.
inline uint32_t AlphaOver(uint32_t d, uint32_t c, int a) {
  const int64_t da = int64_t(d >> 24);
  const int64_t n = da + ((255 - da) * a) / 255;
  if (n <= 0) return d;  // only reachable with channel values outside 0..255
  const uint32_t k = uint32_t((int64_t(a) * 255) / n);
  const uint32_t j = 256 - k;
  const uint32_t rb = (((c & 0xFF00FF) * k + (d & 0xFF00FF) * j) >> 8) & 0xFF00FF;
  const uint32_t g = (((c & 0xFF00) * k + (d & 0xFF00) * j) >> 8) & 0xFF00;
  return (uint32_t(n) << 24) | rb | g;
}

// a x b / 255 in the signed arithmetic of the formulas, wide enough that colours far outside
// 0..255 (which the colour type allows) cannot overflow.
inline int32_t MulDiv255(int64_t a, int64_t b) { return int32_t((a * b) / 255); }

// Whether every channel of a colour lies in 0..255, where the fast paths' ranges hold.
inline bool InRange(const Color& c) {
  return uint32_t(c.red) <= 255 && uint32_t(c.green) <= 255 && uint32_t(c.blue) <= 255 &&
         uint32_t(c.alpha) <= 255;
}

// Additive channel: the destination channel plus an added value, saturated as the application's
// saturation table does (entry i = min(i, 255) for the sums 0..510 that occur).
inline uint32_t SatAdd(uint32_t d, int32_t add) {
  const int32_t s = int32_t(d) + add;
  return uint32_t(s < 0 ? 0 : (s > 255 ? 255 : s));
}

// Read access to a source image's pixels: through its palette form when it has one, else its
// pixels.
class SourceView {
 public:
  // Plain words of a width x height picture.
  SourceView(const uint32_t* words, int w, int h) : width(w), height(h), bits(words) {}
  explicit SourceView(MemoryImage* src) : width(src->mWidth), height(src->mHeight) {
    if (src->HasPaletteForm()) {
      table = src->mColorTable.get();
      indices = src->mColorIndices.get();
    } else {
      bits = src->GetBits();
    }
  }

  int width;
  int height;

  bool IsPalette() const { return table != nullptr; }
  uint32_t At(int64_t i) const { return table ? table[indices[i]] : bits[i]; }
  // count words from linear index i: the pixels themselves, or the palette form expanded into
  // scratch.
  const uint32_t* Run(int64_t i, int count, uint32_t* scratch) const {
    if (!table) return bits + i;
    for (int k = 0; k < count; ++k) scratch[k] = table[indices[i + k]];
    return scratch;
  }

 private:
  const uint32_t* bits = nullptr;
  const uint32_t* table = nullptr;
  const uint8_t* indices = nullptr;
};

// Whether a source rectangle lies inside its image; blits refuse the others, since they would
// read outside the pixels.
inline bool SourceInside(const Rect& r, int width, int height) {
  return r.x >= 0 && r.y >= 0 && r.width >= 0 && r.height >= 0 &&
         int64_t(r.x) + r.width <= width && int64_t(r.y) + r.height <= height;
}

}  // namespace pixel
}  // namespace Nimb
