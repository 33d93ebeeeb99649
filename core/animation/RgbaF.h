#pragma once
// The float colour of animated values (streams of older builds name it zorel::g::RgbaF).

namespace zorel {
namespace lumora {
namespace a3d {

struct RgbaF {
  float r = 0, g = 0, b = 0, a = 0;

  RgbaF() = default;
  RgbaF(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
  bool operator==(const RgbaF& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
