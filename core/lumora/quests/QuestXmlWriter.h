#pragma once
// Writing quest records back in the quest file's format, optionally with their texts
// inline, so that quests can be authored and converted with the engine itself. Everything
// goes through the program's one XML writer (its layout and its escaping), so every output
// reads back as it was meant.
#include "core/lumora/quests/Quest.h"

namespace zorel {
namespace lumora {
namespace xml {
class Writer;
}  // namespace xml

namespace quests {

// Each writes one element (with its children) inside the element open in the writer.
void write_quest_xml(xml::Writer& out, const Quest& quest, bool with_texts);
void write_sub_quest_xml(xml::Writer& out, const SubQuest& sub_quest, bool with_texts);
void write_quest_action_xml(xml::Writer& out, const QuestAction& action);
void write_dialog_xml(xml::Writer& out, const QuestDialog& dialog, bool with_texts);
// The call's name as the element, its parameters as attributes in name order.
void write_call_xml(xml::Writer& out, const QuestCall& call);

}  // namespace quests
}  // namespace lumora
}  // namespace zorel
