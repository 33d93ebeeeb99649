#pragma once
// One horizontal run of pixels for the scan-line fills: row, first column, pixel count.
#include <cstdint>

namespace Nimb {

struct Span {
  int32_t y = 0;
  int32_t x = 0;
  int32_t width = 0;
};

}  // namespace Nimb
