#pragma once
// A row of heart pictures centred on a point: an amount shown as whole hearts and one shrunk
// heart for the remainder (a bug's strength, a plant's thirst, the helper's hunger). Its
// property node gives "max_hearts", "center_offset" and the heart "image" (group "common").
#include <string>

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/math/Point2.h"
#include "core/math/Vector2.h"

namespace Nimb {
class Graphics;
class Image;
}  // namespace Nimb

namespace zorel {
namespace green_vale {

// The rows a farm day shows, by property node: over a pest under attack (a weak or a strong
// one), a plant under attack, a thirsty plant and the hungry helper.
constexpr const char* kAttackBugHearts = "root/progresses/attack_bug";
constexpr const char* kAttackStrongBugHearts = "root/progresses/attack_bug_strong";
constexpr const char* kAttackPlantHearts = "root/progresses/attack_vegetation";
constexpr const char* kPlantHungerHearts = "root/progresses/vegetation_hunger";
constexpr const char* kHelperHungerHearts = "root/progresses/helper_hunger";

// Makes ready to draw (make_ready_to_draw) the heart picture of each of these rows, loading it:
// the day's first row would otherwise read it from its file inside a frame.
void make_day_hearts_ready_to_draw();

class HeartProgress {
 public:
  explicit HeartProgress(const std::string& path);
  HeartProgress(const HeartProgress&) = delete;
  HeartProgress& operator=(const HeartProgress&) = delete;

  // The amount a full row of "max_hearts" hearts stands for.
  void set_total(float total) { total_ = total; }
  void set_value(float value) { value_ = value; }
  void set_position(const math::Point2I& position) { position_ = position; }
  // Clamped to 0..1; below 1 the hearts are blended onto the target.
  void set_alpha(float alpha);
  float alpha() const { return alpha_; }
  Nimb::Image* image() const { return image_; }
  void draw(Nimb::Graphics* g);

 private:
  void set_image_(const std::string& name);

  float total_ = 0.0f;
  float value_ = 0.0f;
  int max_hearts_ = 0;
  float alpha_ = 1.0f;
  math::Point2I position_{0, 0};
  math::Vector2I center_offset_{0, 0};
  Nimb::Image* image_ = nullptr;
  lumora::LumoraPropertyHolder holder_;
};

}  // namespace green_vale
}  // namespace zorel
