#pragma once
// How each value type of the animation's keys is stored, blended and stepped: one overload
// per type, so that the interpolator templates stay the same for all of them.
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include "core/animation/RgbaF.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"

namespace zorel {
namespace g {

using lumora::a3d::RgbaF;
using math::QuaternionF;
using math::Vector3F;

// ---- stored form: little-endian int32 or raw IEEE singles, component by component ----

inline void read_value(io::IStream& in, int32_t& v) { io::read_int32(in, v); }
inline void read_value(io::IStream& in, float& v) { io::read_int32(in, v); }
inline void read_value(io::IStream& in, std::string& v) { in.read_string(v); }
inline void read_value(io::IStream& in, Vector3F& v) {
  float x = 0, y = 0, z = 0;
  io::read_int32(in, x);
  io::read_int32(in, y);
  io::read_int32(in, z);
  if (!in.failed()) v = Vector3F(x, y, z);
}
inline void read_value(io::IStream& in, QuaternionF& v) {
  io::read_int32(in, v.x);
  io::read_int32(in, v.y);
  io::read_int32(in, v.z);
  io::read_int32(in, v.w);
}
inline void read_value(io::IStream& in, RgbaF& v) {
  io::read_int32(in, v.r);
  io::read_int32(in, v.g);
  io::read_int32(in, v.b);
  io::read_int32(in, v.a);
}

inline void write_value(io::OStream& out, int32_t v) { io::write_int32(out, v); }
inline void write_value(io::OStream& out, float v) { io::write_int32(out, v); }
inline void write_value(io::OStream& out, const std::string& v) { io::write_string(out, v); }
inline void write_value(io::OStream& out, const Vector3F& v) {
  io::write_int32(out, v.x());
  io::write_int32(out, v.y());
  io::write_int32(out, v.z());
}
inline void write_value(io::OStream& out, const QuaternionF& v) {
  for (float f : {v.x, v.y, v.z, v.w}) io::write_int32(out, f);
}
inline void write_value(io::OStream& out, const RgbaF& v) {
  for (float f : {v.r, v.g, v.b, v.a}) io::write_int32(out, f);
}

// The fewest bytes one stored value takes, for checking counts against the bytes left.
template <typename T>
constexpr int64_t stored_size() {
  if constexpr (std::is_same<T, std::string>::value) return 4;
  else if constexpr (std::is_same<T, Vector3F>::value) return 12;
  else if constexpr (std::is_same<T, QuaternionF>::value || std::is_same<T, RgbaF>::value) return 16;
  else return 4;
}

// ---- blends by u in [0, 1), single precision ----

inline float blend(float a, float b, float u) { return a + u * (b - a); }
inline Vector3F blend(const Vector3F& a, const Vector3F& b, float u) {
  return Vector3F(blend(a.x(), b.x(), u), blend(a.y(), b.y(), u), blend(a.z(), b.z(), u));
}
inline RgbaF blend(const RgbaF& a, const RgbaF& b, float u) {
  return RgbaF(blend(a.r, b.r, u), blend(a.g, b.g, u), blend(a.b, b.b, u), blend(a.a, b.a, u));
}
// The spherical blend along the shorter arc; near-equal rotations blend linearly, since
// sin(theta) would vanish. Not normalised: the users normalise.
inline QuaternionF blend(const QuaternionF& a, const QuaternionF& b_in, float u) {
  QuaternionF b = b_in;
  float c = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (c < 0.0f) {
    b = QuaternionF(-b.x, -b.y, -b.z, -b.w);
    c = -c;
  }
  float wa, wb;
  if (1.0f - c > 0.01f) {
    float theta = std::acos(c);
    float s = std::sin(theta);
    wa = std::sin((1.0f - u) * theta) / s;
    wb = std::sin(u * theta) / s;
  } else {
    wa = 1.0f - u;
    wb = u;
  }
  return QuaternionF(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w);
}

}  // namespace g
}  // namespace zorel
