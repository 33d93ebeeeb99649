#pragma once
// The walking part of a pest: it routes the pest over the farm's walking grid to a plant,
// eats the plant or steals its products, wanders when there is nothing to attack and
// decides when the pest leaves. The pest keeps one obstacle mark of its own on the grid, at
// the node it walks to, so that other walkers go round it.
#include <cstdint>

#include "core/math/Point2.h"
#include "game/pests/WayMap.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace green_vale {

class Bug;
class PlantBed;

// A float truncated toward zero, held inside the int range (NaN gives 0): saved records may
// hold any value.
int truncated_int(float v);
// Field coordinates round half up: (int)(v + 0.5).
inline int rounded_int(float v) { return truncated_int(v + 0.5f); }

class BugMover {
 public:
  explicit BugMover(Bug* bug);  // before reading
  BugMover(Bug* bug, const math::Point2F& position);
  ~BugMover();
  BugMover(const BugMover&) = delete;
  BugMover& operator=(const BugMover&) = delete;

  const math::Point2F& position() const { return position_; }
  int direction() const { return direction_; }
  bool is_attacking() const { return attacking_; }
  bool is_arriving() const { return arriving_; }
  bool is_leaving() const { return leaving_; }
  bool is_carrying() const { return carrying_; }
  bool has_stolen() const { return has_stolen_; }
  bool has_path() const { return !path_.empty(); }
  const WayMap::Path& path() const { return path_; }
  PlantBed* target() const { return target_; }

  void set_arriving(bool arriving);
  void disable_wander() { wander_when_idle_ = false; }
  void disable_retarget() { retarget_ = false; }
  void enable_leave_when_idle() { leave_when_idle_ = true; }

  // Moves the pest's mark to the next node of its path (its rounded position when it has
  // none).
  void update_obstacle();
  void release_obstacle();
  void stop_attack_sound();

  void update(float dt);
  void choose_target();
  void random_walk();
  // The mole comes up beside a plant: false when there is none it may attack.
  bool start_dig();

  void write(io::OStream& out) const;
  void read(io::IStream& in);

 private:
  WayMap* way_map_() const;
  bool needs_steal_target_() const;
  void attack_(float dt);
  void walk_(float dt);
  bool route_to_(const WayMap::NodeIndex& start, const WayMap::NodeIndex& goal);

  Bug* bug_;
  math::Point2F position_{0.0f, 0.0f};
  math::Point2I destination_{0, 0};
  WayMap::Path path_;
  int32_t obstacle_id_ = -1;
  bool attacking_ = false;
  bool arriving_ = false;
  bool leaving_ = false;
  int32_t direction_ = 2;
  PlantBed* target_ = nullptr;  // not owned
  int32_t attack_sound_ = -1;
  bool wander_when_idle_ = true;
  bool retarget_ = true;
  bool leave_when_idle_ = false;
  bool has_stolen_ = false;
  bool carrying_ = false;
  math::Point2F origin_{0.0f, 0.0f};
};

}  // namespace green_vale
}  // namespace zorel
