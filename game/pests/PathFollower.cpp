/*
 * Carries a point along a polyline by time: update adds its seconds to the time spent on the
 * current segment, places the point from that time and hands what is left over to the next
 * segment. A new follower counts as finished, so start has to come before update moves anything.
 * One State holds the segment, the position and the height, which update advances and the
 * accessors read.
 */
#include "game/pests/PathFollower.h"

#include <cmath>

#include "core/lumora/paths/GravityPath.h"

namespace zorel {
namespace green_vale {

struct PathFollower::State {
  const lumora::GravityPath* path = nullptr;
  float speed = 1.0f;
  float segment_time = 0.0f;
  int index = 0;
  float start_x = 0.0f, start_y = 0.0f;
  float x = 0.0f, y = 0.0f;
  float dx = 0.0f, dy = 0.0f;
  float segment_length = 0.0f;
  // True while the start, direction and length above describe a segment of the path; start clears
  // it, and the next update then prepares one from index.
  bool segment_ready = false;
  bool finished = true;
  bool reverse = false;
  float travelled = 0.0f;
  float total_length = 0.0f;
  float gravity = 1.0f;
  float height = 0.0f;
  float vertical_velocity = 0.0f;
  bool loop = false;

  int count() const { return path ? static_cast<int>(path->size()) : 0; }

  // The point after i in the walking direction, or -1 at the end. With three points, going
  // forwards from 2 gives -1, or 0 when looping; going backwards from 0 gives -1, or 2 when
  // looping.
  int next_index(int i) const {
    if (!reverse) {
      if (i + 1 < count()) return i + 1;
      return loop && count() > 0 ? 0 : -1;
    }
    if (i - 1 >= 0) return i - 1;
    return loop && count() > 0 ? count() - 1 : -1;
  }

  bool prepare_segment() {
    if (index < 0 || index >= count()) return false;
    const math::Point2I start = path->position(static_cast<unsigned>(index));
    // Stored before the next point is looked up: at the last point this call fails, yet update
    // still reads start_x and start_y to rest the point there.
    start_x = static_cast<float>(start.x());
    start_y = static_cast<float>(start.y());
    const int next = next_index(index);
    if (next < 0) return false;
    const math::Point2I end = path->position(static_cast<unsigned>(next));
    dx = static_cast<float>(end.x()) - start_x;
    dy = static_cast<float>(end.y()) - start_y;
    segment_length = std::sqrt(dx * dx + dy * dy);
    segment_ready = true;
    return true;
  }

  // Places the point on the segment and returns the time left over past its end. A segment
  // of no length is passed at once with all its time left over (k = d / 0 is no number).
  float place_on_segment() {
    const float d = speed * segment_time;
    if (segment_length <= 0.0f) {
      x = start_x;
      y = start_y;
      return speed > 0.0f ? d / speed : 0.0f;
    }
    // At speed 50 on a segment of length 100, 2.5 s give d = 125 and k = 1.25: the point stops at
    // the end and 25 / 50 = 0.5 s are left over.
    float k = d / segment_length;
    float left_over = 0.0f;
    if (k > 1.0f) {
      k = 1.0f;
      left_over = (d - segment_length) / speed;
    }
    x = start_x + k * dx;
    y = start_y + k * dy;
    return left_over;
  }
};

PathFollower::PathFollower(const lumora::GravityPath* path) : state_(new State) { state_->path = path; }

PathFollower::PathFollower(const PathFollower& other, const lumora::GravityPath* path)
    : state_(new State(*other.state_)) {
  // A segment already prepared is walked to its end from the copied numbers; the new path is read
  // from the next segment on, so it has to hold the same points.
  state_->path = path;
}

PathFollower::~PathFollower() = default;

void PathFollower::set_speed(float speed) {
  state_->speed = speed;
  // Length 100 at speed 50 takes t = 2, so gravity 1 gives a velocity of -2. A gravity set after
  // this call does not change that value.
  const float t = speed != 0.0f ? state_->segment_length / speed : 0.0f;
  state_->vertical_velocity = -(t * t * state_->gravity * 0.5f);
}

float PathFollower::speed() const { return state_->speed; }
void PathFollower::set_loop(bool loop) { state_->loop = loop; }
void PathFollower::set_gravity(float gravity) { state_->gravity = gravity; }

void PathFollower::start(bool reverse) {
  State& s = *state_;
  s.reverse = reverse;
  s.index = reverse ? s.count() - 1 : 0;
  if (s.index >= 0 && s.index < s.count()) {
    const math::Point2I p = s.path->position(static_cast<unsigned>(s.index));
    s.x = static_cast<float>(p.x());
    s.y = static_cast<float>(p.y());
  }
  s.total_length = 0.0f;
  for (int i = 1; i < s.count(); ++i) {
    const math::Point2I a = s.path->position(static_cast<unsigned>(i - 1));
    const math::Point2I b = s.path->position(static_cast<unsigned>(i));
    const float ddx = static_cast<float>(b.x() - a.x());
    const float ddy = static_cast<float>(b.y() - a.y());
    s.total_length += std::sqrt(ddx * ddx + ddy * ddy);
  }
  s.travelled = 0.0f;
  s.dx = s.dy = 0.0f;
  s.segment_time = 0.0f;
  s.segment_ready = false;
  s.finished = false;
}

void PathFollower::update(float dt) {
  State& s = *state_;
  if (s.finished) return;
  if (!s.segment_ready && !s.prepare_segment()) {
    finish();
    return;
  }
  s.segment_time += dt;
  s.vertical_velocity += s.gravity * s.segment_time;
  s.height += s.vertical_velocity * s.segment_time;
  // A looping path whose points all coincide never uses up its time: one pass over the
  // points is the most one update walks then.
  int segments_without_length = 0;
  for (;;) {
    const float left_over = s.place_on_segment();
    if (left_over <= 0.0f && s.segment_length > 0.0f) {
      s.travelled += dt * s.speed;
      return;
    }
    if (s.segment_length <= 0.0f && ++segments_without_length > s.count()) return;
    s.index = s.next_index(s.index);
    if (s.index < 0 || !s.prepare_segment()) {
      if (s.index >= 0) {
        s.x = s.start_x;
        s.y = s.start_y;
      } else {
        // Looping was switched off on the closing segment, so no point follows; the point rests at
        // that segment's end.
        s.x = s.start_x + s.dx;
        s.y = s.start_y + s.dy;
      }
      finish();
      return;
    }
    s.segment_time = left_over;
  }
}

void PathFollower::finish() {
  state_->travelled = state_->total_length;
  state_->finished = true;
}

void PathFollower::position(float& x, float& y) const {
  x = state_->x;
  y = state_->y;
}

float PathFollower::height() const { return state_->height; }
bool PathFollower::is_finished() const { return state_->finished; }
float PathFollower::progress() const {
  return state_->total_length > 0.0f ? state_->travelled / state_->total_length : 0.0f;
}

}  // namespace green_vale
}  // namespace zorel
