#pragma once
// The field points of the item records: x, then y, one int32 each.
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/math/Point2.h"

namespace zorel {
namespace green_vale {

inline void write_point(io::OStream& out, const math::Point2I& point) {
  io::write_int32(out, point.x());
  io::write_int32(out, point.y());
}

inline void read_point(io::IStream& in, math::Point2I& point) {
  int32_t x = 0;
  int32_t y = 0;
  io::read_int32(in, x);
  io::read_int32(in, y);
  point = math::Point2I(x, y);
}

}  // namespace green_vale
}  // namespace zorel
