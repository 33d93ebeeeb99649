// The game's quest actions: the fixed table of names by which the quest data changes the
// game. A missing required parameter makes an action a no-op; an unknown name is reported
// to the program (which shows it in a box) and the quest goes on.
#include <map>
#include <memory>
#include <vector>

#include "core/TextConvert.h"
#include "core/lumora/quests/Quest.h"
#include "core/lumora/quests/QuestBook.h"
#include "game/app/TextLists.h"
#include "game/farm/Farm.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/farm/WaterStorage.h"
#include "game/farm/ProductStorage.h"
#include "game/items/InventoryItem.h"
#include "game/items/Weapon.h"
#include "game/farm/Helper.h"
#include "game/progress/Medal.h"
#include "game/session/QuestInfoStore.h"
#include "game/quests/QuestManager.h"
#include "game/session/GameRoot.h"
#include "game/state/GameServices.h"
#include "game/quests/QuestPlace.h"

namespace zorel {
namespace green_vale {

namespace {

// present tells a missing parameter from one that is there but names nothing; in both cases the
// list comes back empty.
std::vector<std::string> list_param(const lumora::quests::QuestCall& call, const std::string& key, bool& present) {
  std::vector<std::string> names;
  std::string text;
  present = call.get(key, text);
  if (present) split_list(names, text.c_str());
  return names;
}

// Queues the dragon medal when its level is at most the limit (-1: its level count).
void add_dragon_medal(Game& game, int limit) {
  MedalList* medals = GameServices::get().user_medals(game.get_session());
  if (!medals) return;
  std::shared_ptr<Medal> medal = find_medal(*medals, "dragon_medal");
  if (!medal) return;
  // With limit 1 a medal at level 0 or 1 is queued and one at level 2 is not; -1 lets it through
  // up to its own level count.
  const unsigned most = limit < 0 ? medal->level_count() : static_cast<unsigned>(limit);
  if (medal->get_level() <= most) game.add_gained_medal("dragon_medal");
}

}  // namespace

// Shared by actions and conditions; the caption tells which kind of name was not found.
void report_unknown_quest_call(const std::string& caption, const std::string& name) {
  GameServices::report_error(caption, name);
}

// A group_id that is given wins, even when it is empty. Without one the group comes from the quest
// of that name in the location's book, and stays empty when the place or the quest is not found.
void QuestManager::add_quest_entry_(const std::string& quest_name, const std::string& person,
                                    const std::string& location, const std::string* group_id) {
  std::string group;
  if (group_id) {
    group = *group_id;
  } else if (QuestPlace* town = place_of_(location)) {
    if (std::shared_ptr<lumora::quests::Quest> quest = town->quests().find_quest(quest_name)) {
      group = narrow(quest->group_id());
    }
  }
  // The title is stored as a path, not as text: quest "q1" in "valley" gives
  // "root/quests/valley/quests/q1/@header", and the entry's key is "valley/q1".
  const std::string title = "root/quests/" + location + "/quests/" + quest_name + "/@header";
  game_().get_quest_info().add_quest(location + "/" + quest_name, person, title, quest_name, location, group);
}

// Returns true as soon as the name is one of its own, even if a missing parameter made it do
// nothing; false means an unknown name, which do_action then reports.
bool QuestManager::do_journal_action_(const QuestCall& call) {
  const std::string& name = call.name();
  QuestInfoStore& info = game_().get_quest_info();
  // location starts as this town's own name, the default for calls that give none.
  std::string quest_name, location = town_.location_name(), person, item, text;
  int count = 0;
  const bool has_quest = call.get("quest_name", quest_name);
  const bool has_location = call.get("location", location);
  // Must have the same form as the key in add_quest_entry_, or later actions would miss the entry
  // that add_quest made.
  auto key = [&] { return location + "/" + quest_name; };

  if (name == "update_quest_title") {
    if (has_quest && call.get("title_from", text)) {
      info.set_title(key(), "root/quests/" + location + "/quests/" + quest_name + "/sub_quests/" + text + "/@header");
    }
  } else if (name == "set_quest_info_group") {
    if (call.get("group_id", text)) game_().set_quest_info_group(text);
  } else if (name == "add_quest") {
    if (has_quest && call.get("person", person)) {
      std::string group;
      const bool has_group = call.get("group_id", group);
      // The null pointer says that no group was given, which makes add_quest_entry_ look it up; an
      // empty string would be taken as the group.
      add_quest_entry_(quest_name, person, location, has_group ? &group : nullptr);
    }
  } else if (name == "add_quest_location") {
    // Unlike add_quest, this needs an explicit location and does not pass on a group_id from the
    // call.
    if (has_quest && call.get("person", person) && has_location) add_quest_entry_(quest_name, person, location, nullptr);
  } else if (name == "add_task_count") {
    if (has_quest && call.get("item", item) && call.get_int("count", count)) info.add_task_count(key(), item, count);
  } else if (name == "add_task") {
    if (has_quest && call.get("item", item)) info.add_task(key(), item);
  } else if (name == "add_task_location") {
    // The key already holds the call's location, so this differs from add_task only in refusing to
    // fall back to the own town.
    if (has_quest && call.get("item", item) && has_location) info.add_task(key(), item);
  } else if (name == "remove_all_task") {
    if (has_quest) info.remove_all_tasks(key());
  } else if (name == "remove_quest") {
    if (has_quest) info.remove_quest(key());
  } else if (name == "change_quest_person") {
    if (has_quest && call.get("person", person)) info.set_person(key(), person);
  } else {
    return false;
  }
  return true;
}

namespace {

using lumora::quests::QuestCall;
// A farm action runs on the current farm; a missing parameter makes it do nothing.
using FarmAction = void (*)(Game& game, Farm& farm, const QuestCall& call);

void remove_all_vegetations(Game&, Farm& farm, const QuestCall&) {
  // Walks its own copy of the list, so clearing beds cannot disturb the loop.
  const RidgeList ridges = farm.installed_ridges();
  for (const auto& ridge : ridges) {
    if (ridge->vegetation()) ridge->remove_vegetation();
  }
}

// The first bed holding each named plant is cleared.
void remove_vegetation(Game&, Farm& farm, const QuestCall& call) {
  // present need not be tested here: a missing name gives an empty list and the loop does not run.
  bool present = false;
  for (const std::string& plant : list_param(call, "name", present)) {
    for (const auto& ridge : farm.installed_ridges()) {
      if (ridge->vegetation() && plant == ridge->vegetation()->name()) {
        ridge->remove_vegetation();
        // Each mention of a plant clears at most one bed, and the walk over the beds ends right
        // after the change.
        break;
      }
    }
  }
}

// Each named plant goes into the inventory and onto a free bed, or out again with no bed free.
void add_vegetation(Game& game, Farm& farm, const QuestCall& call) {
  bool present = false;
  for (const std::string& plant : list_param(call, "name", present)) {
    // Unknown names are passed over without a report, and the remaining plants are still tried.
    if (!GameServices::get().has_item(game, plant)) continue;
    std::shared_ptr<InventoryItem> item = GameServices::get().create_item(game, plant);
    if (!item) continue;
    game.add_item(item);
    auto vegetation = std::dynamic_pointer_cast<Vegetation>(item);
    // An item that is no plant is not offered to the farm at all. In either failing case one is
    // taken back, so the inventory does not keep what could not be planted.
    if (!vegetation || !farm.add_vegetation(vegetation)) game.remove_item(*item, 1);
  }
}

// count sets only the storage's level; how much water is added depends on when the item reports
// its storage full. That test follows add_item, so at least one water is added whenever one can be
// created.
void set_barrels(Game& game, Farm& farm, const QuestCall& call) {
  int count = 0;
  if (!call.get_int("count", count)) return;
  farm.water_storage().set_level(count);
  // Filled one water at a time; bounded so that a storage that never reports full cannot
  // hold the game.
  const std::string water = GameServices::get().water_item_name();
  for (int guard = 0; guard < 10000; ++guard) {
    std::shared_ptr<InventoryItem> item = GameServices::get().create_item(game, water);
    if (!item) break;
    game.add_item(item);
    if (item->is_storage_full(game)) break;
  }
}

void set_ridges(Game&, Farm& farm, const QuestCall& call) {
  int installed = 0, not_installed = 0;
  if (call.get_int("installed", installed) && call.get_int("not_installed", not_installed)) {
    // Both numbers must fit the beds the farm has: with 6 beds, 4 and 2 are arranged, while 4 and
    // 3 change nothing.
    if (farm.ridges_count() >= installed + not_installed) farm.arrange_ridges(installed, not_installed);
  }
}

// Built on the first call and then shared. A new farm action needs only an entry here, as
// do_action falls back to this table for names it has no branch for.
const std::map<std::string, FarmAction>& farm_actions() {
  static const std::map<std::string, FarmAction> actions = {
      {"set_pests_key",
       [](Game&, Farm& farm, const QuestCall& call) {
         std::string key;
         if (call.get("key", key)) farm.bug_arriver().set_key(key);
       }},
      {"set_waves_name_key",
       [](Game&, Farm& farm, const QuestCall& call) {
         std::string key;
         if (call.get("key", key)) farm.bug_arriver().set_variant(key);
       }},
      {"clear_bouquets",
       [](Game&, Farm& farm, const QuestCall&) {
         // Taken by reference, so the slots emptied are those of the farm's own orders; this
         // happens before reset_bouquets runs.
         for (FarmBouquets& order : farm.bouquets()) {
           for (int slot = 0; slot < order.item_count(); ++slot) order.clear_item(slot);
         }
         farm.reset_bouquets();
       }},
      {"remove_all_vegetations", remove_all_vegetations},
      {"remove_vegetation", remove_vegetation},
      {"add_vegetation", add_vegetation},
      {"enable_buy_vegetation",
       [](Game&, Farm& farm, const QuestCall& call) {
         bool present = false;
         for (const std::string& plant : list_param(call, "name", present)) farm.enable_buy_vegetation(plant);
       }},
      {"disable_buy_vegetation",
       [](Game&, Farm& farm, const QuestCall& call) {
         bool present = false;
         for (const std::string& plant : list_param(call, "name", present)) farm.disable_buy_vegetation(plant);
       }},
      {"remove_well", [](Game&, Farm& farm, const QuestCall&) { farm.remove_well(); }},
      {"add_well", [](Game&, Farm& farm, const QuestCall&) { farm.add_well(); }},
      {"add_owl", [](Game&, Farm& farm, const QuestCall&) { farm.add_owl(); }},
      {"add_neptun", [](Game&, Farm& farm, const QuestCall&) { farm.add_neptun(); }},
      {"add_altar", [](Game&, Farm& farm, const QuestCall&) { farm.add_altar(); }},
      {"add_horn", [](Game&, Farm& farm, const QuestCall&) { farm.add_horn(); }},
      {"add_clock", [](Game&, Farm& farm, const QuestCall&) { farm.add_clock(); }},
      {"enable_buy_well",
       [](Game&, Farm& farm, const QuestCall& call) {
         // Only a place to read into: when "enable" is missing the farm's setting stays as it was
         // and is not turned off.
         bool on = false;
         if (call.get_bool("enable", on)) farm.set_can_buy_well(on);
       }},
      {"enable_buy_water",
       [](Game&, Farm& farm, const QuestCall& call) {
         bool on = false;
         if (call.get_bool("enable", on)) farm.set_can_buy_water(on);
       }},
      {"enable_manual_work",
       [](Game&, Farm& farm, const QuestCall& call) {
         bool on = false;
         if (call.get_bool("enable", on)) farm.set_manual_work_enabled(on);
       }},
      {"set_max_barrels",
       [](Game&, Farm& farm, const QuestCall& call) {
         int count = 0;
         // Changes the upper limit only; the level has its own action, set_barrels.
         if (call.get_int("count", count)) farm.water_storage().set_max_level(count);
       }},
      {"set_barrels", set_barrels},
      {"set_max_boxes",
       [](Game&, Farm& farm, const QuestCall& call) {
         int count = 0;
         if (call.get_int("count", count)) farm.product_storage().set_max_level(count);
       }},
      {"set_boxes",
       [](Game&, Farm& farm, const QuestCall& call) {
         int count = 0;
         if (call.get_int("count", count)) farm.product_storage().set_level(count);
       }},
      {"set_ridges", set_ridges},
  };
  return actions;
}

// "money" or an item by name, "count" times (1 when not given).
void add_items(Game& game, const QuestCall& call) {
  std::string text;
  if (!call.get("name", text)) return;
  int count = 1;
  call.get_int("count", count);
  if (text == "money") {
    // The count goes through as it is, so a negative one takes money away; for items a count of
    // zero or less adds nothing.
    game.add_money(count);
    return;
  }
  if (!GameServices::get().has_item(game, text)) return;
  for (int i = 0; i < count; ++i) {
    // Every round makes a new item, so the inventory does not get the same object several times.
    if (std::shared_ptr<InventoryItem> item = GameServices::get().create_item(game, text)) game.add_item(item);
  }
}

// Each named item (or "money") loses "count" (1 when not given).
void remove_items(Game& game, const QuestCall& call) {
  bool present = false;
  const std::vector<std::string> names = list_param(call, "name", present);
  if (!present) return;
  int count = 1;
  call.get_int("count", count);
  for (const std::string& item_name : names) {
    if (item_name == "money") {
      game.add_money(-count);
      continue;
    }
    if (GameServices::get().has_item(game, item_name)) {
      // This item is never added; it only shows remove_item what to look for.
      if (std::shared_ptr<InventoryItem> item = GameServices::get().create_item(game, item_name)) {
        game.remove_item(*item, count);
      }
    }
    // Runs after each name other than "money", including names the game does not know.
    game.purge_inventories();
  }
}

// "enable_farm", "enable_town", "disable_farm" or "disable_town" for each named location.
void switch_locations(Game& game, const std::string& name, const QuestCall& call) {
  bool present = false;
  // The caller has already checked the name, so exactly one of the four tests holds for each
  // location.
  for (const std::string& location : list_param(call, "name", present)) {
    if (name == "enable_farm") game.enable_farm(location);
    if (name == "enable_town") game.enable_town(location);
    if (name == "disable_farm") game.disable_farm(location);
    if (name == "disable_town") game.disable_town(location);
  }
}

}  // namespace

// A farm action is taken (true) even with no current farm, where it does nothing.
bool QuestManager::do_farm_action_(const QuestCall& call) {
  const auto action = farm_actions().find(call.name());
  // False lets do_action go on to the journal actions before it reports the name.
  if (action == farm_actions().end()) return false;
  Game& game = game_();
  // The local pointer keeps the farm alive until the action returns, even if the action changes
  // the game's current farm.
  if (std::shared_ptr<Farm> farm = game.get_current_farm()) action->second(game, *farm, call);
  return true;
}

// Needs both parameters and changes nothing without them. It may work on the managers of other
// towns, not just on this one; locations without a place are skipped.
void QuestManager::set_quest_group_id_(const QuestCall& call) {
  std::string id;
  bool present = false;
  const std::vector<std::string> locations = list_param(call, "location", present);
  if (!call.get("id", id) || !present) return;
  for (const std::string& location : locations) {
    QuestPlace* town = place_of_(location);
    if (!town) continue;
    QuestManager& manager = town->quest_manager();
    // The group must be set before update_quests below, which would otherwise still go by the old
    // one.
    town->quests().set_current_group(id);
    for (const auto& holder : manager.holder_sub_quests_) {
      // Every sub-quest now held is put back on offer, for all holders of that town.
      for (SubQuest* sub_quest : holder.second) sub_quest->set_enabled(true);
    }
    manager.update_quests();
  }
}

// Names with a branch here are tried first, then the farm table, then the journal actions; only a
// name that none of them knows is reported. A known name with a missing parameter does nothing and
// is not reported.
void QuestManager::do_action(const QuestCall& call) {
  Game& game = game_();
  const std::string& name = call.name();
  std::string text, other;
  int count = 0;

  if (name == "enable_bug_item") {
    if (call.get("item", text) && call.get_int("count", count)) game.add_task_items(text, count);
  } else if (name == "reset_bug_item") {
    if (call.get("item", text)) game.clear_task_items(text);
  } else if (name == "add_items") {
    add_items(game, call);
  } else if (name == "remove_items") {
    remove_items(game, call);
  } else if (name == "set_money") {
    // Starts from the present sum, so a call without "count" writes back the same money instead of
    // zero.
    count = game.get_money();
    call.get_int("count", count);
    game.set_money(count);
  } else if (name == "set_pests_key" || name == "set_waves_name_key") {
    // Both names are in the farm table, so the result needs no check.
    do_farm_action_(call);
  } else if (name == "set_quest_group_id") {
    set_quest_group_id_(call);
  } else if (name == "enable_farm" || name == "enable_town" || name == "disable_farm" || name == "disable_town") {
    switch_locations(game, name, call);
  } else if (name == "store_state") {
    store_state();
  } else if (name == "restore_state") {
    restore_state();
  } else if (name == "set_mark") {
    if (call.get("mark", text)) game.set_mark(text);
  } else if (name == "add_dragon_medal1") {
    // The three actions differ only in the highest medal level they accept: 0, then 1, then the
    // medal's own level count.
    add_dragon_medal(game, 0);
  } else if (name == "add_dragon_medal2") {
    add_dragon_medal(game, 1);
  } else if (name == "add_dragon_medal3") {
    add_dragon_medal(game, -1);
  } else if (name == "add_weapon") {
    if (!call.get("name", text)) return;
    auto weapon = std::make_shared<Weapon>();
    weapon->load(text);
    // Handed over only after load, so the game does not hold a weapon with its data still unread.
    game.set_weapon(weapon);
  } else if (name == "set_mark_if_mark") {
    // The condition mark is tested once, now; setting it later does not bring the other mark after
    // it.
    if (call.get("condition_mark", text) && call.get("mark", other) && game.has_mark(text)) game.set_mark(other);
  } else if (name == "reset_mark") {
    if (call.get("mark", text)) game.reset_mark(text);
  } else if (name == "enable_helper") {
    // Puts a fresh helper in place even if the game already has one.
    game.set_helper(std::make_shared<Helper>());
  } else if (name == "disable_helper") {
    game.set_helper(nullptr);
  } else if (name == "reset_delay") {
    // Stores today as the new start for the id. The delay must be present but its value is not
    // kept, since the day_delay condition brings its own: after a reset on day 5, a delay of 3
    // holds from day 8.
    if (call.get_int("delay", count) && call.get("id", text)) delays_[text] = game.get_day();
  } else if (do_farm_action_(call) || do_journal_action_(call)) {
    // The tests in the condition have already done the work. The journal is asked only when the
    // farm table lacks the name, so no call runs twice.
    return;
  } else {
    report_unknown_quest_call("Can't find quest action", name);
  }
}

}  // namespace green_vale
}  // namespace zorel
