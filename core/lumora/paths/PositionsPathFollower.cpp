/*
 * Walks a point from position to position of a borrowed path, with all state in one Impl. start()
 * resets the walk and measures the path; update() then adds its time step to the current segment,
 * prepares further segments while time is left over, and ends the walk when there is no next one.
 * A new follower counts as finished, so update() does nothing before start(). Speed and loop
 * setting survive a restart.
 */
#include "core/lumora/paths/PositionsPathFollower.h"

#include "core/lumora/paths/PositionsPath.h"

namespace zorel {
namespace lumora {

struct PositionsPathFollower::Impl {
  const PositionsPath* path = nullptr;
  float speed = 1.0f;
  float segment_time = 0.0f;
  int index = 0;
  math::Vector2F segment_start{0.0f, 0.0f};
  math::Vector2F current{0.0f, 0.0f};
  math::Vector2F segment_vector{0.0f, 0.0f};
  float segment_length = 0.0f;
  bool segment_ready = false;
  bool finished = true;  // nothing happens until started
  bool reverse = false;
  float travelled = 0.0f;
  float total_length = 0.0f;
  bool loop = false;

  int count() const { return path != nullptr ? path->size() : 0; }

  math::Vector2F point(int i) const {
    const math::Point2I& p = path->position(i);
    return math::Vector2F(static_cast<float>(p.x()), static_cast<float>(p.y()));
  }

  int next_index() const {
    const int n = count();
    if (!reverse) {
      if (index + 1 < n) return index + 1;
      return loop ? 0 : -1;
    }
    if (index - 1 >= 0) return index - 1;
    return loop ? n - 1 : -1;
  }

  // Fails on an empty path, where start() leaves index at 0 or -1, and at the last position of a
  // path that does not loop; update() takes either as the end.
  bool prepare_segment() {
    if (index < 0 || index >= count()) return false;
    segment_start = point(index);
    const int next = next_index();
    if (next == -1) return false;
    segment_vector = point(next) - segment_start;
    segment_length = segment_vector.length();
    segment_ready = true;
    return true;
  }

  // Writes the current position; answers the time left over past the segment's end.
  float advance_in_segment() {
    const float d = segment_time * speed;
    // Two equal positions make a segment of length 0; handing all its time back avoids a division
    // by zero and moves straight on to the next.
    if (segment_length == 0.0f) {
      current = segment_start;
      return d / speed;
    }
    float t = d / segment_length;
    float leftover = 0.0f;
    if (t > 1.0f) {
      // At speed 10 on a segment of length 5, a time of 1 gives d = 10 and t = 2, so 0.5 is left
      // over and the point stops at the end.
      leftover = (d - segment_length) / speed;
      t = 1.0f;
    }
    current = segment_start + segment_vector * t;
    return leftover;
  }

  void finish() {
    // Takes the exact total, so that progress() answers 1 without rounding from the summed steps.
    travelled = total_length;
    finished = true;
  }
};

PositionsPathFollower::PositionsPathFollower(const PositionsPath* path) : impl_(new Impl) { impl_->path = path; }
PositionsPathFollower::PositionsPathFollower(const PositionsPathFollower& other, const PositionsPath* path)
    : impl_(new Impl(*other.impl_)) {
  // The copied index and prepared segment still fit only if both paths hold the same positions.
  impl_->path = path;
}
PositionsPathFollower::~PositionsPathFollower() = default;

void PositionsPathFollower::start(bool reverse) {
  Impl& m = *impl_;
  m.reverse = reverse;
  const int n = m.count();
  m.index = reverse ? n - 1 : 0;
  if (n > 0) m.current = m.point(m.index);
  m.total_length = 0.0f;
  // Sums the n - 1 stretches between neighbours; the way back that a loop takes is not counted.
  for (int i = 1; i < n; ++i) m.total_length += (m.point(i) - m.point(i - 1)).length();
  m.travelled = 0.0f;
  m.segment_vector = math::Vector2F(0.0f, 0.0f);
  m.segment_time = 0.0f;
  m.segment_ready = false;
  m.finished = false;
}

void PositionsPathFollower::update(float dt) {
  Impl& m = *impl_;
  // The speed test also keeps advance_in_segment() from dividing by zero.
  if (m.finished || m.speed <= 0.0f) return;
  if (!m.segment_ready && !m.prepare_segment()) {
    m.finish();
    return;
  }
  m.segment_time += dt;
  for (;;) {
    const float leftover = m.advance_in_segment();
    if (leftover == 0.0f) break;
    const int n = m.count();
    m.index += m.reverse ? -1 : 1;
    if (m.loop) {
      if (m.index < 0) m.index = n - 1;
      if (m.index >= n) m.index = 0;
    }
    if (!m.prepare_segment()) {
      m.finish();
      return;
    }
    m.segment_time = leftover;
    // A looping path without length would never use its time up.
    if (m.loop && m.total_length == 0.0f) break;
  }
  m.travelled += dt * m.speed;
}

float PositionsPathFollower::speed() const { return impl_->speed; }
void PositionsPathFollower::set_speed(float speed) { impl_->speed = speed; }
const math::Vector2F& PositionsPathFollower::position() const { return impl_->current; }
bool PositionsPathFollower::is_finished() const { return impl_->finished; }
bool PositionsPathFollower::is_reverse() const { return impl_->reverse; }

float PositionsPathFollower::progress() const {
  if (impl_->total_length <= 0.0f) return impl_->finished ? 1.0f : 0.0f;
  return impl_->travelled / impl_->total_length;
}

void PositionsPathFollower::set_loop(bool loop) { impl_->loop = loop; }

}  // namespace lumora
}  // namespace zorel
