// Copies the texts of the locations' quest files into the language text file, where the game
// reads them (at the key paths of core/lumora/quests/QuestTexts.h). The block stands between
// two marker comments inside the file's root element and is replaced whole on every run; the
// rest of the file is left as it is.
//   questtexts XML_FOLDER LANGUAGE      (for example: questtexts data/xml en)
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "core/lumora/quests/QuestBook.h"
#include "core/lumora/xml/Writer.h"

using namespace zorel::lumora;
using namespace zorel::lumora::quests;

namespace {

// A later run finds the earlier block by this exact text. If the wording changes, a block written
// under the old wording is no longer found, and a second one is added before the closing root tag.
const char* const begin_marker = "<!-- Quest texts: written by tools/questtexts from the quest files; edit those. -->";
const char* const end_marker = "<!-- End of the quest texts. -->";
const int location_count = 5;

std::string escaped(const std::wstring& text) {
  std::string out;
  xml::write_escaped(out, text, xml::encoding_ansi);
  return out;
}

class BlockWriter {
 public:
  std::ostringstream out;

  // With a null `value` no attribute is written and `attribute` is not used. An element opened
  // with `empty` closes itself, so the caller must not call close() for it.
  void open(int indent, const std::string& name, const char* attribute, const std::wstring* value, bool empty) {
    out << std::string(static_cast<size_t>(indent), ' ') << "<" << name;
    if (value) out << " " << attribute << "=\"" << escaped(*value) << "\"";
    out << (empty ? " />" : ">") << "\n";
  }
  void close(int indent, const std::string& name) { out << std::string(static_cast<size_t>(indent), ' ') << "</" << name << ">\n"; }

  // The items of a dialog as children of the element that is its base.
  void dialog(int indent, const QuestDialog& items) {
    for (int i = 0; i < items.size(); ++i) {
      // The number is the item's place in the whole dialog, not a count of phrases: phrase,
      // question, phrase come out as phrase_1, question, phrase_3.
      if (auto phrase = items.phrase(i)) {
        open(indent, "phrase_" + std::to_string(i + 1), "text", &phrase->text, true);
      } else if (auto question = items.question(i)) {
        open(indent, "question", "text", &question->phrase().text, question->answer_count() == 0);
        for (int j = 0; j < question->answer_count(); ++j) {
          auto answer = question->answer(j);
          std::string name = "answer_" + std::to_string(j + 1);
          // An answer whose dialog has no items is written like one without a dialog, as a
          // self-closing element. Otherwise its follow-up dialog is written by recursion, straight
          // inside the answer's element.
          bool nested = answer->dialog() && answer->dialog()->size() > 0;
          open(indent + 2, name, "text", &answer->text(), !nested);
          if (nested) {
            dialog(indent + 4, *answer->dialog());
            close(indent + 2, name);
          }
        }
        if (question->answer_count() > 0) close(indent, "question");
      }
    }
  }

  void book(int indent, const QuestBook& quests) {
    open(indent, "quests", "", nullptr, false);
    for (const auto& [name, quest] : quests.quests()) {
      open(indent + 2, name, "header", &quest->header(), false);
      open(indent + 4, "sub_quests", "", nullptr, false);
      for (const auto& [sub_name, sub_quest] : quest->sub_quests()) {
        // A sub-quest without a dialog closes itself here, which is why the next line skips the
        // closing tags below.
        open(indent + 6, sub_name, "header", &sub_quest->header(), !sub_quest->dialog());
        if (!sub_quest->dialog()) continue;
        open(indent + 8, "dialog", "", nullptr, false);
        dialog(indent + 10, *sub_quest->dialog());
        close(indent + 8, "dialog");
        close(indent + 6, sub_name);
      }
      close(indent + 4, "sub_quests");
      close(indent + 2, name);
    }
    close(indent, "quests");
  }
};

// Binary mode keeps the line endings as they are, so the parts outside the block go back byte for
// byte. When the file cannot be opened, `text` is left alone.
bool read_file(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: questtexts XML_FOLDER LANGUAGE\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string language = argv[2];

  // The whole block is built in memory before the language file is touched, so a quest file that
  // fails to load ends the run with that file unchanged.
  BlockWriter block;
  block.out << "  " << begin_marker << "\n";
  block.open(2, "quests", "", nullptr, false);
  for (int n = 1; n <= location_count; ++n) {
    std::string location = "location_" + std::to_string(n);
    QuestBook book;
    std::string path = folder + "/locations/" + location + "_quests.xml";
    if (!book.load(path)) {
      std::fprintf(stderr, "questtexts: cannot read %s\n", path.c_str());
      return 1;
    }
    block.open(4, location, "", nullptr, false);
    block.book(6, book);
    block.close(4, location);
  }
  block.close(2, "quests");
  block.out << "  " << end_marker << "\n";

  const std::string text_path = folder + "/" + language + "/" + language + ".xml";
  std::string text;
  if (!read_file(text_path, text)) {
    std::fprintf(stderr, "questtexts: cannot read %s\n", text_path.c_str());
    return 1;
  }
  // The two leading spaces belong to the match because the block starts with them; otherwise each
  // run would push the marker two spaces further right.
  size_t begin = text.find(std::string("  ") + begin_marker);
  size_t end = text.find(end_marker);
  if (begin != std::string::npos && end != std::string::npos && end > begin) {
    // The old block is cut through the line break after its end marker, as the new one brings its
    // own. Stopping at the marker would add an empty line on every run.
    end = text.find('\n', end);
    end = end == std::string::npos ? text.size() : end + 1;
  } else {
    // Without a usable pair of markers, as on a first run, both positions are set to the last
    // closing root tag, so the replace below removes nothing and inserts the block before it.
    begin = end = text.rfind("</root>");
    if (begin == std::string::npos) {
      std::fprintf(stderr, "questtexts: no root element closes %s\n", text_path.c_str());
      return 1;
    }
  }
  text.replace(begin, end - begin, block.out.str());
  // Opening with trunc empties the file, so `text` must already hold the complete result.
  std::ofstream out(text_path, std::ios::binary | std::ios::trunc);
  out << text;
  return out.good() ? 0 : 1;
}
