#pragma once
// A gauge picture: the fill picture rises from the bottom by a fraction of its fill height
// and is clipped by a mask; the storages, shop items and the well control draw their levels
// with it.
#include <memory>

#include "core/math/Point2.h"

namespace Nimb {
class Graphics;
class Image;
class MemoryImage;
}  // namespace Nimb

namespace zorel {
namespace green_vale {

class ChangeCapacityObject {
 public:
  // The background stays the caller's; the fill and the mask are copied.
  ChangeCapacityObject(Nimb::Image* background, Nimb::Image* fill, Nimb::Image* mask, int fill_height);
  ~ChangeCapacityObject();
  ChangeCapacityObject(const ChangeCapacityObject&) = delete;
  ChangeCapacityObject& operator=(const ChangeCapacityObject&) = delete;

  // Clamped to [0, 1]; the same value again changes nothing.
  void set_progress(float progress);
  float get_progress() const { return progress_; }
  void set_position(const math::Point2I& position) { position_ = position; }
  const math::Point2I& get_position() const { return position_; }
  // The mask's width and height.
  int get_width() const { return width_; }
  int get_height() const { return height_; }
  Nimb::Image* get_background() const { return background_; }

  // The background, then the gauge, both with their top-left corner at the position.
  void draw(Nimb::Graphics& g);

  // The composed gauge, and how many times it was composed.
  Nimb::MemoryImage* picture() const { return picture_.get(); }
  int picture_builds() const { return builds_; }

 private:
  void build_picture_();

  Nimb::Image* background_;
  std::unique_ptr<Nimb::MemoryImage> fill_, mask_, picture_;
  int fill_height_;
  float progress_ = 0;
  math::Point2I position_{0, 0};
  int width_ = 0, height_ = 0;
  int builds_ = 0;
};

}  // namespace green_vale
}  // namespace zorel
