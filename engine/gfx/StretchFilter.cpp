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

// Two neighbouring output columns in one register, the first in the low half: for each pair of
// their taps, the channels of the pair's two summed source columns side by side (b0 b1 g0 g1
// r0 r1 a0 a1), multiplied by the two weights and added in one step. The sums start from the
// columns' biases (the 32768s given back); each channel's top bits are kept. P: the number of
// pairs when it is known when compiling (0: pairs).
template <int P>
GV_AVX2 GV_INLINE Ints8 TwoColumns(const uint16_t* first, const uint16_t* second, const int16_t* w, int pairs,
                                   const int32_t* bias) {
  if (P != 0) pairs = P;
  Ints8 acc;
  std::memcpy(&acc, bias, sizeof acc);
  for (int p = 0; p < pairs; ++p) {
    Shorts8 low, high;
    std::memcpy(&low, first + 8 * p, sizeof low);
    std::memcpy(&high, second + 8 * p, sizeof high);
    Shorts16 values = __builtin_shufflevector(low, high, 0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    Shorts16 weights;
    std::memcpy(&weights, w + 16 * p, sizeof weights);
    acc += __builtin_ia32_pmaddwd256(values, weights);
  }
  return acc >> 16;
}

// Four output columns at a time, their channels (0..255) packed down to four pixels. Every
// column has the same number of pairs; a last odd column is drawn with a column of no weight.
template <int P>
GV_AVX2 GV_INLINE void SumColumnsOf(const uint16_t* summed, const int* offset, int pairs, const int16_t* weights,
                                    const int32_t* bias, int outputs, uint32_t* out) {
#define GV_TWO(c) \
  TwoColumns<P>(summed + offset[c], summed + offset[(c) + 1], weights + 8 * pairs * (c), pairs, bias + 4 * (c))
  int c = 0;
  for (; c + 4 <= outputs; c += 4) {
    // Packing works within each half: columns c, c + 2 in the low one, c + 1, c + 3 in the high.
    const Shorts16 halves = __builtin_ia32_packssdw256(GV_TWO(c), GV_TWO(c + 2));
    const Ints8 bytes = (Ints8)__builtin_ia32_packuswb256(halves, halves);
    const Ints4 pixels = __builtin_shufflevector(bytes, bytes, 0, 4, 1, 5);
    std::memcpy(out + c, &pixels, sizeof pixels);
  }
  for (; c < outputs; c += 2) {
    const Shorts16 halves = __builtin_ia32_packssdw256(GV_TWO(c), Ints8{});
    const Ints8 bytes = (Ints8)__builtin_ia32_packuswb256(halves, halves);
    out[c] = uint32_t(bytes[0]);
    if (c + 1 < outputs) out[c + 1] = uint32_t(bytes[4]);
  }
#undef GV_TWO
}

GV_AVX2 void SumColumnsAvx2(const uint16_t* summed, const int* offset, int pairs, const int16_t* weights,
                            const int32_t* bias, int outputs, uint32_t* out) {
  switch (pairs) {
    case 1: SumColumnsOf<1>(summed, offset, pairs, weights, bias, outputs, out); break;
    case 2: SumColumnsOf<2>(summed, offset, pairs, weights, bias, outputs, out); break;
    default: SumColumnsOf<0>(summed, offset, pairs, weights, bias, outputs, out); break;
  }
}
#endif

}  // namespace

void SetFilterCode(FilterCode code) { gFilterCode = code; }
FilterCode GetFilterCode() { return gFilterCode; }

SeparableFilter::SeparableFilter(const Taps& rows, const Taps& columns) : mRows(rows), mColumns(columns) {
  const int outputs = mColumns.outputs();
  mPairCount = 1;
  for (int c = 0; c < outputs; ++c) mPairCount = std::max(mPairCount, (mColumns.count[size_t(c)] + 1) / 2);
  // Columns go in twos: a last odd one has a partner of no weight, reading where it reads.
  const size_t padded = size_t(outputs + 1) / 2 * 2;
  mOffset.assign(padded, 0);
  mBias.assign(4 * padded, 0);
  mPairs.assign(padded * size_t(mPairCount) * 8, 0);
  for (int c = 0; c < outputs; ++c) {
    // A column without taps reads (with no weight) where the first does.
    if (mColumns.count[size_t(c)] > 0) mOffset[size_t(c)] = 4 * (mColumns.first[size_t(c)] - mColumns.lowest);
    std::fill_n(mBias.begin() + 4 * c, 4, int32_t(mColumns.totals[size_t(c)] * 32768));
    const uint32_t* w = mColumns.weights.data() + mColumns.at[size_t(c)];
    for (int k = 0; k < mColumns.count[size_t(c)]; ++k) {
      // Weight k of column c: pair k / 2 of the two columns c belongs to, c's half of it, every
      // other place from k % 2.
      int16_t* pair = mPairs.data() + (size_t(c / 2) * size_t(mPairCount) + size_t(k / 2)) * 16 + 8 * size_t(c % 2);
      for (int j = 0; j < 4; ++j) pair[2 * j + k % 2] = int16_t(w[k]);
    }
  }
  if (outputs % 2 != 0) mOffset[size_t(outputs)] = mOffset[size_t(outputs - 1)];
  // Every column reads whole pairs, up to 2 x mPairCount columns from its first.
  mSummed.assign(4 * size_t(mColumns.highest - mColumns.lowest + 2 * mPairCount), 0x8000);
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
    SumColumnsAvx2(mSummed.data(), mOffset.data(), mPairCount, mPairs.data(), mBias.data(), outputs, out);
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
