/*
 * Builds the clamped table once, on the first call, and returns the same static array to every
 * caller.
 */
#include "engine/gfx/SaturationTable.h"

#include <array>

namespace Nimb {

const uint8_t* GetSaturationTable() {
  static const std::array<uint8_t, kSaturationTableSize> table = [] {
    std::array<uint8_t, kSaturationTableSize> t{};
    for (int i = 0; i < kSaturationTableSize; ++i) t[i] = uint8_t(i <= 255 ? i : 255);
    return t;
  }();
  return table.data();
}

}  // namespace Nimb
