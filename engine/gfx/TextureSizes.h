#pragma once
// The texture limits the 3-D device reports and the rules that turn an image side into a
// texture side: powers of two, preferred piece sizes, and the device's aspect limit. Also the
// conversions between 32-bit pixels and the two 16-bit texel forms.
#include <cstdint>

namespace Nimb {

// Texture format codes (a bit set).
constexpr int kTextureFormatNone = 0;
constexpr int kTextureFormatA8R8G8B8 = 1;
constexpr int kTextureFormatA4R4G4B4 = 2;
constexpr int kTextureFormatR5G6B5 = 4;
constexpr int kTextureFormatPalette8 = 8;

// Bits of an image's texture flags.
constexpr int kTextureFlagPowerOfTwo = 1;     // pieces as large as the next power of two
constexpr int kTextureFlagSmallPieces = 2;    // 64 x 64 pieces
constexpr int kTextureFlagAllowA4R4G4B4 = 4;  // images with alpha may take 16-bit texels
constexpr int kTextureFlagNoR5G6B5 = 8;       // opaque images stay 32-bit

// The largest texture side any device is given (the 3-D display cuts larger ones to it): an
// image no larger than this square is one texture on every device.
constexpr int kLargestTextureSide = 2048;

// Process-wide, as the device that set them is the only one drawing.
struct TextureLimits {
  int minWidth = 64;
  int minHeight = 64;
  int maxWidth = 64;
  int maxHeight = 64;
  int maxAspectRatio = 1;
  int supportedFormats = 0;
};

TextureLimits& GetTextureLimits();
// Back to the values before any device was made.
void ResetTextureLimits();

// The smallest power of two not below n (1 for n <= 1).
int RoundUpToPowerOfTwo(int n);
// Exactly one bit set (false for 0 and negative numbers).
bool IsPowerOfTwo(int n);
// The preferred piece side for an image side of i (0 to 2047): the next power of two when that
// adds at most 64, else a smaller power of two that leaves a short or power-of-two last piece.
int PreferredPieceSize(int i);
// The texture size for a piece of w x h; edge pieces (the right column, the bottom row) and
// images with kTextureFlagPowerOfTwo round up to powers of two, others take preferred sizes.
void FitTextureSize(int& width, int& height, bool edge, int flags);

uint16_t ToA4R4G4B4(uint32_t pixel);
uint16_t ToR5G6B5(uint32_t pixel);
// Each channel in the high bits of its byte, the low bits 0; R5G6B5 reads back opaque.
uint32_t FromA4R4G4B4(uint16_t texel);
uint32_t FromR5G6B5(uint16_t texel);

}  // namespace Nimb
