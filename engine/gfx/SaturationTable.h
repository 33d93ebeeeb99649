#pragma once
// The additive drawing table: entry i is i up to 255 and 255 above, so adding two channel values
// and looking the sum up saturates. The application owns the table; until it exists this one
// serves.
#include <cstdint>

namespace Nimb {

constexpr int kSaturationTableSize = 512;

// 512 bytes.
const uint8_t* GetSaturationTable();

}  // namespace Nimb
