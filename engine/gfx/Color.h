#pragma once
// The colour every drawing call passes: four plain ints, never clamped, so callers may carry
// values outside 0..255 through it (packing then spills into the neighbouring bytes).
#include <cstdint>

namespace Nimb {

class Color {
 public:
  int32_t red;
  int32_t green;
  int32_t blue;
  int32_t alpha;

  constexpr Color() : red(0), green(0), blue(0), alpha(255) {}
  constexpr Color(int r, int g, int b) : red(r), green(g), blue(b), alpha(255) {}
  constexpr Color(int r, int g, int b, int a) : red(r), green(g), blue(b), alpha(a) {}
  // Unpacks 0xAARRGGBB; a top byte of 0 gives a fully transparent colour.
  constexpr explicit Color(int packed)
      : red((packed >> 16) & 0xFF), green((packed >> 8) & 0xFF), blue(packed & 0xFF),
        alpha(static_cast<int>((static_cast<uint32_t>(packed) >> 24) & 0xFF)) {}

  // The same red, green and blue with alpha forced to 255 (frames in an opaque version of a colour).
  static constexpr Color Opaque(const Color& c) { return Color(c.red, c.green, c.blue, 255); }

  // Packs to 0xAARRGGBB without masking: an out-of-range channel spills into its neighbours.
  constexpr int ToInt() const {
    return static_cast<int>((static_cast<uint32_t>(alpha) << 24) | (static_cast<uint32_t>(red) << 16) |
                            (static_cast<uint32_t>(green) << 8) | static_cast<uint32_t>(blue));
  }

  constexpr bool operator==(const Color& o) const {
    return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
  }
  constexpr bool operator!=(const Color& o) const { return !(*this == o); }

  // White is what an untinted image is drawn with; both serve widgets as defaults.
  static const Color White;
  static const Color Black;
};

}  // namespace Nimb
