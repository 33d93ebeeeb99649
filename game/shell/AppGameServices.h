#pragma once
// The program's game services: each operation hands the game's request to the subsystem that
// owns the object (farms, towns, items, pests, the helper, the quests) or to the session
// (its screens, cursor and user). The session is set once it exists; without it the
// session's operations find no user and show nothing.
#include <map>
#include <memory>
#include <string>

#include "game/progress/Medal.h"
#include "game/state/GameServices.h"

namespace zorel {
namespace green_vale {

class ItemCreator;

class AppGameServices : public GameServices {
 public:
  AppGameServices();
  ~AppGameServices() override;

  // The session whose progress a farm's day start saves; null: none is saved.
  void set_session(GameSession* session) { session_ = session; }

  std::shared_ptr<Farm> make_farm(Game& game, const std::string& location) override;
  InventoryManager& farm_inventory(Farm& farm) override;
  void plant(Farm& farm, const std::shared_ptr<InventoryItem>& item) override;
  void start_farm_day(Farm& farm) override;
  void location_set(const std::string& location) override;

  std::shared_ptr<SimpleTown> make_town(Game& game, const std::string& name) override;
  bool is_town_done(SimpleTown& town) override;
  QuestPlace& quest_place(SimpleTown& town) override;

  void load_items(Game& game, const std::shared_ptr<GameHolder>& holder) override;
  bool has_item(Game& game, const std::string& name) override;
  std::shared_ptr<InventoryItem> create_item(Game& game, const std::string& name) override;
  void register_quest_item(Game& game, const std::string& name) override;
  void register_prototype(Game& game, const InventoryItem& item) override;
  std::string water_item_name() override;
  std::string item_name(const InventoryItem& item) override;
  bool is_bonus_product(const InventoryItem& item) override;
  std::shared_ptr<InventoryItem> make_weapon_item(const std::string& name) override;
  std::string weapon_cursor(const Weapon& weapon) override;
  std::string weapon_name(const Weapon& weapon) override;

  std::shared_ptr<BugAnimationSet> make_bug_animations(const std::string& bug_name) override;
  std::string bug_kind(Bug& bug) override;
  Game* game_of(Bug& bug) override;
  std::string plant_name(Vegetation& plant) override;
  Game* game_of(Vegetation& plant) override;
  float water_time_left(Vegetation& plant) override;
  bool farm_has_plants(Game& game) override;
  void helper_enter_farm(Helper& helper, Farm& farm) override;
  void helper_leave_farm(Helper& helper) override;

  std::shared_ptr<SetMarkByDay> make_mark_schedule() override;
  void apply_mark_schedule(Game& game, int day) override;
  void set_quest_info_group_id(Game& game, int id) override;

  void pop_top_screen(GameSession& session) override;
  void set_cursor(GameSession& session, const std::string& cursor) override;
  MedalList* user_medals(GameSession* session) override;
  bool user_has_flag(GameSession* session, const std::string& flag) override;
  void set_user_flag(GameSession* session, const std::string& flag) override;
  std::unique_ptr<screens::Screen> make_tutorial_screen(GameSession* session, const std::string& id) override;
  void place_balloon(screens::Screen& screen, const math::Point2I& point) override;
  void push_modal(GameSession* session, screens::Screen& screen) override;

  void show_error(const std::string& title, const std::string& text, bool information) override;
  std::shared_ptr<ShopItemRegistry> make_shop_items(Game& game) override;
  void write_farm(io::OStream& out, Farm& farm) override;
  std::shared_ptr<Farm> read_farm(io::IStream& in, Game& game, std::string& location) override;
  void write_town(io::OStream& out, SimpleTown& town) override;
  std::shared_ptr<SimpleTown> read_town(io::IStream& in, Game& game, std::string& name) override;
  void write_weapon(io::OStream& out, const std::shared_ptr<Weapon>& weapon) override;
  std::shared_ptr<Weapon> read_weapon(io::IStream& in) override;
  void write_helper(io::OStream& out, Helper& helper) override;
  std::shared_ptr<Helper> read_helper(io::IStream& in, Game& game) override;
  void write_quest_info(io::OStream& out, Game& game) override;
  void read_quest_info(io::IStream& in, Game& game) override;

 private:
  // The game's own store of item prototypes, made on its first need.
  static ItemCreator& store_of_(Game& game);

  GameSession* session_ = nullptr;
};

// The message box a model's error is shown in: OK only, with the information icon when the
// model asks for it.
void show_model_error(const std::string& title, const std::string& text, bool information);

}  // namespace green_vale
}  // namespace zorel
