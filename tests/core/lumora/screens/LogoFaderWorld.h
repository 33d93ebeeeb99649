#pragma once
// The logo fader's tests' world: a skin world, a quiet application, a widget manager and a
// screen system over an 800x600 grey window as the software display has it (a surface image,
// which tints what it stretches), a white 40x30 logo, and a count of finished callbacks.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "../gui/gui_test_util.h"
#include "core/lumora/screens/LogoFaderScreen.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/skins/SkinTestKit.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/swrender/DDImage.h"
#include "engine/swrender/StandaloneDisplay.h"
#include "engine/widget/WidgetManager.h"
#include "platform/DDSurface.h"

namespace logo_fader_world {

class LogoFaderWorld : public ::testing::Test {
 protected:
  skintest::SkinWorld world;
  gui_test::QuietApp app;
  Nimb::WidgetManager manager{&app};
  zorel::lumora::ScreenSystem system{&manager};
  Nimb::StandaloneDisplay display{platform::SurfaceFormat::XRGB8888};
  Nimb::DDImage window{&display};
  int finished = 0;

  LogoFaderWorld() {
    zorel::lumora::set_screen_dimensions(800, 600);
    std::vector<uint32_t> grey(800 * 600, 0xFF808080u);
    window.SetBits(grey.data(), 800, 600, true);
    window.ValidateSurface();
    window.DropMemoryCopies();
  }

  uint32_t pixel(int x, int y) { return window.GetBits()[y * 800 + x]; }
  // The centre pixel's red channel: how far the white logo shows over the black background.
  int centre() { return static_cast<int>(pixel(400, 300) >> 16 & 0xFF); }

  static std::shared_ptr<Nimb::MemoryImage> white_logo() {
    auto logo = std::make_shared<Nimb::MemoryImage>();
    logo->Create(40, 30);
    logo->FillRect(Nimb::Rect(0, 0, 40, 30), Nimb::Color(255, 255, 255, 255), 0);
    return logo;
  }
};

}  // namespace logo_fader_world
