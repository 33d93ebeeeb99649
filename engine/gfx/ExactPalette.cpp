/*
 * Finds each pixel's colour by binary search in a sorted table; a parallel table gives its palette
 * index, so inserting a colour never renumbers indices already written.
 */
#include "engine/gfx/ExactPalette.h"

#include <cstring>

namespace Nimb {

bool BuildExactPalette(const uint32_t* pixels, int width, int height, uint8_t* indices,
                       uint32_t* palette, int* colorCount) {
  // Values found so far, sorted as unsigned numbers, each with the palette index it was given.
  uint32_t sorted[256];
  uint8_t sortedIndex[256];
  int count = 0;
  // Multiplied in 64 bits so large sizes do not overflow; an empty picture succeeds with no
  // colours.
  const int64_t total = (width > 0 && height > 0) ? int64_t(width) * height : 0;

  if (total > 0) {
    palette[0] = sorted[0] = pixels[0];
    sortedIndex[0] = 0;
    indices[0] = 0;
    count = 1;
  }
  for (int64_t i = 1; i < total; ++i) {
    const uint32_t value = pixels[i];
    int lo = 0, hi = count - 1, mid = (count - 1) / 2;
    bool found = false;
    while (lo <= hi) {
      mid = (lo + hi) / 2;
      if (sorted[mid] == value) {
        found = true;
        break;
      }
      if (sorted[mid] < value)
        lo = mid + 1;
      else
        hi = mid - 1;
    }
    if (found) {
      indices[i] = sortedIndex[mid];
      continue;
    }
    // A 257th distinct value: the tables are full and its index would not fit a byte.
    if (count == 256) {
      if (colorCount) *colorCount = count;
      return false;
    }
    // The failed search leaves mid next to the gap. With 10 and 30 stored, mid ends at 1: 20 goes
    // in at 1, 40 at 2.
    const int pos = sorted[mid] < value ? mid + 1 : mid;
    std::memmove(sorted + pos + 1, sorted + pos, sizeof(uint32_t) * size_t(count - pos));
    std::memmove(sortedIndex + pos + 1, sortedIndex + pos, size_t(count - pos));
    sorted[pos] = value;
    sortedIndex[pos] = uint8_t(count);
    palette[count] = value;
    indices[i] = uint8_t(count);
    ++count;
  }
  if (colorCount) *colorCount = count;
  return true;
}

}  // namespace Nimb
