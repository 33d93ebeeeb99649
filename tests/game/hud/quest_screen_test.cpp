// The quest journal: the scroll buttons against the list and its frame (shorter, exactly as
// tall, taller), 25 pixels a press, never past either end; and the list gathered from the
// quests the open towns offer.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/lumora/gui/ImagePushButton.h"
#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "game/hud/QuestScreen.h"
#include "game/hud/QuestScreenControl.h"
#include "game/quests/QuestManager.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "platform/WinMessages.h"
#include "tests/game/hud/DayScreenKit.h"

using zorel::green_vale::QuestScreen;
using zorel::math::Dimensions2I;

namespace {

struct Journal : daytest::DayWorld {
  std::unique_ptr<QuestScreen> open(int frame_height) {
    set_lang("root/quest_screen/q_control", "dimensions", "400; " + std::to_string(frame_height));
    return std::make_unique<QuestScreen>(&app, game);
  }
  // The list's height as a list of that many entries would have it.
  static void set_list_height(QuestScreen& screen, int height) {
    screen.list()->set_dimensions(Dimensions2I(screen.list()->dimensions().width(), height));
  }
  static int list_y(QuestScreen& screen) { return screen.list()->position().y(); }
};

TEST_F(Journal, AnEmptyListShorterThanItsFrameCannotScroll) {
  auto screen = open(100);
  EXPECT_EQ(screen->list()->dimensions().height(), 0);
  EXPECT_FALSE(screen->prev_button().is_enabled());
  EXPECT_FALSE(screen->next_button().is_enabled());
}

TEST_F(Journal, AListExactlyAsTallAsItsFrameStartsWithNextAndOnePressEndsIt) {
  auto screen = open(0);
  EXPECT_TRUE(screen->next_button().is_enabled());
  EXPECT_FALSE(screen->prev_button().is_enabled());
  screen->scroll_down();
  EXPECT_EQ(list_y(*screen), 0);
  EXPECT_FALSE(screen->next_button().is_enabled());
  EXPECT_FALSE(screen->prev_button().is_enabled());
}

// Frame 100: a list of 160 stops at -60 (three presses: -25, -50, -60), one of 125 at -25
// on the first press, one of 124 at -24.
TEST_F(Journal, ScrollingStopsAtBothEnds) {
  struct Case {
    int list;
    std::vector<int> downs;
  };
  for (const Case& c : {Case{160, {-25, -50, -60, -60}}, Case{125, {-25, -25}}, Case{124, {-24, -24}}}) {
    auto screen = open(100);
    set_list_height(*screen, c.list);
    for (size_t press = 0; press < c.downs.size(); ++press) {
      screen->scroll_down();
      EXPECT_EQ(list_y(*screen), c.downs[press]) << c.list << " press " << press;
      EXPECT_TRUE(screen->prev_button().is_enabled());
      EXPECT_EQ(screen->next_button().is_enabled(), c.downs[press] > 100 - c.list) << c.list << " press " << press;
    }
    int y = c.downs.back();
    while (y < 0) {
      screen->scroll_up();
      y = std::min(0, y + 25);
      EXPECT_EQ(list_y(*screen), y) << c.list;
      EXPECT_TRUE(screen->next_button().is_enabled());
      EXPECT_EQ(screen->prev_button().is_enabled(), y < 0);
    }
  }
}

// The first town's quests: Grandma's welcome is all talk; once it is done, Posy's order asks
// for six daisies.
TEST_F(Journal, TheListShowsWhatTheOfferedQuestsAsk) {
  services.towns_with_quests = true;
  game->set_mark("q1_welcome_done");
  game->get_current_town()->quest_manager().update_quests();

  zorel::lumora::Control parent;
  zorel::green_vale::QuestScreenControl list(&parent, game);
  const auto& entries = list.entries();
  ASSERT_EQ(entries.count("q1_welcome"), 1u);
  ASSERT_EQ(entries.count("q1_daisies"), 1u);
  const zorel::green_vale::QuestInfo& welcome = entries.at("q1_welcome");
  EXPECT_EQ(welcome.person, "tilda");
  ASSERT_EQ(welcome.tasks.size(), 1u);
  EXPECT_EQ(welcome.tasks[0].item, "talk");
  EXPECT_FALSE(welcome.tasks[0].counted);
  const zorel::green_vale::QuestInfo& daisies = entries.at("q1_daisies");
  EXPECT_EQ(daisies.person, "posy");
  EXPECT_EQ(daisies.title, "root/quests/location_1/quests/q1_daisies/@header");
  EXPECT_EQ(daisies.location, "location_1");
  ASSERT_EQ(daisies.tasks.size(), 1u);
  EXPECT_EQ(daisies.tasks[0].item, "p_romashka_1");
  EXPECT_TRUE(daisies.tasks[0].counted);
  EXPECT_EQ(daisies.tasks[0].count, 6);
  // Stacked in quest-name order: the daisies' count shows, talk has none.
  ASSERT_EQ(list.controls().size(), 2u);
  // Each entry is headed by its quest's title, written in the journal's header font.
  const zorel::lumora::TextSpot& title = list.controls()[0]->title();
  EXPECT_EQ(title.text(), L"Posy's First Order");
  EXPECT_NE(title.font(), nullptr);
  EXPECT_GT(title.dimensions().height(), 0);
  EXPECT_EQ(list.controls()[0]->rows()[0].position.y(), title.dimensions().height());
  ASSERT_EQ(list.controls()[0]->rows().size(), 1u);
  EXPECT_NE(list.controls()[0]->rows()[0].count, nullptr);
  EXPECT_EQ(list.controls()[1]->rows()[0].count, nullptr);
  EXPECT_EQ(list.controls()[1]->position().y(), list.controls()[0]->dimensions().height());

  // A group set hides the quests of other groups.
  game->set_quest_info_group("no_such_group");
  zorel::green_vale::QuestScreenControl hidden(&parent, game);
  EXPECT_TRUE(hidden.controls().empty());
  EXPECT_EQ(hidden.dimensions().height(), 0);
}

}  // namespace

// Escape and Enter close the journal as its OK button does, through the window's key
// messages; the fade-in is let run out first, as the player sees the journal before a key.
TEST_F(Journal, EscapeAndEnterCloseTheJournal) {
  for (const uint32_t key : {27u, 13u}) {
    SCOPED_TRACE(key);
    auto screen = open(100);
    system().push_modal_screen(screen.get());
    Nimb::MemoryImage canvas;
    canvas.Create(800, 600);
    for (int i = 0; i < 200 && (top() != screen.get() || screen->is_effect_shown()); ++i) {
      frame();
      app.mWidgetManager->UpdateFrame();  // the effect's control steps the fade
      Nimb::Graphics g(&canvas);
      screen->create_show_effect()->draw(&g);  // the fade steps on drawn frames
    }
    ASSERT_EQ(top(), screen.get());
    ASSERT_FALSE(screen->is_effect_shown());
    system().process_message(::platform::WM_KEYDOWN, key, 0);
    system().process_message(::platform::WM_KEYUP, key, 0);
    frame();
    EXPECT_NE(top(), screen.get());
  }
}

// The title, the list's frame and the scroll buttons follow their properties while the journal
// is open (as the visual property editor moves them); the list keeps its place in the frame.
TEST_F(Journal, TheTitleFrameAndScrollButtonsFollowTheirProperties) {
  set_lang("root/quest_screen/header_text", "position", "60; 16");
  set_lang("root/quest_screen/next", "position", "470; 330");
  set_lang("root/quest_screen/prev", "dimensions", "40; 40");
  set_lang("root/quest_screen/q_control", "position", "30; 70");
  auto screen = open(100);
  EXPECT_EQ(screen->frame().position(), zorel::math::Point2I(30, 70));
  EXPECT_EQ(screen->frame().dimensions(), Dimensions2I(400, 100));
  EXPECT_EQ(screen->title().text_path(), "root/quest/header/@text");
  ASSERT_NE(screen->title().spot(), nullptr);
  EXPECT_EQ(screen->title().spot()->position(), zorel::math::Point2I(60, 16));

  set_lang("root/quest_screen/q_control", "position", "20; 90");
  set_lang("root/quest_screen/q_control", "dimensions", "380; 150");
  set_lang("root/quest_screen/next", "position", "480; 300");
  set_lang("root/quest_screen/prev", "dimensions", "36; 30");
  set_lang("root/quest_screen/header_text", "position", "50; 10");
  EXPECT_EQ(screen->frame().position(), zorel::math::Point2I(20, 90));
  EXPECT_EQ(screen->frame().dimensions(), Dimensions2I(380, 150));
  EXPECT_EQ(screen->list()->position(), zorel::math::Point2I(0, 0));
  EXPECT_EQ(screen->next_button().position(), zorel::math::Point2I(480, 300));
  EXPECT_EQ(screen->prev_button().dimensions(), Dimensions2I(36, 30));
  EXPECT_EQ(screen->title().spot()->position(), zorel::math::Point2I(50, 10));
}
