#pragma once
// The quest records in the game's object streams. Each record starts with its own version
// number; readers take every older layout and fill what it lacked with defaults. A damaged
// record (a count the bytes left cannot hold, a version newer than these writers make, a
// dialog nested too deep) fails the stream, and reading stops there.
#include "core/lumora/quests/Quest.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace lumora {
namespace quests {

// Nested talks deeper than this are taken for a damaged record, so no save can exhaust the
// stack of the reader.
constexpr int max_dialog_depth = 100;

void write_quest_state(io::OStream& out, const Quest& quest);
void write_sub_quest_state(io::OStream& out, const SubQuest& sub_quest);
void write_quest_action_state(io::OStream& out, const QuestAction& action);
void write_call_state(io::OStream& out, const QuestCall& call);
void write_dialog_state(io::OStream& out, const QuestDialog& dialog);
void write_dialog_item_state(io::OStream& out, const QuestDialogItem& item);
void write_phrase_state(io::OStream& out, const QuestDialogPhrase& phrase);
void write_question_state(io::OStream& out, const QuestDialogQuestion& question);
void write_answer_state(io::OStream& out, const QuestDialogAnswer& answer);

// Each reader fills a fresh record whose back-pointer is already set to its owner. The
// depth counts the dialogs that enclose the one being read.
void read_quest_state(io::IStream& in, Quest& quest);
void read_sub_quest_state(io::IStream& in, SubQuest& sub_quest);
void read_quest_action_state(io::IStream& in, QuestAction& action);
void read_call_state(io::IStream& in, QuestCall& call);
void read_dialog_state(io::IStream& in, QuestDialog& dialog, SubQuest* sub_quest, int depth = 0);
void read_dialog_item_state(io::IStream& in, QuestDialogItem& item, SubQuest* sub_quest, int depth = 0);
void read_phrase_state(io::IStream& in, QuestDialogPhrase& phrase);
void read_question_state(io::IStream& in, QuestDialogQuestion& question, int depth = 0);
void read_answer_state(io::IStream& in, QuestDialogAnswer& answer, SubQuest* sub_quest, int depth = 0);

}  // namespace quests
}  // namespace lumora
}  // namespace zorel
