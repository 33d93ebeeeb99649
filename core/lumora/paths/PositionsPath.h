#pragma once
// An ordered list of integer points that something moves along. A path is built point by
// point or read from an image in which an artist painted its points: every pixel whose value
// is not 0 is a point, and the pixels' colour values give the order, so a path is painted in
// increasing colours. The whole path can be moved, rotated, scaled and mirrored, and is kept
// in the object streams.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/math/Point2.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace lumora {

class PositionsPath {
 public:
  // One painted pixel while an image is read: its 32-bit ARGB value and where it lies.
  struct PixelPoint {
    uint32_t value = 0;
    math::Point2I position{0, 0};
  };
  using Order = std::function<bool(const PixelPoint&, const PixelPoint&)>;
  // Colour values compared as unsigned integers.
  static bool default_order(const PixelPoint& a, const PixelPoint& b) { return a.value < b.value; }

  PositionsPath();
  // A null image gives an empty path.
  explicit PositionsPath(Nimb::Image* image);
  PositionsPath(Nimb::Image* image, const Order& order);
  PositionsPath(const PositionsPath& other);
  PositionsPath& operator=(const PositionsPath& other);
  ~PositionsPath();

  // Replaces the path with the points painted in the image.
  void load(Nimb::Image* image);
  void load(Nimb::Image* image, const Order& order);

  void add(const math::Point2I& point);
  void append(const math::Point2I* points, int count);
  void push_front(const math::Point2I& point);
  void clear();
  int size() const;
  bool empty() const;

  // Raises for an index at or beyond the size.
  math::Point2I& position(int index);
  const math::Point2I& position(int index) const;

  void translate(const math::Point2I& offset);
  // Each point turns about the centre; coordinates are rounded by adding 0.5 and truncating.
  void rotate(float angle, const math::Point2I& centre);
  void scale(float sx, float sy, const math::Point2I& centre);
  // About the image the path was read from.
  void mirror_horizontally();
  void mirror_vertically();
  // Every point inside the rectangle, both edges included; true for an empty path.
  bool is_inside(const math::Point2I& position, const math::Point2I& size) const;

  int width() const;
  int height() const;
  void set_image_size(int width, int height);

  // Reads the record after the stream header: version, width, height, count (-2 announces
  // a second count word), points. False when the stream runs short or the count cannot fit
  // in the bytes left (the path is then left empty).
  bool read(io::IStream& in);
  void write(io::OStream& out) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

io::IStream& operator>>(io::IStream& in, PositionsPath& path);
io::OStream& operator<<(io::OStream& out, const PositionsPath& path);

}  // namespace lumora
}  // namespace zorel
