#pragma once
// How far apart two colours read for the eye: the ratio of their relative luminances (each
// channel made linear from sRGB), 1 for the same colour up to 21 for black on white. Body text
// reads well from 4.5 on.
#include <cmath>
#include <cstdint>

namespace gametest {

inline double relative_luminance(int r, int g, int b) {
  auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// The colours as 0xAARRGGBB (alpha ignored).
inline double contrast_ratio(uint32_t a, uint32_t b) {
  const double la = relative_luminance((a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF);
  const double lb = relative_luminance((b >> 16) & 0xFF, (b >> 8) & 0xFF, b & 0xFF);
  return (std::fmax(la, lb) + 0.05) / (std::fmin(la, lb) + 0.05);
}

}  // namespace gametest
