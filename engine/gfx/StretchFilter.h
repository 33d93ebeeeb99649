#pragma once
// The smooth stretch's filter as one weighted sum of source pixels per output pixel, worked out
// rows first: each output row sums its source rows (weights out of 256) into sixteen-bit channel
// sums, then each output column sums its run of those (weights out of 257). The sums are whole
// numbers, so this order gives the same words as summing each row's columns first, as long as
// every output's weights add up to at most 256 (rows) and 257 (columns): no channel sum then
// leaves its sixteen bits. Internal to engine/gfx.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Nimb {
namespace stretch {

// For every output (a row or a column), the run of source indices that feed it and a weight for
// each, zero for an index inside the run that adds nothing.
struct Taps {
  std::vector<int> first;        // per output: its first source index
  std::vector<int> count;        // per output: how many source indices from first
  std::vector<size_t> at;        // per output: where its weights start in weights
  std::vector<uint32_t> weights;
  std::vector<uint64_t> totals;  // per output: its weights added up
  int lowest = 0, highest = 0;   // the source indices used, from lowest to before highest

  int outputs() const { return int(first.size()); }
  // Whether no output's weights add up to more than limit.
  bool Within(uint64_t limit) const;
};

// Gathers (output, source, weight) contributions in any order; weights of one pair add up.
class TapBuilder {
 public:
  explicit TapBuilder(int outputs, size_t expected = 0) : mOutputs(outputs) { mEntries.reserve(expected); }
  void Add(int output, int source, uint32_t weight);
  Taps Finish() const;

 private:
  struct Entry {
    int output, source;
    uint32_t weight;
  };
  int mOutputs;
  std::vector<Entry> mEntries;
};

// Which code the smooth stretch runs. Automatic: this filter wherever its limits hold, with the
// processor's vector instructions when it has them; Portable: the same without them; RowByRow:
// the general code that sums each source row's columns first, which every stretch can take.
// Tests pin it to compare them.
enum class FilterCode { Automatic, Portable, RowByRow };
void SetFilterCode(FilterCode code);
FilterCode GetFilterCode();

// The filter for one stretch. rows: source rows as indices into the caller's row list; columns:
// source columns as indices into a row. Both must be Within their limits (256 and 257).
class SeparableFilter {
 public:
  SeparableFilter(const Taps& rows, const Taps& columns);

  // Output row r into out (one word per output column, 0xAARRGGBB of the filtered channels);
  // source(i) is source row i, readable from column columns.lowest up to columns.highest.
  template <class SourceRow>
  void Row(int r, SourceRow source, uint32_t* out) {
    const int n = mRows.count[size_t(r)];
    mRowPointers.resize(size_t(n));
    mRowWeights.resize(size_t(n));
    for (int k = 0; k < n; ++k) {
      mRowPointers[size_t(k)] = source(mRows.first[size_t(r)] + k);
      mRowWeights[size_t(k)] = uint16_t(mRows.weights[mRows.at[size_t(r)] + size_t(k)]);
    }
    SumRows(n);
    SumColumns(out);
  }

 private:
  void SumRows(int n);
  void SumColumns(uint32_t* out) const;

  Taps mRows, mColumns;
  // The column weights for the multiply-add, two neighbouring columns at a time: for each pair of
  // their taps, sixteen values (the first column's w0 w1 w0 w1 w0 w1 w0 w1, then the second's);
  // every column has mPairCount pairs, the last ones padded with zero weights. mOffset: per
  // column, where its first source column's sums start. mBias: per column, four times, 32768
  // times its weights, given back after the sums.
  std::vector<int16_t> mPairs;
  int mPairCount = 1;
  std::vector<int> mOffset;
  std::vector<int32_t> mBias;
  std::vector<const uint32_t*> mRowPointers;
  std::vector<uint16_t> mRowWeights;
  // The summed rows: four sixteen-bit channels per source column (blue, green, red, alpha), each
  // less 32768 so that it reads as a signed value; room after the last for whole pairs.
  std::vector<uint16_t> mSummed;
};

}  // namespace stretch
}  // namespace Nimb
