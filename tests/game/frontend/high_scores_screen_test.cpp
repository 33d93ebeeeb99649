// The best gardeners: rows, days and money placed by the layout values, the player's row in
// the selected colour only in the table of the won game's difficulty (which the screen opens
// on), the extra line for a result that missed the table, the difficulty buttons that never
// wrap, and the three ways out, each one pop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/skins/Skin.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/frontend/HighScoresScreen.h"
#include "tests/game/frontend/FrontEndKit.h"

namespace gv = zorel::green_vale;

namespace {

// These two must match the colour strings that SetUp gives the layout. They differ from each other
// so that a highlighted row can be told from an ordinary one.
const Nimb::Color kPlain(20, 30, 40, 255);
const Nimb::Color kSelected(200, 100, 0, 255);

struct HighScores : fronttest::FrontEnd {
  texttest::TenFont* font = nullptr;

  // The base SetUp runs first because the font and the layout values below are added to what it
  // prepares. The downcast is unchecked: it relies on the kit's add_font making a TenFont, whose
  // record of drawn texts these tests read.
  void SetUp() override {
    FrontEnd::SetUp();
    font = static_cast<texttest::TenFont*>(resources->add_font("root/highscores/font"));
    set("root/highscores", "font_color", "20; 30; 40; 255");
    set("root/highscores", "selected_color", "200; 100; 0; 255");
    set("root/highscores", "first_line_pos", "100; 100");
    set("root/highscores", "out_line_pos", "300; 400");
    set("root/highscores", "offset", "150; 20");
    zorel::lumora::skin()->set_text("root/highscores/@out_line", L"...");
  }
  static gv::ScoreEntry entry(const std::string& name, int days, int money) {
    gv::ScoreEntry e;
    e.name = name;
    e.days = days;
    e.money = money;
    return e;
  }
  // What one drawing of the screen writes with the table's font.
  std::vector<texttest::TenFont::Drawn> drawn(gv::HighScoresScreen& screen) {
    // Emptying the font's record first makes the result hold this one drawing, so the tests can
    // count its texts exactly. The canvas only gives the screen something to draw on; its pixels
    // are not looked at.
    font->drawn.clear();
    Nimb::MemoryImage canvas;
    canvas.Create(800, 600);
    Nimb::Graphics g(&canvas);
    screen.draw(&g);
    return font->drawn;
  }
  // Returns the first match, so a text that occurs twice cannot be told apart. The result points
  // into the given vector: keep that vector alive and unchanged while using it, and do not pass a
  // temporary.
  static const texttest::TenFont::Drawn* find(const std::vector<texttest::TenFont::Drawn>& all, const std::wstring& text) {
    for (const auto& d : all)
      if (d.text == text) return &d;
    return nullptr;
  }
};

bool same(const Nimb::Color& a, const Nimb::Color& b) {
  return a == b;
}

}  // namespace

TEST_F(HighScores, RowsArePlacedByTheLayoutAndNumbersEndAtTheirColumns) {
  // The screen is given "adventure" and opens on difficulty 0, which reads this table. Tables are
  // reached by name rather than through the screen, so the counts below hold only if the table
  // starts empty.
  gv::ScoreTable& table = gv::HighScores::get_table("adventure_casual");
  ASSERT_EQ(table.size(), 0);
  table.insert(entry("Posy", 12, 1234567));
  table.insert(entry("Wren", 20, -5));
  gv::HighScoresScreen screen(app.get(), "adventure", -1, gv::ScoreEntry());
  const auto all = drawn(screen);
  // Ascent 9, 10 pixels a character; days end at 100 + 150, money 100 further right.
  struct Expect {
    std::wstring text;
    int x, y;
  };
  // Numbers are placed by their right end: "1234567" is 70 pixels wide and ends at 350, so it
  // starts at 280, while "-5" is 20 wide and starts at 330. The baseline is the row's top plus the
  // ascent, 100 + 9, and the next row is 20 lower.
  const Expect expected[] = {{L"Posy", 100, 109},   {L"12", 230, 109}, {L"1234567", 280, 109},
                             {L"Wren", 100, 129},   {L"20", 230, 129}, {L"-5", 330, 129}};
  ASSERT_EQ(all.size(), 6u);  // no out line without a result
  for (const Expect& e : expected) {
    const auto* d = find(all, e.text);
    ASSERT_NE(d, nullptr) << std::string(e.text.begin(), e.text.end());
    EXPECT_EQ(d->x, e.x);
    EXPECT_EQ(d->y, e.y);
    EXPECT_TRUE(same(d->color, kPlain));
  }
}

TEST_F(HighScores, ThePlayersRowStandsOutOnlyInItsOwnDifficultysTableWhichOpensFirst) {
  // Two casual rows are needed so that index 1, the player's row in the other table, exists here
  // too.
  gv::HighScores::get_table("adventure_casual").insert(entry("Casual", 5, 10));
  gv::HighScores::get_table("adventure_casual").insert(entry("Second", 6, 10));
  gv::ScoreTable& hard = gv::HighScores::get_table("adventure_hardcore");
  hard.insert(entry("Fast", 8, 100));
  const gv::ScoreEntry won = entry("Wren", 10, 300);
  const int row = hard.insert(won);
  ASSERT_EQ(row, 1);
  gv::HighScoresScreen screen(app.get(), "adventure", row, won, 1);
  EXPECT_EQ(screen.difficulty(), 1);
  EXPECT_TRUE(screen.prev_button().is_enabled());
  EXPECT_FALSE(screen.next_button().is_enabled());
  auto all = drawn(screen);
  ASSERT_NE(find(all, L"Wren"), nullptr);
  EXPECT_TRUE(same(find(all, L"Wren")->color, kSelected));
  EXPECT_TRUE(same(find(all, L"Fast")->color, kPlain));
  // The casual table has a row at the same index, "Second": it is not the player's.
  screen.prev_button().set_selected(true);
  // Press and release together make the click; the difficulty is read only after both.
  screen.prev_button().set_selected(false);
  EXPECT_EQ(screen.difficulty(), 0);
  all = drawn(screen);
  ASSERT_NE(find(all, L"Second"), nullptr);
  // The loop would pass on an empty drawing, which is why "Second" is looked up first.
  for (const auto& d : all) EXPECT_TRUE(same(d.color, kPlain));
}

TEST_F(HighScores, AResultThatMissedTheTableIsShownOnTheOutLineOfItsOwnTableOnly) {
  const gv::ScoreEntry late = entry("Wren", 25, 1200);
  gv::HighScoresScreen screen(app.get(), "adventure", -1, late, 1);
  auto all = drawn(screen);
  // The hardcore table is empty, so the three texts are the out line's alone.
  ASSERT_EQ(all.size(), 3u);
  struct Expect {
    std::wstring text;
    int x;
  };
  // The columns keep their offsets from the out line's own start: days end at 300 + 150 = 450, so
  // "25" starts at 430, and money ends at 550, so "1200" starts at 510.
  for (const Expect& e : {Expect{L"...", 300}, Expect{L"25", 430}, Expect{L"1200", 510}}) {
    const auto* d = find(all, e.text);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->x, e.x);
    EXPECT_EQ(d->y, 409);
    EXPECT_TRUE(same(d->color, kSelected));
  }
  EXPECT_EQ(find(all, L"Wren"), nullptr);  // the name gives way to the out line's text
  // The casual table is empty as well, so an out line wrongly kept here would be the only thing
  // drawn.
  screen.on_prev_difficulty();
  EXPECT_TRUE(drawn(screen).empty());
}

TEST_F(HighScores, TheDifficultyButtonsStepWithoutWrapping) {
  gv::HighScoresScreen screen(app.get(), "adventure", -1, gv::ScoreEntry());
  struct Step {
    bool next;
    int difficulty;
    bool prev_enabled, next_enabled;
    std::wstring name;
  };
  EXPECT_EQ(screen.difficulty(), 0);
  EXPECT_FALSE(screen.prev_button().is_enabled());
  EXPECT_TRUE(screen.next_button().is_enabled());
  // The first and third steps push against an end. They call the handlers directly, so the limit
  // is tested in the handler itself and not just through the disabled button.
  const Step steps[] = {{false, 0, false, true, L"Relaxed"},
                        {true, 1, true, false, L"Demanding"},
                        {true, 1, true, false, L"Demanding"},
                        {false, 0, false, true, L"Relaxed"}};
  for (const Step& s : steps) {
    if (s.next) screen.on_next_difficulty(); else screen.on_prev_difficulty();
    EXPECT_EQ(screen.difficulty(), s.difficulty);
    EXPECT_EQ(screen.prev_button().is_enabled(), s.prev_enabled);
    EXPECT_EQ(screen.next_button().is_enabled(), s.next_enabled);
    EXPECT_EQ(screen.difficult_text().spot()->text(), s.name);
  }
}

TEST_F(HighScores, OkEnterAndEscapeEachCloseTheScreenOnce) {
  for (int way = 0; way < 3; ++way) {
    // The screen is a local whose address goes on the screen stack, so it has to be popped before
    // the iteration ends.
    gv::HighScoresScreen screen(app.get(), "adventure", -1, gv::ScoreEntry());
    system().push_modal_screen(&screen);
    settle();
    ASSERT_EQ(stack().size(), 1u);
    if (way == 0) click(screen.ok_button());
    if (way == 1) screen.on_accept();
    if (way == 2) screen.on_escape();
    settle();
    EXPECT_TRUE(system().is_stack_empty()) << way;
  }
}
