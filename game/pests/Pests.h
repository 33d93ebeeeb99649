#pragma once
// What the game's state, the farm and the screens call of the pests, weapons and helper.
// Their issue fills in the members and the behaviour; until then these are declarations.
#include <list>
#include <memory>
#include <set>
#include <string>

#include "core/io/Object.h"
#include "core/math/Point2.h"
#include "game/items/Weapon.h"
#include "game/pests/Controller.h"
#include "game/pests/GameEventsListener.h"
#include "game/pests/VisualObject.h"
#include "game/pests/WayMap.h"

namespace zorel {
namespace green_vale {

class Farm;
class QuestItem;
class DroppedItem;

// A pest on the field.
class Bug : public VisualObject {
 public:
  explicit Bug(Farm* farm);  // before reading a saved pest
  Bug(const std::string& kind, const math::Point2<float>& point, Farm* farm);
  ~Bug() override;
  void set_kind(const std::string& kind);
  void load_animations();
  void update(float dt) override;
  void write(io::OStream& out) const;
  void read(io::IStream& in);
  void hit(float damage, float factor);
  bool is_dead() const;
  bool is_gone() const;
  math::Point2<float> position() const;
  const std::string& name() const;
  int exp() const;
  int click_radius() const;
  float life() const;
  float max_life() const;
  Farm* farm() const;
  void stop_sound();
  bool shows_weak_spot() const;
  math::Point2I weak_spot_offset() const;
  void on_weak_spot_hit();
  void hide_weak_spot();
  void queue_hint();
};

// The animation set of one pest kind, kept in the game's cache.
class BugAnimationSet {
 public:
  explicit BugAnimationSet(const std::string& bug_name);
};

// The pest arrival schedule of a farm; it also listens to the game's events.
class BugArriver : public GameEventsListener {
 public:
  void load(const std::string& location);
  void on_update(float dt) override;
  void next_wave();
  void previous_wave();
  void hurry_next_group();
  std::set<std::string> bug_kinds() const;
};

bool is_bug_animation_cached(Farm* farm, const std::string& bug_name);

// The farm's helper.
class Helper {
 public:
  Helper();
  void write(io::OStream& out) const;
  void read(io::IStream& in);
  void set_farm(Farm* farm);
  void enter_farm(Farm* farm);
  void leave_farm();
  void update(float dt);
  math::Point2<float> position() const;
  int click_radius() const;
  bool can_be_clicked() const;
  void on_click();
  bool wants_water() const;
  void give_water();
  bool can_whistle() const;
  void whistle();
  void drop_target();
  float food() const;
  float max_food() const;
};

class DropProductController : public Controller {
 public:
  DropProductController(const math::Point2<float>& start, const math::Point2<float>& end);
};

class DropBugItemController : public Controller {
 public:
  DropBugItemController(const math::Point2<float>& from, const math::Point2<float>& to, std::shared_ptr<QuestItem> item);
};

class DropBugPrizeController : public Controller {
 public:
  DropBugPrizeController(const math::Point2<float>& from, const math::Point2<float>& to,
                         std::shared_ptr<DroppedItem> item);
};

}  // namespace green_vale
}  // namespace zorel
