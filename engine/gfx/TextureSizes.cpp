/*
 * Works out texture sides and repacks pixels by shifting and masking. FitTextureSize reads the
 * shared TextureLimits, so these must be set first: with the defaults every side comes out as 64.
 * Sides not forced to powers of two go through PreferredPieceSize and its table, built once on
 * first use.
 */
#include "engine/gfx/TextureSizes.h"

#include <array>
#include <cstdint>

#include "engine/gfx/Pixel16.h"
namespace Nimb {

namespace {

constexpr int kTableSize = 2048;

const std::array<int, kTableSize>& PieceSizeTable() {
  static const std::array<int, kTableSize> table = [] {
    std::array<int, kTableSize> t{};
    for (int i = 0; i < kTableSize; ++i) {
      const int p = RoundUpToPowerOfTwo(i);
      if (p - i <= 64) {
        t[i] = p;
        continue;
      }
      // Halving ends at 64 at the latest, where the remainder is below 64. A side of 300 gives
      // 256, with 44 left; 600 goes from 512 through 256 and 128, each leaving 88, down to 64.
      int d = p / 2;
      while (i % d >= 64 && !IsPowerOfTwo(i % d)) d /= 2;
      t[i] = d;
    }
    return t;
  }();
  return table;
}

}  // namespace

TextureLimits& GetTextureLimits() {
  static TextureLimits limits;
  return limits;
}

void ResetTextureLimits() { GetTextureLimits() = TextureLimits(); }

int RoundUpToPowerOfTwo(int n) {
  int p = 1;
  while (p < n && p < (1 << 30)) p <<= 1;
  return p;
}

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

int PreferredPieceSize(int i) {
  if (i < 0) i = 0;
  if (i >= kTableSize) return RoundUpToPowerOfTwo(i);
  return PieceSizeTable()[i];
}

void FitTextureSize(int& w, int& h, bool edge, int flags) {
  const TextureLimits& lim = GetTextureLimits();
  if (flags & kTextureFlagSmallPieces) {
    w = h = 64;
    return;
  }
  if (edge || (flags & kTextureFlagPowerOfTwo)) {
    w = w >= lim.maxWidth ? lim.maxWidth : RoundUpToPowerOfTwo(w);
    h = h >= lim.maxHeight ? lim.maxHeight : RoundUpToPowerOfTwo(h);
  } else {
    w = w >= lim.maxWidth ? lim.maxWidth : PreferredPieceSize(w);
    h = h >= lim.maxHeight ? lim.maxHeight : PreferredPieceSize(h);
  }
  if (w < lim.minWidth) w = lim.minWidth;
  if (h < lim.minHeight) h = lim.minHeight;
  // Widened to 64 bits: an aspect limit of 65536 times a side overflows an int.
  const int64_t ratio = lim.maxAspectRatio > 0 ? lim.maxAspectRatio : 1;
  // The short side is doubled, so a power of two stays one: 1024 x 64 with a limit of 8 becomes
  // 1024 x 128.
  if (h < w) {
    while (h * ratio < w) h *= 2;
  } else if (w < h) {
    while (w * ratio < h) w *= 2;
  }
}

uint16_t ToA4R4G4B4(uint32_t p) {
  // Keeps the high four bits of each channel: 0x12345678 becomes 0x1357, which reads back as
  // 0x10305070.
  return uint16_t(((p >> 16) & 0xF000) | ((p >> 12) & 0x0F00) | ((p >> 8) & 0x00F0) | ((p >> 4) & 0x000F));
}

uint16_t ToR5G6B5(uint32_t p) { return uint16_t(To565(p)); }

uint32_t FromA4R4G4B4(uint16_t d) {
  const uint32_t t = d;
  return ((t & 0xF000) << 16) | ((t & 0x0F00) << 12) | ((t & 0x00F0) << 8) | ((t & 0x000F) << 4);
}

uint32_t FromR5G6B5(uint16_t d) {
  const uint32_t t = d;
  return 0xFF000000u | ((t & 0xF800) << 8) | ((t & 0x07E0) << 5) | ((t & 0x001F) << 3);
}

}  // namespace Nimb
