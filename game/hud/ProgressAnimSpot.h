#pragma once
// The skill progress bar of the level-up panel and the item statistics: two bar pictures, the
// part up to the value and the part from it to a previewed next value, over an optional empty
// track ("image_back", the bar's whole length), and a glass shine ("glass") at the spot's own position.
// The two pictures are the last frames of the sprite animations "image" and "image_next" of
// "root/level_up/progresses/<name>/progress" (group "common"), prepared once.
#include <memory>
#include <string>

#include "core/lumora/gui/BasicSpot.h"
#include "core/lumora/gui/PropertySpotHolder.h"

namespace Nimb {
class Image;
class MemoryImage;
}  // namespace Nimb

namespace zorel {
namespace lumora {
class Control;
}

namespace green_vale {

class ProgressAnimSpot : public lumora::BasicSpot {
 public:
  ProgressAnimSpot(lumora::Control* owner, const std::string& name);
  ~ProgressAnimSpot() override;

  void set_value(float value) { value_ = value; }
  void set_next_value(float value) { next_value_ = value; }
  // Ends a preview.
  void reset_next_value() { next_value_ = value_; }
  // Kept only: the bar's pictures come from the animations, its size from construction.
  void set_bar_image(Nimb::Image* image) { bar_ = image; }
  float value() const { return value_; }
  float next_value() const { return next_value_; }

  void on_draw(Nimb::Graphics* g) override;

 private:
  std::unique_ptr<Nimb::MemoryImage> prepare_picture_(const std::string& key);

  float value_ = 0.0f;
  float next_value_ = 0.0f;
  Nimb::Image* glass_ = nullptr;
  Nimb::Image* bar_ = nullptr;
  Nimb::Image* track_ = nullptr;  // the empty track under the bars ("image_back"), if any
  lumora::PropertySpotHolder holder_;
  math::Point2I anim_pos_{0, 0};
  std::unique_ptr<Nimb::MemoryImage> value_picture_;
  std::unique_ptr<Nimb::MemoryImage> next_picture_;
};

// The bar of the skill-up notice: a background, one bar picture tinted twice (the value in
// "progress_color", the gain up to the next value in "next_progress_color") and the glass.
class SkillUpProgressSpot : public lumora::BasicSpot {
 public:
  SkillUpProgressSpot(lumora::Control* owner, const std::string& name);

  void on_draw(Nimb::Graphics* g) override;

  float value = 0.0f;
  float next_value = 0.0f;

 private:
  Nimb::Image* background_ = nullptr;
  Nimb::Image* glass_ = nullptr;
  Nimb::Image* bar_ = nullptr;
  lumora::PropertySpotHolder holder_;
  Nimb::Color next_color_;
  math::Point2I bar_offset_{0, 0};
  lumora::LumoraPropertyHolder own_holder_;
  Nimb::Color color_;
};

}  // namespace green_vale
}  // namespace zorel
