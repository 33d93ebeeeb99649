#include "game/hud/WhetherTimeControl.h"

#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/sound/SoundCache.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"

namespace zorel {
namespace green_vale {

namespace {

const char kImages[] = "root/whether_time_ctrl/";

Nimb::Image* skin_image(const char* name) {
  lumora::Skin* main = lumora::skin();
  return main ? main->image(std::string(kImages) + name) : nullptr;
}

}  // namespace

WhetherTimeControl::WhetherTimeControl(lumora::Control* parent, const std::string& path)
    : lumora::Control(parent, path, lumora::lang_property_manager_id),
      props_("root/controls/time", lumora::lang_property_manager_id) {
  back_ = skin_image("back");
  fore_ = skin_image("fore");
  small_back_ = skin_image("small_back");
  small_fore_ = skin_image("small_fore");
  pointer_ = skin_image("pointer");
  rotate_pos_ = props_.get_position("rotate_pos", rotate_pos_,
                                    properties::make_property_value_updater<const math::Point2I&>(
                                        [this](const math::Point2I& p) { rotate_pos_ = p; }));
  rotate_center_ = props_.get_position("rotate_center", rotate_center_,
                                       properties::make_property_value_updater<const math::Point2I&>(
                                           [this](const math::Point2I& p) { rotate_center_ = p; }));
  min_angle_ = props_.get_float("min_angle", min_angle_,
                                properties::make_property_value_updater<float>([this](float a) { min_angle_ = a; }));
  max_angle_ = props_.get_float("max_angle", max_angle_,
                                properties::make_property_value_updater<float>([this](float a) { max_angle_ = a; }));
}

void WhetherTimeControl::set_weather(int weather) {
  if (weather == weather_) return;
  weather_ = weather;
  weather_image_cache_ = nullptr;
  weather_image_loaded_ = false;
}

void WhetherTimeControl::set_time(float seconds_left) {
  time_left_ = seconds_left;
  if (seconds_left >= 5.0f) return;
  const int second = static_cast<int>(seconds_left);
  if (second == last_tick_) return;
  last_tick_ = second;
  lumora::play_sound("data/sounds/tick", false, true);
}

float WhetherTimeControl::pointer_angle() const {
  // A day without length has not begun: dividing by it would send the pointer nowhere.
  if (!(day_length_ > 0.0f)) return min_angle_;
  return min_angle_ + ((day_length_ - time_left_) / day_length_) * (max_angle_ - min_angle_);
}

Nimb::Image* WhetherTimeControl::weather_image_() {
  if (weather_image_loaded_) return weather_image_cache_;
  weather_image_loaded_ = true;
  static const char* const names[] = {"normal", "sun", "rain"};
  if (weather_ < 0 || weather_ > 2) return weather_image_cache_ = nullptr;
  lumora::Skin* main = lumora::skin();
  weather_image_cache_ = main ? main->image(std::string(kImages) + names[weather_]) : nullptr;
  return weather_image_cache_;
}

void WhetherTimeControl::on_draw(Nimb::Graphics* g) {
  const int width = dimensions().width();
  Nimb::Image* weather = weather_image_();
  if (small_) {
    const int left = small_back_ ? width - small_back_->GetWidth() : width;
    if (small_back_) g->DrawImage(small_back_, left, 0);
    if (weather) g->DrawImage(weather, width - weather->GetWidth(), 0);
    if (small_fore_) g->DrawImage(small_fore_, left, 0);
    return;
  }
  if (back_) g->DrawImage(back_, 0, 0);
  if (pointer_)
    g->DrawImageRotatedF(pointer_, static_cast<float>(rotate_pos_.x()), static_cast<float>(rotate_pos_.y()),
                         pointer_angle(), static_cast<float>(rotate_center_.x()),
                         static_cast<float>(rotate_center_.y()));
  if (weather) g->DrawImage(weather, width - weather->GetWidth(), 0);
  if (fore_) g->DrawImage(fore_, 0, 0);
}

}  // namespace green_vale
}  // namespace zorel
