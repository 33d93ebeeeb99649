// Screens drawn through the 3-D path on OpenGL (surfaceless EGL, no window) and in software
// beside it: a screen with an image background under a centred modal dialog with its shade,
// and the same screen greyed by its inactive drawer. The two agree within the tolerance the
// display tests allow translucent and tinted draws (three steps a channel).
#include "engine/gfx3d/GLScene.h"

#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/gui/StaticFillRect.h"
#include "core/lumora/screens/BasicScreen.h"
#include "core/lumora/screens/InactiveScreenDrawer.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/widget/WidgetManager.h"

namespace {

using namespace zorel::lumora;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

class PaintedScreen : public BasicScreen {
 public:
  PaintedScreen(ScreenSystem* system, Nimb::Color colour) : BasicScreen(system, std::string()), colour_(colour) {}
  void draw(Nimb::Graphics* g) override {
    g->SetColor(colour_);
    g->FillRect(4, 4, control()->dimensions().width() - 8, control()->dimensions().height() - 8);
  }

 private:
  Nimb::Color colour_;
};

class ScreensGL : public gl3d::GLScene {
 protected:
  void SetUp() override {
    GLScene::SetUp();
    if (IsSkipped()) return;
    set_screen_dimensions(gl3d::kW, gl3d::kH);
    manager = std::make_unique<Nimb::WidgetManager>(nullptr);
    manager->Resize(Nimb::Rect(0, 0, gl3d::kW, gl3d::kH), Nimb::Rect(0, 0, gl3d::kW, gl3d::kH));
    system = std::make_unique<ScreenSystem>(manager.get());
    base = std::make_unique<PaintedScreen>(system.get(), Nimb::Color(250, 200, 40, 160));
    base->control()->set_dimensions(Dimensions2I(gl3d::kW, gl3d::kH));
    dynamic_cast<ScreenControl*>(base->control())->set_background_image(Picture(gl3d::kW, gl3d::kH, false, 61));
    dialog = std::make_unique<PaintedScreen>(system.get(), Nimb::Color(40, 120, 200));
    dialog->control()->set_dimensions(Dimensions2I(61, 41));
    system->push_screen(base.get());
    system->push_modal_screen(dialog.get());
    system->calculate();
  }
  void TearDown() override {
    dialog.reset();
    base.reset();
    system.reset();
    manager.reset();
    GLScene::TearDown();
  }

  void draw_both() {
    Nimb::Graphics g3(screen.get()), gs(soft.get());
    manager->DrawWidgetsTo(&g3);
    manager->DrawWidgetsTo(&gs);
  }

  std::unique_ptr<Nimb::WidgetManager> manager;
  std::unique_ptr<ScreenSystem> system;
  std::unique_ptr<PaintedScreen> base, dialog;
};

TEST_F(ScreensGL, ImageBackgroundUnderACentredModalDialogWithItsShade) {
  EXPECT_EQ(dialog->control()->position(), Point2I(80 - 30, 60 - 20));
  EXPECT_TRUE(dialog->overlay()->is_visible());
  draw_both();
  const auto gl = ReadScreen(), sw = Soft();
  const auto d = Compare(gl, sw, 3);
  EXPECT_EQ(d.over, 0) << "largest channel difference " << d.largest;
  // Inside the dialog its own colour stands opaque, drawn above the shade.
  EXPECT_EQ(sw[size_t(60) * gl3d::kW + 80] & 0xFFFFFF, 0x2878C8u);
  // Outside it the background shows through the black shade of opacity 128: about half.
  const uint32_t raw = static_cast<Nimb::MemoryImage*>(dynamic_cast<ScreenControl*>(base->control())->background_image())->GetBits()[2 * gl3d::kW + 2];
  for (int s = 0; s < 24; s += 8) {
    const int shaded = int((sw[size_t(2) * gl3d::kW + 2] >> s) & 0xFF), plain = int((raw >> s) & 0xFF);
    EXPECT_NEAR(shaded, plain * 127 / 255, 2) << s;
  }
}

TEST_F(ScreensGL, TheGreyPictureOfTheCoveredScreenFadesInAlike) {
  InactiveScreenDrawer_BlackAndWhite drawer(base.get(), "root/none");
  drawer.set_dimensions(Dimensions2I(gl3d::kW, gl3d::kH));
  drawer.on_calculate(0.4f);  // 0.4 s of 1 s: opacity 102
  ASSERT_NE(drawer.picture(), nullptr);
  draw_both();
  const auto d = Compare(ReadScreen(), Soft(), 3);
  EXPECT_EQ(d.over, 0) << "largest channel difference " << d.largest;
  drawer.remove_from_parent();
}

}  // namespace
