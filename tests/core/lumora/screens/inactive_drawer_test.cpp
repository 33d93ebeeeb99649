// The grey picture of a screen covered by modal screens, the screen pictures it is made from,
// and the small image and path helpers beside them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../gui/gui_test_util.h"
#include "../skins/SkinTestKit.h"
#include "core/Exception.h"
#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/screens/BasicScreen.h"
#include "core/lumora/screens/InactiveScreenDrawer.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/ScreenCapture.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/TriVertex.h"
#include "engine/widget/WidgetManager.h"

namespace inactive_drawer_test {

namespace {

using namespace zorel::lumora;
using zorel::lumora::ScreenSystem;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

// A screen whose picture is one colour over its whole root control.
class PaintedScreen : public BasicScreen {
 public:
  // The colour is packed alpha first, then red, green and blue, so a test can compare one pixel of
  // a picture with the very number it passed in.
  PaintedScreen(ScreenSystem* system, const std::string& path, uint32_t argb) : BasicScreen(system, path), argb_(argb) {}
  void draw(Nimb::Graphics* g) override {
    g->SetColor(Nimb::Color(static_cast<int>(argb_)));
    g->FillRect(0, 0, control()->dimensions().width(), control()->dimensions().height());
  }

 private:
  uint32_t argb_;
};

// Members are built in the order they stand: the manager takes the address of app and the screen
// system that of the manager, so both must be declared before their user.
class DrawerTest : public ::testing::Test {
 protected:
  skintest::SkinWorld world;
  gui_test::QuietApp app;
  Nimb::WidgetManager manager{&app};
  ScreenSystem system{&manager};

  // The skin file has to be named before create_common_skin() loads it. It gives the tests three
  // cases: farm has the drawer enabled, shop has it disabled, and any other path has no entry at
  // all.
  DrawerTest() {
    set_screen_dimensions(800, 600);
    set_common_skin_file(world.write("common.xml",
                                     "<root><farm><InactiveScreenDrawer>"
                                     "<BlackAndWhite enabled=\"true\" alpha_inc_time=\"0.5\"/>"
                                     "</InactiveScreenDrawer></farm>"
                                     "<shop><InactiveScreenDrawer><BlackAndWhite enabled=\"false\"/>"
                                     "</InactiveScreenDrawer></shop></root>"));
    create_common_skin(&world.resources);
  }
  // Runs after the test body's own screens are gone but before the members go, so the skin is
  // released while world still stands. Widgets are taken from the front until none is left, since
  // each removal changes the list being walked.
  ~DrawerTest() override {
    release_common_skin();
    while (!manager.widgets.empty()) manager.RemoveWidget(manager.widgets.front());
  }

  // The caller owns the screen; the system is only handed the raw pointer. The 40x30 size is what
  // the pixel indices below rely on: pixel (x, y) is at y * 40 + x.
  std::unique_ptr<PaintedScreen> make(const std::string& path, uint32_t argb = 0xFF0A141F) {
    auto s = std::make_unique<PaintedScreen>(&system, path, argb);
    s->control()->set_dimensions(Dimensions2I(40, 30));
    return s;
  }
  // Gives null if the root were another kind of control; the tests use the result unchecked.
  static ScreenControl* root(BasicScreen& s) { return dynamic_cast<ScreenControl*>(s.control()); }
};

TEST_F(DrawerTest, OnlyASkinThatEnablesTheDrawerGetsOneAndTheRootAsksOnce) {
  auto farm = make("root/farm"), shop = make("root/shop"), plain = make("root/plain");
  // The first calculation is where a root looks up its drawer, so each root needs one before
  // inactive_drawer() tells anything.
  for (BasicScreen* s : {farm.get(), shop.get(), plain.get()}) root(*s)->on_calculate(0.032f);
  ASSERT_NE(root(*farm)->inactive_drawer(), nullptr);
  EXPECT_FLOAT_EQ(dynamic_cast<InactiveScreenDrawer_BlackAndWhite*>(root(*farm)->inactive_drawer())->alpha_increase_time(),
                  0.5f);
  EXPECT_EQ(root(*farm)->inactive_drawer()->dimensions(), Dimensions2I(40, 30));
  EXPECT_EQ(root(*shop)->inactive_drawer(), nullptr);
  EXPECT_EQ(root(*plain)->inactive_drawer(), nullptr);
  // The enabled file value appears later: the root no longer asks.
  release_common_skin();
  // The same shop path is now enabled. Its root has already asked once and got nothing, so a
  // drawer after the next calculation would mean that it asks again.
  set_common_skin_file(world.write("common2.xml",
                                   "<root><shop><InactiveScreenDrawer><BlackAndWhite enabled=\"true\"/>"
                                   "</InactiveScreenDrawer></shop></root>"));
  create_common_skin(&world.resources);
  root(*shop)->on_calculate(0.032f);
  EXPECT_EQ(root(*shop)->inactive_drawer(), nullptr);
}

// Pushes are followed by calculate() before the stack is looked at; one call serves several
// pushes.
TEST_F(DrawerTest, CoveredMeansOnlyModalScreensAboveAndAtLeastOne) {
  auto base = make("root/a"), dialog = make("root/b"), cover = make("root/c"), second = make("root/d");
  EXPECT_FALSE(is_covered_by_modal_screens(base.get()));  // not on the stack
  system.push_screen(base.get());
  system.calculate();
  EXPECT_FALSE(is_covered_by_modal_screens(base.get()));
  system.push_modal_screen(dialog.get());
  system.calculate();
  EXPECT_TRUE(is_covered_by_modal_screens(base.get()));
  // The dialog is modal itself but has nothing above it, and only what lies above counts.
  EXPECT_FALSE(is_covered_by_modal_screens(dialog.get()));
  // The stack becomes a, b (modal), c (plain), d (modal). Seen from a, the plain c breaks the run
  // of modal screens; seen from c, there is only d above.
  system.push_screen(cover.get());
  system.push_modal_screen(second.get());
  system.calculate();
  // A plain screen lies between: not covered, even with a modal one further up.
  EXPECT_FALSE(is_covered_by_modal_screens(base.get()));
  EXPECT_TRUE(is_covered_by_modal_screens(cover.get()));
}

TEST_F(DrawerTest, TheGreyPictureFadesInOverHalfASecondAndGoesWhenUncovered) {
  auto farm = make("root/farm", 0xFF0A141F), dialog = make("root/b");
  system.push_screen(farm.get());
  system.calculate();
  root(*farm)->on_calculate(0.032f);
  auto* drawer = dynamic_cast<InactiveScreenDrawer_BlackAndWhite*>(root(*farm)->inactive_drawer());
  ASSERT_NE(drawer, nullptr);
  // With nothing above the screen, a calculation makes no picture, however much time it is given.
  drawer->on_calculate(0.1f);
  EXPECT_EQ(drawer->picture(), nullptr);

  system.push_modal_screen(dialog.get());
  system.calculate();
  // One calculation both makes the picture and advances the fade: 0.1 / 0.5 x 255 = 51.
  drawer->on_calculate(0.1f);
  ASSERT_NE(drawer->picture(), nullptr);
  EXPECT_NEAR(drawer->picture_alpha(), 51.0f, 0.01f);  // 0.1 s of 0.5 s
  // The picture holds the screen's own drawing, greyed: (10 + 20 + 31) / 3 = 20.
  EXPECT_EQ(drawer->picture()->GetBits()[5 * 40 + 5], 0xFF141414u);
  // Four more steps bring the total to 0.5 s, the full fade. The step after them would give 306
  // and has to stop at 255.
  for (int i = 0; i < 4; ++i) drawer->on_calculate(0.1f);
  EXPECT_FLOAT_EQ(drawer->picture_alpha(), 255.0f);
  drawer->on_calculate(0.1f);
  EXPECT_FLOAT_EQ(drawer->picture_alpha(), 255.0f);

  system.pop_screen();
  system.calculate();
  // The picture goes in the first calculation after the uncovering; there is no fade out.
  drawer->on_calculate(0.1f);
  EXPECT_EQ(drawer->picture(), nullptr);
}

TEST_F(DrawerTest, ACoveredScreenWithADrawerIsNotDrawnByItsRoot) {
  auto farm = make("root/farm", 0xFFFF0000), dialog = make("root/b");
  system.push_screen(farm.get());
  system.push_modal_screen(dialog.get());
  system.calculate();
  // A step of no time is enough to create the drawer.
  root(*farm)->on_calculate(0.0f);
  Nimb::MemoryImage target;
  target.Create(40, 30);
  Nimb::Graphics g(&target);
  root(*farm)->on_draw(&g);
  // Still the zero of the fresh image: the root left the drawing to its drawer.
  EXPECT_EQ(target.GetBits()[0], 0u);
  // The stack is unchanged and the screen still covered, so the drawer alone decides whether the
  // root draws.
  root(*farm)->disable_inactive_drawer();
  root(*farm)->on_draw(&g);
  EXPECT_EQ(target.GetBits()[0], 0xFFFF0000u);
}

TEST_F(DrawerTest, AHiddenScreenIsPicturedAndHiddenAgain) {
  auto farm = make("root/x", 0xFF336699);
  farm->control()->set_visible(false);
  // The caller owns the returned image. The control has to be hidden again afterwards, or taking a
  // picture would bring a hidden screen into view.
  std::unique_ptr<Nimb::MemoryImage> picture(create_screen_image(farm.get()));
  EXPECT_EQ(picture->GetWidth(), 40);
  EXPECT_EQ(picture->GetHeight(), 30);
  // The last pixel, index 1199 of 1200, shows that the painting reaches the far corner.
  EXPECT_EQ(picture->GetBits()[29 * 40 + 39], 0xFF336699u);
  EXPECT_FALSE(farm->control()->is_visible());
}

TEST(ImageHelpers, GreyIsTheMeanOfTheThreeColoursWithAlphaKept) {
  Nimb::MemoryImage image;
  // The sums are divided as whole numbers and rounded down. White sums to 765, more than a byte
  // holds, and must still give 255; the third pixel is greyed although its alpha is 0.
  const uint32_t px[] = {0x800A141F, 0xFFFFFFFF, 0x00010203, 0xFF000001};
  image.SetBits(px, 2, 2, true);
  convert_to_grey(&image);
  EXPECT_EQ(image.GetBits()[0], 0x80141414u);  // (10, 20, 31) -> 20
  EXPECT_EQ(image.GetBits()[1], 0xFFFFFFFFu);
  EXPECT_EQ(image.GetBits()[2], 0x00020202u);
  EXPECT_EQ(image.GetBits()[3], 0xFF000000u);  // 1 / 3 -> 0
}

TEST(ImageHelpers, NextPowerOfTwo) {
  const int cases[][2] = {{800, 1024}, {600, 1024}, {512, 512}, {513, 1024}, {511, 512}, {0, 1}, {1, 1}, {2, 2}, {3, 4}};
  for (const auto& c : cases) {
    // The function changes its argument in place, so it gets a copy. A power of two stays as it
    // is, and 0 becomes 1.
    int v = c[0];
    next_power_of_two(v);
    EXPECT_EQ(v, c[1]) << c[0];
  }
}

// The path is cut after its last slash of either kind, so folder and name joined give the path
// back. The title loses only what follows the last dot: a.b.jpg becomes a.b.
TEST(ImageHelpers, PathPieces) {
  const struct {
    const char *path, *folder, *name, *title;
  } cases[] = {{"data/pics/tree.png", "data/pics/", "tree.png", "tree"},
               {"data\\pics\\a.b.jpg", "data\\pics\\", "a.b.jpg", "a.b"},
               {"plain", "", "plain", "plain"},
               {"dir/", "dir/", "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(path_folder(c.path), c.folder) << c.path;
    EXPECT_EQ(path_file_name(c.path), c.name) << c.path;
    EXPECT_EQ(path_title(c.path), c.title) << c.path;
  }
}

// The second argument is resized in place and the offset that centres it is returned. The smaller
// ratio wins: 800 / 400 = 2 and 600 / 400 = 1.5 give 600 x 600, and the 200 left over in width are
// halved to 100.
TEST(ImageHelpers, FitSizeKeepsProportionsAndCentres) {
  Dimensions2I size(400, 400);
  EXPECT_EQ(fit_size(Dimensions2I(800, 600), size), Point2I(100, 0));
  EXPECT_EQ(size, Dimensions2I(600, 600));
  Dimensions2I wide(300, 100);
  EXPECT_EQ(fit_size(Dimensions2I(100, 100), wide), Point2I(0, 33));  // 100 x 33, (100 - 33) / 2
  EXPECT_EQ(wide, Dimensions2I(100, 33));
}

// Half of 255 is 127.5 and rounds up to 128. With equal or reversed bounds random_between()
// returns the first one.
TEST(ImageHelpers, AlphaColourIsClampedWhite) {
  EXPECT_EQ(alpha_color(0.5f), Nimb::Color(255, 255, 255, 128));
  EXPECT_EQ(alpha_color(-1.0f), Nimb::Color(255, 255, 255, 0));
  EXPECT_EQ(alpha_color(2.0f), Nimb::Color(255, 255, 255, 255));
  EXPECT_EQ(random_between(3.0f, 3.0f), 3.0f);
  EXPECT_EQ(random_between(5.0f, 1.0f), 5.0f);
  const float r = random_between(1.0f, 2.0f);
  EXPECT_GE(r, 1.0f);
  EXPECT_LE(r, 2.0f);
}

// Keeps the triangles handed to it.
class TriangleRecorder : public Nimb::MemoryImage {
 public:
  std::vector<Nimb::TriVertex> vertices;
  // Stands in for the real drawing, so no pixel is touched. Vertices are stored flat, three to a
  // triangle: 0 to 2 are the first triangle, 3 to 5 the second.
  void BltTrianglesTex(Nimb::Image*, const Nimb::TriVertex (*triangles)[3], int count, const Nimb::Rect&,
                       const Nimb::Color&, int, float, float, bool) override {
    for (int i = 0; i < count; ++i)
      for (int k = 0; k < 3; ++k) vertices.push_back(triangles[i][k]);
  }
};

TEST(ImageHelpers, TransformedDrawPlacesTheCornersThroughTheMatrixHalfAPixelUpAndLeft) {
  Nimb::MemoryImage image;
  image.Create(16, 8);
  const struct {
    // Corners run top left, top right, bottom left, then bottom right, bottom left, top right. The
    // half pixel comes off after the matrix: the right edge of the scaled case is 4 x 2 + 10 - 0.5
    // = 17.5, not a doubled 3.5.
    float m[16];
    float x[6], y[6];
  } cases[] = {
      // Identity: (-0.5, -0.5) to (w - 0.5, h - 0.5) for a 4 x 2 source rectangle.
      {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
       {-0.5f, 3.5f, -0.5f, 3.5f, -0.5f, 3.5f},
       {-0.5f, -0.5f, 1.5f, 1.5f, 1.5f, -0.5f}},
      // Scaled by two and moved by (10, 20): the translation is the last row.
      {{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 10, 20, 0, 1},
       {9.5f, 17.5f, 9.5f, 17.5f, 9.5f, 17.5f},
       {19.5f, 19.5f, 23.5f, 23.5f, 23.5f, 19.5f}},
  };
  for (const auto& c : cases) {
    TriangleRecorder target;
    target.Create(4, 4);
    Nimb::Graphics g(&target);
    // The source rectangle starts at (4, 2), yet that offset shows only in the texture
    // coordinates; the drawn corners start from zero.
    DrawImageTransform3F(&g, &image, Nimb::Rect(4, 2, 4, 2), c.m);
    ASSERT_EQ(target.vertices.size(), 6u);
    for (int k = 0; k < 6; ++k) {
      EXPECT_FLOAT_EQ(target.vertices[k].x, c.x[k]) << k;
      EXPECT_FLOAT_EQ(target.vertices[k].y, c.y[k]) << k;
      EXPECT_EQ(target.vertices[k].color, 0u);
    }
    // Texture corners: u from 4 / 16 to 8 / 16, v from 2 / 8 to 4 / 8.
    EXPECT_FLOAT_EQ(target.vertices[0].tu, 0.25f);
    EXPECT_FLOAT_EQ(target.vertices[0].tv, 0.25f);
    // Vertex 3 is the bottom right corner, opposite vertex 0, so the two together fix the whole
    // texture rectangle.
    EXPECT_FLOAT_EQ(target.vertices[3].tu, 0.5f);
    EXPECT_FLOAT_EQ(target.vertices[3].tv, 0.5f);
  }
}

TEST(ImageHelpers, CaptureRefusesAnImageOfAnotherSizeThanTheWindow) {
  gui_test::QuietApp app;
  // Each size misses 800x600 by one pixel in one direction, one too small and one too large, so
  // both width and height must be compared exactly.
  for (const Dimensions2I& d : {Dimensions2I(800, 599), Dimensions2I(801, 600)}) {
    Nimb::MemoryImage image;
    image.Create(d.width(), d.height());
    try {
      capture_screen(&image);
      ADD_FAILURE() << "no error for " << d.width() << "x" << d.height();
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find("Attempt to capture the screen in the invalid size of the image"),
                std::string::npos);
    }
    // The refusal has to come before anything is written: the first pixel keeps its zero.
    EXPECT_EQ(image.GetBits()[0], 0u);
  }
}

}  // namespace

}  // namespace inactive_drawer_test
