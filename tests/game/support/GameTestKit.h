/*
 * Answers the calls that the game state makes to the systems around it, and keeps what was asked
 * so that a test can check it. RecordingServices registers itself while it lives; the game then
 * gets farms and towns whose pointers are really addresses of records held in its maps. When such
 * a pointer comes back, it is matched or cast to its record to find the answer. Items follow
 * another path: a table of names and kinds decides which exist, and KitItem objects are built from
 * it on request. Tests steer the answers by changing the public fields.
 */
#pragma once
// What the game's state reaches through its services, recorded: farms and towns as small
// records, items of a test class, the user's flags and medals, and a log of every call that
// the subsystems above the game would act on. Pointers to farms, towns, pests, plants,
// weapons and the helper are the addresses of records here, never dereferenced by the game.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/lumora/screens/Screen.h"
#include "game/items/InventoryItem.h"
#include "game/items/InventoryManager.h"
#include "game/session/GameRoot.h"
#include "tests/game/support/ProgramParts.h"
#include "game/towns/Town.h"

namespace gametest {

namespace gv = zorel::green_vale;

// An item with no price and no icon, which carries just its name, its kind and whether it belongs
// in a farm's inventory. A clone copies all three, so it sorts and compares by the same values as
// its source.
class KitItem : public gv::InventoryItem {
 public:
  KitItem(std::string name, std::string kind, bool farm) : name_(std::move(name)), kind_(std::move(kind)), farm_(farm) {}
  int buy_price() const override { return 0; }
  int sell_price() const override { return 0; }
  // The pointer leads into this item's own string, so it is valid only while the item lives; copy
  // the text to keep it longer.
  const char* name() const override { return name_.c_str(); }
  const char* kind() const override { return kind_.c_str(); }
  std::shared_ptr<zorel::lumora::AnimationSpot> create_icon() const override { return nullptr; }
  std::shared_ptr<gv::InventoryItem> clone() const override { return std::make_shared<KitItem>(name_, kind_, farm_); }
  bool in_farm_inventory() const override { return farm_; }

 private:
  std::string name_, kind_;
  bool farm_;
};

struct FarmRecord {
  std::string location;
  std::unique_ptr<gv::InventoryManager> inventory;
  std::vector<std::string> planted;
  int day_starts = 0;
};

// A town counts as done unless the test clears the flag.
struct TownRecord {
  std::string name;
  bool done = true;
};

// A pest, a plant or a weapon: what the services answer about it.
struct ThingRecord {
  // A test fills these in and passes the record's address through token. The services cast it back
  // without a check, so a pest, plant or weapon given to them must really be a ThingRecord.
  std::string name;
  gv::Game* game = nullptr;
  float water_time_left = 0;
};

// Turns a record's address into a pointer of the type the game expects. No T exists there, so the
// pointer serves only as an identity and must be cast back to the same record type before anything
// is read.
template <typename T, typename R>
T* token(R& record) {
  return reinterpret_cast<T*>(&record);
}

class RecordingServices : public ProgramParts {
 public:
  // The object must be constructed before the game makes its first service call and outlive the
  // last one, because the destructor installs null in its place.
  RecordingServices() { install(this); }
  ~RecordingServices() override { install(nullptr); }

  // The prototypes: name -> kind; kinds "plant" and "water" belong to farms.
  std::map<std::string, std::string> prototypes = {{"romashka", "plant"}, {"tulip", "plant"}, {"water", "water"}};
  // These maps own the records behind the farm and town pointers handed out, so those pointers are
  // good only as long as the entries stay.
  std::map<std::string, std::unique_ptr<FarmRecord>> farm_records;
  std::map<std::string, std::unique_ptr<TownRecord>> town_records;
  // Entries are in call order, each a short word followed by its argument, such as "make_farm
  // location_2". Cursors, pushed screens and pops are kept in fields of their own and do not
  // appear here.
  std::vector<std::string> log;
  std::set<std::string> flags;
  gv::MedalList medals;
  // When false, user_medals answers null, while the flags go on working.
  bool has_user = true;
  bool plants_on_farm = true;  // what farm_has_plants answers
  // Addresses only, without ownership: a screen may be gone by the time a test looks, so compare
  // them and do not read through them.
  std::vector<zorel::screens::Screen*> pushed;
  std::vector<std::string> cursors;
  int pops = 0;

  FarmRecord* farm(const std::string& location) {
    auto found = farm_records.find(location);
    return found == farm_records.end() ? nullptr : found->second.get();
  }
  // The record behind a farm this kit made. A real farm (a kit that makes them and forgot to
  // answer for them) fails the test here rather than being written over as a record.
  FarmRecord& record_of(gv::Farm& farm) {
    // Only addresses are compared and nothing is read through the reference, so a farm of another
    // origin can be looked up without harm.
    for (const auto& made : farm_records)
      if (token<gv::Farm>(*made.second) == &farm) return *made.second;
    ADD_FAILURE() << "a farm the recording services did not make";
    // A reference has to be returned even after the failure is reported. This one record is shared
    // by all such misses, so its contents mean nothing.
    static FarmRecord none;
    return none;
  }

  std::shared_ptr<gv::Farm> make_farm(gv::Game& game, const std::string& location) override {
    log.push_back("make_farm " + location);
    auto record = std::make_unique<FarmRecord>();
    record->location = location;
    record->inventory = std::make_unique<gv::InventoryManager>(&game);
    // The address is taken before the move empties the local pointer; the record itself stays
    // where it is. Making the same location again replaces its record and ends the earlier
    // pointer.
    gv::Farm* farm = token<gv::Farm>(*record);
    farm_records[location] = std::move(record);
    // The map owns the record, so the deleter does nothing; the default one would destroy a
    // FarmRecord as if it were a Farm.
    return std::shared_ptr<gv::Farm>(farm, [](gv::Farm*) {});
  }
  gv::InventoryManager& farm_inventory(gv::Farm& farm) override { return *record_of(farm).inventory; }
  void plant(gv::Farm& farm, const std::shared_ptr<gv::InventoryItem>& item) override {
    record_of(farm).planted.push_back(item->name());
  }
  void start_farm_day(gv::Farm& farm) override {
    ++record_of(farm).day_starts;
    log.push_back("start_day " + record_of(farm).location);
  }
  void location_set(const std::string& location) override { log.push_back("location " + location); }

  std::shared_ptr<gv::SimpleTown> make_town(gv::Game&, const std::string& name) override {
    auto record = std::make_unique<TownRecord>();
    record->name = name;
    gv::SimpleTown* town = token<gv::SimpleTown>(*record);
    town_records[name] = std::move(record);
    // As with farms, the map keeps ownership and the shared pointer must not delete.
    return std::shared_ptr<gv::SimpleTown>(town, [](gv::SimpleTown*) {});
  }
  bool is_town_done(gv::SimpleTown& town) override {
    log.push_back("town_done? " + reinterpret_cast<TownRecord*>(&town)->name);
    return reinterpret_cast<TownRecord*>(&town)->done;
  }
  // Only the kits that make real towns run quests, so only a real town is asked for.
  gv::QuestPlace& quest_place(gv::SimpleTown& town) override { return town; }

  void load_items(gv::Game&, const std::shared_ptr<gv::GameHolder>& holder) override {
    log.push_back(holder ? "load_items" : "load_items without holder");
  }
  bool has_item(gv::Game&, const std::string& name) override { return prototypes.count(name) != 0; }
  std::shared_ptr<gv::InventoryItem> create_item(gv::Game&, const std::string& name) override {
    auto found = prototypes.find(name);
    if (found == prototypes.end()) return nullptr;
    // The kind alone decides the inventory: plants and water go to the farm's, while "quest" and
    // other kinds do not. A name missing from the table has already given null.
    const bool farm = found->second == "plant" || found->second == "water";
    return std::make_shared<KitItem>(name, found->second, farm);
  }
  // Registering a known name replaces its kind, and items created afterwards take the new one.
  void register_prototype(gv::Game&, const gv::InventoryItem& item) override { prototypes[item.name()] = item.kind(); }
  void register_quest_item(gv::Game&, const std::string& name) override {
    log.push_back("quest_item " + name);
    prototypes[name] = "quest";
  }
  std::string water_item_name() override { return "water"; }
  bool is_bonus_product(const gv::InventoryItem& item) override {
    // Searching backwards from position 0 can match only at the start, so "bonus_milk" counts and
    // "big_bonus_milk" does not.
    return std::string(item.name()).rfind("bonus_", 0) == 0;
  }
  std::shared_ptr<gv::InventoryItem> make_weapon_item(const std::string& name) override {
    return std::make_shared<KitItem>(name, "weapon", false);
  }
  std::string weapon_cursor(const gv::Weapon& weapon) override {
    return "cursor_" + reinterpret_cast<const ThingRecord*>(&weapon)->name;
  }
  std::string weapon_name(const gv::Weapon& weapon) override { return reinterpret_cast<const ThingRecord*>(&weapon)->name; }

  std::shared_ptr<gv::BugAnimationSet> make_bug_animations(const std::string& bug_name) override {
    log.push_back("animations " + bug_name);
    auto record = std::make_shared<ThingRecord>();
    record->name = bug_name;
    // The returned pointer shares ownership with the record, which therefore lives as long as its
    // holder and is destroyed as a ThingRecord. No map keeps it, unlike farms and towns.
    return std::shared_ptr<gv::BugAnimationSet>(record, token<gv::BugAnimationSet>(*record));
  }
  // A null name becomes an empty string, since a std::string must not be built from null.
  std::string item_name(const gv::InventoryItem& item) override { return item.name() ? item.name() : ""; }
  std::string bug_kind(gv::Bug& bug) override { return reinterpret_cast<ThingRecord*>(&bug)->name; }
  gv::Game* game_of(gv::Bug& bug) override { return reinterpret_cast<ThingRecord*>(&bug)->game; }
  std::string plant_name(gv::Vegetation& plant) override { return reinterpret_cast<ThingRecord*>(&plant)->name; }
  gv::Game* game_of(gv::Vegetation& plant) override { return reinterpret_cast<ThingRecord*>(&plant)->game; }
  float water_time_left(gv::Vegetation& plant) override {
    return reinterpret_cast<ThingRecord*>(&plant)->water_time_left;
  }
  bool farm_has_plants(gv::Game&) override { return plants_on_farm; }
  void helper_enter_farm(gv::Helper&, gv::Farm& farm) override {
    log.push_back("helper_enter " + record_of(farm).location);
  }
  void helper_leave_farm(gv::Helper&) override { log.push_back("helper_leave"); }

  void apply_mark_schedule(gv::Game&, int day) override { log.push_back("marks_for_day " + std::to_string(day)); }
  void set_quest_info_group_id(gv::Game&, int id) override { log.push_back("quest_group " + std::to_string(id)); }

  void pop_top_screen(gv::GameSession&) override { ++pops; }
  void set_cursor(gv::GameSession&, const std::string& cursor) override { cursors.push_back(cursor); }
  gv::MedalList* user_medals(gv::GameSession*) override { return has_user ? &medals : nullptr; }
  bool user_has_flag(gv::GameSession*, const std::string& flag) override { return flags.count(flag) != 0; }
  // Writes to the same set that user_has_flag reads, so a test can also insert flags beforehand;
  // setting one twice changes nothing.
  void set_user_flag(gv::GameSession*, const std::string& flag) override { flags.insert(flag); }
  std::unique_ptr<zorel::screens::Screen> make_tutorial_screen(gv::GameSession*, const std::string& id) override {
    log.push_back("tutorial " + id);
    return std::make_unique<zorel::screens::Screen>(nullptr);
  }
  void place_balloon(zorel::screens::Screen&, const zorel::math::Point2I& point) override {
    log.push_back("balloon " + std::to_string(point.x()) + "," + std::to_string(point.y()));
  }
  void push_modal(gv::GameSession*, zorel::screens::Screen& screen) override { pushed.push_back(&screen); }
};

// A session pointer the services only hand on.
inline gv::GameSession* session_token() {
  // Static storage gives the same non-null address on every call. No GameSession is ever
  // constructed in it, so it may be passed along and compared but not used.
  alignas(16) static char storage[16];
  return reinterpret_cast<gv::GameSession*>(storage);
}

}  // namespace gametest
