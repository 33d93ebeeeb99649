#pragma once
// A spot that plays a sprite-sheet animation: one image cut into frames by the frame data the
// skin keeps for it, advanced in whole milliseconds, drawn plain, mirrored, tinted, additive,
// rotated, scaled or through an extra placement matrix.
#include <memory>
#include <string>

#include "core/lumora/gui/BasicSpot.h"
#include "engine/base/Matrix3.h"
#include "engine/gfx/Color.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace lumora {

class AnimationData;

class AnimationSpot : public BasicSpot {
 public:
  AnimationSpot() = default;
  void on_draw(Nimb::Graphics* g) override;
  // One step of dt seconds; true when the frame changed or a pass ended.
  bool on_calculate(float dt) override;
  // Every integer move drops the sub-pixel part.
  void on_position_changed() override { fraction_x_ = fraction_y_ = 0.0f; }
  // A new spot (the caller's) with this one's animation settings, at time 0, not playing.
  virtual AnimationSpot* clone() const;

  // Takes the frame data from the main skin; the spot then has the animation's size.
  void set_animation(Nimb::Image* image);
  // With frame data already given (the skin's or a test's).
  void set_animation(Nimb::Image* image, std::shared_ptr<AnimationData> data);
  Nimb::Image* animation() const { return image_; }

  void set_play_time(float seconds);
  float play_time() const { return static_cast<float>(play_time_) / 1000.0f; }
  void set_time(float seconds);
  float time() const { return static_cast<float>(time_) / 1000.0f; }
  int frame_time_ms() const { return frame_time_; }

  void set_loop(bool on) { loop_ = on; }
  bool loop() const { return loop_; }
  void set_mirror(bool on) { mirror_ = on; }
  bool mirror() const { return mirror_; }
  void set_additive(bool on) { additive_ = on; }
  bool additive() const { return additive_; }
  void set_hide_when_stopped(bool on) { hide_when_stopped_ = on; }
  bool hide_when_stopped() const { return hide_when_stopped_; }
  void set_direction(int direction) { direction_ = direction; }
  int direction() const { return direction_; }
  const Nimb::Color& color() const { return color_; }
  void set_color(const Nimb::Color& color) { color_ = color; }
  float alpha() const;
  void set_alpha(float alpha);

  math::Point2F float_position() const;
  void set_float_position(float x, float y);
  float rotation() const { return rotation_; }
  void set_rotation(float radians) { rotation_ = radians; }
  float scale() const { return scale_; }
  void set_scale(float scale) { scale_ = scale; }
  const Nimb::Matrix3& transform() const { return transform_; }
  void set_transform(const Nimb::Matrix3& m);

  void play();
  void stop();
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool is_playing() const { return playing_ && !paused_; }
  bool is_stopped() const { return stopped_; }

  int current_frame() const;
  int frame_count() const;
  const Nimb::Rect& frame_rect() const { return frame_rect_; }
  const std::shared_ptr<AnimationData>& frame_data() const { return data_; }
  // The box of the current frame through the full placement; empty without a frame.
  Nimb::FRect bounds() const;
  // The spot's own placement followed by the extra transform (a point is the column (x, y, 1)).
  Nimb::Matrix3 placement() const;

 private:
  bool refresh_frame_();
  math::Point2I frame_offset_(bool mirrored) const;

  Nimb::Image* image_ = nullptr;
  std::shared_ptr<AnimationData> data_;
  int time_ = 0;
  int play_time_ = 0;
  int frame_time_ = 0;
  Nimb::Rect frame_rect_;
  int cached_frame_ = -1;
  bool playing_ = false;
  bool stopped_ = false;
  bool paused_ = false;
  bool loop_ = false;
  bool mirror_ = false;
  bool additive_ = false;
  bool hide_when_stopped_ = true;
  int direction_ = 0;
  Nimb::Color color_{255, 255, 255, 255};
  float rotation_ = 0.0f;
  float scale_ = 1.0f;
  float fraction_x_ = 0.0f;
  float fraction_y_ = 0.0f;
  Nimb::Matrix3 transform_;
  bool transform_is_identity_ = true;
};

// Position, image (raises "Image resource not found: ..." when missing), "play_time", "loop"
// and "additive" from the main skin's element.
void load_animation_spot(AnimationSpot& spot, const std::string& element);

}  // namespace lumora
}  // namespace zorel
