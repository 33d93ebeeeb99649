// The game's quest conditions over items and money, the computer's calendar, the game day,
// the marks and the farm's ridges. An unknown name is reported in a box and is false.
#include "core/lumora/config/ConfigKeys.h"
#include "game/farm/Farm.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/items/InventoryManager.h"
#include "game/quests/QuestManager.h"
#include "game/session/GameRoot.h"
#include "game/state/GameServices.h"

namespace zorel {
namespace green_vale {

// An item that is unknown or cannot be created counts as not held whatever the count: "at least 0"
// of it is false and "fewer than 0" is true.
bool QuestManager::check_item_count_(const std::string& name, int count, bool at_least) {
  Game& game = game_();
  if (name == "money") return at_least ? game.get_money() >= count : game.get_money() < count;
  GameServices& services = GameServices::get();
  if (!services.has_item(game, name)) return !at_least;
  std::shared_ptr<InventoryItem> item = services.create_item(game, name);
  if (!item) return !at_least;
  // The new item serves only to pick the inventory and to match what is counted.
  const int held = game.get_inventory_for(*item).count(*item);
  return at_least ? held >= count : held < count;
}

bool QuestManager::check_condition(const QuestCall& call) {
  const std::string& name = call.name();
  Game& game = game_();
  std::string text;
  int count = 0, from = 0, to = 0;

  // The parameters are part of the test, so a call lacking one falls through to the report at the
  // end; have_items returns false quietly instead.
  if (name == "not_have_items" && call.get("name", text) && call.get_int("count", count)) {
    return check_item_count_(text, count, false);
  }
  if (name == "system_time_monts" && call.get_int("from", from) && call.get_int("to", to)) {
    const int month = local_date_().month;
    // Both ends count and the range does not wrap round the year: from 10 to 1 matches no month.
    return from <= month && month <= to;
  }
  // Holds from that day to the end of the month, not just on the day.
  if (name == "system_time_day" && call.get_int("day", count)) return local_date_().day_of_month >= count;
  if (name == "system_time_yday" && call.get_int("from", from) && call.get_int("to", to)) {
    const int day = local_date_().day_of_year;
    return from <= day && day <= to;
  }
  if (name == "have_items") {
    if (lumora::config_keys::debug_quests.get() && debug_key_held_()) return true;
    if (!call.get("name", text) || !call.get_int("count", count)) return false;
    return check_item_count_(text, count, true);
  }
  if (name == "day_delay") {
    if (!call.get_int("delay", count) || !call.get("id", text)) return false;
    // emplace keeps an existing start, so the first check starts the clock: first asked on day 5,
    // a delay of 3 holds from day 8.
    auto started = delays_.emplace(text, game.get_day()).first;
    return game.get_day() - started->second >= count;
  }
  if (name == "not_have_mark") return call.get("mark", text) && !game.has_mark(text);
  if (name == "have_mark") return call.get("mark", text) && game.has_mark(text);
  if (name == "have_empty_ridge") {
    std::shared_ptr<Farm> farm = game.get_current_farm();
    if (!farm) return false;
    for (const auto& ridge : farm->installed_ridges()) {
      const std::shared_ptr<Vegetation>& plant = ridge->vegetation();
      if (plant && !plant->is_removed()) continue;
      // Checking changes the farm: a removed plant still on the bed is cleared so that the bed is
      // really empty.
      if (plant) ridge->remove_vegetation();
      return true;
    }
    return false;
  }
  report_unknown_quest_call("Can't find quest condition", name);
  return false;
}

}  // namespace green_vale
}  // namespace zorel
