// The cursor of each interaction mode: its picture drawn at the mouse plus the offset, and
// the engine cursor number that follows the mode whether custom cursors are on or not.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/lumora/gui/gui_test_util.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/Widget.h"
#include "engine/widget/WidgetManager.h"
#include "game/app/CursorManager.h"
#include "game/app/FarmScreenSystem.h"
#include "tests/game/hud/HudTestKit.h"

using hudtest::near;
using hudtest::pixel;
using zorel::green_vale::CursorManager;
using zorel::math::Point2I;

namespace {

const uint32_t kBlack = 0xFF000000;

struct Cursors : ::testing::Test {
  gui_test::QuietApp app;
  hudtest::Properties properties;
  hudtest::Pictures pictures;
  std::unique_ptr<Nimb::MemoryImage> canvas;
  // Each cursor picture a 4 x 4 square of its own colour.
  const std::map<std::string, uint32_t> colours = {
      {"normal", 0xFF00FF00}, {"select", 0xFF0000FF},      {"pour", 0xFF00FFFF},
      {"attack", 0xFFFF0000}, {"attack_rake", 0xFFFFFF00}, {"talk", 0xFFFF00FF}};

  Cursors() {
    for (const auto& c : colours) pictures.add("data/cursors/" + c.first, hudtest::solid(4, 4, c.second));
  }
  // Draws over a fresh black canvas; the colour of the square's top-left corner at (x, y),
  // checked to be the only thing drawn.
  void draw(CursorManager& cursor) {
    canvas = hudtest::solid(40, 40, kBlack);
    Nimb::Graphics g(canvas.get());
    cursor.draw(&g);
  }
  bool nothing_drawn() {
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        if (pixel(*canvas, x, y) != kBlack) return false;
    return true;
  }
  // The 4 x 4 square of the named cursor at (x, y), and black around it.
  ::testing::AssertionResult square_at(const std::string& name, int x, int y) {
    const uint32_t c = colours.at(name);
    for (int dy = -1; dy <= 4; ++dy) {
      for (int dx = -1; dx <= 4; ++dx) {
        const bool inside = dx >= 0 && dx < 4 && dy >= 0 && dy < 4;
        const uint32_t p = pixel(*canvas, x + dx, y + dy);
        if (inside ? !near(p, c) : p != kBlack)
          return ::testing::AssertionFailure() << name << " wrong at " << x + dx << "," << y + dy;
      }
    }
    return ::testing::AssertionSuccess();
  }
};

}  // namespace

TEST(CursorModes, NamesAndEngineCursors) {
  const struct {
    int mode;
    const char* name;
    int engine;
  } cases[] = {{-1, "", 11},           {0, "", 11},          {1, "normal", 0}, {2, "gather_product", 1},
               {3, "select", 1},       {4, "select_helper", 1}, {5, "pour", 10}, {6, "attack", 5},
               {7, "buy", 1},          {8, "sell", 1},       {9, "talk", 1},   {10, "helper_pour", 1},
               {11, "", 11}};
  for (const auto& c : cases) {
    EXPECT_EQ(zorel::green_vale::cursor_mode_name(c.mode), c.name) << c.mode;
    EXPECT_EQ(zorel::green_vale::engine_cursor_for_mode(c.mode), c.engine) << c.mode;
  }
}

TEST_F(Cursors, OffTheEngineCursorStillFollowsTheModeButNothingIsDrawn) {
  CursorManager cursor;
  EXPECT_FALSE(cursor.is_enabled());
  cursor.set_position(Point2I(10, 10));
  cursor.set_mode(5);
  EXPECT_EQ(app.GetCursor(), 10);  // pouring: the wait cursor
  ASSERT_NE(cursor.current(), nullptr);
  EXPECT_NE(cursor.current()->image, nullptr);  // loaded on first use all the same
  draw(cursor);
  EXPECT_TRUE(nothing_drawn());
  cursor.set_mode(6);
  EXPECT_EQ(app.GetCursor(), 5);  // attacking: the four-way arrow
}

TEST_F(Cursors, OnThePictureIsDrawnAtTheMousePlusItsOffset) {
  properties.set("root/cursors/normal", "offset", "-2; -3");
  CursorManager cursor;
  cursor.enable(true);
  EXPECT_TRUE(cursor.is_enabled());
  EXPECT_EQ(cursor.mode(), 1);
  EXPECT_EQ(app.GetCursor(), 0);
  cursor.set_position(Point2I(10, 10));
  draw(cursor);
  EXPECT_TRUE(square_at("normal", 8, 7));
  // An edit of the offset follows.
  properties.set("root/cursors/normal", "offset", "0; 0");
  draw(cursor);
  EXPECT_TRUE(square_at("normal", 10, 10));
}

TEST_F(Cursors, TheCurrentModeIsKeptEvenWhenTheWeaponChanged) {
  CursorManager cursor;
  cursor.enable(true);
  cursor.set_position(Point2I(20, 20));
  cursor.set_mode(6);  // no weapon cursor: "attack"
  draw(cursor);
  EXPECT_TRUE(square_at("attack", 20, 20));
  cursor.set_weapon_cursor("attack_rake");
  cursor.set_mode(6);
  draw(cursor);
  EXPECT_TRUE(square_at("attack", 20, 20));
  cursor.set_mode(1);
  cursor.set_mode(6);
  draw(cursor);
  EXPECT_TRUE(square_at("attack_rake", 20, 20));
  EXPECT_EQ(app.GetCursor(), 5);
}

TEST_F(Cursors, ModesOutsideTheTableHideTheCursor) {
  CursorManager cursor;
  cursor.enable(true);
  cursor.set_position(Point2I(20, 20));
  for (int mode : {0, 11, -1}) {
    cursor.set_mode(mode);
    EXPECT_EQ(app.GetCursor(), 11) << mode;
    draw(cursor);
    EXPECT_TRUE(nothing_drawn()) << mode;
  }
  cursor.set_mode(9);  // the table's last-but-one and its edge still have pictures
  draw(cursor);
  EXPECT_TRUE(square_at("talk", 20, 20));
}

TEST_F(Cursors, AHandSetByAButtonSwitchesToSelectAndTheArrowBack) {
  CursorManager cursor;
  cursor.enable(true);
  cursor.set_position(Point2I(5, 5));
  app.SetCursor(1);  // a hovered button
  draw(cursor);
  EXPECT_EQ(cursor.mode(), 3);
  EXPECT_TRUE(square_at("select", 5, 5));
  app.SetCursor(0);  // left for the arrow
  draw(cursor);
  EXPECT_EQ(cursor.mode(), 1);
  EXPECT_TRUE(square_at("normal", 5, 5));
  app.SetCursor(10);  // any other cursor changes nothing
  draw(cursor);
  EXPECT_EQ(cursor.mode(), 1);
  EXPECT_TRUE(square_at("normal", 5, 5));
}

TEST_F(Cursors, SwitchingOffReleasesThePictures) {
  CursorManager cursor;
  cursor.enable(true);
  EXPECT_TRUE(zorel::green_vale::ResourceManager::instance().has_group("cursor"));
  cursor.enable(false);
  EXPECT_FALSE(cursor.is_enabled());
  EXPECT_EQ(cursor.current(), nullptr);
  EXPECT_FALSE(zorel::green_vale::ResourceManager::instance().has_group("cursor"));
  cursor.set_position(Point2I(5, 5));
  draw(cursor);
  EXPECT_TRUE(nothing_drawn());
  // On again: every picture is loaded afresh.
  cursor.enable(true);
  draw(cursor);
  EXPECT_TRUE(square_at("normal", 5, 5));
}

// The cursor control lies over the whole screen in front of it: a move of the mouse draws
// again the area the picture left and the area it takes, nothing else of the screen.
namespace {

class Backdrop : public Nimb::Widget {
 public:
  void Draw(Nimb::Graphics* g) override {
    g->SetColor(Nimb::Color(0, 0, 0, 255));
    g->FillRect(0, 0, width, height);
  }
};

}  // namespace

TEST_F(Cursors, TheCursorControlMarksOnlyWhereThePictureWasAndIs) {
  CursorManager cursor;
  cursor.enable(true);
  Nimb::WidgetManager manager(&app);
  manager.Resize(Nimb::Rect(0, 0, 800, 600), Nimb::Rect(0, 0, 800, 600));
  Nimb::MemoryImage screen;
  screen.Create(800, 600);
  manager.image = &screen;
  Backdrop backdrop;
  backdrop.Resize(0, 0, 800, 600);
  manager.AddWidget(&backdrop);
  zorel::green_vale::CursorCtrl control(&cursor);
  control.set_position(Point2I(0, 0));
  control.set_dimensions(zorel::math::Dimensions2I(800, 600));
  manager.AddWidget(control.widget());
  cursor.set_position(Point2I(10, 10));
  control.on_calculate(0.01f);
  ASSERT_TRUE(manager.DrawScreen());
  EXPECT_TRUE(near(pixel(screen, 10, 10), colours.at("normal")));
  EXPECT_EQ(pixel(screen, 14, 10), kBlack);

  // Everything painted white: what the next pass leaves stays white.
  for (int i = 0; i < 800 * 600; ++i) screen.GetBits()[i] = 0xFFFFFFFFu;
  screen.BitsChanged();
  control.on_calculate(0.01f);  // nothing moved
  EXPECT_FALSE(manager.DrawScreen());
  cursor.set_position(Point2I(30, 20));
  control.on_calculate(0.01f);
  ASSERT_TRUE(manager.DrawScreen());
  // The old square (10..13 x 10..13) and the new (30..33 x 20..23) are drawn, each alone: they
  // lie 16 columns apart, and what lies between them stays as it was.
  const struct {
    int x, y;
    uint32_t argb;
  } cases[] = {{10, 10, kBlack}, {13, 13, kBlack}, {29, 23, 0xFFFFFFFFu}, {20, 15, 0xFFFFFFFFu},
               {14, 13, 0xFFFFFFFFu}, {30, 20, colours.at("normal")},
               {33, 23, colours.at("normal")}, {9, 10, 0xFFFFFFFFu}, {34, 20, 0xFFFFFFFFu},
               {10, 9, 0xFFFFFFFFu}, {30, 24, 0xFFFFFFFFu}, {100, 100, 0xFFFFFFFFu}};
  for (const auto& c : cases)
    EXPECT_TRUE(near(pixel(screen, c.x, c.y), c.argb)) << c.x << "," << c.y << ": " << std::hex
                                                      << pixel(screen, c.x, c.y);
  manager.image = nullptr;
  manager.RemoveWidget(control.widget());
  manager.RemoveWidget(&backdrop);
}
