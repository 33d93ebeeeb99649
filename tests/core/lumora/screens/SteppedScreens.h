#pragma once
// A widget manager and screen system over an 800x600 memory image, stepped as the application
// steps them: one fixed update, then the draw pass, which tells whether anything was drawn.
#include <cstdint>
#include <string>
#include <vector>

#include "../gui/gui_test_util.h"
#include "core/lumora/screens/BasicScreen.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/WidgetManager.h"

namespace stepped_screens {

// An application whose display is (or is not) on the 3-D path, stepped every 10 ms.
class SteppedApp : public gui_test::QuietApp {
 public:
  explicit SteppedApp(bool three_d = false) : three_d_(three_d) { mUpdateAppStepTime = 10; }
  bool Is3DAccelerated() override { return three_d_; }

 private:
  bool three_d_;
};

// A screen over the whole 800x600 area, painted grey (200, 200, 200).
class GreyScreen : public zorel::lumora::BasicScreen {
 public:
  explicit GreyScreen(zorel::lumora::ScreenSystem* system) : BasicScreen(system, std::string()) {
    control()->set_position(zorel::math::Point2I(0, 0));
    control()->set_dimensions(zorel::math::Dimensions2I(800, 600));
  }
  void draw(Nimb::Graphics* g) override {
    g->SetColor(Nimb::Color(200, 200, 200, 255));
    g->FillRect(0, 0, 800, 600);
  }
};

struct SteppedScreens {
  SteppedApp app;
  Nimb::WidgetManager manager{&app};
  zorel::lumora::ScreenSystem system{&manager};
  Nimb::MemoryImage screen;

  explicit SteppedScreens(bool three_d = false) : app(three_d) {
    manager.Resize(Nimb::Rect(0, 0, 800, 600), Nimb::Rect(0, 0, 800, 600));
    zorel::lumora::set_screen_dimensions(800, 600);
    screen.Create(800, 600);
    manager.image = &screen;
  }
  ~SteppedScreens() {
    manager.image = nullptr;
    while (!manager.widgets.empty()) manager.RemoveWidget(manager.widgets.front());
  }

  // One fixed update as the application runs it, then its draw pass: true when drawn.
  bool step() {
    manager.UpdateFrame();
    system.calculate();
    return manager.DrawScreen();
  }
  // The updates (counted from 1) among the next n that drew.
  std::vector<int> drawn_steps(int n) {
    std::vector<int> drawn;
    for (int i = 1; i <= n; ++i)
      if (step()) drawn.push_back(i);
    return drawn;
  }
  uint32_t pixel(int x, int y) { return screen.GetBits()[y * 800 + x] & 0xFFFFFF; }
};

}  // namespace stepped_screens
