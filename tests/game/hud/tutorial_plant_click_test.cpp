// The "flower" and "water" tutorial steps on a small farm: the balloon passes the player's
// moves and clicks to the plant the step points at, sets the cursor over it, and closes the
// step only when the click gathered the flower or poured the plant.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Input.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/ScreenSystem.h"
#include "engine/widget/WidgetManager.h"
#include "game/app/App.h"
#include "game/farm/ProductStorage.h"
#include "game/hud/TutorialScreen.h"
#include "platform/WinMessages.h"
#include "tests/game/farm/PlantTestKit.h"

using planttest::PlantWorld;
using zorel::green_vale::TextWithButton;
using zorel::green_vale::TutorialScreen;
using zorel::green_vale::Vegetation;
namespace math = zorel::math;

namespace {

// The game's application (never started) for its cursor manager, a plant world with one
// crate of three, and the language properties the balloon reads.
struct PlantTutorial : ::testing::Test {
  // The application outlives the world's pictures; its cursor manager binds properties of
  // the world's common manager, which therefore outlives the application.
  std::shared_ptr<zorel::lumora::LumoraPropertyManager> common;
  zorel::green_vale::App app;
  PlantWorld w;
  std::shared_ptr<zorel::lumora::LumoraPropertyManager> lang = std::make_shared<zorel::lumora::LumoraPropertyManager>();
  Nimb::WidgetManager manager{&app};
  zorel::lumora::ScreenSystem system{&manager};
  zorel::lumora::Input input;

  PlantTutorial() {
    common = w.tree.common;
    w.tree.registry.add(zorel::lumora::lang_property_manager_id, lang);
    zorel::green_vale::ProductStorage& storage = w.farm->product_storage();
    storage.clear_levels();
    storage.add_level_definition("crate_1", {10, 320}, 40, 3, 0);
    storage.add_level();
    w.services.flags.insert("first_vegetation_dead");
  }
  ~PlantTutorial() override {
    while (!manager.widgets.empty()) manager.RemoveWidget(manager.widgets.front());
  }

  // A "tk" plant on the ridge at (300, 200) with products on both places: the picture's
  // top-left is (260, 120), the places (270, 130) and (320, 130), pick radius 18.
  std::shared_ptr<Vegetation> flowering() {
    auto plant = w.plant("tk", w.ridge_at(300, 200));
    plant->products().add_product("p_tk_1");
    plant->products().add_product("p_tk_1");
    return plant;
  }
  // A plant whose water ran half out: pourable within 24 of the ridge centre (300, 200).
  std::shared_ptr<Vegetation> thirsty() {
    auto plant = w.plant("tk_dies", w.ridge_at(300, 200));
    plant->update(0.0f);
    plant->update(20.5f);
    EXPECT_TRUE(plant->needs_water());
    return plant;
  }
  TextWithButton& content(TutorialScreen& screen) {
    auto* text = dynamic_cast<TextWithButton*>(screen.balloon()->content());
    EXPECT_NE(text, nullptr);
    return *text;
  }
  void move_to(TextWithButton& text, int x, int y) {
    input.set_cursor_position(math::Point2I(x, y));
    zorel::lumora::PositionEvent move(input, math::Point2I(1, 1));
    EXPECT_FALSE(text.process_event(move));
  }
  void click_at(TextWithButton& text, int x, int y) {
    input.set_cursor_position(math::Point2I(x, y));
    zorel::lumora::SelectPressEvent press(input);
    EXPECT_FALSE(text.process_event(press));  // never reported as processed
  }
  // The step is pushed as the tutorial manager does; true when it popped itself. It leaves
  // the stack either way.
  bool closes(TutorialScreen& screen) {
    system.push_modal_screen(&screen);
    system.calculate();
    EXPECT_EQ(system.top_screen(), &screen);
    for (int i = 0; i < 3 && system.top_screen() == &screen; ++i) system.calculate();
    const bool closed = system.top_screen() != &screen;
    if (!closed) {
      system.pop_screen();
      for (int i = 0; i < 3 && system.top_screen() == &screen; ++i) system.calculate();
    }
    return closed;
  }
};

TEST_F(PlantTutorial, GatheringTheFlowerClosesTheStep) {
  auto plant = flowering();
  w.game->set_tutorial_object(plant.get());
  TutorialScreen screen(&system, w.game.get(), "flower");
  TextWithButton& text = content(screen);
  move_to(text, 272, 131);  // over the first product
  EXPECT_EQ(text.cursor_mode(), 2);
  EXPECT_EQ(app.get_cursor_drawer().mode(), 2);
  click_at(text, 272, 131);
  EXPECT_EQ(w.products_held(), 1);
  EXPECT_EQ(w.events.count("harvest p_tk_1"), 1);
  EXPECT_EQ(plant->products().products().size(), 1u);
  EXPECT_EQ(w.game->get_tutorial_object(), nullptr);
  EXPECT_TRUE(closes(screen));
}

// The flower step needs no cursor move first; a miss, or a step without a plant on a ridge,
// leaves everything as it was and the step open.
TEST_F(PlantTutorial, AFlowerClickThatGathersNothingLeavesTheStepOpen) {
  struct Case {
    const char* what;
    int x, y;
    bool object, on_ridge;
  };
  const Case cases[] = {
      {"17 from the place: still within the radius", 287, 130, true, true},
      {"18 from the place: outside", 288, 130, true, true},
      {"between the places", 295, 130, true, true},
      {"no tutorial object", 272, 131, false, true},
      {"the plant left its ridge", 272, 131, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto plant = flowering();
    w.game->set_tutorial_object(c.object ? plant.get() : nullptr);
    zorel::green_vale::Ridge* ridge = plant->ridge();
    if (!c.on_ridge) plant->set_ridge(nullptr);
    const int held = w.products_held();
    TutorialScreen screen(&system, w.game.get(), "flower");
    click_at(content(screen), c.x, c.y);
    if (!c.on_ridge) plant->set_ridge(ridge);
    const bool gathered = w.products_held() == held + 1;
    EXPECT_EQ(gathered, c.x == 287);
    EXPECT_EQ(w.game->get_tutorial_object() == nullptr, gathered || !c.object);
    EXPECT_EQ(closes(screen), gathered);
  }
}

TEST_F(PlantTutorial, PouringThePlantClosesTheStepOnlyWithinReach) {
  auto plant = thirsty();
  w.give_water(2);
  w.game->set_tutorial_object(plant.get());
  TutorialScreen screen(&system, w.game.get(), "water");
  TextWithButton& text = content(screen);
  move_to(text, 330, 200);  // 30 from the centre: nothing to do there
  EXPECT_EQ(text.cursor_mode(), 1);
  EXPECT_EQ(app.get_cursor_drawer().mode(), 1);
  click_at(text, 330, 200);
  EXPECT_EQ(w.water_held(), 2);
  EXPECT_NE(w.game->get_tutorial_object(), nullptr);

  move_to(text, 317, 218);  // 24.76 from the centre: within reach
  EXPECT_EQ(text.cursor_mode(), 5);
  EXPECT_EQ(app.get_cursor_drawer().mode(), 5);
  click_at(text, 317, 218);
  EXPECT_EQ(w.water_held(), 1);
  EXPECT_FALSE(plant->needs_water());
  EXPECT_EQ(w.game->get_tutorial_object(), nullptr);
  EXPECT_TRUE(closes(screen));
}

// The step may show under a cursor that stands still over the plant: the press is taken with
// the mode of the point it is made at, so the player's first click pours, moved or not.
TEST_F(PlantTutorial, APressWithinReachPoursWithoutAMoveFirst) {
  auto plant = thirsty();
  w.give_water(2);
  w.game->set_tutorial_object(plant.get());
  TutorialScreen screen(&system, w.game.get(), "water");
  TextWithButton& text = content(screen);
  click_at(text, 317, 218);
  EXPECT_EQ(text.cursor_mode(), 5);
  EXPECT_EQ(w.water_held(), 1);
  EXPECT_FALSE(plant->needs_water());
  EXPECT_TRUE(closes(screen));
}

// A move to a point out of reach after one within it leaves no pour mode behind.
TEST_F(PlantTutorial, APressOutOfReachAfterAMoveWithinItPoursNothing) {
  auto plant = thirsty();
  w.give_water(2);
  w.game->set_tutorial_object(plant.get());
  TutorialScreen screen(&system, w.game.get(), "water");
  TextWithButton& text = content(screen);
  move_to(text, 317, 218);
  EXPECT_EQ(text.cursor_mode(), 5);
  click_at(text, 330, 200);
  EXPECT_EQ(text.cursor_mode(), 1);
  EXPECT_EQ(w.water_held(), 2);
  EXPECT_TRUE(plant->needs_water());
  EXPECT_FALSE(closes(screen));
}

// The step fades in for a quarter of a second, its effect holding all input; the player's
// move and click on the flower in that time still reach the plant and close the step.
TEST_F(PlantTutorial, AClickWhileTheStepFadesInGathersTheFlower) {
  auto plant = flowering();
  w.game->set_tutorial_object(plant.get());
  TutorialScreen screen(&system, w.game.get(), "flower");
  system.push_modal_screen(&screen);
  system.calculate();
  ASSERT_EQ(system.top_screen(), &screen);
  ASSERT_TRUE(screen.is_effect_shown());
  using namespace ::platform;
  system.process_message(WM_MOUSEMOVE, 0, (131 << 16) | 272);  // over the first product
  EXPECT_EQ(content(screen).cursor_mode(), 2);
  system.process_message(WM_LBUTTONDOWN, 0, (131 << 16) | 272);
  system.process_message(WM_LBUTTONUP, 0, (131 << 16) | 272);
  EXPECT_EQ(w.products_held(), 1);
  EXPECT_EQ(w.game->get_tutorial_object(), nullptr);
  for (int i = 0; i < 3 && system.top_screen() == &screen; ++i) system.calculate();
  EXPECT_NE(system.top_screen(), &screen);
}

TEST_F(PlantTutorial, WithoutWaterThereIsNoPourCursorAndTheStepStays) {
  auto plant = thirsty();
  w.game->set_tutorial_object(plant.get());
  TutorialScreen screen(&system, w.game.get(), "water");
  TextWithButton& text = content(screen);
  move_to(text, 300, 200);
  EXPECT_EQ(text.cursor_mode(), 1);
  click_at(text, 300, 200);
  EXPECT_TRUE(plant->needs_water());
  EXPECT_EQ(w.game->get_tutorial_object(), plant.get());
  EXPECT_FALSE(closes(screen));
}

// Steps with a close button leave the plant alone even when the game holds one.
TEST_F(PlantTutorial, OtherStepsDoNotReachThePlant) {
  auto plant = flowering();
  w.game->set_tutorial_object(plant.get());
  TutorialScreen screen(&system, w.game.get(), "first_vegetation");
  TextWithButton& text = content(screen);
  move_to(text, 272, 131);
  EXPECT_EQ(text.cursor_mode(), 0);
  click_at(text, 272, 131);
  EXPECT_EQ(w.products_held(), 0);
  EXPECT_EQ(w.game->get_tutorial_object(), plant.get());
}

}  // namespace

// A player's click in the same instant as the flower or the thirst tends the plant before
// the step is shown: the step then asks for what no click can do any more, with the farm
// stopped under it. It closes by itself once its plant has no flower left (or thirsts no
// more); one flower left, or a plant still thirsty, keeps it open.
TEST_F(PlantTutorial, AStepWhosePlantWasTendedBeforeItShowedClosesByItself) {
  struct Case {
    const char* what;
    const char* id;
    int picked;    // flowers gathered before the step shows
    bool poured;   // the plant watered before the step shows
    bool closes;
  };
  const Case cases[] = {
      {"both flowers picked", "flower", 2, false, true},
      {"one of the two flowers picked", "flower", 1, false, false},
      {"the thirsty plant poured", "water", 0, true, true},
      {"the plant still thirsty", "water", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool flower = std::string(c.id) == "flower";
    auto plant = flower ? flowering() : thirsty();
    w.give_water(2);
    w.game->set_tutorial_object(plant.get());
    const math::Point2I places[] = {{270, 130}, {320, 130}};
    for (int i = 0; i < c.picked; ++i) EXPECT_TRUE(plant->products().gather(places[i], plant->base_point()));
    if (c.poured) {
      EXPECT_TRUE(plant->on_click(math::Point2I(300, 200), plant->ridge(), w.game.get()));
    }
    TutorialScreen screen(&system, w.game.get(), c.id);
    EXPECT_EQ(closes(screen), c.closes);
    EXPECT_EQ(w.game->get_tutorial_object() == nullptr, c.closes);
  }
}
