// The credits: lines read up to the end marker with gaps skipped, five rows from alternating
// sides one second apart, the next batch only after the whole batch has left, the loop back
// to the first line, the edges where a line counts as gone, a bug list that names nobody and
// a bug without a picture, and Escape, which deletes the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/Stopwatch.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/app/ScreenHolders.h"
#include "game/frontend/CreditsScreen.h"
#include "tests/game/frontend/FrontEndKit.h"

namespace gv = zorel::green_vale;

namespace {

int64_t fake_now = 0;
int64_t fake_ticks() { return fake_now; }

struct Credits : fronttest::FrontEnd {
  void SetUp() override {
    fake_now = 1'000'000'000;
    zorel::Stopwatch::set_tick_source(&fake_ticks);
    FrontEnd::SetUp();
    resources->add_font("root/credits/font");
    set("root/loading", "bugs", "snail");
    pictures->add("data/bugs/snail/move/right", hudtest::solid(40, 20, 0xFF408020));
  }
  void TearDown() override {
    gv::front_end_screens().delete_all();
    FrontEnd::TearDown();
    zorel::Stopwatch::set_tick_source(nullptr);
  }
  static void advance_ms(int64_t ms) { fake_now += ms * zorel::Stopwatch::frequency() / 1000; }
  void lines(const std::vector<std::pair<int, std::wstring>>& texts) {
    for (const auto& text : texts)
      zorel::lumora::skin()->set_text("root/credits/@t" + std::to_string(text.first), text.second);
  }
  gv::CreditsScreen* open() {
    gv::show_credits(session.get());
    system().calculate();  // the push
    return dynamic_cast<gv::CreditsScreen*>(gv::front_end_screens().credits.get());
  }
  // Row and side of every line under way.
  static std::vector<std::pair<int, int>> rows(const gv::CreditsScreen& screen) {
    std::vector<std::pair<int, int>> out;
    for (const auto& chunk : screen.chunks()) out.emplace_back(static_cast<int>(chunk->y()), chunk->direction());
    return out;
  }
  // Updates until every line under way has left, at most a minute of updates.
  static void until_all_left(gv::CreditsScreen& screen) {
    for (int i = 0; i < 100000 && !screen.all_chunks_finished(); ++i) screen.on_calculate();
  }
};

std::wstring chars(int count) { return std::wstring(static_cast<size_t>(count), L'x'); }

}  // namespace

TEST_F(Credits, BatchesOfFiveFromAlternatingSidesThenTheRestThenTheFirstAgain) {
  lines({{0, L"L0"}, {1, L"L1"}, {2, L"L2"}, {3, L"L3"}, {4, L"L4"}, {5, L"L5"}, {6, L"L6"}, {7, L"%end%"}});
  gv::CreditsScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->lines().size(), 7u);
  screen->on_calculate();  // the first line starts at once
  EXPECT_EQ(rows(*screen), (std::vector<std::pair<int, int>>{{50, 0}}));
  // Exactly one second is not enough; one past it is.
  advance_ms(1000);
  screen->on_calculate();
  EXPECT_EQ(screen->chunks().size(), 1u);
  for (int i = 0; i < 4; ++i) {
    advance_ms(1001);
    screen->on_calculate();
  }
  EXPECT_EQ(rows(*screen), (std::vector<std::pair<int, int>>{{50, 0}, {140, 1}, {230, 0}, {320, 1}, {410, 0}}));
  EXPECT_EQ(screen->chunks()[0]->text().text(), L"L0");
  EXPECT_EQ(screen->chunks()[4]->text().text(), L"L4");
  // The sixth line waits while any of the five is still on the screen.
  advance_ms(5000);
  screen->on_calculate();
  EXPECT_EQ(screen->chunks().size(), 5u);
  until_all_left(*screen);
  screen->on_calculate();  // the batch is cleared
  screen->on_calculate();  // the watch still shows over a second: line 5 starts
  EXPECT_EQ(rows(*screen), (std::vector<std::pair<int, int>>{{50, 0}}));
  EXPECT_EQ(screen->chunks()[0]->text().text(), L"L5");
  advance_ms(1001);
  screen->on_calculate();
  EXPECT_EQ(rows(*screen), (std::vector<std::pair<int, int>>{{50, 0}, {140, 1}}));
  EXPECT_EQ(screen->chunks()[1]->text().text(), L"L6");
  until_all_left(*screen);
  screen->on_calculate();  // every line was started: back to the first
  EXPECT_EQ(screen->next_line(), 0);
  advance_ms(1001);
  screen->on_calculate();
  EXPECT_EQ(rows(*screen), (std::vector<std::pair<int, int>>{{50, 0}}));
  EXPECT_EQ(screen->chunks()[0]->text().text(), L"L0");
}

TEST_F(Credits, LinesAreReadUpToTheEndMarkerSkippingGaps) {
  struct Case {
    std::vector<std::pair<int, std::wstring>> texts;
    std::vector<std::wstring> shown;
  };
  const Case cases[] = {
      {{{0, L"a"}, {1, L"b"}, {3, L"d"}}, {L"a", L"b", L"d"}},
      {{{0, L"%end%"}, {1, L"b"}}, {}},
      {{{0, L"a"}, {1, L"%end%"}, {2, L"c"}}, {L"a"}},
      // The last number read, and one past it.
      {{{9999, L"y"}, {10000, L"z"}, {10001, L"past"}}, {L"y", L"z"}},
  };
  for (const Case& c : cases) {
    zorel::lumora::release_skin();
    zorel::lumora::create_skin(resources.get());
    lines(c.texts);
    gv::CreditsScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->lines(), c.shown);
    screen->on_calculate();
    EXPECT_EQ(screen->chunks().size(), c.shown.empty() ? 0u : 1u);
    gv::delete_credits();
  }
}

TEST_F(Credits, ALineCountsAsGoneOnlyOncePastItsOwnWidth) {
  // A line 300 pixels wide: walking right it is gone when its left edge passes 1100,
  // walking left when it passes -300. Steps of one pixel.
  struct Case {
    int direction;
    int last_kept_x;
    int gone_x;
  };
  for (const Case c : {Case{1, 1100, 1101}, Case{0, -300, -301}}) {
    gv::CreditsScreen::Chunk chunk(c.direction, chars(30), 50);
    ASSERT_EQ(chunk.text().dimensions().width(), 300);
    int previous_x = chunk.text().position().x();
    for (int i = 0; i < 5000 && !chunk.finished(); ++i) {
      previous_x = chunk.text().position().x();
      chunk.update(0.01f);
    }
    ASSERT_TRUE(chunk.finished());
    EXPECT_EQ(previous_x, c.last_kept_x);
    EXPECT_EQ(chunk.text().position().x(), c.gone_x);
  }
}

TEST_F(Credits, TheTextHangsBehindTheBugAndMovesAHundredPixelsASecond) {
  gv::CreditsScreen::Chunk left(0, chars(12), 140);  // 120 wide, 12 high
  ASSERT_NE(left.bug(), nullptr);
  EXPECT_TRUE(left.bug()->mirror());
  EXPECT_EQ(left.bug()->position(), zorel::math::Point2I(900, 140));
  // Right of the 40-pixel bug, centred on its 20-pixel height.
  EXPECT_EQ(left.text().position(), zorel::math::Point2I(940, 144));
  left.update(0.5f);
  left.update(0.0f);
  EXPECT_EQ(left.bug()->position(), zorel::math::Point2I(850, 140));
  EXPECT_EQ(left.text().position(), zorel::math::Point2I(890, 144));

  gv::CreditsScreen::Chunk right(1, chars(12), 50);
  EXPECT_FALSE(right.bug()->mirror());
  EXPECT_EQ(right.bug()->position(), zorel::math::Point2I(-100, 50));
  EXPECT_EQ(right.text().position(), zorel::math::Point2I(-220, 54));
}

TEST_F(Credits, AnEmptyBugListMeansTheSnailAndABugWithoutPictureLeavesTheTextAlone) {
  set("root/loading", "bugs", " ; ");
  gv::CreditsScreen::Chunk snail(0, L"line", 50);
  EXPECT_NE(snail.bug(), nullptr);

  set("root/loading", "bugs", "ghost");
  gv::CreditsScreen::Chunk alone(0, chars(5), 50);
  EXPECT_EQ(alone.bug(), nullptr);
  // Five characters, 12 high, centred on a bug of no height.
  EXPECT_EQ(alone.text().position(), zorel::math::Point2I(900, 44));
  alone.update(1.0f);
  alone.update(0.0f);
  EXPECT_EQ(alone.text().position(), zorel::math::Point2I(800, 44));
}

TEST_F(Credits, OnlyEscapeLeavesAndTheScreenDeletesItselfEachOpeningStartsAtTheFirstLine) {
  lines({{0, L"first"}, {1, L"second"}});
  for (int opening = 0; opening < 2; ++opening) {
    gv::CreditsScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    screen->on_calculate();
    ASSERT_EQ(screen->chunks().size(), 1u);
    EXPECT_EQ(screen->chunks()[0]->text().text(), L"first");
    EXPECT_EQ(static_cast<int>(screen->chunks()[0]->y()), 50);
    screen->on_accept();
    screen->on_select_press();
    settle();
    EXPECT_EQ(gv::front_end_screens().credits.get(), screen);
    screen->on_escape();
    settle();
    EXPECT_EQ(gv::front_end_screens().credits.get(), nullptr);
    EXPECT_TRUE(system().is_stack_empty());
  }
}
