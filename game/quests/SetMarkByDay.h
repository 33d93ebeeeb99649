#pragma once
// Sets and resets the game's marks by the game's calendar: the configuration lists marks
// that become set on a given day and marks that become reset on a given day. The lists and
// each mark's day stay bound to the configuration: an edited list rebuilds its table, an
// edited day moves its mark.
#include <list>
#include <map>
#include <memory>
#include <string>

namespace zorel {
namespace lumora {
class LumoraPropertyHolder;
}

namespace green_vale {

class Game;

class SetMarkByDay {
 public:
  struct MarkData {
    MarkData();
    ~MarkData();
    std::string name;
    int day = 0;
    // On the table's path + "/" + name; its "day" is bound to on_mark_day.
    std::unique_ptr<lumora::LumoraPropertyHolder> holder;
  };
  using Table = std::map<int, std::list<std::shared_ptr<MarkData>>>;

  // Binds "marks" of "root/set_mark_by_day/set" and ".../reset" of the common properties;
  // without read_config nothing is bound, the tables start empty and marks get day 0 (tests).
  explicit SetMarkByDay(bool read_config = true);
  ~SetMarkByDay();
  SetMarkByDay(const SetMarkByDay&) = delete;
  SetMarkByDay& operator=(const SetMarkByDay&) = delete;

  // Rebuild a table from a ";" list of mark names (empty pieces skipped); each mark's day is
  // bound to its configuration node when the object reads the configuration.
  void on_set_marks(const std::string& text);
  void on_reset_marks(const std::string& text);
  // A mark's configured day changed: it moves to the new day's list.
  void on_mark_day(int new_day, MarkData& mark, Table& table);

  // Every mark scheduled up to the day set, every reset up to it reset; the day's own
  // entries are applied once more so that a mark set on this very day ends set.
  void apply_day(Game& game, int day) const;

  Table& set_table() { return set_table_; }
  Table& reset_table() { return reset_table_; }

 private:
  void rebuild_(const std::string& text, const std::string& path, Table& table);

  bool read_config_ = false;
  Table set_table_;
  Table reset_table_;
  // Declared after the tables, so they are dropped first.
  std::unique_ptr<lumora::LumoraPropertyHolder> set_holder_;
  std::unique_ptr<lumora::LumoraPropertyHolder> reset_holder_;
};

}  // namespace green_vale
}  // namespace zorel
