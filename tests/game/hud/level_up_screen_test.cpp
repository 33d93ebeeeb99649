// The level-up panel: which skills can be chosen in each mode, the random pre-selection,
// the previewed gain, the level numbers shown, one level for one confirmation, and the
// first-time hint.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "engine/gfx/Image.h"
#include "game/app/GameResourceManager.h"
#include "game/hud/LevelUpScreen.h"
#include "game/hud/ProgressAnimSpot.h"
#include "tests/game/hud/DayScreenKit.h"

using zorel::green_vale::LevelUpControl;
using zorel::green_vale::LevelUpScreen;

namespace {

// The game's skills: trading, gardening, watering, fighting, vitality and the three
// helper skills helper_attack, helper_pour and helper_product.
const char* const kHelperSkills[] = {"helper_attack", "helper_pour", "helper_product"};
// With the three helper skills this makes eight, the number of rows the layout test below counts
// in the panel.
const char* const kOwnSkills[] = {"fighting", "gardening", "trading", "vitality", "watering"};

struct LevelUp : daytest::DayWorld {
  // Takes level after level until the skill offers no further effects. The options are built
  // afresh on each round, because a taken level changes what the next one offers. Trading, with
  // four levels, is raised on the first four rounds and returns on the fifth. The skill must be
  // among the built options, or at() throws.
  void take_all_levels(const std::string& skill) {
    // The bound ends the loop even if a skill never ran out of levels; a skill with ten or more
    // would not be seen as finished here.
    for (int i = 0; i < 10; ++i) {
      std::map<std::string, zorel::green_vale::SkillOption> options;
      game->get_skills().build_options(options);
      if (options.at(skill).next_effects.empty()) return;
      game->get_skills().take_level(options.at(skill));
    }
  }
};

TEST_F(LevelUp, WithoutAHelperItsSkillsAreShownDisabledAndOnlyViewedFreely) {
  for (int mode : {LevelUpControl::level_up_mode, LevelUpControl::view_mode}) {
    LevelUpControl panel(session.get(), mode);
    // The disabled picture shows in both modes, while the row itself can be selected only in view
    // mode. Picture and enabled state are therefore checked separately.
    for (const char* skill : kHelperSkills) {
      ASSERT_NE(panel.selecter(skill), nullptr) << skill;
      EXPECT_EQ(panel.icon_name(skill), std::string("data/game/level_up/") + skill + "_disabled");
      EXPECT_EQ(panel.selecter(skill)->is_enabled(), mode == LevelUpControl::view_mode) << skill;
    }
    for (const char* skill : kOwnSkills) {
      EXPECT_EQ(panel.icon_name(skill), std::string("data/game/level_up/") + skill);
      EXPECT_TRUE(panel.selecter(skill)->is_enabled()) << skill;
    }
    // Only the level-up mode has the level-up button; only the view mode has OK.
    EXPECT_EQ(panel.level_up_button().is_visible(), mode == LevelUpControl::level_up_mode);
    EXPECT_EQ(panel.ok_button().is_visible(), mode == LevelUpControl::view_mode);
  }
}

TEST_F(LevelUp, AMaxedSkillIsDisabledInBothModesAndNeverPreselected) {
  take_all_levels("watering");
  for (int mode : {LevelUpControl::level_up_mode, LevelUpControl::view_mode}) {
    for (uint32_t seed = 0; seed < 20; ++seed) {
      // The pre-selection is drawn while the panel is built, so the seed has to be set before the
      // constructor. Twenty seeds give the random choice many chances to land on a wrong skill.
      Nimb::SeedRand15(seed);
      LevelUpControl panel(session.get(), mode);
      EXPECT_FALSE(panel.selecter("watering")->is_enabled());
      // The next lines read through this pointer, so a null must stop the test here.
      ASSERT_NE(panel.selected(), nullptr);
      EXPECT_NE(panel.selected()->skill(), "watering");
      // In view mode the helper rows are enabled and may be pre-selected, so helpers are ruled out
      // only where a level is really chosen.
      if (mode == LevelUpControl::level_up_mode) {
        EXPECT_EQ(std::string(panel.selected()->skill()).find("helper"), std::string::npos);
      }
    }
  }
}

// Watering's level gives 0.1 of a limit of 0.3: the bar previews a third, and the preview
// goes when another skill is chosen.
TEST_F(LevelUp, SelectingPreviewsTheGainAndMovesThePreview) {
  LevelUpControl panel(session.get(), LevelUpControl::level_up_mode);
  LevelUpControl::SkillSelecter* watering = panel.selecter("watering");
  LevelUpControl::SkillSelecter* fighting = panel.selecter("fighting");
  // Selected explicitly, because the panel may have pre-selected some other skill at random.
  watering->select();
  EXPECT_TRUE(watering->is_selected());
  EXPECT_FLOAT_EQ(watering->progress().value(), 0.0f);
  EXPECT_NEAR(watering->progress().next_value(), 1.0f / 3.0f, 1e-6f);
  EXPECT_EQ(panel.shown_level("watering"), 1);  // one more than taken while choosing
  EXPECT_EQ(panel.shown_level("fighting"), 0);
  fighting->select();
  EXPECT_FALSE(watering->is_selected());
  // With no level taken the value is 0, so a preview that has ended falls back to 0 as well.
  EXPECT_FLOAT_EQ(watering->progress().next_value(), 0.0f);
  EXPECT_NEAR(fighting->progress().next_value(), 0.25f, 1e-6f);  // 0.25 of 1.0
  EXPECT_EQ(panel.described(), fighting);
}

// The counterpart of the test above: a selected skill in view mode gets neither the previewed gain
// nor the extra one in its level number. Watering therefore shows 0 here, where level-up mode
// shows 1.
TEST_F(LevelUp, ViewingPreviewsNothingAndShowsThePlainLevel) {
  take_all_levels("trading");
  LevelUpControl panel(session.get(), LevelUpControl::view_mode);
  LevelUpControl::SkillSelecter* watering = panel.selecter("watering");
  watering->select();
  EXPECT_FLOAT_EQ(watering->progress().next_value(), 0.0f);
  EXPECT_EQ(panel.shown_level("watering"), 0);
  EXPECT_EQ(panel.shown_level("trading"), 4);
  EXPECT_FLOAT_EQ(panel.selecter("trading")->progress().value(), 1.0f);  // 0.4 of 0.4
}

TEST_F(LevelUp, ConfirmingTwiceRaisesOnceAndSpendsOnePoint) {
  // Two points, so that a second spending would show: one confirmation leaves 1, two would leave
  // 0.
  give_skill_points(2);
  LevelUpControl panel(session.get(), LevelUpControl::level_up_mode);
  panel.selecter("watering")->select();
  panel.level_up_button().set_selected(true);  // a click
  // The click above has already confirmed the choice; this direct call is the second confirmation
  // and must change nothing.
  panel.on_level_up_pressed();
  EXPECT_TRUE(panel.is_done());
  EXPECT_EQ(game->get_skill_points(), 1);
  EXPECT_EQ(game->get_skills().taken_levels("watering"), 1);
  // One watering level adds its 0.1 to a factor of 1.
  EXPECT_NEAR(game->get_skills().get_factor("hungry"), 1.1f, 1e-5f);
  // While choosing, the number runs one ahead of the levels taken. Once the panel is done that
  // extra one is dropped, otherwise this would read 2.
  EXPECT_EQ(panel.shown_level("watering"), 1);  // done: the level taken
}

TEST_F(LevelUp, WithNothingToChooseTheButtonSpendsAPointAndRaisesNothing) {
  max_all_skills();
  give_skill_points(1);
  LevelUpControl panel(session.get(), LevelUpControl::level_up_mode);
  // With every skill at its limit there is no row to pre-select, so confirming has to cope with a
  // null selection.
  EXPECT_EQ(panel.selected(), nullptr);
  std::map<std::string, zorel::green_vale::SkillOption> before;
  game->get_skills().build_options(before);
  panel.on_level_up_pressed();
  EXPECT_TRUE(panel.is_done());
  EXPECT_EQ(game->get_skill_points(), 0);
  std::map<std::string, zorel::green_vale::SkillOption> after;
  game->get_skills().build_options(after);
  // Compares the level count of each skill and not just one, since no particular skill was chosen.
  // The at() also throws if a skill has dropped out of the options.
  for (const auto& entry : before) EXPECT_EQ(after.at(entry.first).taken, entry.second.taken) << entry.first;
}

TEST_F(LevelUp, TheScreenClosesWhenDoneOrOnOkAndEscapeOnlyInViewMode) {
  {
    LevelUpScreen screen(session.get(), LevelUpControl::level_up_mode);
    system().push_modal_screen(&screen);
    frame();
    // In level-up mode neither key may close the screen, as that would skip the choice.
    screen.on_escape();
    screen.on_accept();
    frame();
    EXPECT_EQ(top(), &screen);  // a choice must be made
    screen.panel().on_level_up_pressed();
    // The panel is only marked done by the press; the screen leaves the stack during the frames
    // that follow. It must be gone before this block ends, because the system was given the
    // address of a local.
    frame();
    frame();
    EXPECT_NE(top(), &screen);
  }
  {
    LevelUpScreen screen(session.get(), LevelUpControl::view_mode);
    system().push_modal_screen(&screen);
    frame();
    screen.on_escape();
    frame();
    EXPECT_NE(top(), &screen);
  }
}

TEST_F(LevelUp, TheHintShowsOncePerUserAndNeverWhenTutorialsWereOff) {
  struct Case {
    bool tutorials;
    bool hint;
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    // Each case starts as a user who has not seen the hint; a flag left by the case before would
    // hide it.
    services.flags.clear();
    game->get_tutorial_manager().set_enabled(c.tutorials);
    for (int opening = 0; opening < 2; ++opening) {
      LevelUpScreen screen(session.get(), LevelUpControl::view_mode);
      system().push_modal_screen(&screen);
      frame();
      frame();
      // The flag is set on the first opening even with tutorials off. That is why switching them
      // on afterwards brings no hint on the second opening.
      EXPECT_EQ(services.flags.count("level_up_tt_showed"), 1u);
      EXPECT_EQ(screen.hint() != nullptr, c.hint && opening == 0) << c.tutorials << " " << opening;
      game->get_tutorial_manager().set_enabled(true);  // later openings: never again
      // Takes the screen off the stack before the local object is destroyed at the end of the
      // round.
      screen.on_escape();
      frame();
    }
  }
}

}  // namespace

namespace {

// A picture's rectangle at a place, in the panel's pixels.
Nimb::Rect picture_at(const std::string& picture, const zorel::math::Point2I& at) {
  Nimb::Image* image = zorel::green_vale::ResourceManager::instance().get_image("common", picture);
  EXPECT_NE(image, nullptr) << picture;
  // A missing picture has already failed the test above; the empty rectangle lets the caller go on
  // with its other checks.
  if (image == nullptr) return Nimb::Rect(at.x(), at.y(), 0, 0);
  return Nimb::Rect(at.x(), at.y(), image->GetWidth(), image->GetHeight());
}

bool inside(const Nimb::Rect& part, const Nimb::Rect& whole) {
  // Shared edges count as inside, so a part as large as the whole passes.
  return part.x >= whole.x && part.y >= whole.y && part.x + part.width <= whole.x + whole.width &&
         part.y + part.height <= whole.y + whole.height;
}

bool apart(const Nimb::Rect& a, const Nimb::Rect& b) {
  // Rectangles that merely touch are apart: one from 0 with width 10 and one starting at 10 share
  // no pixel.
  return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
}

// Twice the centre, to compare centres of even and odd sizes exactly.
std::pair<int, int> centre2(const Nimb::Rect& r) { return {2 * r.x + r.width, 2 * r.y + r.height}; }

}  // namespace

// The eight rows stand inside the 560x420 panel: no two icons or rows overlap, and the
// selection ring and the glass shine are centred on their row's icon, inside the row.
TEST_F(LevelUp, TheEightRowsFitThePanelApartWithTheShineOverTheIcon) {
  LevelUpControl panel(session.get(), LevelUpControl::view_mode);
  // The background picture gives the panel's real size, and every icon and row is then measured
  // against it.
  const Nimb::Rect whole = picture_at("data/game/level_up/level_up_back", zorel::math::Point2I(0, 0));
  EXPECT_EQ(whole.width, 560);
  EXPECT_EQ(whole.height, 420);
  std::vector<Nimb::Rect> icons, rows;
  for (const auto& entry : panel.records()) {
    const std::string& skill = entry.first;
    zorel::lumora::LumoraPropertyHolder icon_node("root/level_up/icons/" + skill, zorel::lumora::common_property_manager_id);
    const Nimb::Rect icon = picture_at(panel.icon_name(skill), icon_node.get_position("position", {0, 0}));
    LevelUpControl::SkillSelecter* row = panel.selecter(skill);
    const zorel::math::Point2I origin = row->position();
    const Nimb::Rect row_rect(origin.x(), origin.y(), row->dimensions().width(), row->dimensions().height());
    EXPECT_TRUE(inside(icon, whole)) << skill;
    EXPECT_TRUE(inside(row_rect, whole)) << skill;
    zorel::lumora::LumoraPropertyHolder row_node("root/level_up/progresses/" + skill, zorel::lumora::common_property_manager_id);
    // The ring's place is stored relative to its row, as is the progress spot's below. The row's
    // origin is added to bring both into the panel's pixels, where the icon is placed.
    const zorel::math::Point2I ring = origin + row_node.get_position("selected_pos", {0, 0});
    const zorel::math::Point2I glass = origin + row->progress().position();
    // A row draws only inside itself: its ring and shine must lie in it to show at all.
    for (const auto& picture : {std::make_pair("data/game/level_up/selected", ring),
                                std::make_pair("data/game/level_up/overed", ring),
                                std::make_pair("data/game/level_up/icon_glass", glass)}) {
      const Nimb::Rect drawn = picture_at(picture.first, picture.second);
      EXPECT_EQ(centre2(drawn), centre2(icon)) << skill << " " << picture.first;
      EXPECT_TRUE(inside(drawn, row_rect)) << skill << " " << picture.first;
    }
    // Compares with the earlier rows only, and the current one is added afterwards. Each pair is
    // checked once and no rectangle is tested against itself.
    for (const Nimb::Rect& other : icons) EXPECT_TRUE(apart(icon, other)) << skill;
    for (const Nimb::Rect& other : rows) EXPECT_TRUE(apart(row_rect, other)) << skill;
    icons.push_back(icon);
    rows.push_back(row_rect);
  }
  // Guards the loop itself: with no records it would check nothing and still pass.
  EXPECT_EQ(icons.size(), 8u);
}

// The first-time hint stands whole in the window and covers none of the panel's rows and
// buttons: the centred 560x420 panel starts at (120, 90).
TEST_F(LevelUp, TheHintStandsInTheWindowOffThePanelsRowsAndButtons) {
  // Must come before the screen is opened, since with tutorials off no hint is made.
  game->get_tutorial_manager().set_enabled(true);
  LevelUpScreen screen(session.get(), LevelUpControl::level_up_mode);
  system().push_modal_screen(&screen);
  frame();
  ASSERT_NE(screen.hint(), nullptr);
  const zorel::math::Point2I at = screen.hint()->position();
  const zorel::math::Dimensions2I size = screen.hint()->dimensions();
  const Nimb::Rect hint(at.x(), at.y(), size.width(), size.height());
  // The window is 800x600, which puts the centred panel at (800 - 560) / 2 = 120 and (600 - 420) /
  // 2 = 90.
  EXPECT_TRUE(inside(hint, Nimb::Rect(0, 0, 800, 600))) << at.x() << "," << at.y();
  // The OK button is hidden in this mode, but its place is kept clear too.
  std::vector<zorel::lumora::Control*> parts{&screen.panel().level_up_button(), &screen.panel().ok_button()};
  for (const auto& entry : screen.panel().records()) parts.push_back(screen.panel().selecter(entry.first));
  for (zorel::lumora::Control* part : parts) {
    // Rows and buttons are placed relative to the panel, so their absolute positions are needed to
    // compare them with the hint in window pixels.
    const zorel::math::Point2I origin = part->absolute_position();
    const Nimb::Rect covered(origin.x(), origin.y(), part->dimensions().width(), part->dimensions().height());
    EXPECT_TRUE(apart(hint, covered)) << origin.x() << "," << origin.y();
  }
  // Escape does not close this mode, so the panel is confirmed instead. The two frames then take
  // the screen off the stack before the local object goes.
  screen.panel().on_level_up_pressed();
  frame();
  frame();
}
