// The logo screen: without pictures it finishes at its first update, and however often the
// fader reports the end it leaves once, for one loading screen.
#include <gtest/gtest.h>

#include "game/app/ScreenHolders.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/LogoScreen.h"
#include "tests/game/frontend/FrontEndKit.h"

namespace gv = zorel::green_vale;

namespace {

struct Logo : fronttest::FrontEnd {
  void SetUp() override {
    FrontEnd::SetUp();
    resources->add_image("root/loading/progress", 64, 8);
    resources->add_font("root/loading/font");
    set("root/loading", "bugs", "");
  }
  void TearDown() override {
    gv::front_end_screens().delete_all();
    resources->DeleteResources("");  // the bar's picture is an image of the application
    FrontEnd::TearDown();
  }
};

}  // namespace

TEST_F(Logo, WithoutPicturesItLeavesOnceForOneLoadingScreen) {
  gv::show_logo(session.get());
  auto* logo = dynamic_cast<gv::LogoScreen*>(gv::front_end_screens().logo.get());
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->logos_left(), 0);
  system().calculate();  // the push, then the first update finds the sequence empty
  EXPECT_TRUE(logo->is_finished());
  zorel::screens::Screen* loading = gv::front_end_screens().loading.get();
  ASSERT_NE(loading, nullptr);
  // The fader reports the end again at every update while it is still there.
  logo->on_calculate();
  logo->on_calculate();
  EXPECT_EQ(gv::front_end_screens().loading.get(), loading);
  EXPECT_EQ(system().stack().size(), 1u);  // the pop and the push are still queued
}
