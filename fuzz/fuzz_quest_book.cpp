// Arbitrary bytes as a quest file and as a quest book's saved state: the first byte splits
// the input between the two. The file is read, given its texts from itself, brought into
// play and run against a sink that answers conditions by turns; the book is then written
// as a file and as a state record, and both are read back. The state part is read into a
// second book, which then takes over the file's quests as a saved game does.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/Exception.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/quests/QuestBook.h"
#include "core/lumora/quests/QuestTexts.h"
#include "core/lumora/quests/QuestsEvents.h"
#include "fuzz/FuzzFile.h"
#include "fuzz/FuzzQuiet.h"

using namespace zorel::lumora::quests;

namespace {

class TurnSink : public QuestsEvents {
 public:
  void on_sub_quest_enabled(SubQuest& sub_quest) override { sub_quest.set_enabled(true); }
  void on_sub_quest_disabled(SubQuest& sub_quest) override { sub_quest.set_enabled(false); }
  bool check_condition(const QuestCall&) override { return (++turn_ & 1) != 0; }

 private:
  unsigned turn_ = 0;
};

void run_dialog(const QuestDialog& dialog, QuestsEvents& sink, int budget) {
  for (int i = 0; i < dialog.size() && budget > 0; ++i) {
    auto question = dialog.question(i);
    for (int j = 0; question && j < question->answer_count(); ++j) {
      auto answer = question->answer(j);
      if (answer->is_active(sink)) answer->execute(sink);
      if (answer->dialog()) run_dialog(*answer->dialog(), sink, budget - 1);
    }
  }
}

void play(QuestBook& book, QuestsEvents& sink) {
  book.update(sink);
  for (const auto& [name, quest] : book.quests()) {
    for (const auto& [action_name, action] : quest->actions()) {
      if (action->is_active(sink)) action->execute(sink);
    }
    for (const auto& [sub_name, sub_quest] : quest->sub_quests()) {
      if (sub_quest->dialog()) run_dialog(*sub_quest->dialog(), sink, 8);
      sub_quest->execute(sink);
    }
  }
  book.set_current_group("other");
  book.update(sink);
  book.are_all_done();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  if (size < 1) return 0;
  size_t split = 1 + (size - 1) * data[0] / 255;
  std::string file_path = fuzzing::WriteInput(data + 1, split - 1, "quests.xml");
  std::string state(reinterpret_cast<const char*>(data + split), size - split);
  TurnSink sink;

  QuestBook book;
  book.load(file_path);
  load_quest_texts(file_path, "quests", book);
  play(book, sink);
  std::ostringstream written;
  book.write_xml(written, true);
  std::string written_path = fuzzing::WriteInput(reinterpret_cast<const uint8_t*>(written.str().data()),
                                                 written.str().size(), "written.xml");
  QuestBook again;
  again.load(written_path);

  std::stringbuf saved;
  {
    zorel::io::OStream out(&saved);
    book.save(out);
  }
  std::stringbuf saved_in(saved.str());
  zorel::io::IStream in_saved(&saved_in);
  QuestBook restored;
  restored.load_state(in_saved);
  if (in_saved.failed()) __builtin_trap();  // what the book wrote it must read

  QuestBook loaded;
  try {
    std::stringbuf buffer(state);
    zorel::io::IStream in(&buffer);
    loaded.load_state(in);
  } catch (const zorel::Exception&) {
  }
  loaded.load(file_path);
  play(loaded, sink);
  std::ostringstream rewritten;
  loaded.write_xml(rewritten, false);
  return 0;
}
