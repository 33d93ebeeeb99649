#include "game/quests/SetMarkByDay.h"

#include <vector>

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "game/app/TextLists.h"
#include "game/session/GameRoot.h"

namespace zorel {
namespace green_vale {

namespace {
const char* const set_path = "root/set_mark_by_day/set";
const char* const reset_path = "root/set_mark_by_day/reset";

std::string configured_marks(const char* path) {
  lumora::LumoraPropertyHolder holder(path, true);
  return holder.get_value("marks", std::string());
}
}  // namespace

SetMarkByDay::SetMarkByDay(bool read_config) : read_config_(read_config) {
  if (!read_config_) return;
  on_set_marks(configured_marks(set_path));
  on_reset_marks(configured_marks(reset_path));
}

void SetMarkByDay::on_set_marks(const std::string& text) { rebuild_(text, set_path, set_table_); }
void SetMarkByDay::on_reset_marks(const std::string& text) { rebuild_(text, reset_path, reset_table_); }

void SetMarkByDay::rebuild_(const std::string& text, const std::string& path, Table& table) {
  std::vector<std::string> names;
  split_list(names, text.c_str());
  table.clear();
  for (const std::string& name : names) {
    // Two separators in a row, or a blank piece, name no mark.
    if (name.empty()) continue;
    auto mark = std::make_shared<MarkData>();
    mark->name = name;
    if (read_config_) {
      lumora::LumoraPropertyHolder holder(path + "/" + name, true);
      mark->day = holder.get_int("day", 0);
    }
    table[mark->day].push_back(mark);
  }
}

void SetMarkByDay::on_mark_day(int new_day, MarkData& mark, Table& table) {
  auto entry = table.find(mark.day);
  if (entry != table.end()) {
    auto& list = entry->second;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->get() != &mark) continue;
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
    if (entry.first > day) break;
    for (const auto& mark : entry.second) game.set_mark(mark->name);
  }
  for (const auto& entry : reset_table_) {
    if (entry.first > day) break;
    for (const auto& mark : entry.second) game.reset_mark(mark->name);
  }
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
