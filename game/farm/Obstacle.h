#pragma once
// A picture on the farm field that also occupies a rectangle of the walk grid: the scenery
// of a location, the shown level of a storage, the well and its pail, the power-ups and the
// bed of every ridge. The obstacle itself never touches the walk grid; whoever puts it on
// or takes it off the field does.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"
#include "core/math/Vector2.h"
#include "game/items/VisualObject.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io
namespace lumora {
namespace xml {
class Node;
}
}  // namespace lumora

namespace green_vale {

// Positions and sizes come from saves and data files and may be anything: their sums are
// kept within the int range instead of overflowing.
inline int field_sum(int64_t a, int64_t b) {
  const int64_t sum = a + b;
  return static_cast<int>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, sum)));
}

class Obstacle : public VisualObject {
 public:
  Obstacle() = default;
  // The picture is the skin image "root/obstacles/" + image name, or none.
  Obstacle(const math::Point2I& position, const math::Dimensions2I& dimensions, const std::string& image_name,
           const math::Vector2I& image_offset);

  int draw_order() override { return field_sum(position_.y(), draw_priority_offset_); }
  void draw(Nimb::Graphics* g) override;

  const math::Point2I& position() const { return position_; }
  const math::Dimensions2I& dimensions() const { return dimensions_; }
  int draw_priority_offset() const { return draw_priority_offset_; }
  const std::string& image_name() const { return image_name_; }
  const math::Vector2I& image_offset() const { return image_offset_; }
  Nimb::Image* image() const { return image_; }

  void set_position(const math::Point2I& position) { position_ = position; }
  void set_dimensions(const math::Dimensions2I& dimensions) { dimensions_ = dimensions; }
  void set_draw_priority_offset(int offset) { draw_priority_offset_ = offset; }
  void set_image_offset(const math::Vector2I& offset) { image_offset_ = offset; }
  // Stores the name and fetches the picture again.
  void set_image(const std::string& name);

  // Same rectangle and draw priority; the picture is not compared.
  bool same_place(const Obstacle& other) const;

  // int32 0, position, dimensions, draw priority offset, image name, image offset.
  static io::OStream& write(io::OStream& out, const Obstacle& obstacle);
  // Ends by fetching the picture by its saved name.
  static io::IStream& read(io::IStream& in, Obstacle& obstacle);

 private:
  void fetch_image_();

  math::Point2I position_{0, 0};
  math::Dimensions2I dimensions_{0, 0};
  int draw_priority_offset_ = 0;
  std::string image_name_;
  math::Vector2I image_offset_{0, 0};
  Nimb::Image* image_ = nullptr;  // owned by the skin
};

// An obstacle from an "obstacle" or "dynamic_obstacle" element of a location document:
// position and dimensions (taken only together), image, image_offset (exactly two numbers),
// draw_priority_offset; every attribute may be missing.
std::shared_ptr<Obstacle> make_obstacle(const lumora::xml::Node& element);

// The first two numbers of a pair attribute ("120; 40", "120;40", "120,40"); false when the
// attribute is missing or holds fewer than two.
bool read_pair(const lumora::xml::Node& element, const std::string& attribute, int& first, int& second);

}  // namespace green_vale
}  // namespace zorel
