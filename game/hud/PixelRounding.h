#pragma once
// Pixel sizes and alphas computed from fractions: add a half and truncate (toward zero, so
// -0.7 gives 0, not -1, as the drawing code has always done).
namespace zorel {
namespace green_vale {

inline int round_pixels(float value) { return static_cast<int>(value + 0.5f); }

}  // namespace green_vale
}  // namespace zorel
