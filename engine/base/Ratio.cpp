#include "engine/base/Ratio.h"

namespace Nimb {

Ratio::Ratio(int32_t numerator, int32_t denominator) { Set(numerator, denominator); }

void Ratio::Set(int32_t numerator, int32_t denominator) {
  // 64-bit so that the most negative value cannot overflow a remainder or a quotient.
  int64_t d = numerator;
  int64_t c = denominator;
  while (c != 0) {
    const int64_t r = d % c;
    d = c;
    c = r;
  }
  if (d == 0) {
    // Only 0 : 0 gets here; it stays as it is.
    mNumerator = 0;
    mDenominator = 0;
    return;
  }
  mNumerator = static_cast<int32_t>(numerator / d);
  mDenominator = static_cast<int32_t>(denominator / d);
}

}  // namespace Nimb
