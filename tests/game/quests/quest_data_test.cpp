// The quest files of the five locations and their texts: every quest is walked through its
// dialogs with a recording sink that plays the story to its end, every text must stand at
// its key in the language file, and every condition and action must name a call the game
// or the engine knows, with the parameters that call requires.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/ListText.h"
#include "core/lumora/quests/QuestBook.h"
#include "core/lumora/quests/QuestTexts.h"
#include "core/lumora/quests/QuestsEvents.h"
#include "core/lumora/xml/Document.h"

using namespace zorel::lumora;
using namespace zorel::lumora::quests;

namespace {

// Reads the quest files and the English text file from the source tree and checks them in three
// passes: the calls they name, the texts they hold, and a whole story played to its end. Each test
// builds its own Books, because playing the story switches quests and sub-quests in place. The
// call check goes through for_each_call, which hands each call to a visitor that looks it up in
// the tables. The story run passes one StorySink to the books: actions change its marks and towns,
// and later conditions are answered from those marks, so the order of days, villages and talks
// decides what opens next.
const int location_count = 5;

// The one name serves as the stem of the quest file, as the element under root/quests in the
// language file and as the town name in enable_town. Numbers start at 1, so 3 gives "location_3".
std::string location_name(int n) { return "location_" + std::to_string(n); }
std::string data_xml() { return std::string(GV_SOURCE_DIR) + "/data/xml"; }

// The calls the game performs and tests, with the parameters each requires; then the
// engine's own.
const std::map<std::string, std::vector<std::string>> game_actions = {
    {"enable_bug_item", {"item", "count"}}, {"reset_bug_item", {"item"}},
    {"add_items", {"name"}}, {"remove_items", {"name"}},
    {"set_money", {}}, {"set_pests_key", {"key"}},
    {"set_waves_name_key", {"key"}}, {"set_quest_group_id", {"id", "location"}},
    {"enable_farm", {"name"}}, {"enable_town", {"name"}},
    {"disable_farm", {"name"}}, {"disable_town", {"name"}},
    {"store_state", {}}, {"restore_state", {}},
    {"set_mark", {"mark"}}, {"add_dragon_medal1", {}},
    {"add_dragon_medal2", {}}, {"add_dragon_medal3", {}},
    {"add_weapon", {"name"}}, {"set_mark_if_mark", {"condition_mark", "mark"}},
    {"reset_mark", {"mark"}}, {"enable_helper", {}},
    {"disable_helper", {}}, {"clear_bouquets", {}},
    {"remove_all_vegetations", {}}, {"remove_vegetation", {"name"}},
    {"add_vegetation", {"name"}}, {"enable_buy_vegetation", {"name"}},
    {"disable_buy_vegetation", {"name"}}, {"remove_well", {}},
    {"add_well", {}}, {"add_owl", {}},
    {"add_neptun", {}}, {"add_altar", {}},
    {"add_horn", {}}, {"add_clock", {}},
    {"reset_delay", {"delay", "id"}}, {"update_quest_title", {"quest_name", "title_from"}},
    {"set_quest_info_group", {"group_id"}}, {"add_quest", {"quest_name", "person"}},
    {"add_quest_location", {"quest_name", "person", "location"}}, {"add_task_count", {"quest_name", "item", "count"}},
    {"add_task", {"quest_name", "item"}}, {"add_task_location", {"quest_name", "item", "location"}},
    {"remove_all_task", {"quest_name"}}, {"remove_quest", {"quest_name"}},
    {"change_quest_person", {"quest_name", "person"}}, {"enable_buy_well", {"enable"}},
    {"enable_buy_water", {"enable"}}, {"enable_manual_work", {"enable"}},
    {"set_max_barrels", {"count"}}, {"set_barrels", {"count"}},
    {"set_max_boxes", {"count"}}, {"set_boxes", {"count"}},
    {"set_ridges", {"installed", "not_installed"}},
};
// Looked up only when the game's table does not know the name, so a name put in both tables would
// be held to the game's parameter list.
const std::map<std::string, std::vector<std::string>> engine_actions = {
    {"enable_action", {"name"}},   {"disable_action", {"name"}},      {"enable_sub_quest", {"name"}},
    {"disable_sub_quest", {"name"}}, {"next_sub_quest", {"name"}},    {"open_next_sub_quest", {"name"}},
    {"set_detail", {"text"}},      {"set_quest_status", {"status"}},
};
// Conditions and actions have separate tables: a condition's name used in an action list is
// reported as unknown. An empty list, as for have_empty_ridge, means the name alone is enough.
const std::map<std::string, std::vector<std::string>> game_conditions = {
    {"not_have_items", {"name", "count"}}, {"system_time_monts", {"from", "to"}}, {"system_time_day", {"day"}},
    {"system_time_yday", {"from", "to"}}, {"have_items", {"name", "count"}},     {"day_delay", {"delay", "id"}},
    {"not_have_mark", {"mark"}},          {"have_mark", {"mark"}},              {"have_empty_ridge", {}},
};
// The exclamation mark is part of the name that is looked up, so the negated form needs its own
// entry.
const std::map<std::string, std::vector<std::string>> engine_conditions = {
    {"quest_status", {"name", "status"}}, {"!quest_status", {"name", "status"}}};

// Holds a fresh copy of the five books for one test. The array has one slot more than there are
// locations, so that a location number is also its index.
struct Books {
  QuestBook books[location_count + 1];  // by location number; 0 unused
  Books() {
    for (int n = 1; n <= location_count; ++n) {
      // An ASSERT cannot stand in a constructor, as it returns from the function with a value. A
      // book that fails to load is therefore reported by its number and the test goes on with it.
      EXPECT_TRUE(books[n].load(data_xml() + "/locations/" + location_name(n) + "_quests.xml")) << n;
    }
  }
};

// Calls every call list of a book through the visitor: (place, call, is condition).
void for_each_call(const QuestBook& book, const std::function<void(const std::string&, const QuestCall&, bool)>& visit) {
  // A std::function rather than an auto lambda, because the body calls itself for the dialog below
  // an answer. The place is passed down unchanged, so a call deep in nested answers is still
  // reported under its sub-quest.
  std::function<void(const std::string&, const QuestDialog&)> dialog_calls = [&](const std::string& place,
                                                                                  const QuestDialog& dialog) {
    for (int i = 0; i < dialog.size(); ++i) {
      auto question = dialog.question(i);
      // An item that is a phrase gives a null question, and the loop condition then skips it
      // without touching it.
      for (int j = 0; question && j < question->answer_count(); ++j) {
        auto answer = question->answer(j);
        for (const QuestCall& call : answer->conditions()) visit(place, call, true);
        for (const QuestCall& call : answer->actions()) visit(place, call, false);
        // The recursion ends at an answer with no dialog of its own.
        if (answer->dialog()) dialog_calls(place, *answer->dialog());
      }
    }
  };
  for (const auto& [name, quest] : book.quests()) {
    // A quest's own conditions are reported under its bare name, while calls further down get
    // "quest/part". The check of names relies on this form: cutting at the first slash gives the
    // quest, and without a slash the whole string is kept.
    for (const QuestCall& call : quest->enable_conditions()) visit(name, call, true);
    for (const auto& [sub_name, sub] : quest->sub_quests()) {
      for (const QuestCall& call : sub->actions()) visit(name + "/" + sub_name, call, false);
      if (sub->dialog()) dialog_calls(name + "/" + sub_name, *sub->dialog());
    }
    for (const auto& [action_name, action] : quest->actions()) {
      for (const QuestCall& call : action->conditions()) visit(name + "/" + action_name, call, true);
      for (const QuestCall& call : action->actions()) visit(name + "/" + action_name, call, false);
    }
  }
}

TEST(QuestData, EveryCallIsKnownWithItsParameters) {
  Books data;
  for (int n = 1; n <= location_count; ++n) {
    const QuestBook& book = data.books[n];
    // Guards against a file that loads but yields next to nothing, in which case the walk below
    // would have no calls to complain about.
    EXPECT_GE(book.quests().size(), 4u) << n;
    for_each_call(book, [&](const std::string& place, const QuestCall& call, bool condition) {
      const auto& game = condition ? game_conditions : game_actions;
      const auto& engine = condition ? engine_conditions : engine_actions;
      auto known = game.find(call.name());
      if (known == game.end()) known = engine.find(call.name());
      if (known == engine.end()) {
        ADD_FAILURE() << location_name(n) << " " << place << ": unknown " << (condition ? "condition " : "action ") << call.name();
        // Without an entry there is no parameter list to go by, so only this call is left; the
        // walk carries on with the next one and one run reports the unknown names together.
        return;
      }
      std::string value;
      for (const std::string& parameter : known->second) {
        // Only the presence of the parameter is tested here; what it holds is not judged.
        EXPECT_TRUE(call.get(parameter, value)) << location_name(n) << " " << place << ": " << call.name() << " lacks " << parameter;
      }
      // Names the engine looks up inside the quest must exist there.
      auto quest = book.find_quest(place.substr(0, place.find('/')));
      // The loop above leaves its last parameter in value, so the name has to be fetched again
      // before it is used. Calls outside the two groups below, such as add_items, use "name" for
      // things that are not parts of the quest and are not looked up.
      if (call.get("name", value) && !value.empty()) {
        if (call.name() == "next_sub_quest" || call.name() == "open_next_sub_quest" || call.name() == "enable_sub_quest" ||
            call.name() == "disable_sub_quest") {
          // The search stays within the quest that holds the call: for the place
          // "q5_heartwood/finale" the slash is at index 12, the quest is "q5_heartwood", and a
          // sub-quest of another quest would not satisfy it.
          EXPECT_TRUE(quest->find_sub_quest(value)) << place << ": " << call.name() << " " << value;
        }
        if (call.name() == "enable_action" || call.name() == "disable_action") {
          EXPECT_TRUE(quest->find_action(value)) << place << ": " << call.name() << " " << value;
        }
      }
    });
    for (const auto& [name, quest] : book.quests()) {
      // A quest has to offer something from the start, and each name it offers must be a sub-quest
      // of its own.
      EXPECT_FALSE(quest->enabled_sub_quests().empty()) << name;
      for (const std::string& offered : quest->enabled_sub_quests()) EXPECT_TRUE(quest->find_sub_quest(offered)) << name << " " << offered;
      for (const auto& [action_name, action] : quest->actions()) {
        // These two strings, spelt exactly so, are the events the story test fires. An action of
        // another type would never run there.
        EXPECT_TRUE(action->type() == "on_end_day" || action->type() == "befor_start_day") << name << "/" << action_name;
      }
    }
  }
}

// Every text of the quest files stands at its key in the language file, unchanged: the
// file's block is neither missing nor stale.
TEST(QuestData, EveryTextHasItsKeyInTheLanguageFile) {
  Books data;
  xml::Document language;
  // Fatal, because without the language file each text below would add a failure of its own.
  ASSERT_TRUE(language.load(data_xml() + "/en/en.xml"));
  int checked = 0;
  auto expect_text = [&](const std::string& element, const char* attribute, const std::wstring& text) {
    std::wstring value;
    // Counted before the checks, so the total tells how many texts the walk reached and not how
    // many were right.
    ++checked;
    EXPECT_FALSE(text.empty()) << element;
    // A missing key is reported with its full path and ends the check here; comparing the text as
    // well would only report the same gap twice.
    if (!language.attribute_value(element, attribute, value)) {
      ADD_FAILURE() << "no text at " << element << "/@" << attribute;
      return;
    }
    EXPECT_EQ(value, text) << element;
  };
  // Builds the key path while it descends, in step with the nesting of dialogs, so a path that
  // differs from the language file shows up as a missing text.
  std::function<void(const std::string&, const QuestDialog&)> dialog_texts = [&](const std::string& base, const QuestDialog& dialog) {
    for (int i = 0; i < dialog.size(); ++i) {
      if (auto phrase = dialog.phrase(i)) {
        EXPECT_FALSE(phrase->talker.empty()) << base;
        // The number is the item's place in the dialog counted from 1, with questions counted too:
        // the phrase after two other items is phrase_3 even if one of those is a question.
        expect_text(base + "/phrase_" + std::to_string(i + 1), "text", phrase->text);
      } else if (auto question = dialog.question(i)) {
        EXPECT_FALSE(question->phrase().talker.empty()) << base;
        // The question's element has no number, unlike phrases and answers.
        expect_text(base + "/question", "text", question->phrase().text);
        for (int j = 0; j < question->answer_count(); ++j) {
          std::string answer = base + "/question/answer_" + std::to_string(j + 1);
          expect_text(answer, "text", question->answer(j)->text());
          // A nested dialog continues directly below its answer, giving for example
          // ".../question/answer_2/phrase_1". Only the dialog of a sub-quest has a "/dialog" step
          // in its path.
          if (question->answer(j)->dialog()) dialog_texts(answer, *question->answer(j)->dialog());
        }
      }
    }
  };
  for (int n = 1; n <= location_count; ++n) {
    for (const auto& [name, quest] : data.books[n].quests()) {
      // The quest part is added by the helper: "root/quests/location_1" and "q1_welcome" become
      // "root/quests/location_1/quests/q1_welcome", as the key at the end of this test shows.
      std::string quest_path = quest_text_path("root/quests/" + location_name(n), name);
      expect_text(quest_path, "header", quest->header());
      for (const auto& [sub_name, sub] : quest->sub_quests()) {
        EXPECT_FALSE(sub->holder().empty()) << name << "/" << sub_name;
        std::string sub_path = sub_quest_text_path(quest_path, sub_name);
        expect_text(sub_path, "header", sub->header());
        // Fatal, since the next line dereferences the dialog.
        ASSERT_TRUE(sub->dialog()) << sub_path;
        dialog_texts(sub_path + "/dialog", *sub->dialog());
      }
    }
  }
  EXPECT_GT(checked, 150);  // the walk reached the texts

  // The game's own reading gives the same: keys for every phrase.
  QuestBook book;
  ASSERT_TRUE(book.load(data_xml() + "/locations/location_1_quests.xml"));
  // Reads the texts through the loader instead of building the paths by hand, so the two ways of
  // forming a key are held against each other.
  ASSERT_TRUE(load_quest_texts(data_xml() + "/en/en.xml", "root/quests/location_1", book));
  auto intro = book.find_quest("q1_welcome")->find_sub_quest("intro");
  EXPECT_EQ(intro->dialog()->phrase(1)->text, L"Don't worry, Grandma. Show me the watering can and I'll do the rest.");
  // The key is the element's path followed by "/@text". Index 1 becomes phrase_2, the same shift
  // by one as in the walk above.
  EXPECT_EQ(intro->dialog()->phrase(1)->text_key, L"root/quests/location_1/quests/q1_welcome/sub_quests/intro/dialog/phrase_2/@text");
}

// Plays the story as the game would: marks kept by the sink, every item at hand, sub-quests
// switched on and off as the game's sink does, the first open answer taken in every talk,
// and days ended with their quest actions.
class StorySink : public QuestsEvents {
 public:
  // Shared by the five villages: a mark set by a quest in one of them can open a quest or an
  // answer in another.
  std::set<std::string> marks;
  std::set<std::string> towns = {"location_1"};  // a new game opens the first village
  // Keeps only the actions whose order is checked after the run, in the order they were performed.
  std::vector<std::string> log;

  // The sink itself has to flip the flag, since the day loop reads is_enabled before it starts a
  // talk.
  void on_sub_quest_enabled(SubQuest& sub) override { sub.set_enabled(true); }
  void on_sub_quest_disabled(SubQuest& sub) override { sub.set_enabled(false); }
  void do_action(const QuestCall& call) override {
    std::string value;
    if (call.name() == "set_mark" && call.get("mark", value)) marks.insert(value);
    // Uses the mark that the line above put into value. This mark alone is logged, because its
    // place relative to enable_buy_vegetation is checked later.
    if (call.name() == "set_mark" && value == "shop_vegetation") log.push_back("set_mark shop_vegetation");
    if (call.name() == "enable_buy_vegetation" && call.get("name", value)) log.push_back(call.name() + " " + value);
    // The value is logged as it stands, so a call that names several towns gives one line holding
    // the whole list.
    if ((call.name() == "enable_town" || call.name() == "enable_farm" || call.name() == "add_weapon") && call.get("name", value)) {
      log.push_back(call.name() + " " + value);
    }
    if (call.name() == "enable_town" && call.get("name", value)) {
      std::vector<std::string> names;
      // One call may open several towns. The log keeps their list whole, but the day loop asks for
      // single names, so the list is split here; a town that is already open changes nothing in
      // the set.
      zorel::split_list(names, value.c_str());
      towns.insert(names.begin(), names.end());
    }
    // Matches the start of the name and so takes all three medal actions. They have no parameters,
    // and the name alone is logged.
    if (call.name().rfind("add_dragon_medal", 0) == 0) log.push_back(call.name());
  }
  bool check_condition(const QuestCall& call) override {
    std::string mark;
    call.get("mark", mark);
    if (call.name() == "have_mark") return marks.count(mark) > 0;
    if (call.name() == "not_have_mark") return marks.count(mark) == 0;
    // Having and not having items must give opposite answers, or two answers meant to exclude each
    // other could both be open.
    if (call.name() == "have_items") return true;
    if (call.name() == "not_have_items") return false;
    // The sink keeps no calendar and no ridges, so a date, delay or ridge condition reached by the
    // story fails the test instead of being answered by a guess.
    ADD_FAILURE() << "the story tests " << call.name();
    return false;
  }
};

// Walks a dialog item by item; at a question the first answer that holds is taken. Returns
// whether some answer was taken.
bool talk(const QuestDialog& dialog, StorySink& sink) {
  bool answered = false;
  for (int i = 0; i < dialog.size(); ++i) {
    auto question = dialog.question(i);
    // Phrases ask for nothing and are passed over.
    if (!question) continue;
    for (int j = 0; j < question->answer_count(); ++j) {
      auto answer = question->answer(j);
      if (!answer->is_active(sink)) continue;
      // The answer's actions run before its nested dialog is walked, so marks they set already
      // count for the conditions further down.
      answer->execute(sink);
      if (answer->dialog()) talk(*answer->dialog(), sink);
      answered = true;
      // One answer is taken for each question. Going on would test the remaining answers against
      // marks that the taken one may just have changed.
      break;
    }
  }
  return answered;
}

// Runs the actions of one moment of the day in one village. An action must belong to an active
// quest, be of the given type, be switched on and have its own conditions met.
void run_quest_actions(QuestBook& book, StorySink& sink, const std::string& event) {
  // Brings the quests in line with the marks gathered so far before is_active is read; a quest
  // whose condition was met by the previous step takes part at once.
  book.update(sink);
  for (const auto& [name, quest] : book.quests()) {
    if (!quest->is_active()) continue;
    for (const auto& [action_name, action] : quest->actions()) {
      if (action->type() == event && action->is_enabled() && action->is_active(sink)) action->execute(sink);
    }
  }
}

TEST(QuestData, TheStoryPlaysToItsEnd) {
  Books data;
  StorySink sink;
  std::vector<std::string> talks;
  // The limit only stops a story that got stuck. The loop then ends without reaching its break,
  // and the status checks below name the quests left unfinished.
  for (int day = 0; day < 200; ++day) {
    // Only the villages open on the map take part.
    auto open = [&](int n) { return sink.towns.count(location_name(n)) > 0; };
    for (int n = 1; n <= location_count; ++n) {
      if (open(n)) run_quest_actions(data.books[n], sink, "befor_start_day");
    }
    bool talked = false;
    for (int n = 1; n <= location_count; ++n) {
      // Asked again for each village, so one opened by a talk in a village with a lower number is
      // visited on the same day, though its morning actions wait until the next.
      if (!open(n)) continue;
      QuestBook& book = data.books[n];
      // The morning actions may have set marks, so the quests are brought up to date once more
      // before the talks.
      book.update(sink);
      for (const auto& [name, quest] : book.quests()) {
        if (!quest->is_active()) continue;
        for (const auto& [sub_name, sub] : quest->sub_quests()) {
          // Tested before each talk, because an earlier talk in this same loop can switch off a
          // sub-quest or finish the quest.
          if (!sub->is_enabled() || !sub->quest()->is_active()) continue;
          talks.push_back(name + "/" + sub_name);
          talk(*sub->dialog(), sink);
          sub->execute(sink);  // the talk ends
          talked = true;
        }
      }
    }
    // The Heartwood bears its fruit three nights after it was planted.
    if (sink.marks.count("finish_quest")) sink.marks.insert("mega_fruit");
    for (int n = 1; n <= location_count; ++n) {
      if (open(n)) run_quest_actions(data.books[n], sink, "on_end_day");
    }
    // A day without talks is required besides the final mark and the finished quest, so that
    // whatever is still on offer gets played before the checks.
    if (!talked && sink.marks.count("win") && data.books[1].find_quest("open_all_locations")->status() == quest_status_done) break;
  }
  // Being done is not enough: a sub-quest still switched on would leave a person offering a talk
  // after the end of the story.
  for (int n = 1; n <= location_count; ++n) {
    for (const auto& [name, quest] : data.books[n].quests()) {
      EXPECT_EQ(quest->status(), quest_status_done) << location_name(n) << " " << name;
      for (const auto& [sub_name, sub] : quest->sub_quests()) EXPECT_FALSE(sub->is_enabled()) << name << "/" << sub_name;
    }
    // The book's own summary has to agree with the walk over its quests just above.
    EXPECT_TRUE(data.books[n].are_all_done()) << n;
  }
  for (const char* mark : {"win", "win_var_1", "treemark_2", "treemark_3", "treemark_4", "treemark_5", "treemark_6", "shop_ridges",
                           "shop_box", "shop_barrel", "shop_vegetation", "shop_well", "shop_owl_3", "shop_altar_2",
                           "shop_neptun_3", "shop_horn_3", "shop_clock_2"}) {
    EXPECT_TRUE(sink.marks.count(mark)) << mark;
  }
  // Selling a plant back (the mark "shop_vegetation") comes before the first new kind is
  // offered: a farm whose beds are all planted can only sow that kind in a bed it frees.
  auto first_line = [&](const std::string& prefix) {
    // Gives the index of the first log line that begins with the prefix, or the size of the log if
    // there is none. A mark that was never set is thus placed after every line and fails the
    // comparison below.
    for (size_t i = 0; i < sink.log.size(); ++i) {
      if (sink.log[i].rfind(prefix, 0) == 0) return i;
    }
    return sink.log.size();
  };
  EXPECT_LT(first_line("set_mark shop_vegetation"), first_line("enable_buy_vegetation"));
  // The villages open one after another, each farm with its village's first quest.
  std::vector<std::string> opened;
  // Leaves out the logged weapons, plants and the shop mark; their places between the openings are
  // free to change.
  for (const std::string& line : sink.log) {
    if (line.rfind("enable_town", 0) == 0 || line.rfind("enable_farm", 0) == 0 || line.rfind("add_dragon", 0) == 0) {
      opened.push_back(line);
    }
  }
  // The whole order is compared, so each of the three medals has to come before the village that
  // follows it. The last two entries are single calls, each with a list of five names.
  std::vector<std::string> expected = {"enable_farm location_1", "enable_town location_2", "enable_farm location_2",
                                       "add_dragon_medal1", "enable_town location_3", "enable_farm location_3",
                                       "add_dragon_medal2", "enable_town location_4", "enable_farm location_4",
                                       "add_dragon_medal3", "enable_town location_5", "enable_farm location_5",
                                       "enable_farm location_1;location_2;location_3;location_4;location_5",
                                       "enable_town location_1;location_2;location_3;location_4;location_5"};
  EXPECT_EQ(opened, expected);
  // The finale opens by itself: flagged new by the quest action.
  EXPECT_TRUE(data.books[5].find_quest("q5_heartwood")->find_sub_quest("finale")->is_new());
  // Still switched on, this action would be considered again at each later moment of its type;
  // run_quest_actions passes over it once it is off.
  EXPECT_FALSE(data.books[5].find_quest("q5_heartwood")->find_action("fruit_watch")->is_enabled());
}

}  // namespace
