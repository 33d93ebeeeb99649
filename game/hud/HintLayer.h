#pragma once
// The transparent layer over the farm field that turns game events into short-lived
// feedback: floating texts that rise and vanish, heart rows over hit pests, hit or thirsty
// plants and the hungry helper, and the fast gathering, fast and economical watering
// bonuses. Some events also pay here: prizes picked up, a coin for a pest killed on a bare
// farm, the owl's experience, and the first refill of an empty water storage.
//
// Records are kept by object, but never trusted past the object's life: plants and the
// helper are watched through weak references, pests through the farm's pest list, so a
// plant taken away by a quest or a helper replaced mid-day only drops its hearts.
#include <list>
#include <map>
#include <memory>
#include <string>

#include "core/Stopwatch.h"
#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/StringSpot.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "engine/gfx/Color.h"
#include "game/hud/HeartProgress.h"
#include "game/state/GameEventsListener.h"

namespace zorel {
namespace green_vale {

class Farm;
class Helper;
class InventoryItem;

class HintLayer : public lumora::Control {
 public:
  // The skin fonts of the layer's texts: amounts over pests and plain gains, and the rest.
  static constexpr const char* points_font = "root/float_points/font";
  static constexpr const char* bonus_font = "root/bonus_events_white/font";

  struct FloatText {
    std::shared_ptr<lumora::StringSpot> spot;
    float time = 1.0f;
    float rise = 0.0f;
  };
  struct BugHit {
    int x = 0, y = 0;
    float life = 0, life_before = 0, max_life = 0;
    bool removed = false;
    float delay = 1.0f, time = 1.0f;
    std::shared_ptr<HeartProgress> heart;
  };
  struct PlantHit {
    std::weak_ptr<Vegetation> plant;
    int x = 0, y = 0;
    float life = 0, life_before = 0, max_life = 0;
    float delay = 1.0f, time = 1.0f;
    std::shared_ptr<HeartProgress> heart;
  };
  struct Hunger {
    int x = 0, y = 0;
    float value = 0, total = 0;
    float time = 1.0f;
    bool fading = false;
    std::shared_ptr<HeartProgress> heart;
  };
  struct PlantHunger : Hunger {
    std::weak_ptr<Vegetation> plant;
  };
  struct HelperHunger : Hunger {
    std::weak_ptr<Helper> helper;
  };

  class Impl : public GameEventsListener {
   public:
    explicit Impl(Farm* farm);

    void on_update(float dt) override;
    void on_bug_hit(Bug* bug, float damage) override;
    void on_bug_die(Bug* bug) override;
    void on_product_appear(Vegetation* plant, InventoryItem* product) override;
    void on_product_harvest(void* gathered_from, InventoryItem* product) override;
    void on_quest_item_gather(InventoryItem* item, Game* game) override;
    void on_dropped_item_gather(InventoryItem* item, Game* game) override;
    void on_vegetation_hit(Vegetation* plant, float damage) override;
    void on_vegetation_hunger(Vegetation* plant) override;
    void on_helper_hunger(Helper* helper) override;
    void on_vegetation_pour(Vegetation* plant, bool by_player) override;
    void on_helper_starve(Helper* helper) override;
    void on_day_end() override;
    void on_combo_hits(Bug* bug, int hits, float factor) override;
    void on_no_room(void* source, InventoryItem* product) override;
    void on_no_water(Vegetation* plant) override;
    void on_helper_no_water(Helper* helper) override;
    void on_owl_action(Farm* farm, const math::Point2I& point) override;
    void on_well_used(int water, const math::Point2I* position) override;

    void show_vegetation_hunger(Vegetation* plant);
    void show_helper_hunger(Helper* helper);
    void draw(Nimb::Graphics* g);

    const std::list<FloatText>& texts() const { return texts_; }
    const std::map<Bug*, BugHit>& bug_hits() const { return bug_hits_; }
    const std::map<Vegetation*, PlantHit>& plant_hits() const { return plant_hits_; }
    const std::map<Vegetation*, PlantHunger>& plant_hungers() const { return plant_hungers_; }
    const std::map<Helper*, HelperHunger>& helper_hungers() const { return helper_hungers_; }
    const std::map<InventoryItem*, float>& gather_timers() const { return gather_timers_; }
    const std::map<Vegetation*, float>& pour_timers() const { return pour_timers_; }
    int gather_combo() const { return gather_combo_; }
    int pour_combo() const { return pour_combo_; }
    int refill_left() const { return refill_left_; }
    Stopwatch& water_watch() { return water_watch_; }
    Stopwatch& room_watch() { return room_watch_; }

   private:
    void add_text_(const std::wstring& text, const char* font, const Nimb::Color& color, math::Point2I at, bool centred,
                   bool clamp);
    void show_pour_bonus_(Vegetation* plant, const std::wstring& title, const Nimb::Color& color, int points);
    bool hint_shows_text_(const std::string& flag);
    void forget_gone_objects_();
    void update_hearts_(float dt);
    void update_texts_(float dt);
    void update_timers_(float dt);
    void update_refill_(float dt);
    Game* game_() const;

    Farm* farm_;
    std::map<Bug*, BugHit> bug_hits_;
    std::map<Vegetation*, PlantHit> plant_hits_;
    std::map<Vegetation*, PlantHunger> plant_hungers_;
    std::map<Helper*, HelperHunger> helper_hungers_;
    std::list<FloatText> texts_;
    std::map<InventoryItem*, float> gather_timers_;
    std::map<Vegetation*, float> pour_timers_;
    Stopwatch water_watch_;
    Stopwatch room_watch_;
    int gather_combo_ = 1;
    int pour_combo_ = 1;
    int refill_left_ = 0;
    float refill_acc_ = 0.0f;
    float refill_rate_ = 1.0f;
    float last_damage_factor_ = 1.0f;
    Farm* refill_farm_ = nullptr;
    Nimb::Color exp_color_{190, 190, 190, 255};
    Nimb::Color gold_color_{200, 200, 0, 255};
    Nimb::Color water_color_{100, 100, 255, 255};
    int exp_value_ = 10, gold_value_ = 5, water_value_ = 1;
    lumora::LumoraPropertyHolder exp_props_, gold_props_, water_props_;
  };

  HintLayer(lumora::Control* parent, Farm* farm);
  ~HintLayer() override;

  GameEventsListener* listener() { return impl_.get(); }
  Impl& impl() { return *impl_; }
  void show_vegetation_hunger(Vegetation* plant) { impl_->show_vegetation_hunger(plant); }
  void show_helper_hunger(Helper* helper) { impl_->show_helper_hunger(helper); }

  void on_draw(Nimb::Graphics* g) override { impl_->draw(g); }

 private:
  std::unique_ptr<Impl> impl_;
};

// The floating texts' horizontal clamp: a right edge past 799 moves left to 800, a left
// edge at or left of 150 moves to 150.
int keep_on_screen(int x, int width);

}  // namespace green_vale
}  // namespace zorel
