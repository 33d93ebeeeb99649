#pragma once
// Reading the elements of a quest file into quest records. Only the names of the format
// are read; every other element and attribute is skipped, and nothing is required.
#include <memory>

#include "core/lumora/quests/Quest.h"
#include "core/lumora/xml/Node.h"

namespace zorel {
namespace lumora {
namespace quests {

// One child of the "quests" element: its name is the quest's name.
std::shared_ptr<Quest> read_quest_element(const xml::Node& element, QuestBook* book);
// A "dialog" element whose questions belong to the sub-quest.
std::shared_ptr<QuestDialog> read_dialog_element(const xml::Node& element, SubQuest* sub_quest);
// A call: the element's name and every attribute as a parameter.
QuestCall read_call_element(const xml::Node& element);

}  // namespace quests
}  // namespace lumora
}  // namespace zorel
