// The farm field marks for drawing only the pixels whose look changed since the frame before:
// a still field nothing, a prize that comes its picture's box, one that moves its old and new
// boxes, one that goes its old box. The boxes follow from the prize's drawing rule (its picture
// centred on its position), with the picture's size read from the data. A changed part then
// runs only the drawers whose noted pixels meet it, with the pixels of the whole field.
#include <gtest/gtest.h>

#include <memory>

#include "core/lumora/config/Config.h"
#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Input.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/Widget.h"
#include "engine/widget/WidgetManager.h"
#include "game/app/GameResourceManager.h"
#include "game/hud/FieldControl.h"
#include "game/items/DroppedItem.h"
#include "tests/game/hud/FarmHudKit.h"
#include "tests/game/hud/HudTestKit.h"

namespace {

namespace gv = zorel::green_vale;
using zorel::math::Point2I;

struct FieldChanges : ::testing::Test {
  hudtest::WindowApp app;  // the pictures' host: it outlives them
  hudfarm::FarmDay day;
  Nimb::WidgetManager manager{&app};
  std::unique_ptr<gv::FieldControl> field;

  FieldChanges() {
    manager.Resize(Nimb::Rect(0, 0, 800, 600), Nimb::Rect(0, 0, 800, 600));
    field = std::make_unique<gv::FieldControl>(&day.root, day.farm.get());
    manager.AddWidget(day.root.widget());
    field->mark_changes();  // the first look of every object
    settle();
  }
  ~FieldChanges() override {
    manager.RemoveWidget(day.root.widget());
    field.reset();
    zorel::lumora::Config::app().set("debug/@cheats_enabled", false);
    zorel::lumora::config_keys::cheats_enabled.sync();
  }
  void settle() { manager.changedParts.Clear(); }
  // The area the field marks now, or an empty rectangle when it marks none.
  Nimb::Rect marked() {
    settle();
    field->mark_changes();
    return manager.changedParts.Bounds();
  }
  std::shared_ptr<gv::DroppedItem> prize_at(int x, int y, int key = 41) {
    auto prize = std::make_shared<gv::DroppedItem>();
    prize->set_image("data/prize_items/gold_coin");  // no folder: a prize made without its record
    prize->move_to(Point2I(x, y));
    day.farm->dropped_items()[key] = prize;
    return prize;
  }
};

// The prize's picture, as the prize finds it.
Nimb::Image* Coin() { return gv::ResourceManager::instance().get_image("common", "data/prize_items/gold_coin"); }

// A prize's picture centred on (x, y).
Nimb::Rect Box(int x, int y) {
  const int w = Coin()->GetWidth(), h = Coin()->GetHeight();
  return Nimb::Rect(x - w / 2, y - h / 2, w, h);
}

TEST_F(FieldChanges, AStillFieldMarksNothing) {
  EXPECT_EQ(marked(), Nimb::Rect());
  EXPECT_EQ(marked(), Nimb::Rect());
}

TEST_F(FieldChanges, APrizeMarksWhereItCameMovedAndWent) {
  auto prize = prize_at(300, 200);
  ASSERT_NE(Coin(), nullptr);
  const int w = Coin()->GetWidth(), h = Coin()->GetHeight();
  ASSERT_GT(w, 0);
  EXPECT_EQ(marked(), Box(300, 200)) << "it came";
  EXPECT_EQ(marked(), Nimb::Rect()) << "it stands";
  // 40 right and 10 down: the old box and the new one, as one rectangle.
  prize->move_to(Point2I(340, 210));
  EXPECT_EQ(marked(), Nimb::Rect(300 - w / 2, 200 - h / 2, w + 40, h + 10)) << "it moved";
  // Raised above the field's objects it stands in another layer: drawn again where it is.
  prize->set_on_top(true);
  EXPECT_EQ(marked(), Box(340, 210)) << "it rose";
  day.farm->dropped_items().clear();
  EXPECT_EQ(marked(), Box(340, 210)) << "it went";
  EXPECT_EQ(marked(), Nimb::Rect());
}

// Partly past the field's edge, only its pixels on the field are marked.
TEST_F(FieldChanges, APrizeAtTheEdgeMarksOnlyThePixelsOnTheField) {
  auto prize = prize_at(0, 599);
  ASSERT_NE(Coin(), nullptr);
  const int w = Coin()->GetWidth(), h = Coin()->GetHeight();
  EXPECT_EQ(marked(), Nimb::Rect(0, 599 - h / 2, w - w / 2, 600 - (599 - h / 2)));
}

// A debug view draws over the whole field and follows the pests' paths: it is all marked.
TEST_F(FieldChanges, ADebugViewMarksTheWholeField) {
  zorel::lumora::Config::app().set("debug/@cheats_enabled", true);
  zorel::lumora::config_keys::cheats_enabled.sync();
  zorel::lumora::Input input;
  zorel::lumora::KeyPressEvent key(input, 79, false);  // O: the obstacles
  field->process_event(key);
  EXPECT_EQ(marked(), Nimb::Rect(0, 0, 800, 600));
  EXPECT_EQ(marked(), Nimb::Rect(0, 0, 800, 600));
}

struct FieldParts : FieldChanges {
  // The field drawn into a grey picture, only inside `part` when one is given.
  std::unique_ptr<Nimb::MemoryImage> draw(const Nimb::Rect* part = nullptr) {
    auto canvas = hudtest::solid(800, 600, 0xFF808080);
    Nimb::Graphics g(canvas.get());
    if (part) g.ClipRect(*part);
    field->on_draw(&g);
    return canvas;
  }
  int drawers_in(const Nimb::Rect& part) {
    draw(&part);
    return field->drawers_drawn();
  }
};

void expect_same_inside(Nimb::MemoryImage& got, Nimb::MemoryImage& want, const Nimb::Rect& part) {
  int differ = 0;
  for (int y = part.y; y < part.y + part.height; ++y)
    for (int x = part.x; x < part.x + part.width; ++x)
      if (hudtest::pixel(got, x, y) != hudtest::pixel(want, x, y)) ++differ;
  EXPECT_EQ(differ, 0) << part.x << "," << part.y << " " << part.width << "x" << part.height;
}

// A coin far from a part is not run there; one inside it is, once; the whole field runs both.
TEST_F(FieldParts, APartRunsOnlyTheDrawersMeetingIt) {
  prize_at(300, 200, 1);
  field->mark_changes();
  const Nimb::Rect part = Box(300, 200);
  const int with_one = drawers_in(part);
  const int whole_with_one = drawers_in(Nimb::Rect(0, 0, 800, 600));
  prize_at(600, 450, 2);  // far from the part
  field->mark_changes();
  EXPECT_EQ(drawers_in(part), with_one);
  EXPECT_EQ(drawers_in(Nimb::Rect(0, 0, 800, 600)), whole_with_one + 1);
  day.farm->dropped_items().erase(1);
  field->mark_changes();
  EXPECT_EQ(drawers_in(part), with_one - 1);
  EXPECT_LT(with_one, whole_with_one);
}

// Parts over a coin, across its edge, beside it, over a coin partly past the field's edge, and
// the whole field: each has the pixels of the whole field drawn at once.
TEST_F(FieldParts, APartHasTheWholeFieldsPixels) {
  prize_at(300, 200, 1);
  prize_at(305, 210, 2);  // overlapping the first
  prize_at(790, 595, 3);  // partly past the field's edge
  field->mark_changes();
  auto whole = draw();
  const Nimb::Rect c = Box(300, 200);
  const Nimb::Rect parts[] = {c,
                              Nimb::Rect(c.x + c.width - 3, c.y + 5, 10, 10),
                              Nimb::Rect(c.x + c.width + 20, c.y, 30, 30),
                              Box(790, 595).Intersection(Nimb::Rect(0, 0, 800, 600)),
                              Nimb::Rect(0, 0, 800, 600)};
  for (const Nimb::Rect& part : parts) {
    auto got = draw(&part);
    expect_same_inside(*got, *whole, part);
  }
}

// A coin that came after the field last noted its drawers is run in a part over it.
TEST_F(FieldParts, ADrawerNotNotedYetIsRun) {
  field->mark_changes();
  prize_at(400, 300, 1);
  auto whole = draw();
  const Nimb::Rect part = Box(400, 300);
  auto got = draw(&part);
  expect_same_inside(*got, *whole, part);
  const int before_noted = field->drawers_drawn();
  field->mark_changes();
  EXPECT_EQ(drawers_in(part), before_noted);
}

// A press may change drawers before the next update notes them: until then a part runs them all.
TEST_F(FieldParts, APressRunsEveryDrawerUntilTheLooksAreNoted) {
  prize_at(300, 200, 1);
  field->mark_changes();
  const Nimb::Rect part = Box(300, 200);
  const int culled = drawers_in(part), all = drawers_in(Nimb::Rect(0, 0, 800, 600));
  ASSERT_LT(culled, all);
  zorel::lumora::Input input;
  zorel::lumora::SelectPressEvent press(input);
  field->process_event(press);  // at (0, 0): it may start the helper, who is drawn too
  const Nimb::Rect whole(0, 0, 800, 600);
  EXPECT_EQ(drawers_in(part), drawers_in(whole));
  field->mark_changes();
  EXPECT_LT(drawers_in(part), drawers_in(whole));
}

// An input taken by another control (a power-up's button, the well) may change a drawer before
// the next update notes it: a part over where the drawer went then has the whole field's pixels.
// A move only changes the cursor, so the part still runs only the drawers meeting it.
TEST_F(FieldParts, AnInputTakenElsewhereRunsEveryDrawerUntilTheLooksAreNoted) {
  zorel::lumora::Input input;
  zorel::lumora::SelectPressEvent press(input);
  zorel::lumora::SelectReleaseEvent release(input);
  zorel::lumora::KeyPressEvent key(input, 65, false);
  zorel::lumora::PositionEvent move(input, Point2I(1, 0));
  struct Case {
    const char* name;
    zorel::lumora::events::Event& event;
    bool runs_all;
  };
  const Case cases[] = {{"press", press, true}, {"release", release, true}, {"key", key, true}, {"move", move, false}};
  for (const Case& c : cases) {
    auto prize = prize_at(300, 200, 1);
    field->mark_changes();
    c.event.set_acceptor(&day.root);  // taken by another control
    field->process_event(c.event);
    prize->move_to(Point2I(600, 450));  // what the other control's action did
    const Nimb::Rect part = Box(600, 450);
    auto whole = draw();
    auto got = draw(&part);
    const int in_part = field->drawers_drawn(), in_whole = drawers_in(Nimb::Rect(0, 0, 800, 600));
    if (c.runs_all) {
      expect_same_inside(*got, *whole, part);
      EXPECT_EQ(in_part, in_whole) << c.name;
    } else {
      EXPECT_LT(in_part, in_whole) << c.name;
    }
    day.farm->dropped_items().erase(1);
  }
}

}  // namespace
