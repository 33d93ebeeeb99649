// The developer's tools over a small test screen: four boxes whose rectangles live in the
// property store, the visual holder editor switched on over them (the box under the mouse
// framed, one box dragged to a new place, a second drag undone with Ctrl+Z), and the
// statistics panel (F3) in the bottom-right corner.
//
//   devtoolsdemo [-shot=<file.png>]
//
// With -shot the screen is written as PNG while the drag is under way, and once more at the
// end ("_end") with the store's positions printed; the program then ends.
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/LumoraVisualHoldersManager.h"
#include "core/lumora/properties/Properties.h"
#include "core/lumora/properties/Property.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/RectanglePropertyHolder.h"
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SysFont.h"
#include "engine/widget/Widget.h"
#include "engine/widget/WidgetManager.h"
#include "platform/MessagePump.h"
#include "platform/WinMessages.h"
#include "tools/demo/DemoShot.h"

namespace {

using namespace zorel::lumora;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;
using Nimb::Color;

struct Box {
  std::unique_ptr<RectanglePropertyHolder> holder;
  std::wstring label;
  Color color;
};

// The test screen: the boxes drawn where the store says they are.
class BoxScreen : public Nimb::Widget {
 public:
  std::vector<Box>* boxes = nullptr;
  Nimb::Font* font = nullptr;
  void Draw(Nimb::Graphics* g) override {
    g->SetColor(Color(236, 230, 206));
    g->FillRect(0, 0, width, height);
    g->SetFont(font);
    g->SetColor(Color(90, 80, 60));
    g->DrawString(L"Visual holder editor (Ctrl+H) and statistics panel (F3)", 20, 30);
    for (Box& b : *boxes) {
      const Point2I p = b.holder->screen_position();
      const Dimensions2I d = b.holder->get_dimensions();
      g->SetColor(b.color);
      g->FillRect(p.x(), p.y(), d.width(), d.height());
      g->SetColor(Color(255, 255, 255));
      g->DrawString(b.label, p.x() + 8, p.y() + 22);
    }
  }
};

class DevToolsDemo : public Nimb::NimbAppBase {
 public:
  std::string shot_path;

  DevToolsDemo() {
    mCompanyName = "Zorel57";
    mProductName = "Green Vale Developer Tools Demo";
    mTitle = L"Green Vale developer tools";
    mWidth = 800;
    mHeight = 600;
    mAllowSleep = true;
  }

  ~DevToolsDemo() override {
    editor_.deactivate();
    set_visual_holders_manager(nullptr);
    if (mWidgetManager) mWidgetManager->RemoveWidget(&screen_);
    boxes_.clear();
    set_property_managers(nullptr);
  }

  void HandleCmdLineParam(const std::string& name, const std::string& value) override {
    if (name == "-shot") shot_path = value;
    else NimbAppBase::HandleCmdLineParam(name, value);
  }

  void InitHook() override {
    managers_.add(common_property_manager_id, std::make_shared<LumoraPropertyManager>());
    managers_.add(lang_property_manager_id, std::make_shared<LumoraPropertyManager>());
    set_property_managers(&managers_);
    set_visual_holders_manager(&editor_);
    font_.reset(new Nimb::SysFont(this, "DejaVu Sans", 11, 0, true, false, false));
    add_box("root/test_screen/field", 60, 80, 300, 200, L"field", Color(92, 140, 60));
    add_box("root/test_screen/shop", 420, 90, 180, 90, L"shop", Color(60, 120, 200));
    add_box("root/test_screen/well", 420, 220, 120, 120, L"well", Color(170, 120, 70));
    add_box("root/test_screen/status", 60, 330, 300, 40, L"status", Color(180, 70, 60));
    screen_.boxes = &boxes_;
    screen_.font = font_.get();
    screen_.Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(&screen_);
  }

  bool UpdateAppStep(bool* updated = nullptr) override {
    platform::MessageRecord msg;
    while (!mShutdown && platform::PeekMessage(msg)) WndProc(msg.window, msg.message, msg.wParam, msg.lParam);
    return NimbAppBase::UpdateAppStep(updated);
  }

  void UpdateFrames() override {
    NimbAppBase::UpdateFrames();
    script();
  }

 private:
  PropertyManagers managers_;
  LumoraVisualHoldersManager editor_;
  std::vector<Box> boxes_;
  BoxScreen screen_;
  std::unique_ptr<Nimb::Font> font_;

  void add_box(const std::string& name, int x, int y, int w, int h, const std::wstring& label, const Color& c) {
    boxes_.push_back(
        Box{std::make_unique<RectanglePropertyHolder>(name, Point2I(x, y), Dimensions2I(w, h), true), label, c});
  }

  void post(uint32_t message, int x, int y, uintptr_t wparam = 0) {
    platform::PostMessage(mHWnd, message, wparam, platform::MakeLParam(x, y));
  }
  void key(uint32_t message, int vk) { platform::PostMessage(mHWnd, message, static_cast<uintptr_t>(vk), 0); }

  void script() {
    using namespace platform;
    switch (mUpdateCount) {
      case 5: DebugKeyDown(VK_F3); break;  // the statistics panel
      case 10: editor_.activate(); break;  // as Ctrl+H does
      case 20: post(WM_MOUSEMOVE, 480, 280); break;  // over the well
      case 30: post(WM_LBUTTONDOWN, 480, 280); break;
      case 35: post(WM_MOUSEMOVE, 560, 330); break;
      case 40: post(WM_MOUSEMOVE, 620, 380); break;  // the well dragged by (140, 100)
      case 150:
        if (!shot_path.empty()) demo::write_screen_png(mWidgetManager->image, shot_path);
        break;
      case 160: post(WM_LBUTTONUP, 620, 380); break;
      case 170: post(WM_MOUSEMOVE, 500, 120); break;  // the shop dragged away
      case 172: post(WM_LBUTTONDOWN, 500, 120); break;
      case 175: post(WM_MOUSEMOVE, 300, 450); break;
      case 178: post(WM_LBUTTONUP, 300, 450); break;
      case 190: key(WM_CHAR, 26); break;  // Ctrl+Z: the shop goes back
      case 200: post(WM_MOUSEMOVE, 200, 350); break;  // over the status line
      case 250:
        if (!shot_path.empty()) {
          demo::write_screen_png(mWidgetManager->image, demo::shot_path_with(shot_path, "_end"));
          print_store();
          Shutdown();
        }
        break;
      default: break;
    }
  }

  void print_store() {
    for (const Box& b : boxes_) {
      auto record = common_property_manager()->find_properties(b.holder->name());
      auto p = record ? record->find_own_property("position") : nullptr;
      std::printf("%s position = %s\n", b.holder->name().c_str(), p ? p->value().c_str() : "?");
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  DevToolsDemo app;
  app.SetCommandLine(demo::command_line(argc, argv));
  app.Init();
  app.Start();
  return 0;
}
