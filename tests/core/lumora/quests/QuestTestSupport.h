#pragma once
// A sink that records what the quest engine tells the game, and books read from quest
// file text.
#include <map>
#include <string>
#include <vector>

#include "core/lumora/quests/QuestBook.h"
#include "core/lumora/quests/QuestsEvents.h"
#include "core/support/CoreTestEnv.h"

namespace questtest {

using namespace zorel::lumora::quests;

// Every notice as one line: "quest+ q", "quest- q", "action+ q/a", "action- q/a",
// "sub+ q/s", "sub- q/s", "do name", "check name". Conditions answer from `answers`
// (false when missing).
class RecordingSink : public QuestsEvents {
 public:
  std::vector<std::string> log;
  std::map<std::string, bool> answers;

  void on_quest_enabled(Quest& quest) override { log.push_back("quest+ " + quest.name()); }
  void on_quest_disabled(Quest& quest) override { log.push_back("quest- " + quest.name()); }
  void on_action_enabled(QuestAction& action) override { log.push_back("action+ " + owner(action.quest()) + action.name()); }
  void on_action_disabled(QuestAction& action) override { log.push_back("action- " + owner(action.quest()) + action.name()); }
  void on_sub_quest_enabled(SubQuest& sub) override { log.push_back("sub+ " + owner(sub.quest()) + sub.name()); }
  void on_sub_quest_disabled(SubQuest& sub) override { log.push_back("sub- " + owner(sub.quest()) + sub.name()); }
  void do_action(const QuestCall& call) override { log.push_back("do " + call.name()); }
  bool check_condition(const QuestCall& call) override {
    log.push_back("check " + call.name());
    auto it = answers.find(call.name());
    return it != answers.end() && it->second;
  }

  std::vector<std::string> take() {
    std::vector<std::string> taken;
    taken.swap(log);
    return taken;
  }

 private:
  static std::string owner(const Quest* quest) { return quest ? quest->name() + "/" : std::string("?/"); }
};

// Writes the text to a file of the folder and loads it into the book.
inline bool load_text(QuestBook& book, const coretest::TempFolder& folder, const std::string& text,
                      const std::string& name = "quests.xml") {
  std::string path = folder / name;
  coretest::write_file(path, text);
  return book.load(path);
}

inline std::vector<std::string> names(const Quest::NameList& list) { return std::vector<std::string>(list.begin(), list.end()); }

}  // namespace questtest
