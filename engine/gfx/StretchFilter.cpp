#include "engine/gfx/StretchFilter.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Nimb {
namespace stretch {

#if defined(__GNUC__) && defined(__x86_64__)
#define GV_AVX2_CODE 1
#define GV_AVX2 __attribute__((target("avx2")))
#endif
#if defined(__GNUC__)
#define GV_INLINE inline __attribute__((always_inline))
#else
#define GV_INLINE inline
#endif

bool Taps::Within(uint64_t limit) const {
  return std::all_of(totals.begin(), totals.end(), [limit](uint64_t t) { return t <= limit; });
}

void TapBuilder::Add(int output, int source, uint32_t weight) {
  if (weight != 0 && output >= 0 && output < mOutputs) mEntries.push_back({output, source, weight});
}

Taps TapBuilder::Finish() const {
  Taps taps;
  const size_t n = size_t(mOutputs);
  std::vector<int> lo(n, INT_MAX), hi(n, INT_MIN);
  for (const Entry& e : mEntries) {
    lo[size_t(e.output)] = std::min(lo[size_t(e.output)], e.source);
    hi[size_t(e.output)] = std::max(hi[size_t(e.output)], e.source);
  }
  taps.first.resize(n);
  taps.count.resize(n);
  taps.at.resize(n);
  size_t total = 0;
  bool any = false;
  for (size_t o = 0; o < n; ++o) {
    const bool used = lo[o] <= hi[o];
    taps.first[o] = used ? lo[o] : 0;
    taps.count[o] = used ? hi[o] - lo[o] + 1 : 0;
    taps.at[o] = total;
    total += size_t(taps.count[o]);
    if (!used) continue;
    taps.lowest = any ? std::min(taps.lowest, lo[o]) : lo[o];
    taps.highest = any ? std::max(taps.highest, hi[o] + 1) : hi[o] + 1;
    any = true;
  }
  std::vector<uint64_t> sums(total, 0);
  taps.totals.assign(n, 0);
  for (const Entry& e : mEntries) {
    const size_t o = size_t(e.output);
    sums[taps.at[o] + size_t(e.source - taps.first[o])] += e.weight;
    taps.totals[o] += e.weight;
  }
  taps.weights.resize(total);
  for (size_t i = 0; i < total; ++i) taps.weights[i] = uint32_t(std::min<uint64_t>(sums[i], UINT32_MAX));
  return taps;
}

namespace {

FilterCode gFilterCode = FilterCode::Automatic;

bool UseAvx2() {
#ifdef GV_AVX2_CODE
  static const bool kHas = __builtin_cpu_supports("avx2");
  return kHas && gFilterCode == FilterCode::Automatic;
#else
  return false;
#endif
}

typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef uint16_t Halves16 __attribute__((vector_size(32)));

// Four pixels' bytes as sixteen-bit values (interleaved with zeros, which compilers make one
// widening instruction of), times weight, added to sum.
GV_INLINE void AddWidened(const uint32_t* pixels, uint16_t weight, Halves16& sum) {
  Bytes16 b;
  std::memcpy(&b, pixels, sizeof b);
  const Bytes16 z = {};
  sum += (Halves16)__builtin_shufflevector(b, z, 0, 16, 1, 16, 2, 16, 3, 16, 4, 16, 5, 16, 6, 16, 7, 16, 8, 16, 9,
                                           16, 10, 16, 11, 16, 12, 16, 13, 16, 14, 16, 15, 16) * weight;
}

// The summed rows of eight, then four source columns at a time: each byte widened to sixteen
// bits, times its row's weight, added up, less 32768. The rest one column at a time. N: the number
// of rows when it is known when compiling (0: n).
template <int N>
GV_INLINE void SumRowsOf(const uint32_t* const* rows, const uint16_t* weights, int n, int from, int span,
                         uint16_t* out) {
  if (N != 0) n = N;
  int x = 0;
  for (; x + 8 <= span; x += 8) {
    Halves16 low = {}, high = {};
    for (int k = 0; k < n; ++k) {
      AddWidened(rows[k] + from + x, weights[k], low);
      AddWidened(rows[k] + from + x + 4, weights[k], high);
    }
    low ^= 0x8000;
    high ^= 0x8000;
    std::memcpy(out + 4 * x, &low, sizeof low);
    std::memcpy(out + 4 * x + 16, &high, sizeof high);
  }
  for (; x + 4 <= span; x += 4) {
    Halves16 sum = {};
    for (int k = 0; k < n; ++k) AddWidened(rows[k] + from + x, weights[k], sum);
    sum ^= 0x8000;
    std::memcpy(out + 4 * x, &sum, sizeof sum);
  }
  for (; x < span; ++x) {
    uint32_t sum[4] = {0, 0, 0, 0};
    for (int k = 0; k < n; ++k) {
      const uint32_t p = rows[k][from + x];
      for (int c = 0; c < 4; ++c) sum[c] += ((p >> (8 * c)) & 0xFF) * weights[k];
    }
    for (int c = 0; c < 4; ++c) out[4 * x + c] = uint16_t(sum[c] ^ 0x8000);
  }
}

GV_INLINE void SumRowsAnyCount(const uint32_t* const* rows, const uint16_t* weights, int n, int from, int span,
                               uint16_t* out) {
  switch (n) {
    case 1: SumRowsOf<1>(rows, weights, n, from, span, out); break;
    case 2: SumRowsOf<2>(rows, weights, n, from, span, out); break;
    case 3: SumRowsOf<3>(rows, weights, n, from, span, out); break;
    case 4: SumRowsOf<4>(rows, weights, n, from, span, out); break;
    default: SumRowsOf<0>(rows, weights, n, from, span, out); break;
  }
}

#ifdef GV_AVX2_CODE
GV_AVX2 void SumRowsAvx2(const uint32_t* const* rows, const uint16_t* weights, int n, int from, int span,
                         uint16_t* out) {
  SumRowsAnyCount(rows, weights, n, from, span, out);
}

typedef short Shorts16 __attribute__((vector_size(32)));
typedef short Shorts8 __attribute__((vector_size(16)));
typedef int Ints8 __attribute__((vector_size(32)));
typedef int Ints4 __attribute__((vector_size(16)));
typedef char Chars16 __attribute__((vector_size(16)));

// One output column's sums: its groups of four summed source columns, the channels of each pair
// of columns side by side (b0 b1 g0 g1 r0 r1 a0 a1), multiplied by their weight pairs and added in
// one step; four channels in each half. G: the number of groups when it is known when compiling
// (0: groups).
template <int G>
GV_AVX2 GV_INLINE Ints8 ColumnSums(const uint16_t* v, const int16_t* w, int groups) {
  if (G != 0) groups = G;
  Ints8 acc = {};
  for (int g = 0; g < groups; ++g) {
    Shorts16 values, weights;
    std::memcpy(&values, v + 16 * g, sizeof values);
    std::memcpy(&weights, w + 16 * g, sizeof weights);
    values = __builtin_shufflevector(values, values, 0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    acc += __builtin_ia32_pmaddwd256(values, weights);
  }
  return acc;
}

// Two neighbouring output columns: each one's halves added, the 32768s given back and each
// channel's top bits kept, the first column's channels in the low half. bias holds each column's
// bias four times.
GV_AVX2 GV_INLINE Ints8 TwoColumns(const Ints8& first, const Ints8& second, const int32_t* bias) {
  Ints8 b;
  std::memcpy(&b, bias, sizeof b);
  const Ints8 sum = __builtin_shufflevector(first, second, 0, 1, 2, 3, 8, 9, 10, 11) +
                    __builtin_shufflevector(first, second, 4, 5, 6, 7, 12, 13, 14, 15);
  return (sum + b) >> 16;
}

// Four output columns at a time, their channels (0..255) packed down to four pixels. Every
// column has the same number of groups.
template <int G>
GV_AVX2 GV_INLINE void SumColumnsOf(const uint16_t* summed, const int* offset, int groups, const int16_t* pairs,
                                    const int32_t* bias, int outputs, uint32_t* out) {
#define GV_SUMS(c) ColumnSums<G>(summed + offset[c], pairs + 16 * groups * (c), groups)
  int c = 0;
  for (; c + 4 <= outputs; c += 4) {
    const Ints8 low = TwoColumns(GV_SUMS(c), GV_SUMS(c + 1), bias + 4 * c);
    const Ints8 high = TwoColumns(GV_SUMS(c + 2), GV_SUMS(c + 3), bias + 4 * c + 8);
    // Packing works within each half: columns c, c + 2 in the low one, c + 1, c + 3 in the high.
    const Shorts16 halves = __builtin_ia32_packssdw256(low, high);
    const Ints8 bytes = (Ints8)__builtin_ia32_packuswb256(halves, halves);
    const Ints4 pixels = __builtin_shufflevector(bytes, bytes, 0, 4, 1, 5);
    std::memcpy(out + c, &pixels, sizeof pixels);
  }
  for (; c < outputs; ++c) {
    const Ints8 two = TwoColumns(GV_SUMS(c), Ints8{}, bias + 4 * c);
    const Ints4 sums = __builtin_shufflevector(two, two, 0, 1, 2, 3);
    const Shorts8 halves = __builtin_ia32_packssdw128(sums, sums);
    const Chars16 pixels = __builtin_ia32_packuswb128(halves, halves);
    std::memcpy(out + c, &pixels, sizeof(uint32_t));
  }
#undef GV_SUMS
}

GV_AVX2 void SumColumnsAvx2(const uint16_t* summed, const int* offset, int groups, const int16_t* pairs,
                            const int32_t* bias, int outputs, uint32_t* out) {
  switch (groups) {
    case 1: SumColumnsOf<1>(summed, offset, groups, pairs, bias, outputs, out); break;
    case 2: SumColumnsOf<2>(summed, offset, groups, pairs, bias, outputs, out); break;
    default: SumColumnsOf<0>(summed, offset, groups, pairs, bias, outputs, out); break;
  }
}
#endif

}  // namespace

void SetFilterCode(FilterCode code) { gFilterCode = code; }
FilterCode GetFilterCode() { return gFilterCode; }

SeparableFilter::SeparableFilter(const Taps& rows, const Taps& columns) : mRows(rows), mColumns(columns) {
  const int outputs = mColumns.outputs();
  mGroups = 1;
  for (int c = 0; c < outputs; ++c) mGroups = std::max(mGroups, (mColumns.count[size_t(c)] + 3) / 4);
  mOffset.resize(size_t(outputs));
  // Four times per output, and four more after the last, read with it in pairs.
  mBias.assign(4 * size_t(outputs + 1), 0);
  mPairs.assign(size_t(outputs) * size_t(mGroups) * 16, 0);
  for (int c = 0; c < outputs; ++c) {
    mOffset[size_t(c)] = 4 * (mColumns.first[size_t(c)] - mColumns.lowest);
    std::fill_n(mBias.begin() + 4 * c, 4, int32_t(mColumns.totals[size_t(c)] * 32768));
    const uint32_t* w = mColumns.weights.data() + mColumns.at[size_t(c)];
    int16_t* groups = mPairs.data() + size_t(c) * size_t(mGroups) * 16;
    for (int k = 0; k < mColumns.count[size_t(c)]; ++k) {
      // Weight k sits in group k / 4, in the low half for k % 4 < 2, at every other place.
      int16_t* group = groups + 16 * (k / 4);
      const int half = (k % 4) / 2, side = k % 2;
      for (int j = 0; j < 4; ++j) group[8 * half + 2 * j + side] = int16_t(w[k]);
    }
  }
  // Every column reads whole groups, up to 4 x mGroups columns from its first.
  mSummed.assign(4 * size_t(mColumns.highest - mColumns.lowest + 4 * mGroups), 0x8000);
}

void SeparableFilter::SumRows(int n) {
  const int span = mColumns.highest - mColumns.lowest;
#ifdef GV_AVX2_CODE
  if (UseAvx2()) {
    SumRowsAvx2(mRowPointers.data(), mRowWeights.data(), n, mColumns.lowest, span, mSummed.data());
    return;
  }
#endif
  SumRowsAnyCount(mRowPointers.data(), mRowWeights.data(), n, mColumns.lowest, span, mSummed.data());
}

void SeparableFilter::SumColumns(uint32_t* out) const {
  const int outputs = mColumns.outputs();
#ifdef GV_AVX2_CODE
  if (UseAvx2()) {
    SumColumnsAvx2(mSummed.data(), mOffset.data(), mGroups, mPairs.data(), mBias.data(), outputs, out);
    return;
  }
#endif
  for (int c = 0; c < outputs; ++c) {
    const uint16_t* v = mSummed.data() + 4 * size_t(mColumns.first[size_t(c)] - mColumns.lowest);
    const uint32_t* w = mColumns.weights.data() + mColumns.at[size_t(c)];
    uint32_t sum[4] = {0, 0, 0, 0};
    for (int k = 0; k < mColumns.count[size_t(c)]; ++k)
      for (int ch = 0; ch < 4; ++ch) sum[ch] += w[k] * uint32_t(v[4 * k + ch] ^ 0x8000);
    out[c] = (sum[3] >> 16) << 24 | (sum[2] >> 16) << 16 | (sum[1] >> 16) << 8 | (sum[0] >> 16);
  }
}

}  // namespace stretch
}  // namespace Nimb
