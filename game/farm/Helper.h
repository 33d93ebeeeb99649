#pragma once
// The farm's hired helper: a figure that walks the field on its own, gathers products,
// waters thirsty plants and fights pests. It eats as it works: when its food runs low it is
// hungry (a click feeds it one water), when it runs out it starves and walks home. A click
// on it boosts it for a while; the whistle (a right click) makes it drop its task and take
// another. What it does is its current task; which task it takes is its own choice.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Stopwatch.h"
#include "core/math/Point2.h"
#include "core/math/Vector2.h"
#include "game/items/VisualObject.h"
#include "game/pests/WayMap.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io
namespace lumora {
class AnimationSpot;
class LumoraPropertyHolder;
}  // namespace lumora

namespace green_vale {

class BugAnimationSet;
class Farm;
class HelperTarget;

class Helper : public VisualObject {
 public:
  Helper();
  ~Helper() override;

  int draw_order() override;
  void draw(Nimb::Graphics* g) override;

  // Called by the game.
  void set_farm(Farm* farm) { farm_ = farm; }
  void enter_farm(Farm* farm);
  void leave_farm();
  // Version 1: position, grid mark, direction, starved, food, food_max.
  void write(io::OStream& out) const;
  void read(io::IStream& in);

  // Called by the farm: the frame update (the farm drives the helper itself; a field that
  // draws it does not step it).
  void update(float dt);
  void drop_target();
  math::Point2<float> position() const { return math::Point2<float>(x_, y_); }
  int click_radius() const { return click_radius_; }
  Farm* farm() const { return farm_; }
  bool can_boost() const;
  void boost();
  bool is_hungry() const { return hungry_; }
  void feed();
  bool can_call() const;
  void call();

  // Called by the tasks and the choice.
  float attack_range() const { return attack_range_; }
  float start_skill_prob() const { return start_skill_prob_; }
  float per_level_skill_prob() const { return per_level_skill_prob_; }
  bool is_boosted() const;
  float attack_power() const { return is_boosted() ? attack_ * 2.0f : attack_; }
  bool is_ready() const { return cooldown_ <= 0.0f; }
  void start_cooldown() { cooldown_ = attack_period_; }
  void set_direction(int code) {
    if (code != 8) direction_ = code;
  }
  bool is_starved() const { return starved_; }
  bool is_absent() const { return absent_; }
  void set_absent(bool absent) { absent_ = absent; }
  void release_node_();
  void reserve_node_();

  // Read by the hint layer.
  float food() const { return food_; }
  float food_max() const { return food_max_; }

  HelperTarget* target() const { return target_.get(); }
  // The kind of the task last taken by a draw: 0 gather, 1 water, 2 fight, 4 none.
  int target_kind() const { return target_kind_; }
  int direction() const { return direction_; }
  int grid_mark() const { return grid_mark_; }
  float cooldown() const { return cooldown_; }
  int speed() const { return speed_; }
  // The spot drawn now: the moving set while a task has a route, else the standing one.
  lumora::AnimationSpot* current_spot() const;
  bool draws_mirrored() const { return direction_ == 0 || direction_ == 4 || direction_ == 6; }
  // For a test or a demo: where the helper stands.
  void set_position(float x, float y) {
    x_ = x;
    y_ = y;
  }

 private:
  void refill_();
  void walk_(float dt);
  void place_randomly_();
  void place_spot_(lumora::AnimationSpot& spot) const;
  void load_animations_();
  void load_set_(const std::string& set_name, std::vector<std::shared_ptr<lumora::AnimationSpot>>& spots);
  bool walking_() const;

  // The task choice.
  void update_target_(float dt);
  void call_target_();
  void clear_target_();
  void choose_target_();

  Farm* farm_ = nullptr;

  // The target state.
  int target_kind_ = 4;
  int excluded_kind_ = 4;
  Stopwatch exclusion_clock_;
  bool called_ = false;
  Stopwatch pause_clock_;
  std::unique_ptr<HelperTarget> target_;

  Stopwatch boost_click_clock_;
  Stopwatch whistle_clock_;
  Stopwatch boost_clock_;
  int speed_ = 100;
  int radius_ = 25;
  float attack_ = 1.0f;
  float attack_period_ = 1.0f;
  float attack_range_ = 75.0f;
  float start_skill_prob_ = 0.05f;
  float per_level_skill_prob_ = 0.05f;
  float cooldown_ = 0.0f;
  math::Vector2I icon_offset_{3, -47};
  float x_ = 0.0f, y_ = 0.0f;
  int direction_ = 1;
  int grid_mark_ = -1;
  int hunger_min_ = 25;
  int hunger_max_ = 70;
  float food_ = 0.0f;
  float food_max_ = 0.0f;
  bool hungry_ = false;
  bool starved_ = false;
  bool absent_ = false;
  std::vector<std::shared_ptr<lumora::AnimationSpot>> move_spots_;
  std::vector<std::shared_ptr<lumora::AnimationSpot>> stand_spots_;
  int click_radius_ = 30;
  std::map<std::string, std::shared_ptr<BugAnimationSet>> animation_caches_;
  std::unique_ptr<lumora::LumoraPropertyHolder> settings_;
};

// The helper's record in the game's save.
void write_helper(io::OStream& out, const Helper& helper);
void read_helper(io::IStream& in, Helper& helper);

}  // namespace green_vale
}  // namespace zorel
