#pragma once
// Moves a point along a positions path at a constant speed, forwards or backwards, optionally
// looping, and tells the current position and the share of the path travelled. Time left
// over at the end of a segment is carried into the next ones, so one large step can cross
// several positions.
#include <memory>

#include "core/math/Vector2.h"

namespace zorel {
namespace lumora {

class PositionsPath;

class PositionsPathFollower {
 public:
  // The path is not owned and must outlive the follower.
  explicit PositionsPathFollower(const PositionsPath* path);
  // Where the other follower is, how fast and which way it goes, following another path (a
  // copy of the other's path, as its owner's copy makes one).
  PositionsPathFollower(const PositionsPathFollower& other, const PositionsPath* path);
  ~PositionsPathFollower();
  PositionsPathFollower(const PositionsPathFollower&) = delete;
  PositionsPathFollower& operator=(const PositionsPathFollower&) = delete;

  void start(bool reverse);
  void update(float dt);
  float speed() const;
  void set_speed(float speed);
  const math::Vector2F& position() const;
  bool is_finished() const;
  bool is_reverse() const;
  // Travelled distance over the total length; a path without length (one position, or all
  // positions equal) answers 1 once finished and 0 before.
  float progress() const;
  void set_loop(bool loop);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lumora
}  // namespace zorel
