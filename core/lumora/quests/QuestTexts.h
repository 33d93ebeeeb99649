#pragma once
// Quest texts live in the language text file, each at a key path made of the names of its
// quest and sub-quest and of its place in the dialog:
//   prefix/quests/Q@header, .../sub_quests/S@header, .../S/dialog/phrase_N@text,
//   .../dialog/question@text, .../question/answer_N@text, and nested talks below the
//   answer's element (.../answer_N/phrase_M, .../answer_N/question, ...).
#include <string>

namespace zorel {
namespace lumora {
namespace xml {
class Document;
}

namespace quests {

class QuestBook;
class QuestDialog;
class QuestDialogQuestion;

// The element of a quest's texts: prefix + "/quests/" + name ("quests/" + name without one).
std::string quest_text_path(const std::string& prefix, const std::string& quest_name);
std::string sub_quest_text_path(const std::string& quest_path, const std::string& sub_quest_name);

// Fills every text found in the file; a missing text leaves the one in the book. False when
// the file cannot be read (nothing changes then).
bool load_quest_texts(const std::string& path, const std::string& prefix, QuestBook& book);
// The same from a document already read (the program's language document).
void load_quest_texts(const xml::Document& document, const std::string& prefix, QuestBook& book);
void load_dialog_texts(const xml::Document& document, const std::string& base, QuestDialog& dialog);
void load_question_texts(const xml::Document& document, const std::string& path, QuestDialogQuestion& question);

// Writes every text of the book under the prefix, replacing what the file held there; the
// result of saving the file. Authoring only.
bool save_quest_texts(const std::string& path, const std::string& prefix, const QuestBook& book);
void save_dialog_texts(xml::Document& document, const std::string& base, const QuestDialog& dialog);
void save_question_texts(xml::Document& document, const std::string& path, const QuestDialogQuestion& question);

}  // namespace quests
}  // namespace lumora
}  // namespace zorel
