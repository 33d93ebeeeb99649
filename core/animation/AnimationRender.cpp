/*
 * Plays one animation on its own clock. A step of update starts and stops the sounds whose moments
 * fall inside it, while set_time jumps, cutting off the old sounds and, if asked, restarting those
 * due at the new time. Both record the handles they start in playing_sounds_, through which
 * stop_sounds and the destructor end them. draw renders at the current time with a matrix built up
 * through the chain of parents.
 */
#include "core/animation/AnimationRender.h"

#include <cmath>

#include "core/Profiler.h"
#include "core/animation/AnimationSounds.h"
#include "core/animation/MatrixOps.h"
#include "core/animation/SceneMatrices.h"
#include "engine/base/Random15.h"

namespace zorel {
namespace lumora {
namespace a3d {

namespace {

constexpr float fade_speed = 0.008f;

// Half-open, so a moment on the border of two steps counts once: 0.5 lies outside 0 to 0.5 but
// inside 0.5 to 1.
struct Window {
  float begin, end;
  bool holds(float t) const { return begin <= t && t < end; }
};

// The id list must not be empty, as its size is the divisor; both callers test that first.
int pick_sound_id(const Animation::SoundInfo& s) {
  return s.sound_ids[static_cast<size_t>(Nimb::Rand15()) % s.sound_ids.size()];
}

}  // namespace

AnimationRender::~AnimationRender() { stop_sounds(true); }

float AnimationRender::play_time() const { return animation_ ? animation_->play_time() : 0.0f; }

// The time is not wrapped for looping animations, so they too count as finished after the first
// pass.
bool AnimationRender::is_finished() const { return !animation_ || animation_->play_time() < time; }

uint32_t AnimationRender::get_pixel(const math::Point2I& point) const {
  if (!animation_) return 0;
  const float px = static_cast<float>(mirror ? -point.x() : point.x());
  return animation_->get_pixel(math::Point2F(px, static_cast<float>(point.y())), time, true, 1.0f);
}

void AnimationRender::start_sound_(const std::shared_ptr<Animation::SoundInfo>& s) {
  if (s->sound_ids.empty()) return;
  AnimationSounds& sounds = animation_sounds();
  const int handle = sounds.play_loaded_sound(pick_sound_id(*s), s->loop);
  if (s->fade_in) sounds.fade_in_sound(handle, fade_speed);
  playing_sounds_.push_back(PlayingSound{s, handle});
}

void AnimationRender::update(float dt) {
  ProfileScope scope("AnimationRender::update()");
  const float old = time;
  time = old + dt;
  if (!animation_) return;
  Window a{old, old + dt};
  Window b = a;
  if (animation_->loops()) {
    const float p = animation_->play_time();
    // Past the first pass the step is mapped into the loop twice, from its start and from its end.
    // With a play time of 10, a step from 9.75 to 10.25 gives 9.75 to 10.25 and -0.25 to 0.25, so
    // sounds at 9.9 and at 0 both start.
    if (p > 0 && p < time) {
      const float wrapped_old = std::fmod(old, p), wrapped_new = std::fmod(time, p);
      a = Window{wrapped_old, wrapped_old + dt};
      b = Window{wrapped_new - dt, wrapped_new};
    }
  }
  for (const std::shared_ptr<Animation::SoundInfo>& s : animation_->sounds()) {
    if (!s || !(a.holds(s->time) || b.holds(s->time))) continue;
    // A looping sound already recorded with the same name and time is not started again, so
    // repeated passes do not stack copies of it.
    bool still_looping = false;
    for (const PlayingSound& playing : playing_sounds_) {
      std::shared_ptr<Animation::SoundInfo> info = playing.info.lock();
      if (info && info->name == s->name && info->time == s->time && info->loop) still_looping = true;
    }
    if (!still_looping) start_sound_(s);
  }
  for (const PlayingSound& playing : playing_sounds_) {
    std::shared_ptr<Animation::SoundInfo> info = playing.info.lock();
    // A stop time of 0 means that none is set.
    if (info && info->stop_time != 0 && (a.holds(info->stop_time) || b.holds(info->stop_time)))
      animation_sounds().stop_sound(playing.handle);
  }
}

void AnimationRender::set_time(float t) {
  time = t;
  stop_sounds(false);
  if (!animation_ || !seek_sounds) return;
  AnimationSounds& sounds = animation_sounds();
  for (const std::shared_ptr<Animation::SoundInfo>& s : animation_->sounds()) {
    if (!s || !(s->time < t) || s->sound_ids.empty()) continue;
    const int id = pick_sound_id(*s);
    // The id is picked first because variants may differ in length. A sound at 2 lasting 3 seconds
    // resumes at position 2 after a jump to 4; after a jump to 6 it plays only if it loops.
    if (t < s->time + sounds.sound_duration(id) || s->loop) {
      const int handle = sounds.play_loaded_sound(id, s->loop);
      sounds.set_sound_position(handle, t - s->time);
      sounds.fade_in_sound(handle, fade_speed);
      playing_sounds_.push_back(PlayingSound{s, handle});
    }
  }
}

void AnimationRender::stop_sounds(bool fade) {
  AnimationSounds& sounds = animation_sounds();
  for (const PlayingSound& playing : playing_sounds_) {
    if (fade)
      sounds.fade_out_sound(playing.handle, true, fade_speed);
    else
      sounds.stop_sound(playing.handle);
  }
  // The handles are forgotten even when a fade was only just requested.
  playing_sounds_.clear();
}

// Works outwards: own scale and mirror, own position, then for each parent its node's matrix,
// scale and position. The order of the products matters, and the parent chain must end in null or
// the loop never does.
math::Matrix4x4 AnimationRender::get_transformation() const {
  ProfileScope scope("AnimationRender::get_transformation");
  math::Matrix4x4 m = scale_matrix(mirror ? -scale : scale, scale, scale);
  multiply_in_place(m, translation_matrix(x, y, 0));
  std::string name = node_name;
  for (const AnimationRender* p = parent; p; p = p->parent) {
    if (p->animation_) multiply_in_place(m, p->animation_->get_node_transformation(name, p->time));
    multiply_in_place(m, scale_matrix(p->scale, p->scale, p->scale));
    multiply_in_place(m, translation_matrix(p->x, p->y, 0));
    // The next parent up is asked for the node this parent hangs on, not the one the child named.
    name = p->node_name;
  }
  return m;
}

void AnimationRender::draw(Nimb::Graphics& g) {
  if (!animation_) return;
  // Other renders may share the animation, so this one's replacements are set right before its own
  // render call.
  for (const auto& entry : textures) animation_->set_texture(entry.first, entry.second);
  animation_->render(g, get_transformation(), time, colour_, draw_mode, draw_mode_filter);
}

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
