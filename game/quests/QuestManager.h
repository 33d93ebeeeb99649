#pragma once
// The game's side of a town's quest engine: it hears which quests and sub-quests come into
// play, keeps which quest holders offer which sub-quests, runs the game's actions and tests
// the game's conditions, and runs the quest actions of fixed moments of the day.
#include <functional>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/lumora/quests/QuestsEvents.h"
#include "game/quests/StoredState.h"
#include "game/quests/SubQuestSet.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io
namespace lumora {
namespace quests {
class QuestBook;
}
}  // namespace lumora

namespace green_vale {

class Game;
class QuestPlace;

class QuestManager : public lumora::quests::QuestsEvents {
 public:
  using SubQuest = lumora::quests::SubQuest;
  using SubQuestSet = green_vale::SubQuestSet;
  using QuestCall = lumora::quests::QuestCall;

  struct SubQuestSnapshot {
    std::string name;
    std::vector<bool> answers_active;
  };
  using Snapshot = std::map<std::string, std::map<std::string, SubQuestSnapshot>>;

  // The calendar of the computer at the moment of a test.
  struct LocalDate {
    int month = 0;         // 0 to 11
    int day_of_month = 1;  // 1 to 31
    int day_of_year = 0;   // 0 to 365
  };
  // Tests replace the clock and the D key; an empty function restores the real one.
  static void set_local_date_source(std::function<LocalDate()> source);
  static void set_debug_key_source(std::function<bool()> source);

  explicit QuestManager(QuestPlace& town);

  void on_quest_enabled(lumora::quests::Quest& quest) override;
  void on_quest_disabled(lumora::quests::Quest& quest) override;
  void on_sub_quest_enabled(SubQuest& sub_quest) override;
  void on_sub_quest_disabled(SubQuest& sub_quest) override;
  void do_action(const QuestCall& call) override;
  bool check_condition(const QuestCall& call) override;

  void update_quests();
  // The developer's re-offer: the book leaves its group, every sub-quest of an active holder
  // is enabled again and the holder is dropped, then the quests are updated.
  void offer_again();
  void check_quest_items(const std::string& event_name);
  void run_automatic_answers();
  bool sub_quests_of(const std::string& holder, SubQuestSet& sub_quests) const;
  bool holder_has_new(const std::string& holder) const;
  void take_snapshot();
  bool has_changed() const;

  void store_state();
  void restore_state();

  lumora::quests::QuestBook& book() const;
  QuestPlace& town() const { return town_; }
  const std::list<std::string>& active_quests() const { return active_quests_; }
  const std::set<std::string>& active_holders() const { return active_holders_; }
  const std::map<std::string, SubQuestSet>& holder_sub_quests() const { return holder_sub_quests_; }
  const std::map<std::string, int>& delays() const { return delays_; }
  const StoredState& stored_state() const { return stored_state_; }
  bool changed() const { return changed_; }

  void save(io::OStream& out) const;
  void load(io::IStream& in);

 private:
  Game& game_() const;
  // The quest place of a location of the game, made on first request; null where none.
  QuestPlace* place_of_(const std::string& location) const;
  bool do_journal_action_(const QuestCall& call);
  bool do_farm_action_(const QuestCall& call);
  void set_quest_group_id_(const QuestCall& call);
  void add_quest_entry_(const std::string& quest_name, const std::string& person, const std::string& location,
                        const std::string* group_id);
  static LocalDate local_date_();
  static bool debug_key_held_();
  bool check_item_count_(const std::string& name, int count, bool at_least);

  QuestPlace& town_;
  std::list<std::string> active_quests_;
  std::set<std::string> active_holders_;
  StoredState stored_state_;
  Snapshot snapshot_;
  bool changed_ = false;
  std::map<std::string, SubQuestSet> holder_sub_quests_;
  std::map<std::string, int> delays_;
};

// The box of an action or condition name the game does not know (the quest goes on).
void report_unknown_quest_call(const std::string& caption, const std::string& name);

}  // namespace green_vale
}  // namespace zorel
