#pragma once
// The run-time model of one farm location: the walk grid, the obstacles, the ridges with
// their plants, the pests and their arrival schedule, the products lying on the ground, the
// quest items and prizes dropped by pests, the storages, the power-ups, the marks obstacle,
// the screen effects, the bouquet orders and the day timer, and, while the game screen is
// up, its heads-up controls. The game owns one farm per visited location and drives the
// current one every frame of a day.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/math/Point2.h"
#include "game/farm/AutoBouquetLevel.h"
#include "game/farm/FlyingProduct.h"
#include "game/farm/Helper.h"
#include "game/farm/MarksObstacleObject.h"
#include "game/items/InventoryManager.h"
#include "game/farm/PowerUps.h"
#include "game/pests/Controller.h"
#include "game/pests/FarmPlace.h"
#include "game/pests/Pests.h"
#include "game/pests/WayMap.h"
#include "game/farm/FarmBouquets.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io
namespace lumora {
class Control;
class LumoraPropertyHolder;
namespace xml {
class Node;
}
}  // namespace lumora

namespace green_vale {

class BouqetMedalManager;
class DroppedItem;
class EffectsObject;
class Game;
class Obstacle;
class ProductStorage;
class QuestItem;
class TargetClicksMedalManager;
class Ridge;
class Vegetation;
class WaterStorage;
class FarmViewHost;
class FarmWell;

using RidgeList = std::list<std::shared_ptr<Ridge>>;
using ObstacleList = std::list<std::shared_ptr<Obstacle>>;
using BugList = std::list<std::shared_ptr<Bug>>;
using EffectList = std::list<std::shared_ptr<EffectsObject>>;
using FlyingProductList = std::list<std::shared_ptr<FlyingProduct>>;

class Farm final : public FarmPlace {
 public:
  // A fixed bouquet set of the location.
  struct BouquetData {
    std::vector<std::string> products;
    std::shared_ptr<lumora::LumoraPropertyHolder> properties;
  };
  // A random bouquet set: weights of the sizes 3, 4 and 5 and of every product.
  struct RandomBouqetData {
    struct Entry {
      std::string product;
      float weight = 0.0f;
    };
    std::vector<Entry> entries;
    float p_size3 = 0.0f;
    float p_size4 = 0.0f;
    float p_size5 = 0.0f;
    int32_t day = 0;
    std::shared_ptr<lumora::LumoraPropertyHolder> properties;
  };
  struct PrizeEntry {
    std::string prizes;  // ";"-separated prize names; "" drops nothing
    float prize_k = 1.0f;
  };

  // A new farm of the location, filled from its configuration.
  Farm(Game* game, const std::string& location);
  // An empty farm that a saved record fills.
  explicit Farm(Game* game);
  ~Farm();
  Farm(const Farm&) = delete;
  Farm& operator=(const Farm&) = delete;

  // ---- members reached by the other subsystems
  Farm* farm() override { return this; }
  Game* game() const override { return game_; }
  const std::string& location() const override { return location_; }
  WayMap& way_map() override { return way_map_; }
  ObstacleList& obstacles() { return obstacles_; }
  RidgeList& installed_ridges() { return installed_ridges_; }
  RidgeList& not_installed_ridges() { return not_installed_ridges_; }
  RidgeList& hidden_ridges() { return hidden_ridges_; }
  BugList& bugs() { return bugs_; }
  EffectList& effects() { return effects_; }
  BugArriver& bug_arriver() { return bug_arriver_; }
  InventoryManager& inventory() { return inventory_; }
  ControllerList& controllers() { return controllers_; }
  WaterStorage& water_storage() { return *water_storage_; }
  ProductStorage& product_storage() { return *product_storage_; }
  Owl& owl() { return *owl_; }
  Altar& altar() { return *altar_; }
  Neptun& neptun() { return *neptun_; }
  Horn& horn() { return *horn_; }
  Clock& clock() { return *clock_; }
  MarksObstacleObject& marks_obstacle() { return marks_obstacle_; }
  FlyingProductList& flying_products() { return flying_products_; }
  AutoBouquetLevel& auto_bouquet_level() { return auto_bouquet_level_; }
  std::map<int32_t, std::shared_ptr<QuestItem>>& quest_items() { return quest_items_; }
  std::map<int32_t, std::shared_ptr<DroppedItem>>& dropped_items() { return dropped_items_; }
  std::list<std::string>& buy_vegetation_set() { return buy_vegetation_set_; }
  std::set<std::string>& known_products() { return known_products_; }
  std::map<std::string, std::shared_ptr<Obstacle>>& named_obstacles() { return named_obstacles_; }
  const std::vector<PrizeEntry>& prizes() const { return prizes_; }
  // Every prize the entries name, in their order (a name may come more than once).
  std::vector<std::string> prize_names() const;
  const std::vector<std::string>& prize_candidates() const { return prize_candidates_; }
  int last_prize_node() const { return last_prize_node_; }
  bool prize_dropped() const { return prize_dropped_; }
  const std::vector<std::shared_ptr<BouquetData>>& bouquet_sets() const { return bouquet_sets_; }
  const std::list<std::shared_ptr<RandomBouqetData>>& random_bouquet_sets() const { return random_bouquet_sets_; }
  const std::vector<std::string>& random_bouquet_products() const { return random_bouquet_products_; }
  int next_bouquet_set() const { return next_bouquet_set_; }
  void set_next_bouquet_set(int index) { next_bouquet_set_ = index; }
  std::vector<FarmBouquets>& bouquets() { return bouquets_; }
  const std::string& well_name() const { return well_name_; }
  const std::string& pail_name() const { return pail_name_; }
  FarmWell* well() const { return well_.get(); }
  bool has_well() const { return well_ != nullptr; }

  // ---- values and switches
  float day_length() const { return day_length_; }
  float day_time_left() const { return day_time_left_; }
  float min_day_length() const { return min_day_length_; }
  float max_day_length() const { return max_day_length_; }
  float day_length_step() const { return day_length_step_; }
  int days_on_farm() const { return days_on_farm_; }
  bool is_day_over() const { return day_time_left_ == 0.0f; }
  void end_day_now() { day_time_left_ = 0.0f; }
  int weather() const override { return weather_; }
  bool weather_chosen() const { return weather_chosen_; }
  int product_storage_capacity() const;
  int water_storage_capacity() const;
  int well_level() const { return well_level_; }
  void set_well_level(int level) { well_level_ = level; }
  bool can_buy_well() const { return can_buy_well_; }
  void set_can_buy_well(bool can);
  bool can_buy_water() const { return can_buy_water_; }
  void set_can_buy_water(bool can) { can_buy_water_ = can; }
  bool manual_work_enabled() const { return manual_work_enabled_; }
  void set_manual_work_enabled(bool enabled) { manual_work_enabled_ = enabled; }
  float bug_speed_k() const override { return bug_speed_k_; }
  void set_bug_speed_k(float k) { bug_speed_k_ = k; }
  float combo_timer() const { return combo_timer_; }
  void set_combo_timer(float seconds) { combo_timer_ = seconds; }
  float combo_time() const { return combo_time_; }
  int combo_count() const { return combo_count_; }
  void set_combo_count(int count) { combo_count_ = count; }
  bool attack_hint_shown() const { return attack_hint_shown_; }
  void set_attack_hint_shown(bool shown) { attack_hint_shown_ = shown; }
  int bouquets_count() const { return static_cast<int>(bouquets_.size()); }
  FarmBouquets& bouquet(int index);
  const FarmBouquets& bouquet(int index) const;
  bool game_menu_requested() const;
  void clear_game_menu_request();

  // ---- queries
  int installed_ridges_count() const { return static_cast<int>(installed_ridges_.size()); }
  int ridges_count() const { return static_cast<int>(installed_ridges_.size() + not_installed_ridges_.size()); }
  int planted_ridges_count() const override;
  bool has_bugs() const { return !bugs_.empty(); }
  bool has_thirsty_vegetation() const;
  bool has_gather_work() const;
  // Takes a spent plant met on the way off its ridge.
  bool has_empty_ridge();
  bool has_free_ridge() const;
  bool grows_product(const std::string& product) const override;
  std::vector<PlantBed*> installed_beds() override;
  PlantBed* bed_of(const Vegetation& plant) override;

  // ---- day cycle and frame
  void update(float dt);
  void start_day();
  void end_day();

  // ---- what shows the day (FarmControls.cpp): the day screen's controls, while it is up
  void attach_view(std::unique_ptr<FarmViewHost> view);
  void detach_view();
  FarmViewHost* view() const { return view_.get(); }
  // One frame of the well and of what shows the day.
  void update_controls(float dt);
  // A new day: the well is full and the view shows the day's weather.
  void start_day_controls();

  // ---- the farm's record in the game save (FarmRecord.cpp)
  static constexpr int32_t record_version = 5;
  // Writes the record of the newest version.
  static io::OStream& save(io::OStream& out, const Farm& farm);
  // Reads a record of any version up to the newest into a farm from the loading constructor,
  // then applies the configuration the record does not carry. A newer record throws
  // NewerVersionError before anything is read.
  static io::IStream& load(io::IStream& in, Farm& farm);

  // ---- pests in the game save
  static void write_bugs(io::OStream& out, const BugList& bugs);
  static void read_bugs(io::IStream& in, Farm* farm, BugList& bugs);

  // ---- layout from the configuration
  void init(const std::string& location);
  // The location of a farm read from a save: the bouquet level thresholds and the bouquet
  // medal count follow it.
  void set_location(const std::string& location);
  void load_obstacles(const lumora::xml::Node& farm_element);
  void set_named_obstacle(const std::string& name, std::shared_ptr<Obstacle> obstacle);
  void reapply_config();

  // ---- services: pests, drops, ridges, plants
  std::shared_ptr<Bug> add_bug(const std::string& kind, const math::Point2I& point) override;
  void remove_bug(Bug* bug) override;
  void add_flying_product(std::shared_ptr<FlyingProduct> product);
  void drop_quest_items(const std::vector<std::string>& names, const math::Point2I& point) override;
  void drop_altar_prize(const math::Point2I& point);
  void install_ridge(const std::shared_ptr<Ridge>& ridge);
  void arrange_ridges(int installed, int not_installed);
  bool add_vegetation(const std::shared_ptr<Vegetation>& vegetation);
  void pour_all();
  void new_product_all();

  // ---- services: obstacles by name
  // The name must be registered.
  std::shared_ptr<Obstacle> named_obstacle(const std::string& name) const;
  bool hide_obstacle(const std::string& name);
  void show_obstacle(const std::string& name);
  // The location's scenery on the field (hedges, troughs, stones), back to front: the
  // obstacles that no name registers. Storage levels, wells and power-ups are named.
  std::vector<VisualObject*> scenery() const;

  // ---- services: wells, power-ups, shop offers
  void install_well(const std::string& pail, int delay, int fill_time, int capacity, int pail_height);
  void add_well();
  void remove_well();
  void add_owl();
  void add_neptun();
  void add_altar();
  void add_horn();
  void add_clock();
  void reset_owl();
  void reset_altar();
  void reset_horn();
  void reset_neptun();
  void reset_clock();
  void enable_buy_vegetation(const std::string& name);
  void disable_buy_vegetation(const std::string& name);

  // ---- free places on the walk grid
  static bool find_free_node_near(WayMap::NodeIndex& out, const WayMap& map, const math::Point2I& point, int size,
                                  int radius);

  // ---- bouquet orders
  void bind_bouquet_set();
  void load_bouquet_sets(int count);
  void on_bouquet_set_changed(const std::string& text, const std::shared_ptr<BouquetData>& set);
  void bind_random_bouquet_set();
  void load_random_bouquet_sets(int count);
  void refill_bouquet(int index);
  bool make_random_bouquet(int index);
  void submit_bouquet(FarmBouquets& order);
  // What an order pays: its price with the "sell_goods" skill and the difficulty's factor.
  static int bouquet_payment(Game& game, const FarmBouquets& order);
  void reset_bouquets();
  void prepare_bouquets();
  // The product names of the next order: false when there is no set to take it from.
  bool next_bouquet_products(std::vector<std::string>& names);
  // The product names of a random order; false when no known product can be drawn.
  bool draw_random_bouquet(std::vector<std::string>& names);

  // ---- prizes
  void bind_prizes_set();
  void load_prizes(int count);
  void drop_prize(float k, const math::Point2I& point, bool all) override;
  // The prize name a drop would give (the draws of drop_prize); empty for none.
  std::string draw_prize(float k, bool all);

  // ---- the player's clicks and the cursor (FarmInteraction.cpp)
  void on_select_press(const math::Point2I& p);
  void on_context_press(const math::Point2I& p);
  int cursor_mode_at(const math::Point2I& p);
  float attack_damage(Bug& bug);
  static std::shared_ptr<InventoryItem> find_water_item(InventoryManager& inventory);

  // ---- screen effects into and out of the storages (FarmEffects.cpp)
  void add_product_effect(const math::Point2I& from, const std::string& product);
  void add_water_effect(const math::Point2I& to);
  void add_well_water_effect(const math::Point2I& from);
  // A picked-up coin prize flies to the panel's money number, experience to its portrait.
  void add_prize_effect(const math::Point2I& from, const std::string& item);
  void add_item_effect(const math::Point2I& from, const std::string& item);

 private:
  void construct_members_();
  // Puts another well (or none) in place of the standing one and tells the view.
  void replace_well_(std::unique_ptr<FarmWell> well);
  // The steps of reading the farm's record (FarmRecord.cpp).
  static void read_record_(io::IStream& in, Farm& farm, int32_t version);
  static void settle_loaded_(Farm& farm);
  // The steps of a left click (FarmInteraction.cpp).
  void click_plants_and_products_(const math::Point2I& p, TargetClicksMedalManager& medal);
  void gather_quest_items_(const math::Point2I& p, TargetClicksMedalManager& medal);
  void gather_prizes_(const math::Point2I& p, TargetClicksMedalManager& medal);
  bool hit_bugs_(const math::Point2I& p, TargetClicksMedalManager& medal);
  void click_helper_(const math::Point2I& p, TargetClicksMedalManager& medal);
  void apply_day_length_(const lumora::xml::Node& farm_element);
  void update_objects_(float dt);
  void tutorial_step_(float& delay, const std::string& id, float dt, bool prize);
  void release_flying_products_(bool only_taken);
  void fill_order_(int index, const std::vector<std::string>& names);
  void change_ridge_grid_(const Ridge& ridge, int delta);
  void put_installed_(const std::shared_ptr<Ridge>& ridge);
  // The five in the order they update, take clicks and are saved: owl first, then these.
  std::vector<PowerUpObject*> power_ups_in_order_() const;

  std::set<std::string> known_products_;
  Game* game_;
  std::string location_;
  float min_day_length_ = 10.0f;
  float max_day_length_ = 10.0f;
  float day_length_step_ = 0.0f;
  float day_length_ = 10.0f;
  float day_time_left_ = 10.0f;
  int32_t days_on_farm_ = 0;
  int32_t reserved_a_ = 0;
  int32_t reserved_b_ = 0;
  WayMap way_map_;
  ObstacleList obstacles_;
  RidgeList installed_ridges_;
  RidgeList not_installed_ridges_;
  RidgeList hidden_ridges_;
  BugList bugs_;
  std::vector<FarmBouquets> bouquets_;
  EffectList effects_;
  BugArriver bug_arriver_;
  InventoryManager inventory_;
  ControllerList controllers_;
  std::shared_ptr<WaterStorage> water_storage_;
  std::shared_ptr<Owl> owl_;
  std::shared_ptr<Altar> altar_;
  std::shared_ptr<Neptun> neptun_;
  std::shared_ptr<Horn> horn_;
  std::shared_ptr<Clock> clock_;
  MarksObstacleObject marks_obstacle_;
  bool prize_dropped_ = false;
  float combo_timer_ = 0.0f;
  float combo_time_ = 3.0f;
  int32_t combo_count_ = 0;
  std::shared_ptr<ProductStorage> product_storage_;
  bool day_start_sound_pending_ = false;
  FlyingProductList flying_products_;
  AutoBouquetLevel auto_bouquet_level_;
  std::unique_ptr<FarmWell> well_;
  // Declared after the well, so that it goes first: its controls show the well.
  std::unique_ptr<FarmViewHost> view_;
  int32_t well_level_ = 0;
  std::string well_name_;
  std::string pail_name_;
  bool can_buy_well_ = true;
  bool can_buy_water_ = true;
  bool manual_work_enabled_ = true;
  bool weather_chosen_ = false;
  int32_t weather_ = 0;
  float bug_speed_k_ = 1.0f;
  float helper_tutorial_delay_ = 3.0f;
  float prize_tutorial_delay_ = 1.5f;
  std::map<std::string, std::shared_ptr<Obstacle>> named_obstacles_;
  std::vector<std::shared_ptr<BouquetData>> bouquet_sets_;
  int32_t next_bouquet_set_ = 0;
  std::vector<std::string> random_bouquet_products_;
  std::list<std::shared_ptr<RandomBouqetData>> random_bouquet_sets_;
  std::shared_ptr<lumora::LumoraPropertyHolder> bouquet_set_properties_;
  std::shared_ptr<lumora::LumoraPropertyHolder> random_bouquet_properties_;
  std::map<int32_t, std::shared_ptr<QuestItem>> quest_items_;
  std::map<int32_t, std::shared_ptr<DroppedItem>> dropped_items_;
  std::list<std::string> buy_vegetation_set_;
  std::vector<PrizeEntry> prizes_;
  std::vector<std::string> prize_candidates_;
  int32_t last_prize_node_ = -1;
  std::shared_ptr<lumora::LumoraPropertyHolder> prize_properties_;
  std::shared_ptr<lumora::LumoraPropertyHolder> prizes_set_properties_;
  bool attack_hint_shown_ = false;
  std::shared_ptr<BouqetMedalManager> bouquet_medal_manager_;
  std::shared_ptr<lumora::LumoraPropertyHolder> bugs_properties_;
};

// The farm's record in the game file, as the program's services table writes and reads it:
// the farm's own record, whose location reading gives back.
void write_farm_record(io::OStream& out, Farm& farm);
std::shared_ptr<Farm> read_farm_record(io::IStream& in, Game& game, std::string& location);

}  // namespace green_vale
}  // namespace zorel
