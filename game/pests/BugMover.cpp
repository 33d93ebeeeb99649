/*
 * Moves one pest over the farm's way map and lets it attack or steal. update is the frame step: it
 * makes sure there is a target, then attacks, or walks along path_, or settles what an idle pest
 * does. choose_target and random_walk fill path_ through route_to_, and walk_ uses it up and
 * switches to attacking at its end. The pest also holds an obstacle on the map, which has to be
 * lifted before a search or a step, or it would stand in its own way, and is put back afterwards.
 */
#include "game/pests/BugMover.h"

#include <cmath>
#include <limits>
#include <vector>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/sound/SoundCache.h"
#include "engine/base/Random15.h"
#include "game/pests/Directions.h"
#include "game/pests/Bug.h"
#include "game/pests/FarmPlace.h"
#include "game/pests/PlantBed.h"

namespace zorel {
namespace green_vale {

namespace {

// read has one branch for each version that added fields; a new field needs a higher number and a
// branch of its own.
constexpr int32_t kMoverVersion = 4;
constexpr int kWalkTries = 20;
// The random walk never picks the leftmost columns (the service column of the field).
constexpr int kLeftColumnsKept = 8;

// Positions beyond this are no field's: a record holding one is damaged.
constexpr float kMoverFieldLimit = 1.0e6f;

bool mover_on_some_field(float v) { return std::isfinite(v) && std::fabs(v) <= kMoverFieldLimit; }

int direction_between(const WayMap::NodeIndex& from, const WayMap::NodeIndex& to) {
  return direction_code(from.column, from.row, to.column, to.row);
}

void write_float(io::OStream& out, float v) { io::write_int32(out, v); }
void read_float(io::IStream& in, float& v) { io::read_int32(in, v); }

}  // namespace

// Converting a float outside the range of int is undefined in C++, so such values are clamped and
// NaN becomes 0. Others lose their fraction: 12.9 gives 12 and -3.7 gives -3.
int truncated_int(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

BugMover::BugMover(Bug* bug) : bug_(bug) {}

BugMover::BugMover(Bug* bug, const math::Point2F& position) : bug_(bug), position_(position), origin_(position) {
  update_obstacle();
}

// Reaches the map through bug_, so the pest and its place must still be there when the mover goes.
BugMover::~BugMover() {
  release_obstacle();
  stop_attack_sound();
}

WayMap* BugMover::way_map_() const { return bug_->place() ? &bug_->place()->way_map() : nullptr; }

// A pest that is arriving or still has a path does not attack. Once the flag is cleared with no
// path left, it starts on its target at once, which is how a pest placed by start_dig gets going.
void BugMover::set_arriving(bool arriving) {
  arriving_ = arriving;
  if (arriving_ || !path_.empty())
    attacking_ = false;
  else
    attacking_ = target_ && target_->has_plant();
}

void BugMover::update_obstacle() {
  WayMap* map = way_map_();
  if (!map) return;
  map->remove_obstacle(obstacle_id_);
  math::Point2I centre(rounded_int(position_.x()), rounded_int(position_.y()));
  // On the way, the obstacle stands on the node ahead rather than under the pest, so other walkers
  // find that node taken.
  if (!path_.empty()) centre = map->node_to_world(path_.front().column, path_.front().row);
  obstacle_id_ = map->add_obstacle(centre, bug_->obstacle_radius());
}

void BugMover::release_obstacle() {
  if (WayMap* map = way_map_()) map->remove_obstacle(obstacle_id_);
  obstacle_id_ = -1;
}

// -1 means that no sound is playing, which also makes repeated calls harmless.
void BugMover::stop_attack_sound() {
  if (attack_sound_ == -1) return;
  lumora::stop_sound(attack_sound_);
  attack_sound_ = -1;
}

// True when the wanted product grows somewhere on the farm but not on the present target. If it
// grows nowhere, the pest keeps the plant it has.
bool BugMover::needs_steal_target_() const {
  const std::string& product = bug_->stolen_product();
  if (product.empty() || !bug_->place() || !bug_->place()->grows_product(product)) return false;
  return !target_ || !target_->plant_has_product(product);
}

void BugMover::attack_(float dt) {
  // Started once and kept through the following frames of the attack; update stops it when the
  // pest no longer attacks.
  if (attack_sound_ == -1) attack_sound_ = lumora::play_sound("data/sounds/bug_attack", true, false);
  if (!target_ || !target_->plant_can_be_attacked()) {
    attacking_ = false;
    return;
  }
  const std::string& product = bug_->stolen_product();
  // Stealing takes a single frame and does no damage. has_stolen_ then keeps update from looking
  // for further plants.
  if (!product.empty() && target_->plant_has_product(product)) {
    target_->take_plant_products();
    has_stolen_ = true;
    carrying_ = true;
    target_ = nullptr;
    attacking_ = false;
    return;
  }
  // Damage is per second: an attack of 10 over a frame of 0.05 s takes 0.5. When the hit reports
  // true the target is let go, and update may choose another next frame.
  if (target_->hit_plant(static_cast<float>(bug_->attack()) * dt)) {
    target_ = nullptr;
    attacking_ = false;
  }
}

void BugMover::update(float dt) {
  if (leaving_) return;
  // With its loot the pest skips targets and attacks altogether and goes straight to the idle or
  // walking part below.
  if (!has_stolen_) {
    if (!target_ || !target_->has_plant() || needs_steal_target_()) {
      attacking_ = false;
      if (retarget_) choose_target();
    }
    if (attacking_) {
      attack_(dt);
      return;
    }
  }
  stop_attack_sound();
  // Standing still without a target means leaving if that is enabled; otherwise the pest wanders
  // if it may, or waits.
  if (path_.empty()) {
    if (!target_ && leave_when_idle_)
      leaving_ = true;
    else if (wander_when_idle_)
      random_walk();
    return;
  }
  walk_(dt);
}

void BugMover::walk_(float dt) {
  WayMap* map = way_map_();
  if (!map) return;
  // Its own obstacle lies on the node ahead and would make the is_free test below fail.
  map->remove_obstacle(obstacle_id_);
  obstacle_id_ = -1;
  float step = static_cast<float>(bug_->speed()) * bug_->place()->bug_speed_k() * dt;
  WayMap::NodeIndex node = path_.front();
  math::Point2I p = map->node_to_world(node.column, node.row);
  auto distance_to = [this](const math::Point2I& q) {
    const float dx = static_cast<float>(q.x()) - position_.x(), dy = static_cast<float>(q.y()) - position_.y();
    return std::sqrt(dx * dx + dy * dy);
  };
  float d = distance_to(p);
  // One frame may pass several nodes. With a step of 12 and nodes 5 apart, two are passed and 2
  // remain, so the pest ends two fifths of the way to the third.
  while (d < step) {
    step -= d;
    position_ = math::Point2F(static_cast<float>(p.x()), static_cast<float>(p.y()));
    path_.pop_front();
    if (path_.empty()) {
      position_ = math::Point2F(static_cast<float>(destination_.x()), static_cast<float>(destination_.y()));
      update_obstacle();
      // The path ended beside the target: turn towards the plant and attack from the next frame
      // on. A wandering pest has no target and just stops.
      if (target_ && !arriving_) {
        attacking_ = true;
        const math::Point2I& plant = target_->position();
        direction_ = direction_between(map->world_to_node(destination_.x(), destination_.y()),
                                       map->world_to_node(plant.x(), plant.y()));
      }
      return;
    }
    const WayMap::NodeIndex next = path_.front();
    direction_ = direction_between(node, next);
    if (!map->is_free(next.column, next.row)) {
      // Another walker took the node ahead: stop and choose again next frame.
      path_.clear();
      target_ = nullptr;
      update_obstacle();
      return;
    }
    node = next;
    p = map->node_to_world(node.column, node.row);
    d = distance_to(p);
  }
  // Guards the division when the pest already stands exactly on the node.
  if (d > 0.0f)
    position_ = math::Point2F(position_.x() + (static_cast<float>(p.x()) - position_.x()) * step / d,
                              position_.y() + (static_cast<float>(p.y()) - position_.y()) * step / d);
  update_obstacle();
}

// path_ and destination_ change only on success, so a caller can try one goal after another. The
// map must exist and the pest's own obstacle must be lifted.
bool BugMover::route_to_(const WayMap::NodeIndex& start, const WayMap::NodeIndex& goal) {
  WayMap* map = way_map_();
  if (!map->is_free(goal.column, goal.row)) return false;
  WayMap::Path path;
  if (!WayMap::find_path(path, *map, start, goal)) return false;
  path_.swap(path);
  destination_ = map->node_to_world(goal.column, goal.row);
  return true;
}

void BugMover::choose_target() {
  FarmPlace* farm = bug_->place();
  if (!farm) return;
  const std::string& product = bug_->stolen_product();
  std::vector<PlantBed*> candidates, steal_candidates;
  for (PlantBed* bed : farm->installed_beds()) {
    if (!bed->has_plant()) continue;
    if (bed->plant_can_be_attacked()) candidates.push_back(bed);
    if (!product.empty() && bed->plant_has_product(product)) steal_candidates.push_back(bed);
  }
  // Plants bearing the wanted product come before all others; the ordinary candidates count only
  // when there is none.
  if (!steal_candidates.empty()) candidates.swap(steal_candidates);
  if (candidates.empty()) return;
  target_ = candidates[static_cast<size_t>(Nimb::Rand15()) % candidates.size()];

  WayMap* map = way_map_();
  map->remove_obstacle(obstacle_id_);
  obstacle_id_ = -1;
  const WayMap::NodeIndex start =
      map->world_to_node(truncated_int(position_.x()), truncated_int(position_.y()));
  const math::Point2I c = target_->position();
  const int half_w = target_->size().width() / 2, half_h = target_->size().height() / 2;
  const WayMap::NodeIndex r = map->world_to_node(c.x(), c.y());
  // Down, up, right, left from the plant's node. Each scan tests a node, then goes on while
  // the node it tested still lies within the ridge (one pixel of margin): the last node
  // tried is the first one past the ridge's edge.
  struct Scan {
    int dc, dr;
  } scans[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (const Scan& scan : scans) {
    for (int i = 1;; ++i) {
      // With the plant's node at y 100, a half height of 20 and nodes 10 apart, the downward scan
      // tries 110, 120 and 130: the first two lie within 121, the third ends it. The first node
      // with a route wins, not the nearest.
      const WayMap::NodeIndex node{r.column + scan.dc * i, r.row + scan.dr * i};
      if (route_to_(start, node)) {
        update_obstacle();
        return;
      }
      const math::Point2I w = map->node_to_world(node.column, node.row);
      const bool within = scan.dr > 0   ? w.y() <= c.y() + half_h + 1
                          : scan.dr < 0 ? w.y() >= c.y() - half_h - 1
                          : scan.dc > 0 ? w.x() <= c.x() + half_w + 1
                                        : w.x() >= c.x() - half_w - 1;
      if (!within) break;
    }
  }
  // No side of the ridge can be reached, so the target is given up and update treats the pest as
  // idle.
  target_ = nullptr;
  update_obstacle();
}

void BugMover::random_walk() {
  WayMap* map = way_map_();
  if (!map) return;
  // A grid of the left columns only has nowhere to walk to.
  if (map->width() <= kLeftColumnsKept || map->height() <= 0) return;
  map->remove_obstacle(obstacle_id_);
  obstacle_id_ = -1;
  const WayMap::NodeIndex start =
      map->world_to_node(truncated_int(position_.x()), truncated_int(position_.y()));
  // A drawn node may be taken or unreachable, hence several tries. On a map 40 columns wide, the
  // columns drawn are 8 to 39.
  for (int i = 0; i < kWalkTries; ++i) {
    const int column = Nimb::Rand15() % (map->width() - kLeftColumnsKept) + kLeftColumnsKept;
    const int row = Nimb::Rand15() % map->height();
    if (route_to_(start, WayMap::NodeIndex{column, row})) {
      update_obstacle();
      return;
    }
  }
}

// Uses choose_target to find a reachable spot beside a plant, then jumps to its end instead of
// walking. False means there was no such plant.
bool BugMover::start_dig() {
  choose_target();
  if (!target_ || !target_->plant_can_be_attacked()) return false;
  WayMap* map = way_map_();
  map->remove_obstacle(obstacle_id_);
  obstacle_id_ = -1;
  position_ = math::Point2F(static_cast<float>(destination_.x()), static_cast<float>(destination_.y()));
  // Cleared before update_obstacle, which would otherwise mark the first node of the path instead
  // of the new position.
  path_.clear();
  update_obstacle();
  const math::Point2I& c = target_->position();
  direction_ = direction_between(map->world_to_node(destination_.x(), destination_.y()), map->world_to_node(c.x(), c.y()));
  return true;
}

// Path, target, attack state and direction are not saved; read resets them, and update chooses a
// target again if retarget_ allows it.
void BugMover::write(io::OStream& out) const {
  io::write_int32(out, kMoverVersion);
  write_float(out, position_.x());
  write_float(out, position_.y());
  io::write_int32(out, obstacle_id_);
  io::write_bool(out, arriving_);
  write_float(out, origin_.x());
  write_float(out, origin_.y());
  io::write_bool(out, has_stolen_);
  io::write_bool(out, carrying_);
  io::write_bool(out, wander_when_idle_);
  io::write_bool(out, retarget_);
  io::write_bool(out, leaving_);
  io::write_bool(out, leave_when_idle_);
}

void BugMover::read(io::IStream& in) {
  path_.clear();
  target_ = nullptr;
  attacking_ = false;
  direction_ = 2;
  int32_t version = 0;
  io::read_int32(in, version);
  // Each point is checked as soon as it is read: a failing read may throw before the end.
  auto read_point = [&in](math::Point2F& point) {
    float x = 0.0f, y = 0.0f;
    read_float(in, x);
    read_float(in, y);
    // The point is set to zero before the failure is reported, so no damaged coordinates remain in
    // the mover even if that call throws.
    if (!mover_on_some_field(x) || !mover_on_some_field(y)) {
      point = math::Point2F(0.0f, 0.0f);
      in.fail_damaged_("A saved pest stands off any field.");
      return;
    }
    point = math::Point2F(x, y);
  };
  read_point(position_);
  io::read_int32(in, obstacle_id_);
  // A record older than a field's version does not hold it, and the member keeps the value it had
  // before the read.
  if (version >= 1) io::read_bool(in, arriving_);
  if (version >= 2) {
    read_point(origin_);
    io::read_bool(in, has_stolen_);
    io::read_bool(in, carrying_);
  }
  if (version >= 3) {
    io::read_bool(in, wander_when_idle_);
    io::read_bool(in, retarget_);
  }
  if (version >= 4) {
    io::read_bool(in, leaving_);
    io::read_bool(in, leave_when_idle_);
  }
}

}  // namespace green_vale
}  // namespace zorel
