#pragma once
// The game's side of the quest engine: it hears when quests, sub-quests and quest actions
// come into and leave play, and it performs and tests every call the engine does not know.
// Every operation does nothing here; an unknown condition is false.
#include "core/lumora/quests/QuestCall.h"

namespace zorel {
namespace lumora {
namespace quests {

class Quest;
class QuestAction;
class SubQuest;

class QuestsEvents {
 public:
  virtual ~QuestsEvents() = default;
  virtual void on_quest_enabled(Quest& quest);
  virtual void on_quest_disabled(Quest& quest);
  virtual void on_action_enabled(QuestAction& action);
  virtual void on_action_disabled(QuestAction& action);
  virtual void on_sub_quest_enabled(SubQuest& sub_quest);
  virtual void on_sub_quest_disabled(SubQuest& sub_quest);
  virtual void do_action(const QuestCall& call);
  virtual bool check_condition(const QuestCall& call);
};

}  // namespace quests
}  // namespace lumora
}  // namespace zorel
