#include "game/hud/WhetherTimeControl.h"

#include <algorithm>
#include <cmath>

#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/sound/SoundCache.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/MemoryImage.h"

namespace zorel {
namespace green_vale {

namespace {

const char kImages[] = "root/whether_time_ctrl/";

Nimb::Image* skin_image(const char* name) {
  lumora::Skin* main = lumora::skin();
  return main ? main->image(std::string(kImages) + name) : nullptr;
}

// The box of a picture's pixels that are not clear; the whole picture when they cannot be read.
// The pixels are read in the form the picture holds them, which leaves that form as it is.
Nimb::Rect opaque_box(Nimb::Image& image) {
  const int w = image.GetWidth(), h = image.GetHeight();
  auto* memory = dynamic_cast<Nimb::MemoryImage*>(&image);
  if (memory == nullptr) return Nimb::Rect(0, 0, w, h);
  const bool palette = !memory->mBits && memory->HasPaletteForm();
  const uint32_t* bits = palette ? nullptr : memory->GetBits();
  if (!palette && bits == nullptr) return Nimb::Rect(0, 0, w, h);
  auto alpha = [&](int i) { return (palette ? memory->mColorTable[memory->mColorIndices[i]] : bits[i]) >> 24; };
  int left = w, top = h, right = -1, bottom = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (alpha(y * w + x)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < 0) return Nimb::Rect();
  return Nimb::Rect(left, top, right - left + 1, bottom - top + 1);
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
  // Read while the screen is made rather than in the first update of play.
  if (pointer_) pointer_opaque_ = opaque_box(*pointer_);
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
  marked_ = false;
}

void WhetherTimeControl::set_small(bool small) {
  if (small == small_) return;
  small_ = small;
  marked_ = false;
}

void WhetherTimeControl::set_time(float seconds_left) {
  time_left_ = seconds_left;
  if (seconds_left >= 5.0f) return;
  const int second = static_cast<int>(seconds_left);
  if (second == last_tick_) return;
  last_tick_ = second;
  ++ticks_;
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

Nimb::Rect WhetherTimeControl::pointer_reach_(float angle) {
  if (pointer_opaque_.IsEmpty()) return Nimb::Rect();
  // The blit takes a drawn pixel d to the source through the turn by `angle` about the centre,
  // so a source corner s lands at the centre plus s - centre turned back by `angle`.
  const double c = std::cos(double(angle)), s = std::sin(double(angle));
  const double cx = rotate_center_.x(), cy = rotate_center_.y();
  // A filtered sample reads the texel past the one it falls on: a texel of clear neighbours
  // beside the box still takes colour.
  const Nimb::Rect& o = pointer_opaque_;
  const double xs[] = {double(o.x - 1), double(o.x + o.width + 1)}, ys[] = {double(o.y - 1), double(o.y + o.height + 1)};
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  for (double x : xs)
    for (double y : ys) {
      const double dx = x - cx, dy = y - cy;
      const double px = rotate_pos_.x() + cx + dx * c + dy * s, py = rotate_pos_.y() + cy - dx * s + dy * c;
      left = std::min(left, px), right = std::max(right, px);
      top = std::min(top, py), bottom = std::max(bottom, py);
    }
  // Rounding of the turned rows' positions: two pixels more.
  const int l = int(std::floor(left)) - 2, t = int(std::floor(top)) - 2;
  return Nimb::Rect(l, t, int(std::ceil(right)) + 2 - l, int(std::ceil(bottom)) + 2 - t);
}

void WhetherTimeControl::mark_changes() {
  const float angle = pointer_angle();
  if (!marked_ || small_ || pointer_ == nullptr) {
    if (!marked_) mark_dirty();
    marked_ = true;
    marked_angle_ = angle;
    return;
  }
  if (angle == marked_angle_) return;
  mark_dirty(pointer_reach_(marked_angle_).Union(pointer_reach_(angle)));
  marked_angle_ = angle;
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
