#pragma once
// What the game's root state needs of the subsystems that stand on it: the farms, towns,
// item prototypes, weapons, pests, plants, the helper, the quests' schedules and the session
// with its user and screens. Those subsystems own these objects and their behaviour; the game
// holds them and reaches them only through this table, which the program installs once
// (install) before the first game is made.
#include <memory>
#include <string>
#include <vector>

#include "core/math/Point2.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io
namespace screens {
class Screen;
}

namespace green_vale {

class Bug;
class BugAnimationSet;
class Farm;
class Game;
class GameHolder;
class GameSession;
class Helper;
class InventoryItem;
class InventoryManager;
class ItemCreator;
class Medal;
class QuestPlace;
class SetMarkByDay;
class ShopItemRegistry;
class SimpleTown;
class Vegetation;
class Weapon;

class GameServices {
 public:
  virtual ~GameServices() = default;

  // The installed table; throws when none is installed.
  static GameServices& get();
  static void install(GameServices* services);

  // Farms: the farm of a location, made on its first request; its inventory, planting, its
  // day start (day start event, pest waves, storages, autosave).
  virtual std::shared_ptr<Farm> make_farm(Game& game, const std::string& location) = 0;
  virtual InventoryManager& farm_inventory(Farm& farm) = 0;
  virtual void plant(Farm& farm, const std::shared_ptr<InventoryItem>& item) = 0;
  virtual void start_farm_day(Farm& farm) = 0;
  // The location's water price and the ridge holders' location.
  virtual void location_set(const std::string& location) = 0;

  // Towns: made on first request; done when the town's quest "open_all_locations" is.
  virtual std::shared_ptr<SimpleTown> make_town(Game& game, const std::string& name) = 0;
  virtual bool is_town_done(SimpleTown& town) = 0;
  // The town as the place of its quests (the quests stand below the towns); until the towns
  // offer it, asking fails (a logic error).
  virtual QuestPlace& quest_place(SimpleTown& town);

  // Item prototypes of a game, loaded with its holder.
  virtual void load_items(Game& game, const std::shared_ptr<GameHolder>& holder) = 0;
  virtual bool has_item(Game& game, const std::string& name) = 0;
  virtual std::shared_ptr<InventoryItem> create_item(Game& game, const std::string& name) = 0;
  // The game's store of those prototypes, for whoever makes items by a list of names; null
  // while the game has none. By default the store the game holds.
  virtual const ItemCreator* item_creator(Game& game);
  virtual void register_quest_item(Game& game, const std::string& name) = 0;
  // Keeps a copy of an item as the prototype of its name (a product first grown), so that
  // conditions and saves can make that item by name.
  virtual void register_prototype(Game&, const InventoryItem&) {}
  virtual std::string water_item_name() = 0;
  // The item's prototype key ("" for an item without one), for those that count items by
  // name below the items.
  virtual std::string item_name(const InventoryItem& item) = 0;
  // A product that carries bonuses is applied, never stored.
  virtual bool is_bonus_product(const InventoryItem& item) = 0;
  // The weapon of that name as an item of the global inventory.
  virtual std::shared_ptr<InventoryItem> make_weapon_item(const std::string& name) = 0;
  virtual std::string weapon_cursor(const Weapon& weapon) = 0;
  virtual std::string weapon_name(const Weapon& weapon) = 0;

  // The farm shop's entry prototypes of a game (game/shop), made once for the game; until the
  // shop offers them, asking fails (a logic error).
  virtual std::shared_ptr<ShopItemRegistry> make_shop_items(Game& game);

  // Pests, plants and the helper.
  virtual std::shared_ptr<BugAnimationSet> make_bug_animations(const std::string& bug_name) = 0;
  virtual std::string bug_kind(Bug& bug) = 0;
  virtual Game* game_of(Bug& bug) = 0;
  virtual std::string plant_name(Vegetation& plant) = 0;
  virtual Game* game_of(Vegetation& plant) = 0;  // null for a plant on no farm
  virtual float water_time_left(Vegetation& plant) = 0;
  // The farm the game stands on holds at least one plant (true while nothing says otherwise).
  virtual bool farm_has_plants(Game&) { return true; }
  virtual void helper_enter_farm(Helper& helper, Farm& farm) = 0;
  virtual void helper_leave_farm(Helper& helper) = 0;

  // Quests: a game's own schedule of marks by day (none by default), the marks scheduled up
  // to a day, the quest information's group number.
  virtual std::shared_ptr<SetMarkByDay> make_mark_schedule() { return nullptr; }
  virtual void apply_mark_schedule(Game& game, int day) = 0;
  virtual void set_quest_info_group_id(Game& game, int id) = 0;

  // The session: its screens, the custom cursor, the current user's medals and flags.
  virtual void pop_top_screen(GameSession& session) = 0;
  virtual void set_cursor(GameSession& session, const std::string& cursor) = 0;
  // The user's medal list (MedalList); null without a user.
  virtual std::vector<std::shared_ptr<Medal>>* user_medals(GameSession* session) = 0;
  virtual bool user_has_flag(GameSession* session, const std::string& flag) = 0;
  virtual void set_user_flag(GameSession* session, const std::string& flag) = 0;
  virtual std::unique_ptr<screens::Screen> make_tutorial_screen(GameSession* session,
                                                                    const std::string& id) = 0;
  virtual void place_balloon(screens::Screen& screen, const math::Point2I& point) = 0;
  virtual void push_modal(GameSession* session, screens::Screen& screen) = 0;
  // What a model could not do, for the player: a title and a text, for information or
  // plain. The program shows it in a message box; by default it is not shown.
  virtual void show_error(const std::string& title, const std::string& text, bool information);
  // A model's error handed to the installed table (show_error); nothing without one.
  static void report_error(const std::string& title, const std::string& text, bool information = false);

  // The records of the game file that their subsystems write. Until a subsystem offers
  // them, writing or reading one fails the save or the load (a logic error).
  // A farm's record carries its location name, which read_farm gives back (the farm's own
  // record: write_farm_record, read_farm_record in game/farm).
  virtual void write_farm(io::OStream& out, Farm& farm);
  virtual std::shared_ptr<Farm> read_farm(io::IStream& in, Game& game, std::string& location);
  // A town's record carries its name.
  virtual void write_town(io::OStream& out, SimpleTown& town);
  virtual std::shared_ptr<SimpleTown> read_town(io::IStream& in, Game& game, std::string& name);
  // The current weapon as a shared reference (a null weapon works without a subsystem).
  virtual void write_weapon(io::OStream& out, const std::shared_ptr<Weapon>& weapon);
  virtual std::shared_ptr<Weapon> read_weapon(io::IStream& in);
  // The helper's record; reading gives it the current farm when the game stands on one (the
  // helper's own record: write_helper, read_helper in game/farm).
  virtual void write_helper(io::OStream& out, Helper& helper);
  virtual std::shared_ptr<Helper> read_helper(io::IStream& in, Game& game);
  // The quest information of the game.
  virtual void write_quest_info(io::OStream& out, Game& game);
  virtual void read_quest_info(io::IStream& in, Game& game);
};

}  // namespace green_vale
}  // namespace zorel
