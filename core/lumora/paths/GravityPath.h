#pragma once
// The point list that the game's animation controllers move things along (drops, come-ups,
// bug paths): they add a start and an end point and read the points back by index. It has
// the positions path's operations too: built from a picture whose painted pixels are the
// points (in colour order when several colours are used), a rectangle test, mirroring,
// translation, rotation and scaling about a centre.
#include "core/lumora/paths/PositionsPath.h"
#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"
#include "core/math/Vector2.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace lumora {

class GravityPath {
 public:
  GravityPath();
  // A null picture gives an empty path.
  explicit GravityPath(Nimb::Image* image);
  GravityPath(const GravityPath& other);
  GravityPath& operator=(const GravityPath& other);
  ~GravityPath();

  // The picture is drawn into a cleared scratch picture first, so what counts is what it
  // puts on transparent black. A null picture leaves the path as it is.
  void build_from_image(Nimb::Image* image);

  unsigned size() const;
  // Raises for an index at or past the size.
  math::Point2I position(unsigned index) const;

  void add(const math::Point2I& point);
  void add_front(const math::Point2I& point);
  void append(const math::Point2I* points, unsigned count);
  void clear();

  // Every point within the rectangle, edges included; true for an empty path.
  bool is_inside(const math::Point2I& position, const math::Dimensions2I& size) const;
  // About the picture the path was built from (0 by 0 for a path built point by point).
  void mirror_horizontally();
  void mirror_vertically();
  void translate(const math::Vector2I& offset);
  void rotate(float angle, const math::Point2I& centre);
  void scale(float fx, float fy, const math::Point2I& centre);

  int width() const { return path_.width(); }
  int height() const { return path_.height(); }

 private:
  PositionsPath path_;
};

}  // namespace lumora
}  // namespace zorel
