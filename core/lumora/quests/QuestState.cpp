/*
 * Writes and reads the binary records of a quest book, each led by its own version number, so one
 * kind of record can change without the others. Every writer has a reader that takes the fields in
 * the same order; a field added to one must be added to the other under a higher version. Readers
 * return no error: a failure stays in the stream, loops stop on it, and load_state then discards
 * the quests read so far. Phrase and answer texts are not written.
 */
#include "core/lumora/quests/QuestState.h"

#include "core/Log.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/quests/QuestBook.h"

namespace zorel {
namespace lumora {
namespace quests {

using io::IStream;
using io::OStream;

namespace {

// The version that leads every record; false (and the stream failed) past the newest one
// this program writes, or for a version below 0.
bool read_version(IStream& in, int32_t newest, int32_t& version) {
  version = 0;
  io::read_int32(in, version);
  if (in.failed()) return false;
  // The highest version accepted is given by the calling reader, so it must be raised together
  // with the number in the matching writer.
  if (version < 0 || version > newest) {
    in.fail_damaged_("quest record of an unknown version");
    return false;
  }
  return true;
}

void write_call_list(OStream& out, const QuestCallList& calls) {
  io::write_int32(out, static_cast<int32_t>(calls.size()));
  for (const QuestCall& call : calls) write_call_state(out, call);
}

// The list is emptied first; a count of -2 is followed by the real count.
void read_call_list(IStream& in, QuestCallList& calls) {
  calls.clear();
  int32_t count = io::read_element_count(in, true);
  for (int32_t i = 0; i < count && !in.failed(); ++i) {
    QuestCall call;
    read_call_state(in, call);
    if (!in.failed()) calls.push_back(call);
  }
}

bool read_flag(IStream& in) {
  bool value = false;
  io::read_bool(in, value);
  // A failed read counts as false, so callers do not start on an optional part that is not there.
  return value && !in.failed();
}

void write_narrow_list(OStream& out, const Quest::NameList& names) { io::write_string_list(out, names); }

std::string read_narrow(IStream& in) {
  std::string text;
  in.read_string(text);
  return text;
}

std::wstring read_wide(IStream& in) {
  std::wstring text;
  in.read_wstring(text);
  return text;
}

}  // namespace

// ---- writers ----

void write_call_state(OStream& out, const QuestCall& call) {
  io::write_int32(out, 0);
  io::write_string(out, call.name());
  io::write_int32(out, static_cast<int32_t>(call.params().size()));
  for (const auto& [key, value] : call.params()) {
    io::write_string(out, key);
    io::write_string(out, value);
  }
}

void write_phrase_state(OStream& out, const QuestDialogPhrase& phrase) {
  // Version 1 ends at the talker; the text, which a version 0 record holds next, is filled from
  // the language file instead.
  io::write_int32(out, 1);
  io::write_string(out, phrase.talker);
}

void write_answer_state(OStream& out, const QuestDialogAnswer& answer) {
  io::write_int32(out, 1);
  // The flag tells the reader whether a dialog record follows or the action list comes next.
  io::write_bool(out, answer.dialog() != nullptr);
  if (answer.dialog()) write_dialog_state(out, *answer.dialog());
  write_call_list(out, answer.actions());
  write_call_list(out, answer.conditions());
}

void write_question_state(OStream& out, const QuestDialogQuestion& question) {
  io::write_int32(out, 0);
  write_phrase_state(out, question.phrase());
  io::write_int32(out, question.answer_count());
  for (int i = 0; i < question.answer_count(); ++i) write_answer_state(out, *question.answer(i));
}

void write_dialog_item_state(OStream& out, const QuestDialogItem& item) {
  io::write_int32(out, 0);
  // Both flags are written even for an empty item, which keeps its place: phrase keys count
  // positions, so dropping it would shift the keys after it.
  io::write_bool(out, item.phrase != nullptr);
  if (item.phrase) write_phrase_state(out, *item.phrase);
  io::write_bool(out, item.question != nullptr);
  if (item.question) write_question_state(out, *item.question);
}

void write_dialog_state(OStream& out, const QuestDialog& dialog) {
  io::write_int32(out, 0);
  io::write_int32(out, dialog.size());
  for (const QuestDialogItem& item : dialog.items()) write_dialog_item_state(out, item);
}

void write_sub_quest_state(OStream& out, const SubQuest& sub_quest) {
  io::write_int32(out, 1);
  io::write_string(out, sub_quest.name());
  io::write_bool(out, sub_quest.is_enabled());
  out.write_wstring(sub_quest.header());
  io::write_string(out, sub_quest.holder());
  write_call_list(out, sub_quest.actions());
  io::write_bool(out, sub_quest.dialog() != nullptr);
  if (sub_quest.dialog()) write_dialog_state(out, *sub_quest.dialog());
}

void write_quest_action_state(OStream& out, const QuestAction& action) {
  io::write_int32(out, 1);
  io::write_string(out, action.name());
  io::write_string(out, action.type());
  io::write_bool(out, action.is_enabled());
  write_call_list(out, action.actions());
  write_call_list(out, action.conditions());
  io::write_bool(out, action.active_or());
}

void write_quest_state(OStream& out, const Quest& quest) {
  // Version 1 adds the group and version 2 the quest actions; read_quest_state branches on these
  // numbers.
  io::write_int32(out, 2);
  io::write_string(out, quest.name());
  out.write_wstring(quest.header());
  out.write_wstring(quest.group_id());
  out.write_wstring(quest.detail());
  io::write_bool(out, quest.is_active());
  io::write_int32(out, quest.status());
  write_call_list(out, quest.enable_conditions());
  write_narrow_list(out, quest.enabled_sub_quests());
  write_narrow_list(out, quest.pending_sub_quests());
  io::write_int32(out, static_cast<int32_t>(quest.sub_quests().size()));
  for (const auto& entry : quest.sub_quests()) write_sub_quest_state(out, *entry.second);
  io::write_int32(out, static_cast<int32_t>(quest.actions().size()));
  for (const auto& entry : quest.actions()) write_quest_action_state(out, *entry.second);
}

void QuestBook::save(OStream& out) const {
  io::write_int32(out, 1);
  io::write_int32(out, static_cast<int32_t>(quests_.size()));
  // The map keys are not written: each record carries its quest's name, and load_state builds the
  // keys from that.
  for (const auto& entry : quests_) write_quest_state(out, *entry.second);
  io::write_string(out, current_group_);
}

// ---- readers ----

void read_call_state(IStream& in, QuestCall& call) {
  call.params().clear();
  int32_t version = 0;
  if (!read_version(in, 0, version)) return;
  call.set_name(read_narrow(in));
  int32_t count = io::read_element_count(in, false, 8);  // a key and a value: two counts at least
  for (int32_t i = 0; i < count; ++i) {
    std::string key, value;
    in.read_string(key);
    // Tested after each string, so that a half-read pair is not stored.
    if (in.failed()) return;
    in.read_string(value);
    if (in.failed()) return;
    call.params()[key] = value;
  }
}

void read_phrase_state(IStream& in, QuestDialogPhrase& phrase) {
  phrase.text.clear();
  int32_t version = 0;
  if (!read_version(in, 1, version)) return;
  in.read_string(phrase.talker);
  // In version 1 the bytes after the talker already belong to the next field, so reading a text
  // there would put all later reads out of step.
  if (version == 0) in.read_wstring(phrase.text);
}

void read_answer_state(IStream& in, QuestDialogAnswer& answer, SubQuest* sub_quest, int depth) {
  answer.set_text(std::wstring());
  int32_t version = 0;
  if (!read_version(in, 1, version)) return;
  if (version == 0) answer.set_text(read_wide(in));
  answer.set_dialog(nullptr);
  if (read_flag(in)) {
    auto dialog = std::make_shared<QuestDialog>();
    // Depth grows only here, at an answer's own dialog; the item and question readers pass it on
    // unchanged.
    read_dialog_state(in, *dialog, sub_quest, depth + 1);
    answer.set_dialog(dialog);
  }
  if (in.failed()) return;
  read_call_list(in, answer.actions());
  read_call_list(in, answer.conditions());
}

void read_question_state(IStream& in, QuestDialogQuestion& question, int depth) {
  question.clear();
  int32_t version = 0;
  if (!read_version(in, 0, version)) return;
  read_phrase_state(in, question.phrase());
  int32_t count = io::read_element_count(in, false);
  for (int32_t i = 0; i < count && !in.failed(); ++i) {
    // The answer keeps the question's address, so the question must not move afterwards;
    // read_dialog_item_state creates it on the heap before filling it.
    auto answer = std::make_shared<QuestDialogAnswer>(&question);
    read_answer_state(in, *answer, question.sub_quest(), depth);
    if (!in.failed()) question.add_answer(answer);
  }
}

void read_dialog_item_state(IStream& in, QuestDialogItem& item, SubQuest* sub_quest, int depth) {
  item = QuestDialogItem();
  int32_t version = 0;
  if (!read_version(in, 0, version)) return;
  // Both flags may be false, which gives an empty item that QuestDialog::accept passes over.
  if (read_flag(in)) {
    item.phrase = std::make_shared<QuestDialogPhrase>();
    read_phrase_state(in, *item.phrase);
  }
  if (in.failed()) return;
  if (read_flag(in)) {
    item.question = std::make_shared<QuestDialogQuestion>(sub_quest);
    read_question_state(in, *item.question, depth);
  }
}

void read_dialog_state(IStream& in, QuestDialog& dialog, SubQuest* sub_quest, int depth) {
  dialog.clear();
  // Dialog, item, question and answer readers call one another in a ring, so the record sets the
  // depth of the recursion and this test bounds it. A dialog at max_dialog_depth is still read;
  // one at max_dialog_depth + 1 fails the stream.
  if (depth > max_dialog_depth) {
    in.fail_damaged_("quest dialogs nested too deep");
    return;
  }
  int32_t version = 0;
  if (!read_version(in, 0, version)) return;
  int32_t count = io::read_element_count(in, false);
  for (int32_t i = 0; i < count && !in.failed(); ++i) {
    QuestDialogItem item;
    read_dialog_item_state(in, item, sub_quest, depth);
    if (!in.failed()) dialog.add_item(item);
  }
}

void read_sub_quest_state(IStream& in, SubQuest& sub_quest) {
  int32_t version = 0;
  if (!read_version(in, 1, version)) return;
  sub_quest.set_name(read_narrow(in));
  // The version is tested first: a version 0 record has no flag here, and reading one would
  // consume part of the header that follows.
  sub_quest.set_enabled(version >= 1 && read_flag(in));
  sub_quest.set_header(read_wide(in));
  sub_quest.set_holder(read_narrow(in));
  read_call_list(in, sub_quest.actions());
  sub_quest.set_dialog(nullptr);
  if (read_flag(in)) {
    auto dialog = std::make_shared<QuestDialog>();
    // Questions at any depth below get this sub-quest as their owner, which is how an answer finds
    // its quest later.
    read_dialog_state(in, *dialog, &sub_quest);
    sub_quest.set_dialog(dialog);
  }
}

void read_quest_action_state(IStream& in, QuestAction& action) {
  int32_t version = 0;
  if (!read_version(in, 1, version)) return;
  action.set_name(read_narrow(in));
  action.set_type(read_narrow(in));
  action.set_enabled(read_flag(in));
  read_call_list(in, action.actions());
  read_call_list(in, action.conditions());
  // The last field, present from version 1 on; a version 0 action needs all its conditions to
  // hold.
  action.set_active_or(version >= 1 && read_flag(in));
}

void read_quest_state(IStream& in, Quest& quest) {
  int32_t version = 0;
  if (!read_version(in, 2, version)) return;
  quest.set_name(read_narrow(in));
  quest.set_header(read_wide(in));
  // A version 0 record goes straight from header to detail, so its group becomes empty.
  quest.set_group_id(version >= 1 ? read_wide(in) : std::wstring());
  quest.set_detail(read_wide(in));
  quest.set_active(read_flag(in));
  int32_t status = 0;
  io::read_int32(in, status);
  quest.set_status(status);
  read_call_list(in, quest.enable_conditions());
  io::read_string_list(in, quest.enabled_sub_quests());
  io::read_string_list(in, quest.pending_sub_quests());
  if (in.failed()) return;

  quest.clear_sub_quests();
  int32_t count = io::read_element_count(in, false);
  for (int32_t i = 0; i < count && !in.failed(); ++i) {
    auto sub_quest = std::make_shared<SubQuest>(&quest);
    read_sub_quest_state(in, *sub_quest);
    if (!in.failed()) quest.add_sub_quest(sub_quest);
  }
  // Cleared ahead of the version test, so that a record of version 0 or 1, which holds no actions,
  // leaves none behind.
  quest.clear_actions();
  if (version < 2 || in.failed()) return;
  count = io::read_element_count(in, false);
  for (int32_t i = 0; i < count && !in.failed(); ++i) {
    auto action = std::make_shared<QuestAction>(&quest);
    read_quest_action_state(in, *action);
    if (!in.failed()) quest.add_action(action);
  }
}

void QuestBook::load_state(IStream& in) {
  int32_t version = 0;
  if (!read_version(in, 1, version)) return;
  // Quests are collected in a separate map, so the book stays untouched until the whole record has
  // been read.
  QuestMap read;
  int32_t count = io::read_element_count(in, false);
  for (int32_t i = 0; i < count && !in.failed(); ++i) {
    // These quests do not pass through add_quest, so they get their book from the constructor.
    auto quest = std::make_shared<Quest>(this);
    read_quest_state(in, *quest);
    // A quest cut short by a failure can land here too; the test after the loop then discards the
    // whole map. A repeated name keeps its last record.
    read[quest->name()] = quest;
  }
  // A version 0 record has no group, and the current one then stays.
  std::string group = current_group_;
  if (version > 0) in.read_string(group);
  if (in.failed()) return;  // a damaged record changes nothing
  // The former quests move into the local map and are released at the end of the function, unless
  // someone else still holds them.
  quests_.swap(read);
  current_group_ = group;
  for (const auto& [name, quest] : quests_) {
    log_write(default_info_log(), name.c_str()) << (quest->status() == quest_status_done ? " done" : " in progress") << std::endl;
  }
}

}  // namespace quests
}  // namespace lumora
}  // namespace zorel
