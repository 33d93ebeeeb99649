// The talk with a quest giver: each item shows its own text, the navigation buttons, the
// answers a player may give, nested talks and the way back, and the fade between items.
#include "tests/game/road/RoadTestKit.h"

#include "core/lumora/gui/ImagePushButton.h"
#include "core/lumora/gui/StringPushButton.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/quests/Quest.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/WidgetManager.h"
#include "game/road/QuestDialogScreen.h"
#include "game/towns/Town.h"

using namespace zorel::green_vale;
using zorel::lumora::quests::SubQuest;

namespace {

// The elder asks a question whose first answer opens a nested question, and whose second
// ends the talk.
constexpr char elder_quests[] =
    "<q_c header=\"Story\" enabled_sub_quests=\"story\"><sub_quests>"
    "<story holder=\"elder\" header=\"Story\"><dialog>"
    "<phrase talker=\"elder\" text=\"Sit\"/>"
    "<question talker=\"elder\" text=\"Listen?\">"
    "<answer text=\"Tell me\"><dialog><question talker=\"elder\" text=\"More?\">"
    "<answer text=\"Back\"><actions><set_mark mark=\"heard\"/></actions></answer>"
    "</question></dialog></answer>"
    "<answer text=\"Bye\"><actions><set_mark mark=\"bye\"/></actions></answer>"
    "</question></dialog><actions><set_mark mark=\"story_done\"/></actions></story>"
    "</sub_quests></q_c>";

// A long answer and a short one.
constexpr char long_answer_quests[] =
    "<q_d header=\"Ask\" enabled_sub_quests=\"ask\"><sub_quests>"
    "<ask holder=\"elder\" header=\"Ask\"><dialog><question talker=\"elder\" text=\"Well?\">"
    "<answer text=\"Happy to help you all\"/><answer text=\"No\"/>"
    "</question></dialog></ask></sub_quests></q_d>";

struct Dialog : roadtest::RoadWorld {
  std::unique_ptr<QuestDialogScreen> screen;
  const std::string mayor = "root/quests/location_1/quests/q_a/sub_quests/talk/dialog";
  const std::string elder = "root/quests/location_3/quests/q_c/sub_quests/story/dialog";

  void SetUp() override {
    RoadWorld::SetUp();
    hudtest::set_property(*lang, "root/button_styles/quest_answer", "normal_font", "fonts/ten");
  }
  // The ink of answer button i's look now shown: the colour of its first solid pixel.
  uint32_t ink(size_t i) {
    auto* answer = dynamic_cast<zorel::lumora::StringPushButton*>(screen->page().buttons().at(i).get());
    auto* look = answer ? dynamic_cast<Nimb::MemoryImage*>(answer->current_image()) : nullptr;
    if (look == nullptr) return 0u;
    for (int p = 0; p < look->GetWidth() * look->GetHeight(); ++p)
      if ((look->GetBits()[p] >> 24) == 0xFF) return look->GetBits()[p] & 0xFFFFFFu;
    return 0u;
  }
  void TearDown() override {
    screen.reset();
    RoadWorld::TearDown();
  }
  SubQuest& sub_quest(const std::string& location, const std::string& quest, const std::string& name) {
    SimpleTown& town = *game->get_town(location);
    town.quest_manager().update_quests();
    return *town.quests().find_quest(quest)->find_sub_quest(name);
  }
  QuestDialogScreen& open(const std::string& location, const std::string& quest, const std::string& name) {
    SimpleTown& town = *game->get_town(location);
    screen = std::make_unique<QuestDialogScreen>(&app, sub_quest(location, quest, name), town.quest_manager(),
                                                 location);
    system().push_modal_screen(screen.get());
    settle();
    return *screen;
  }
  // Runs the fades to their end.
  void finish_fades(QuestDialogScreen::DialogPage& page) {
    for (int i = 0; i < 20; ++i) page.update(0.05f);
  }
};

TEST_F(Dialog, EveryItemShowsItsOwnTextAndTheButtonsFollowTheIndex) {
  QuestDialogScreen& s = open("location_1", "q_a", "talk");
  QuestDialogScreen::DialogPage& page = s.page();
  EXPECT_EQ(s.dialog_base(), mayor);
  EXPECT_EQ(page.shown_key(), mayor + "/phrase_1/@text");
  EXPECT_EQ(page.shown_text(), L"Hello");
  EXPECT_FALSE(page.prev().is_enabled());
  EXPECT_TRUE(page.next().is_enabled());
  EXPECT_TRUE(page.next().is_visible());
  ASSERT_EQ(page.buttons().size(), 1u);
  EXPECT_FALSE(page.buttons()[0]->is_visible());  // OK only on the last item

  page.on_next();
  finish_fades(page);
  EXPECT_EQ(page.shown_key(), mayor + "/phrase_2/@text");
  EXPECT_EQ(page.shown_text(), L"Our fields");
  EXPECT_TRUE(page.prev().is_enabled());
  EXPECT_TRUE(page.next().is_enabled());

  page.on_next();
  finish_fades(page);
  // The question shows its own words, not the phrase shown before it.
  EXPECT_EQ(page.shown_key(), mayor + "/question/@text");
  EXPECT_EQ(page.shown_text(), L"Will you farm?");
  EXPECT_EQ(s.current_key(), mayor + "/question/@text");
  EXPECT_TRUE(page.prev().is_enabled());
  EXPECT_FALSE(page.next().is_enabled());

  page.on_prev();
  finish_fades(page);
  EXPECT_EQ(page.shown_text(), L"Our fields");
}

// Answers with a false condition and automatic answers ("%action") get no button; the
// column of buttons ends on the buttons' line ((0, 0) here) and is centred on it.
TEST_F(Dialog, OnlyActiveAnswersForThePlayerGetButtonsStackedOnTheLine) {
  struct Case {
    bool grumpy;
    std::vector<std::wstring> labels;
  };
  for (const Case& c : {Case{false, {L"Gladly"}}, Case{true, {L"Gladly", L"Never"}}}) {
    if (c.grumpy) game->set_mark("grumpy");
    QuestDialogScreen& s = open("location_1", "q_a", "talk");
    s.page().on_next();
    s.page().on_next();
    const auto& buttons = s.page().buttons();
    ASSERT_EQ(buttons.size(), c.labels.size());
    int height = 0;
    for (const auto& b : buttons) height += b->dimensions().height();
    int top = -height;
    for (size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_EQ(s.page().button_label(i), c.labels[i]);
      EXPECT_EQ(buttons[i]->position().y(), top) << i;
      EXPECT_EQ(buttons[i]->position().x(), -buttons[i]->dimensions().width() / 2) << i;
      top += buttons[i]->dimensions().height();
    }
    EXPECT_EQ(top, 0);  // the last button's bottom lies on the line
    system().pop_screen();
    settle();
    screen.reset();
  }
}

// Answers of different lengths each keep the width of their own words (ten pixels a letter
// here), also after the screen drew them, and stand centred on the line by that width.
TEST_F(Dialog, EachAnswerKeepsTheWidthOfItsOwnWords) {
  game->set_mark("grumpy");
  QuestDialogScreen& s = open("location_1", "q_a", "talk");
  s.page().on_next();
  s.page().on_next();
  for (int i = 0; i < 3; ++i) settle();
  const auto& buttons = s.page().buttons();
  ASSERT_EQ(buttons.size(), 2u);
  const int widths[] = {60, 50};  // "Gladly", "Never"
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(buttons[i]->dimensions().width(), widths[i]) << i;
    EXPECT_EQ(buttons[i]->position().x(), -widths[i] / 2) << i;
  }
}

// An answer is one line of words, as wide as they are ("Happy to help you all": 21 letters of
// ten pixels, one line of 12); the column still ends on the buttons' line.
TEST_F(Dialog, ALongAnswerStandsOnOneLine) {
  questtest::write_quest_file("location_4", long_answer_quests);
  QuestDialogScreen& s = open("location_4", "q_d", "ask");
  for (int i = 0; i < 3; ++i) settle();
  const auto& buttons = s.page().buttons();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]->dimensions(), zorel::math::Dimensions2I(210, 12));
  EXPECT_EQ(buttons[0]->position(), zorel::math::Point2I(-105, -24));
  EXPECT_EQ(buttons[1]->dimensions(), zorel::math::Dimensions2I(20, 12));
  EXPECT_EQ(buttons[1]->position(), zorel::math::Point2I(-10, -12));
}

// The answers are light text buttons in the normal buttons' style (white words when the style
// gives no colour); the dialog's answer node may name a style of its own, and the style stays
// bound: an edited colour reaches the buttons shown.
TEST_F(Dialog, TheAnswersTakeTheNormalStyleOrTheOneTheDialogNames) {
  open("location_1", "q_a", "talk");
  screen->page().on_next();
  screen->page().on_next();
  ASSERT_EQ(screen->page().buttons().size(), 1u);
  ASSERT_NE(dynamic_cast<zorel::lumora::StringPushButton*>(screen->page().buttons()[0].get()), nullptr);
  EXPECT_EQ(ink(0), 0xFFFFFFu);
  hudtest::set_property(*lang, "root/button_styles/normal", "normal_color", "10; 200; 30; 255");
  EXPECT_EQ(ink(0), 0x0AC81Eu);
  system().pop_screen();
  settle();
  screen.reset();

  hudtest::set_property(*lang, "root/quest_dialog/answer", "button_style", "root/button_styles/quest_answer");
  hudtest::set_property(*lang, "root/button_styles/quest_answer", "normal_color", "34; 84; 26; 255");
  open("location_1", "q_a", "talk");
  screen->page().on_next();
  screen->page().on_next();
  ASSERT_EQ(screen->page().buttons().size(), 1u);
  EXPECT_EQ(ink(0), 0x22541Au);
  hudtest::set_property(*lang, "root/button_styles/quest_answer", "normal_color", "200; 10; 30; 255");
  EXPECT_EQ(ink(0), 0xC80A1Eu);
}

// A picture that an item change brought stands at full strength while the text fades; before
// any change the page's first picture is drawn as it is.
TEST_F(Dialog, TheTalkerAnItemChangeBroughtIsDrawnAtFullStrength) {
  const uint32_t colour = 0xFF804020;
  pictures.add("data/game/towns/quests/talkers/mayor", hudtest::solid(40, 60, colour));
  QuestDialogScreen& s = open("location_1", "q_a", "talk");
  QuestDialogScreen::DialogPage& page = s.page();
  Nimb::MemoryImage canvas;
  canvas.Create(800, 600);
  // Whether the picture's middle shows its colour whole (to the rounding of the blend) on the
  // black canvas; faded by 0.6 each channel would be 40% darker.
  auto whole = [&] {
    canvas.Clear();
    Nimb::Graphics g(&canvas);
    page.draw(&g);
    const uint32_t drawn = canvas.GetBits()[(150 + 30) * 800 + 110 + 20];
    for (int shift = 0; shift < 24; shift += 8) {
      const int d = static_cast<int>((drawn >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF);
      if (d > 2 || d < -2) return false;
    }
    return true;
  };
  EXPECT_TRUE(whole());
  page.on_next();  // the same speaker
  page.update(0.1f);
  ASSERT_TRUE(page.is_fading());
  ASSERT_NEAR(page.alpha(), 0.6f, 1e-5);
  EXPECT_TRUE(whole());
  finish_fades(page);
  EXPECT_TRUE(whole());
}

TEST_F(Dialog, ANestedTalkHasItsOwnKeysAndItsLastAnswerLeadsBack) {
  questtest::write_quest_file("location_3", elder_quests);
  QuestDialogScreen& s = open("location_3", "q_c", "story");
  QuestDialogScreen::DialogPage& page = s.page();
  page.on_next();
  finish_fades(page);
  const auto* question = page.dialog().question(1).get();
  ASSERT_NE(question, nullptr);
  page.on_answer(*question->answer(0), 0);
  ASSERT_NE(page.child(), nullptr);
  QuestDialogScreen::DialogPage& nested = *page.child();
  finish_fades(page);  // the nested page fades with its parent's step
  EXPECT_FALSE(page.is_visible());
  EXPECT_EQ(nested.key_base(), elder + "/question/answer_1");
  EXPECT_EQ(nested.shown_key(), elder + "/question/answer_1/question/@text");
  EXPECT_EQ(&s.front_page(), &nested);

  nested.on_answer(*nested.dialog().question(0)->answer(0), 0);
  finish_fades(page);
  EXPECT_TRUE(game->has_mark("heard"));
  EXPECT_FALSE(nested.is_visible());
  EXPECT_TRUE(page.is_visible());
  EXPECT_EQ(page.shown_key(), elder + "/question/@text");  // the elder's own question again
  EXPECT_EQ(s.current_key(), elder + "/question/@text");
  EXPECT_EQ(top(), &s);  // the talk goes on

  page.on_answer(*question->answer(1), 1);  // "Bye": no nested talk on the top page
  settle();
  EXPECT_TRUE(game->has_mark("bye"));
  EXPECT_TRUE(game->has_mark("story_done"));  // the sub-quest's own actions ran
  EXPECT_NE(top(), &s);
}

// Once shown, a change fades the old item out by 4 per second, switches, and fades back in.
TEST_F(Dialog, AfterTheScreenIsShownItemChangesFadeOutAndIn) {
  QuestDialogScreen& s = open("location_1", "q_a", "talk");
  ASSERT_TRUE(s.is_shown());
  QuestDialogScreen::DialogPage& page = s.page();
  page.on_next();
  EXPECT_TRUE(page.is_fading());
  EXPECT_EQ(page.shown_text(), L"Hello");
  const float steps[] = {0.6f, 0.2f, 0.0f, 0.4f, 0.8f, 1.0f};
  for (int i = 0; i < 6; ++i) {
    page.update(0.1f);
    EXPECT_NEAR(page.alpha(), steps[i], 1e-5) << i;
    EXPECT_EQ(page.shown_text(), i < 2 ? L"Hello" : L"Our fields") << i;
  }
  EXPECT_FALSE(page.is_fading());
}

// The screen draws the talker's picture itself, with no control of its own: every step of a
// change of item (fading out, the next item's picture, fading in) marks the picture's place
// for drawing, or only the text would change and the picture shown before would stay on
// screen. A still page marks nothing.
TEST_F(Dialog, EveryStepOfAChangeOfItemMarksTheTalkersPlace) {
  pictures.add("data/game/towns/quests/talkers/mayor", hudtest::solid(40, 60, 0xFF804020));
  QuestDialogScreen& s = open("location_1", "q_a", "talk");
  s.control()->set_visible(true);  // as its show effect leaves it once drawn
  QuestDialogScreen::DialogPage& page = s.page();
  ASSERT_NE(page.talker(), nullptr);
  Nimb::WidgetManager& manager = *app.mWidgetManager;
  // The skin's talker position, on a dialog that covers the screen from its corner.
  const Nimb::Rect place(110, 150, page.talker()->GetWidth(), page.talker()->GetHeight());
  auto marked = [&] {
    for (const Nimb::Rect& part : manager.changedParts)
      if (part.Intersection(place) == place) return true;
    return false;
  };
  manager.changedParts.Clear();
  page.update(0.1f);
  EXPECT_FALSE(marked()) << "a still page";
  page.on_next();
  for (int step = 0; step < 6; ++step) {  // out in 3 steps, in again in 3
    manager.changedParts.Clear();
    page.update(0.1f);
    EXPECT_TRUE(marked()) << step;
  }
  manager.changedParts.Clear();
  page.update(0.1f);
  EXPECT_FALSE(marked()) << "faded in";
}

TEST_F(Dialog, AOnePhraseTalkHidesTheArrowsAndOkEndsIt) {
  game->set_mark("open_b");
  QuestDialogScreen& s = open("location_1", "q_b", "tools");
  QuestDialogScreen::DialogPage& page = s.page();
  EXPECT_FALSE(page.next().is_visible());
  EXPECT_FALSE(page.prev().is_visible());
  ASSERT_EQ(page.buttons().size(), 1u);
  EXPECT_TRUE(page.buttons()[0]->is_visible());
  EXPECT_EQ(page.button_label(0), L"OK");
  EXPECT_EQ(page.talker(), nullptr);  // no picture for the smith here: nothing drawn
  s.finish();
  settle();
  EXPECT_NE(top(), &s);
}

}  // namespace
