/*
 * Gives the quest engine's event interface its neutral behaviour: notifications and actions are
 * ignored and conditions refused, so a derived class need override only the operations it handles.
 */
#include "core/lumora/quests/QuestsEvents.h"

namespace zorel {
namespace lumora {
namespace quests {

void QuestsEvents::on_quest_enabled(Quest&) {}
void QuestsEvents::on_quest_disabled(Quest&) {}
void QuestsEvents::on_action_enabled(QuestAction&) {}
void QuestsEvents::on_action_disabled(QuestAction&) {}
void QuestsEvents::on_sub_quest_enabled(SubQuest&) {}
void QuestsEvents::on_sub_quest_disabled(SubQuest&) {}
void QuestsEvents::do_action(const QuestCall&) {}
bool QuestsEvents::check_condition(const QuestCall&) { return false; }

}  // namespace quests
}  // namespace lumora
}  // namespace zorel
