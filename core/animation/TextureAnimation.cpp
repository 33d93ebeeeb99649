/*
 * Picks the texture frame for a time and passes it to the target map. The controller turns the
 * global time into its local time, asks its animation for a frame number, and calls the map's
 * set_frame with it. Both animations keep the number between 0 and the last frame, and the readers
 * depend on the exact field order of the writers.
 */
#include "core/animation/TextureAnimation.h"

#include <cmath>

#include "core/animation/SceneTargets.h"
#include "core/io/RefsIo.h"

namespace zorel {
namespace lumora {
namespace a3d {

void TextureSequence::write(io::OStream& out) const {
  io::write_int32(out, static_cast<int32_t>(0));  // version
  io::write_int32(out, frame_time_);
  io::write_int32(out, start_time_);
  io::write_int32(out, count_);
}

void TextureSequence::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  io::read_int32(in, frame_time_);
  io::read_int32(in, start_time_);
  io::read_int32(in, count_);
}

int32_t TextureSequence::frame_at(float time) const {
  if (count_ <= 1) return 0;
  // With start 1 and frame time 0.5, time 2.25 gives 2.5 and so frame 2; time -0.25 gives -2.5
  // and, through the absolute value, frame 2 as well.
  float k = std::trunc((time - start_time_) / frame_time_);
  // Frames past the last (and times no integer holds) show the last frame.
  if (!(std::fabs(k) < static_cast<float>(count_))) return count_ - 1;
  return static_cast<int32_t>(std::fabs(k));
}

void TextureSwitcher::write(io::OStream& out) const {
  io::write_uint8(out, 1);  // version
  io::write_int32(out, end_time_);
  io::write_string_vector(out, names_);
  frames_.write(out);
  io::write_int32(out, count_);
  io::write_int32(out, start_time_);
}

void TextureSwitcher::read(io::IStream& in) {
  uint8_t version = 0;
  in >> version;
  io::read_int32(in, end_time_);
  io::read_string_vector(in, names_);
  frames_.read(in);
  io::read_int32(in, count_);
  // Version 0 records end after the count, so reading on would consume bytes of the next item; the
  // start is reset in case the object held another value.
  if (version >= 1)
    io::read_int32(in, start_time_);
  else
    start_time_ = 0.0f;
}

int32_t TextureSwitcher::frame_at(float time) const {
  if (frames_.keys().empty()) return 0;
  int32_t frame = frames_.value_at(time);
  // The upper limit goes first so that a count of 0, which yields -1, is still raised to 0 by the
  // next check.
  if (frame > count_ - 1) frame = count_ - 1;
  if (frame < 0) frame = 0;
  return frame;
}

void TextureAnimationController::write(io::OStream& out) const {
  g::Controller::write(out);
  io::write_ref(out, animation_);
}

void TextureAnimationController::read(io::IStream& in) {
  g::Controller::read(in);
  io::read_ref(in, animation_);
  if (!animation_) return;
  // Set after the base class has read its part, so the animation's times win; without an animation
  // the base values stay.
  set_range_begin(animation_->start_time());
  set_range_end(animation_->end_time());
}

void TextureAnimationController::apply(float time) {
  if (!enabled()) return;
  float t = local_time(time);
  Map* map = dynamic_cast<Map*>(target());
  if (map && animation_) map->set_frame(animation_->frame_at(t));
}

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
