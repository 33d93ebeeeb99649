#pragma once
// A pest on the farm field. The arrival waves create it through the farm; it walks the
// field's grid to a plant, eats it or steals its products, and dies under the player's
// clicks, the helper and the power-ups. A killed pest may first turn into another kind
// ("reincorn"); a dead one drops the quest items it carries and random prizes. The mole
// ("krot") comes up beside a plant, eats it and goes back down. The farm owns its pests,
// updates them once a frame, removes the dead and departed ones and saves them.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Point2.h"
#include "game/pests/BugModifiers.h"
#include "game/pests/BugMover.h"
#include "game/pests/FarmPlace.h"
#include "game/items/VisualObject.h"

namespace Nimb {
class Image;
}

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

class Bug : public VisualObject {
 public:
  using Spot = std::shared_ptr<lumora::AnimationSpot>;
  using AnimationSet = std::vector<Spot>;  // one spot per direction code

  explicit Bug(FarmPlace* farm);  // before reading a saved pest
  // Marks its place on the walking grid at once; the farm then calls reinit_and_load.
  Bug(const std::string& kind, const math::Point2<float>& point, FarmPlace* farm);
  ~Bug() override;
  Bug(const Bug&) = delete;
  Bug& operator=(const Bug&) = delete;

  // A fresh pest of the kind: the kind is the text after the first "-", cut at the first
  // character that is not a letter, a digit or "_". Reads the kind's configuration.
  void reinit(const std::string& kind);
  void reinit_and_load(const std::string& kind) {
    reinit(kind);
    load_animations();
  }
  void set_kind(const std::string& kind) { reinit(kind); }
  void load_config();
  void load_animations();
  void apply_modifiers(const BugModifiers& modifiers);
  void set_stolen_product(const std::string& product);
  void set_unstoppable(bool unstoppable) { unstoppable_ = unstoppable; }

  void update(float dt);
  int draw_order() override;
  void draw(Nimb::Graphics* g) override;

  // Damage times factor; a pest already at 0 life takes no hit and raises no event.
  void hit(float damage, float factor);
  // Killed, and no reincorn animation is left to play.
  bool is_dead() const;
  bool is_gone() const { return gone_; }
  bool is_leaving() const { return mover_.is_leaving(); }

  void write(io::OStream& out) const;
  void read(io::IStream& in);

  math::Point2<float> position() const { return mover_.position(); }
  // Rounded half up.
  math::Point2I rounded_position() const;
  const std::string& name() const { return name_; }
  // The farm as the pest sees it, and the farm itself for the parts above the pests.
  FarmPlace* place() const { return farm_; }
  Farm* farm() const { return farm_ ? farm_->farm() : nullptr; }
  int exp() const { return exp_; }
  int speed() const { return speed_; }
  int attack() const { return attack_; }
  int click_radius() const { return click_radius_; }
  int obstacle_radius() const { return obstacle_radius_; }
  float life() const { return life_; }
  float max_life() const { return max_life_; }
  float prize_factor() const { return prize_factor_; }
  void set_prize_factor(float factor) { prize_factor_ = factor; }
  float animation_speed_factor() const { return animation_speed_factor_; }
  void set_animation_speed_factor(float factor) { animation_speed_factor_ = factor; }
  const std::string& stolen_product() const { return stolen_product_; }
  const std::string& reincorn() const { return reincorn_; }
  const std::vector<std::string>& items() const { return items_; }
  const BugModifiers& modifiers() const { return modifiers_; }
  bool is_unstoppable() const { return unstoppable_; }
  BugMover& movement() { return mover_; }
  const BugMover& movement() const { return mover_; }
  const WayMap::Path& path() const { return mover_.path(); }
  void refresh_obstacle() { mover_.update_obstacle(); }
  void release_obstacle() { mover_.release_obstacle(); }
  void stop_attack_sound() { mover_.stop_attack_sound(); }
  void stop_sound() { stop_attack_sound(); }

  // The target mark inside the click square, kTargetSize pixels square: a click on it is a
  // combo hit.
  static constexpr int kTargetSize = 25;
  bool is_target_shown() const { return target_shown_; }
  void hide_target() { target_shown_ = false; }
  void move_target();
  math::Point2I target_offset() const { return math::Point2I(target_offset_x_, target_offset_y_); }
  bool shows_weak_spot() const { return is_target_shown(); }
  math::Point2I weak_spot_offset() const { return target_offset(); }
  void on_weak_spot_hit() { move_target(); }
  void hide_weak_spot() { hide_target(); }
  // Queues the pest's tutorial at once.
  void queue_hint();

  // The spot drawn now (may be empty when the kind has no pictures).
  const Spot& current_spot() const;

 private:
  enum SetIndex { kMove, kStand, kEat, kHit, kReincorn, kArrive, kLeave, kStolen, kSetCount };

  void reset_defaults_();
  void load_animation_set_(const std::string& set_name, AnimationSet& set);
  void load_animation_(lumora::AnimationSpot& spot, Nimb::Image* image, const std::string& kind,
                       const std::string& set_name);
  void make_arrive_spot_();
  void make_leave_spot_();
  void rebuild_aura_();
  const AnimationSet& current_set_() const;
  void centre_(lumora::AnimationSpot& spot) const;
  void drop_on_death_();
  void turn_into_reincorn_();
  Nimb::Image* image_(const std::string& group, const std::string& name) const;

  FarmPlace* farm_;  // not owned
  std::string name_;
  int32_t speed_ = 0;
  int32_t base_speed_ = 0;
  int32_t attack_ = 0;
  float life_ = 0.0f;
  float max_life_ = 0.0f;
  int32_t exp_ = 10;
  int32_t obstacle_radius_ = 1;
  int32_t click_radius_ = 1;
  std::string reincorn_;
  float tutorial_timer_ = 3.0f;
  int32_t target_offset_x_ = 0;
  int32_t target_offset_y_ = 0;
  BugModifiers modifiers_;
  bool hit_playing_ = false;
  bool hit_pending_ = false;
  bool target_shown_ = false;
  bool unstoppable_ = false;
  float animation_speed_factor_ = 1.0f;
  bool gone_ = false;
  BugMover mover_;
  std::vector<std::string> items_;
  float prize_factor_ = 1.0f;
  Nimb::Image* target_image_ = nullptr;  // the skin's
  std::string stolen_product_;
  std::array<AnimationSet, kSetCount> sets_;
  Spot arrive_spot_;
  Spot leave_spot_;
  Spot aura_spot_;
  std::unique_ptr<lumora::LumoraPropertyHolder> config_;
};

}  // namespace green_vale
}  // namespace zorel
