/*
 * Places a picture on the farm field together with the grid rectangle it covers, and moves both
 * between saves, location documents and the screen. An obstacle is built either by make_obstacle
 * from an xml element or by read from a stream, and both end with the picture looked up by name in
 * the skin. Only the name is saved; the image pointer is borrowed and found afresh. The rectangle
 * and the picture offset are separate, so shifting the picture leaves the covered cells alone.
 */
#include "game/farm/Obstacle.h"

#include <vector>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/xml/Node.h"
#include "engine/base/StringUtil.h"
#include "engine/gfx/Graphics.h"
#include "game/app/TextLists.h"

namespace zorel {
namespace green_vale {

Obstacle::Obstacle(const math::Point2I& position, const math::Dimensions2I& dimensions, const std::string& image_name,
                   const math::Vector2I& image_offset)
    : position_(position), dimensions_(dimensions), image_name_(image_name), image_offset_(image_offset) {
  fetch_image_();
}

void Obstacle::draw(Nimb::Graphics* g) {
  // An obstacle without a picture is legitimate: it still has its rectangle and draws nothing.
  if (!image_ || !g) return;
  // field_sum clamps instead of wrapping: an x of 2147483647 with an offset of 10 stays
  // 2147483647.
  g->DrawImage(image_, field_sum(position_.x(), image_offset_.x()), field_sum(position_.y(), image_offset_.y()));
}

void Obstacle::set_image(const std::string& name) {
  image_name_ = name;
  fetch_image_();
}

bool Obstacle::same_place(const Obstacle& other) const {
  return position_ == other.position_ && dimensions_ == other.dimensions_ &&
         draw_priority_offset_ == other.draw_priority_offset_;
}

void Obstacle::fetch_image_() {
  // Dropping the old pointer first means an empty name or an absent skin leaves no picture, not
  // the previous one.
  image_ = nullptr;
  if (image_name_.empty()) return;
  if (lumora::Skin* skin = lumora::skin()) image_ = skin->find_image("root/obstacles/" + image_name_);
}

io::OStream& Obstacle::write(io::OStream& out, const Obstacle& obstacle) {
  io::write_int32(out, 0);
  io::write_int32(out, obstacle.position_.x());
  io::write_int32(out, obstacle.position_.y());
  io::write_int32(out, obstacle.dimensions_.width());
  io::write_int32(out, obstacle.dimensions_.height());
  io::write_int32(out, obstacle.draw_priority_offset_);
  io::write_string(out, obstacle.image_name_);
  io::write_int32(out, obstacle.image_offset_.x());
  io::write_int32(out, obstacle.image_offset_.y());
  return out;
}

io::IStream& Obstacle::read(io::IStream& in, Obstacle& obstacle) {
  // The locals start from the obstacle's present values, so a number that read_int32 leaves
  // untouched keeps its old value. Fields must be read in exactly the order write puts them out.
  int32_t version = 0, x = obstacle.position_.x(), y = obstacle.position_.y();
  int32_t w = obstacle.dimensions_.width(), h = obstacle.dimensions_.height();
  int32_t ox = obstacle.image_offset_.x(), oy = obstacle.image_offset_.y();
  io::read_int32(in, version);
  io::read_int32(in, x);
  io::read_int32(in, y);
  io::read_int32(in, w);
  io::read_int32(in, h);
  io::read_int32(in, obstacle.draw_priority_offset_);
  in.read_string(obstacle.image_name_);
  io::read_int32(in, ox);
  io::read_int32(in, oy);
  obstacle.position_ = math::Point2I(x, y);
  obstacle.dimensions_ = math::Dimensions2I(w, h);
  obstacle.image_offset_ = math::Vector2I(ox, oy);
  obstacle.fetch_image_();
  return in;
}

namespace {

// True means only that the attribute exists; its text may still yield no numbers, so callers check
// the count themselves.
bool read_numbers(const lumora::xml::Node& element, const std::string& attribute, std::vector<int32_t>& numbers) {
  numbers.clear();
  const lumora::xml::Attribute* found = element.attribute(attribute);
  if (!found) return false;
  parse_numbers(numbers, Nimb::WStringToString(found->value()).c_str());
  return true;
}

}  // namespace

// The outputs are written only on success, so on false the caller's values stand. Extra numbers
// are ignored: "120;40;7" gives 120 and 40.
bool read_pair(const lumora::xml::Node& element, const std::string& attribute, int& first, int& second) {
  std::vector<int32_t> numbers;
  if (!read_numbers(element, attribute, numbers) || numbers.size() < 2) return false;
  first = numbers[0];
  second = numbers[1];
  return true;
}

std::shared_ptr<Obstacle> make_obstacle(const lumora::xml::Node& element) {
  math::Point2I position(0, 0);
  math::Dimensions2I dimensions(0, 0);
  if (element.attribute("position") && element.attribute("dimensions")) {
    int x = 0, y = 0, w = 0, h = 0;
    // A pair of fewer than two numbers is a data error: the rectangle stays empty.
    if (read_pair(element, "position", x, y) && read_pair(element, "dimensions", w, h)) {
      position = math::Point2I(x, y);
      dimensions = math::Dimensions2I(w, h);
    }
  }
  std::string image;
  if (const lumora::xml::Attribute* found = element.attribute("image")) image = Nimb::WStringToString(found->value());
  math::Vector2I offset(0, 0);
  std::vector<int32_t> numbers;
  // Stricter than read_pair: three numbers here leave the offset at 0, 0, while a position of
  // three would use its first two.
  if (read_numbers(element, "image_offset", numbers) && numbers.size() == 2) offset = math::Vector2I(numbers[0], numbers[1]);
  auto obstacle = std::make_shared<Obstacle>(position, dimensions, image, offset);
  // The constructor takes no priority, so it is set afterwards; without the attribute it stays 0.
  if (const lumora::xml::Attribute* found = element.attribute("draw_priority_offset")) {
    obstacle->set_draw_priority_offset(found->as_int());
  }
  return obstacle;
}

}  // namespace green_vale
}  // namespace zorel
