#pragma once
// Moves a point at constant speed along a polyline of integer points, forwards or backwards,
// once or looping, and keeps a vertical offset that grows under a constant gravity: a prize
// thrown from a pest flies along a straight path and arcs up and down over it.
#include <memory>

namespace zorel {
namespace lumora {
class GravityPath;
}

namespace green_vale {

class PathFollower {
 public:
  // The path is not owned and must outlive the follower.
  explicit PathFollower(const lumora::GravityPath* path);
  // The other follower's state, following another path (its owner's copy of the other's path).
  PathFollower(const PathFollower& other, const lumora::GravityPath* path);
  ~PathFollower();
  PathFollower(const PathFollower&) = delete;
  PathFollower& operator=(const PathFollower&) = delete;

  // Also sets the starting vertical velocity from the segment prepared at that moment (none
  // before the first update, which gives 0).
  void set_speed(float speed);
  float speed() const;
  void set_loop(bool loop);
  void set_gravity(float gravity);

  // From the last point when reversing, else from the first. Height and vertical velocity
  // stay as they are.
  void start(bool reverse);
  void update(float dt);
  // Travelled distance becomes the whole length; the follower stops.
  void finish();

  void position(float& x, float& y) const;
  float height() const;
  bool is_finished() const;
  // Travelled over the total length (0 for a path without length).
  float progress() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace green_vale
}  // namespace zorel
