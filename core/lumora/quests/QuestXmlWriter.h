#pragma once
// Writing quest records back as quest files, optionally with their texts inline, so that
// quests can be authored and converted with the engine itself. The layout is the quest file's
// own: no declaration, a comment line before each quest, sub-quest and quest action, blank
// lines between sections, calls on one line each, phrase and question attributes on lines of
// their own, two blanks a step and a line feed at every line's end. Attribute values are
// written with XML's entities (narrow values as their bytes, wide texts in the code page), so
// that every output reads back as it was meant.
#include <iosfwd>

#include "core/lumora/quests/Quest.h"

namespace zorel {
namespace lumora {
namespace quests {

// indent: the blanks before the item's first line.
void write_quest_xml(std::ostream& out, const Quest& quest, int indent, bool with_texts);
void write_sub_quest_xml(std::ostream& out, const SubQuest& sub_quest, int indent, bool with_texts);
void write_quest_action_xml(std::ostream& out, const QuestAction& action, int indent);
// Ends after "</dialog>" without a line break.
void write_dialog_xml(std::ostream& out, const QuestDialog& dialog, int indent, bool with_texts);
// One self-closing element on the current line, without a line break.
void write_call_xml(std::ostream& out, const QuestCall& call);

}  // namespace quests
}  // namespace lumora
}  // namespace zorel
