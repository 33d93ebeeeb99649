/*
 * Keeps two tables from day to marks, one for setting and one for resetting, and applies them to
 * the game for a given day. A bound list text fills its table through rebuild_, and each mark then
 * binds its own day, whose edits reach on_mark_day and move the mark between lists. A mark's day
 * field must match the key it is filed under, since that is how it is found again.
 */
#include "game/quests/SetMarkByDay.h"

#include <functional>
#include <vector>

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "game/app/TextLists.h"
#include "game/session/GameRoot.h"

namespace zorel {
namespace green_vale {

namespace {
const char* const set_path = "root/set_mark_by_day/set";
const char* const reset_path = "root/set_mark_by_day/reset";

// A holder on the common properties whose text "marks" calls the handler now and on every edit.
std::unique_ptr<lumora::LumoraPropertyHolder> bind_marks(const char* path, std::function<void(const std::string&)> on) {
  auto holder = std::make_unique<lumora::LumoraPropertyHolder>(path, true);
  holder->get_value("marks", std::string(), properties::make_property_value_updater<const std::string&>(std::move(on)));
  return holder;
}
}  // namespace

SetMarkByDay::MarkData::MarkData() = default;
SetMarkByDay::MarkData::~MarkData() = default;

SetMarkByDay::SetMarkByDay(bool read_config) : read_config_(read_config) {
  if (!read_config_) return;
  set_holder_ = bind_marks(set_path, [this](const std::string& text) { on_set_marks(text); });
  reset_holder_ = bind_marks(reset_path, [this](const std::string& text) { on_reset_marks(text); });
}

SetMarkByDay::~SetMarkByDay() = default;

void SetMarkByDay::on_set_marks(const std::string& text) { rebuild_(text, set_path, set_table_); }
void SetMarkByDay::on_reset_marks(const std::string& text) { rebuild_(text, reset_path, reset_table_); }

void SetMarkByDay::rebuild_(const std::string& text, const std::string& path, Table& table) {
  std::vector<std::string> names;
  split_list(names, text.c_str());
  // Clearing drops the old marks together with their holders, so a name that stays in the list is
  // bound afresh.
  table.clear();
  for (const std::string& name : names) {
    // Two separators in a row, or a blank piece, name no mark.
    if (name.empty()) continue;
    auto mark = std::make_shared<MarkData>();
    mark->name = name;
    if (read_config_) {
      // The binding reads the configured day at once (the mark is in no list yet).
      mark->holder = std::make_unique<lumora::LumoraPropertyHolder>(path + "/" + name, true);
      // The updater holds a raw pointer because the mark owns the holder; a shared pointer here
      // would keep both alive forever.
      MarkData* raw = mark.get();
      mark->holder->get_int("day", 0, properties::make_property_value_updater<int>(
                                          [this, raw, &table](int day) { on_mark_day(day, *raw, table); }));
    }
    // Filed only after the binding has filled in the day; filing earlier would use day 0.
    table[mark->day].push_back(mark);
  }
}

void SetMarkByDay::on_mark_day(int new_day, MarkData& mark, Table& table) {
  // Looks under the old day, so mark.day may change only at the end. With an edit from 3 to 5 the
  // mark leaves list 3, which goes if empty, and joins list 5.
  auto entry = table.find(mark.day);
  if (entry != table.end()) {
    auto& list = entry->second;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->get() != &mark) continue;
      // Keeps the mark alive while it is in neither list; otherwise the erase could destroy the
      // object the reference names.
      std::shared_ptr<MarkData> held = *it;
      list.erase(it);
      if (list.empty()) table.erase(entry);
      table[new_day].push_back(held);
      break;
    }
  }
  mark.day = new_day;
}

void SetMarkByDay::apply_day(Game& game, int day) const {
  for (const auto& entry : set_table_) {
    // The map runs in ascending days, so the first later day ends the walk.
    if (entry.first > day) break;
    for (const auto& mark : entry.second) game.set_mark(mark->name);
  }
  for (const auto& entry : reset_table_) {
    if (entry.first > day) break;
    for (const auto& mark : entry.second) game.reset_mark(mark->name);
  }
  // With a reset on day 2 and a set on day 4, applying day 4 sets the mark, resets it, then sets
  // it again here.
  auto set_today = set_table_.find(day);
  if (set_today != set_table_.end()) {
    for (const auto& mark : set_today->second) game.set_mark(mark->name);
  }
  auto reset_today = reset_table_.find(day);
  if (reset_today != reset_table_.end()) {
    for (const auto& mark : reset_today->second) game.reset_mark(mark->name);
  }
}

}  // namespace green_vale
}  // namespace zorel
