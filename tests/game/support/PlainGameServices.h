/*
 * Lets a game be saved and loaded with small name-and-inventory records in the roles of its farms,
 * towns and helpers. A request for a farm or town finds or makes a record by name and hands back
 * that record's address under the requested type; the write and inventory calls turn the address
 * back into the record. Reading takes the name from the stream and goes through the same lookup.
 * The services object owns the records, so it has to outlive the pointers it gave out.
 */
#pragma once
// Game services without a recording: farms, towns and the helper are named places with an
// inventory, their records are small (farm: 0, location, inventory; town and helper: 0,
// name; quest information: 0), and everything else answers nothing. The fuzz target of the
// game file and the save benchmark run the game file's code over them.
#include <map>
#include <memory>
#include <string>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/screens/Screen.h"
#include "game/items/InventoryManager.h"
#include "game/session/GameRoot.h"
#include "tests/game/support/ProgramParts.h"

namespace plainservices {

namespace gv = zorel::green_vale;
namespace io = zorel::io;

struct Place {
  std::string name;
  std::unique_ptr<gv::InventoryManager> inventory;
};

// The cast changes only the pointer's type: no T lives at that address, so the result may be
// passed around and given back to place_of, but not used as a T. The empty deleter leaves the
// place alone when the last shared_ptr goes, because a map's unique_ptr owns it.
template <typename T>
inline std::shared_ptr<T> token(Place& place) {
  return std::shared_ptr<T>(reinterpret_cast<T*>(&place), [](T*) {});
}

// Undoes token. Taking void* lets farm, town and helper addresses share one function, but nothing
// here can tell whether an address came from token, so callers must pass only those.
inline Place& place_of(void* token) { return *reinterpret_cast<Place*>(token); }

class PlainGameServices : public gametest::ProgramParts {
 public:
  // The maps are separate, so a farm and a town both called "location_1" have different places and
  // inventories.
  std::map<std::string, std::unique_ptr<Place>> farms, towns, helpers;


  // Looking up a new name inserts a null entry, which is then filled in. The inventory is built
  // with the game of that first request; later requests for the name return the same place and do
  // not use the game argument.
  Place& place(std::map<std::string, std::unique_ptr<Place>>& map, gv::Game& game, const std::string& name) {
    std::unique_ptr<Place>& held = map[name];
    if (!held) {
      held = std::make_unique<Place>();
      held->name = name;
      held->inventory = std::make_unique<gv::InventoryManager>(&game);
    }
    return *held;
  }

  std::shared_ptr<gv::Farm> make_farm(gv::Game& game, const std::string& location) override {
    return token<gv::Farm>(place(farms, game, location));
  }
  gv::InventoryManager& farm_inventory(gv::Farm& farm) override { return *place_of(&farm).inventory; }
  void plant(gv::Farm&, const std::shared_ptr<gv::InventoryItem>&) override {}
  void start_farm_day(gv::Farm&) override {}
  void location_set(const std::string&) override {}
  std::shared_ptr<gv::SimpleTown> make_town(gv::Game& game, const std::string& name) override {
    return token<gv::SimpleTown>(place(towns, game, name));
  }
  // True for whatever town is asked about, while the other yes-or-no questions here answer false.
  bool is_town_done(gv::SimpleTown&) override { return true; }
  void load_items(gv::Game&, const std::shared_ptr<gv::GameHolder>&) override {}
  bool has_item(gv::Game&, const std::string&) override { return false; }
  std::shared_ptr<gv::InventoryItem> create_item(gv::Game&, const std::string&) override { return nullptr; }
  void register_quest_item(gv::Game&, const std::string&) override {}
  std::string water_item_name() override { return "water"; }
  bool is_bonus_product(const gv::InventoryItem&) override { return false; }
  std::shared_ptr<gv::InventoryItem> make_weapon_item(const std::string&) override { return nullptr; }
  std::string weapon_cursor(const gv::Weapon&) override { return std::string(); }
  std::string weapon_name(const gv::Weapon&) override { return std::string(); }
  std::shared_ptr<gv::BugAnimationSet> make_bug_animations(const std::string&) override { return nullptr; }
  // A null name becomes an empty string, since a std::string cannot be built from a null pointer.
  std::string item_name(const gv::InventoryItem& item) override { return item.name() ? item.name() : ""; }
  std::string bug_kind(gv::Bug&) override { return std::string(); }
  gv::Game* game_of(gv::Bug&) override { return nullptr; }
  std::string plant_name(gv::Vegetation&) override { return std::string(); }
  gv::Game* game_of(gv::Vegetation&) override { return nullptr; }
  float water_time_left(gv::Vegetation&) override { return 0; }
  void helper_enter_farm(gv::Helper&, gv::Farm&) override {}
  void helper_leave_farm(gv::Helper&) override {}
  void apply_mark_schedule(gv::Game&, int) override {}
  void set_quest_info_group_id(gv::Game&, int) override {}
  void pop_top_screen(gv::GameSession&) override {}
  void set_cursor(gv::GameSession&, const std::string&) override {}
  gv::MedalList* user_medals(gv::GameSession*) override { return nullptr; }
  bool user_has_flag(gv::GameSession*, const std::string&) override { return false; }
  void set_user_flag(gv::GameSession*, const std::string&) override {}
  std::unique_ptr<zorel::screens::Screen> make_tutorial_screen(gv::GameSession*, const std::string&) override {
    return nullptr;
  }
  void place_balloon(zorel::screens::Screen&, const zorel::math::Point2I&) override {}
  void push_modal(gv::GameSession*, zorel::screens::Screen&) override {}

  // Farm: 0, location, its inventory. Town and helper: 0, name. Quest information: 0.
  void write_farm(io::OStream& out, gv::Farm& farm) override {
    io::write_int32(out, 0);
    io::write_string(out, place_of(&farm).name);
    place_of(&farm).inventory->write(out);
  }
  // The version is read to step past it and its value is not used. The location must come before
  // the inventory, because it decides which place's inventory reads the rest; a location already
  // known gives its existing place.
  std::shared_ptr<gv::Farm> read_farm(io::IStream& in, gv::Game& game, std::string& location) override {
    int32_t version = 0;
    io::read_int32(in, version);
    in.read_string(location);
    std::shared_ptr<gv::Farm> farm = make_farm(game, location);
    place_of(farm.get()).inventory->read(in);
    return farm;
  }
  void write_town(io::OStream& out, gv::SimpleTown& town) override {
    io::write_int32(out, 0);
    io::write_string(out, place_of(&town).name);
  }
  std::shared_ptr<gv::SimpleTown> read_town(io::IStream& in, gv::Game& game, std::string& name) override {
    int32_t version = 0;
    io::read_int32(in, version);
    in.read_string(name);
    return make_town(game, name);
  }
  void write_helper(io::OStream& out, gv::Helper& helper) override {
    io::write_int32(out, 0);
    io::write_string(out, place_of(&helper).name);
  }
  // The helpers map is filled only here, so write_helper works on helpers that were read through
  // this function.
  std::shared_ptr<gv::Helper> read_helper(io::IStream& in, gv::Game& game) override {
    int32_t version = 0;
    std::string name;
    io::read_int32(in, version);
    in.read_string(name);
    return token<gv::Helper>(place(helpers, game, name));
  }
  // The single word written is the single word read back, so whatever follows in the stream starts
  // at the right position.
  void write_quest_info(io::OStream& out, gv::Game&) override { io::write_int32(out, 0); }
  void read_quest_info(io::IStream& in, gv::Game&) override {
    int32_t version = 0;
    io::read_int32(in, version);
  }
};

}  // namespace plainservices
