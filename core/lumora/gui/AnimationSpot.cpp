/*
 * Plays a sprite-sheet animation by turning elapsed milliseconds into a frame index and drawing
 * that frame's part of the image. set_animation supplies the image and frame data, set_play_time
 * then derives the length of one frame from the frame count, and play starts the clock that
 * on_calculate moves. refresh_frame_ keeps the source rectangle in step with the time, and both
 * on_draw and bounds rely on that rectangle. placement holds the full geometry; on_draw falls back
 * to simpler blits when the geometry allows it.
 */
#include "core/lumora/gui/AnimationSpot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Exception.h"
#include "core/Profiler.h"
#include "core/lumora/skins/AnimationData.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/base/Transform.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"

namespace zorel {
namespace lumora {

namespace {

// Times beyond the int range of milliseconds (about 24 days) are held at its ends; a time
// that is no number is none.
int to_ms(float seconds) {
  // Adding a half before the cast rounds to the nearest millisecond: 0.0166 s gives 17.1, hence
  // 17.
  const float ms = seconds * 1000.0f + 0.5f;
  // NaN is the one value unequal to itself, and casting it to int would be undefined.
  if (!(ms == ms)) return 0;
  // This is the largest float below 2^31; the next one up is 2^31 itself, which an int cannot
  // hold.
  if (ms >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (ms <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(ms);
}

// Points are columns, so the shift sits in the last entry of the first two rows.
Nimb::Matrix3 translation(float x, float y) {
  Nimb::Matrix3 m;
  m.m[2] = x;
  m.m[5] = y;
  return m;
}

Nimb::Matrix3 scaling(float x, float y) {
  Nimb::Matrix3 m;
  m.m[0] = x;
  m.m[4] = y;
  return m;
}

// About the axis (0, 0, -1): on the screen, where y grows downwards, a positive angle turns
// the picture the same way the engine's transform turns it.
Nimb::Matrix3 turning(float angle) {
  // A quarter turn has c = 0 and s = 1 and takes (1, 0) to (0, -1), that is from right to up on
  // the screen.
  Nimb::Matrix3 m;
  const float c = std::cos(angle), s = std::sin(angle);
  m.m[0] = c;
  m.m[1] = s;
  m.m[3] = -s;
  m.m[4] = c;
  return m;
}

bool is_identity(const Nimb::Matrix3& m) {
  static const Nimb::Matrix3 identity;
  return std::equal(m.m, m.m + 9, identity.m);
}

}  // namespace

void AnimationSpot::set_animation(Nimb::Image* image) {
  std::shared_ptr<AnimationData> data;
  if (image != nullptr && skin() != nullptr) data = skin()->animation_data(image);
  set_animation(image, std::move(data));
}

// Call set_play_time after this: the frame length depends on the frame count and is not worked out
// again here.
void AnimationSpot::set_animation(Nimb::Image* image, std::shared_ptr<AnimationData> data) {
  image_ = image;
  data_ = image ? std::move(data) : nullptr;
  // No real frame has index -1, so the next refresh must load a rectangle even if the new
  // animation is at the same index as the old one.
  cached_frame_ = -1;
  frame_rect_ = Nimb::Rect();
  if (data_) set_dimensions(data_->frame_size());
}

void AnimationSpot::set_play_time(float seconds) {
  play_time_ = to_ms(seconds);
  // Without frame data there is no frame to time: the default step keeps the arithmetic
  // defined until an animation is set.
  const int count = frame_count();
  // 1000 ms over 3 frames gives a step of 333 ms; the leftover millisecond falls to the last frame
  // through the clamp in current_frame.
  frame_time_ = count > 0 ? static_cast<int>(static_cast<float>(play_time_) / static_cast<float>(count) + 0.5f) : 0;
  // A play time of 0, which load_animation_spot passes when the element has none, also ends up
  // with this step.
  if (frame_time_ == 0) frame_time_ = 100;
}

void AnimationSpot::set_time(float seconds) {
  time_ = to_ms(seconds);
  refresh_frame_();
  // The qualified call runs the base version only, so setting the time neither advances the clock
  // nor calls back into this class's on_calculate.
  BasicSpot::on_calculate(0.0f);
}

float AnimationSpot::alpha() const { return color_.alpha == 255 ? 1.0f : static_cast<float>(color_.alpha) / 255.0f; }

void AnimationSpot::set_alpha(float alpha) {
  color_.alpha = std::max(0, std::min(255, static_cast<int>(alpha * 255.0f + 0.5f)));
}

math::Point2F AnimationSpot::float_position() const {
  return math::Point2F(static_cast<float>(position().x()) + fraction_x_, static_cast<float>(position().y()) + fraction_y_);
}

void AnimationSpot::set_float_position(float x, float y) {
  // The cast cuts towards zero, so -2.75 splits into -2 and -0.75, which float_position adds up
  // again.
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  set_position(math::Point2I(ix, iy));
  // The fractions must be stored after set_position, because the move resets them through
  // on_position_changed.
  fraction_x_ = x - static_cast<float>(ix);
  fraction_y_ = y - static_cast<float>(iy);
}

void AnimationSpot::set_transform(const Nimb::Matrix3& m) {
  transform_.Assign(m);
  transform_is_identity_ = is_identity(m);
}

void AnimationSpot::play() {
  if (image_ == nullptr) return;
  set_time(0.0f);
  playing_ = true;
  stopped_ = false;
  paused_ = false;
}

void AnimationSpot::stop() {
  playing_ = false;
  stopped_ = true;
  // Rewinding makes the first frame the one shown by a stopped spot that is not hidden.
  set_time(0.0f);
}

int AnimationSpot::current_frame() const {
  if (frame_time_ == 0) return 0;
  // As unsigned, a negative quotient becomes huge and is clamped to the last frame, just like a
  // time past the end: with 3 frames of 333 ms, time 1000 gives index 3, held at 2.
  const unsigned index = static_cast<unsigned>(time_ / frame_time_);
  const unsigned last = static_cast<unsigned>(frame_count() - 1);
  return static_cast<int>(std::min(index, last));
}

int AnimationSpot::frame_count() const { return data_ ? data_->frame_count() : 0; }

bool AnimationSpot::refresh_frame_() {
  if (!data_) return false;
  const int frame = current_frame();
  if (frame == cached_frame_) return false;
  cached_frame_ = frame;
  const math::Rectangle2<int>& r = data_->frame(static_cast<unsigned>(frame)).rect;
  frame_rect_ = Nimb::Rect(r.left(), r.top(), r.right() - r.left(), r.bottom() - r.top());
  return true;
}

bool AnimationSpot::on_calculate(float dt) {
  if (image_ == nullptr || !playing_ || paused_) return false;
  const int ms = to_ms(dt);
  if (direction_ == 0) {
    time_ += ms;
    // The comparison is strict, so a time exactly at the end still belongs to the pass.
    if (time_ > play_time_) {
      if (!loop_) {
        set_time(static_cast<float>(play_time_) / 1000.0f);
        stop();
        return true;
      }
      // The overshoot is dropped: 990 ms plus a step of 20 in a 1000 ms loop restarts at 0, not at
      // 10.
      time_ = 0;
    }
  } else if (direction_ == 1) {
    time_ -= ms;
    if (time_ < 0) {
      if (!loop_) {
        set_time(0.0f);
        stop();
        return true;
      }
      time_ = play_time_;
    }
  } else {
    // Reached only while playing, since set_direction accepts any number without checking it.
    throw_exception("NOT IMPLEMENTED");
  }
  return refresh_frame_();
}

math::Point2I AnimationSpot::frame_offset_(bool mirrored) const {
  if (!data_) return math::Point2I(0, 0);
  const math::Point2I offset = data_->frame(static_cast<unsigned>(current_frame())).offset;
  if (!mirrored) return offset;
  // Mirroring swaps the margins on either side of the frame: in a 100 wide animation, a 30 wide
  // frame at offset 10 moves to 100 - 10 - 30 = 60.
  return math::Point2I(data_->frame_size().width() - offset.x() - frame_rect_.width, offset.y());
}

// Maps a pixel of the frame to the screen. Each Multiply puts the new step after those already in
// m: centre the animation on the origin, scale or mirror, turn, then move to the position. For a
// 100 wide mirrored animation at x = 200 with frame offset 10, pixel 0 goes to -40, then 40, then
// 290.
Nimb::Matrix3 AnimationSpot::placement() const {
  // The plain offset is right even when mirrored, because the negative x scale below does the
  // swap.
  const math::Point2I offset = frame_offset_(false);
  const float half_w = data_ ? static_cast<float>(data_->frame_size().width()) / 2.0f : 0.0f;
  const float half_h = data_ ? static_cast<float>(data_->frame_size().height()) / 2.0f : 0.0f;
  const math::Point2F p = float_position();
  Nimb::Matrix3 m = translation(static_cast<float>(offset.x()) - half_w, static_cast<float>(offset.y()) - half_h);
  m = scaling(mirror_ ? -scale_ : scale_, scale_).Multiply(m);
  m = turning(rotation_).Multiply(m);
  m = translation(p.x() + half_w, p.y() + half_h).Multiply(m);
  return transform_.Multiply(m);
}

Nimb::FRect AnimationSpot::bounds() const {
  if (!data_ || current_frame() >= frame_count()) return Nimb::FRect();
  const Nimb::Matrix3 m = placement();
  const float w = static_cast<float>(frame_rect_.width), h = static_cast<float>(frame_rect_.height);
  float left = 0, top = 0, right = 0, bottom = 0;
  bool first = true;
  // A turn can make any corner the outermost one, so all four are mapped; the first seeds the box,
  // which would otherwise always include the origin.
  for (const auto& corner : {std::make_pair(0.0f, 0.0f), std::make_pair(0.0f, h), std::make_pair(w, 0.0f), std::make_pair(w, h)}) {
    const Nimb::Vector2F q = m.TransformPoint(corner.first, corner.second);
    left = first ? q.x : std::min(left, q.x);
    top = first ? q.y : std::min(top, q.y);
    right = first ? q.x : std::max(right, q.x);
    bottom = first ? q.y : std::max(bottom, q.y);
    first = false;
  }
  return Nimb::FRect(left, top, right - left, bottom - top);
}

void AnimationSpot::on_draw(Nimb::Graphics* g) {
  ProfileScope scope("AnimationSpot::on_draw()");
  // A paused spot still counts as playing and stays visible. One that was never played or stopped
  // draws nothing, whatever hide_when_stopped_ says.
  if (image_ == nullptr || !(playing_ || (stopped_ && !hide_when_stopped_))) return;
  // The graphics object is shared with the caller, so its mode, colorizing and colour are put back
  // at the end.
  const int old_mode = g->GetDrawMode();
  const bool old_colorize = g->GetColorizeImages();
  const Nimb::Color old_color = g->GetColor();
  const bool tinted = color_ != Nimb::Color(255, 255, 255, 255);
  if (additive_) g->SetDrawMode(1);
  if (tinted) {
    g->SetColorizeImages(true);
    g->SetColor(color_);
  }
  if (!transform_is_identity_) {
    // The engine's matrix blit places the source about its centre.
    g->DrawImageMatrix(image_,
                       placement().Multiply(translation(static_cast<float>(frame_rect_.width) / 2.0f,
                                                        static_cast<float>(frame_rect_.height) / 2.0f)),
                       frame_rect_, 0.0f, 0.0f);
  } else if (rotation_ == 0.0f && scale_ == 1.0f && fraction_x_ == 0.0f && fraction_y_ == 0.0f) {
    // No matrix is involved in this whole-pixel case, so the mirrored offset has to be computed
    // explicitly.
    const math::Point2I offset = frame_offset_(mirror_);
    g->DrawImageMirrorSrc(image_, position().x() + offset.x(), position().y() + offset.y(), frame_rect_, mirror_);
  } else {
    // The transform blit is given the frame's centre, so that point is taken through the full
    // placement first.
    const Nimb::Vector2F c = placement().TransformPoint(static_cast<float>(frame_rect_.width) / 2.0f,
                                                        static_cast<float>(frame_rect_.height) / 2.0f);
    // Only the parts that differ from the identity, so that the engine keeps its simple
    // forms (a plain, mirrored, stretched or rotated blit) wherever one serves.
    Nimb::Transform t;
    if (mirror_ || scale_ != 1.0f) t.Scale(mirror_ ? -scale_ : scale_, scale_);
    if (rotation_ != 0.0f) t.RotateRad(rotation_);
    t.Translate(c.x, c.y);
    g->DrawImageTransformFSrc(image_, t, frame_rect_, 0.0f, 0.0f);
  }
  g->SetDrawMode(old_mode);
  g->SetColorizeImages(old_colorize);
  g->SetColor(old_color);
}

AnimationSpot* AnimationSpot::clone() const {
  auto* copy = new AnimationSpot();
  if (image_ != nullptr) {
    copy->set_animation(image_, data_);
    copy->set_play_time(play_time());
  }
  copy->set_loop(loop_);
  if (additive_) copy->set_additive(true);
  copy->set_alpha(alpha());
  copy->set_hide_when_stopped(hide_when_stopped_);
  copy->set_direction(direction_);
  // Comes after set_animation, which would otherwise overwrite a size that was changed by hand.
  copy->set_dimensions(dimensions());
  const math::Point2F p = float_position();
  copy->set_float_position(p.x(), p.y());
  copy->set_rotation(rotation_);
  copy->set_scale(scale_);
  copy->set_transform(transform_);
  return copy;
}

void load_animation_spot(AnimationSpot& spot, const std::string& element) {
  Skin* main = skin();
  if (main == nullptr) throw_exception(("Image resource not found: " + element).c_str());
  spot.set_position(main->position(element));
  spot.set_animation(main->image(element));
  // Must follow set_animation, whose frame count divides the play time.
  spot.set_play_time(main->float_value(element, "play_time", 0.0f));
  spot.set_loop(main->bool_value(element, "loop", false));
  // The flag is only ever switched on here; a spot that was already additive stays so.
  if (main->bool_value(element, "additive", false)) spot.set_additive(true);
}

}  // namespace lumora
}  // namespace zorel
