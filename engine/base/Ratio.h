#pragma once
// A reduced fraction, used for aspect ratios (1024 : 768 is kept as 4 : 3).
#include <cstdint>

namespace Nimb {

class Ratio {
 public:
  Ratio() = default;
  Ratio(int32_t numerator, int32_t denominator);

  // Reduces by the greatest common divisor found with truncating remainders, so the
  // sign lands where those remainders put it: -4 : 6 and 4 : -6 both give -2 : 3.
  void Set(int32_t numerator, int32_t denominator);

  bool operator==(const Ratio& other) const {
    return mNumerator == other.mNumerator && mDenominator == other.mDenominator;
  }
  bool operator!=(const Ratio& other) const { return !(*this == other); }

  int32_t mNumerator = 1;
  int32_t mDenominator = 1;
};

}  // namespace Nimb
