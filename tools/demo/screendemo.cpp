// Two screens of nested controls on the screen stack: a farm screen (a field of plots inside
// a panel, a button, a status line) and a modal market screen pushed over it, which shades and
// disables the farm but leaves it drawn. Window messages (real ones, and a short script posted
// into the same queue) go to the engine's widgets and to the screen system, which turns them
// into input events for the controls.
//
//   screendemo [-shot=<file.png>]
//
// With -shot the screen image is written as PNG once the script has run (and the farm alone,
// before the market opens, beside it with "_farm" added to the name), and the program ends;
// without it the window stays open for a person to try.
#include <clocale>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/ScreenControl.h"
#include "core/lumora/gui/StaticFillRect.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/Property.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/Screen.h"
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SysFont.h"
#include "engine/res/ImageLib.h"
#include "engine/widget/WidgetManager.h"
#include "platform/MessagePump.h"
#include "platform/WinMessages.h"

namespace {

using namespace zorel::lumora;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;
using Nimb::Color;

Nimb::Font* g_title_font = nullptr;
Nimb::Font* g_text_font = nullptr;

void centered_text(Nimb::Graphics* g, Nimb::Font* font, const std::wstring& text, int width, int y, const Color& c) {
  g->SetFont(font);
  g->SetColor(c);
  g->DrawString(text, (width - font->StringWidth(text)) / 2, y);
}

// A rounded-looking box: a darker rim, a body and a lighter top band, lit from the top left.
void soft_box(Nimb::Graphics* g, int w, int h, const Color& body) {
  auto shade = [](const Color& c, int d) {
    auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    return Color(clamp(c.red + d), clamp(c.green + d), clamp(c.blue + d), c.alpha);
  };
  g->SetColor(shade(body, -50));
  g->FillRect(2, 0, w - 4, h);
  g->FillRect(0, 2, w, h - 4);
  g->SetColor(body);
  g->FillRect(2, 2, w - 4, h - 4);
  g->SetColor(shade(body, 30));
  g->FillRect(4, 3, w - 8, (h - 6) / 3);
}

// Sets a value in a property record, as the property files would hold it.
void layout(const std::string& path, const std::string& position, const std::string& dimensions) {
  LumoraPropertyManager* manager = lang_property_manager();
  zorel::properties::PropertiesPtr record = manager->find_properties(path);
  if (!record) record = manager->create_properties(path);
  record->add_property(std::make_shared<zorel::properties::Property>("position", position));
  record->add_property(std::make_shared<zorel::properties::Property>("dimensions", dimensions));
}

class Status {
 public:
  std::wstring text = L"Click a plot to water it; double-click to harvest; open the market.";
  Control* line = nullptr;
  void set(const std::wstring& t) {
    text = t;
    if (line) line->mark_dirty();
  }
};
Status g_status;

class StatusLine : public Control {
 public:
  explicit StatusLine(Control* parent) : Control(parent, "root/farm_screen/status", lang_property_manager_id) {
    g_status.line = this;
  }
  void on_draw(Nimb::Graphics* g) override {
    g->SetColor(Color(30, 50, 30, 220));
    g->FillRect(0, 0, dimensions().width(), dimensions().height());
    g->SetFont(g_text_font);
    g->SetColor(Color(255, 250, 210));
    g->DrawString(g_status.text, 12, 19);
  }
};

class HintTooltip : public Tooltip {
 public:
  explicit HintTooltip(const std::wstring& text) : text_(text) {
    set_dimensions(Dimensions2I(g_text_font->StringWidth(text) + 16, 26));
  }
  void on_draw(Nimb::Graphics* g) override {
    soft_box(g, dimensions().width(), dimensions().height(), Color(255, 236, 150));
    g->SetFont(g_text_font);
    g->SetColor(Color(70, 50, 10));
    g->DrawString(text_, 8, 18);
  }

 private:
  std::wstring text_;
};

// A labelled button: takes presses over it, lights up under the cursor.
class Button : public Control {
 public:
  Button(Control* parent, const std::string& path, const std::wstring& label, const Color& body,
         std::function<void()> clicked)
      : Control(parent, path, lang_property_manager_id), label_(label), body_(body), clicked_(std::move(clicked)) {}

  EventAcceptResult accept_event(events::Event& e) override {
    return dynamic_cast<PositionEvent*>(&e) != nullptr || under_cursor(e);
  }
  EventProcessResult process_event(events::Event& e) override {
    if (auto* move = dynamic_cast<PositionEvent*>(&e)) {
      bool over = contains_point(move->cursor_position());
      if (over != hover_) {
        hover_ = over;
        mark_dirty();
      }
      return false;
    }
    if (dynamic_cast<SelectPressEvent*>(&e) != nullptr && e.acceptor() == nullptr) {
      clicked_();
      return true;
    }
    return false;
  }
  void on_draw(Nimb::Graphics* g) override {
    const int w = dimensions().width(), h = dimensions().height();
    Color body = hover_ ? Color(body_.red + 25 > 255 ? 255 : body_.red + 25, body_.green + 25 > 255 ? 255 : body_.green + 25,
                               body_.blue + 25 > 255 ? 255 : body_.blue + 25)
                        : body_;
    soft_box(g, w, h, body);
    centered_text(g, g_text_font, label_, w, h / 2 + 6, Color(255, 255, 255));
  }

 private:
  std::wstring label_;
  Color body_;
  std::function<void()> clicked_;
  bool hover_ = false;

  bool under_cursor(events::Event& e) {
    auto* cursor = dynamic_cast<CursorEvent*>(&e);
    return cursor != nullptr && contains_point(cursor->cursor_position());
  }
};

// A bed of the field: dry, watered (a click) or harvested (a double click).
class Plot : public Control {
 public:
  Plot(Control* parent, const std::string& path, int number) : Control(parent, path, lang_property_manager_id), number_(number) {}

  EventAcceptResult accept_event(events::Event& e) override {
    if (dynamic_cast<PositionEvent*>(&e) != nullptr) return true;
    auto* cursor = dynamic_cast<CursorEvent*>(&e);
    return cursor != nullptr && contains_point(cursor->cursor_position());
  }
  EventProcessResult process_event(events::Event& e) override {
    if (auto* move = dynamic_cast<PositionEvent*>(&e)) {
      bool over = contains_point(move->cursor_position());
      if (over != hover_) {
        hover_ = over;
        mark_dirty();
      }
      return false;
    }
    if (dynamic_cast<OpenEvent_*>(&e) != nullptr) {
      state_ = 2;
      g_status.set(L"Plot " + std::to_wstring(number_) + L" harvested (double click: press, then open).");
    } else if (dynamic_cast<SelectPressEvent*>(&e) != nullptr && state_ == 0) {
      state_ = 1;
      g_status.set(L"Plot " + std::to_wstring(number_) + L" watered: the plot took the press before its field.");
    } else {
      return false;
    }
    mark_dirty();
    return true;
  }
  void on_draw(Nimb::Graphics* g) override {
    const int w = dimensions().width(), h = dimensions().height();
    const Color soil[] = {Color(150, 105, 60), Color(95, 62, 35), Color(170, 140, 90)};
    soft_box(g, w, h, soil[state_]);
    // Furrows, and the crop: green shoots, or a basket mark once harvested.
    g->SetColor(state_ == 1 ? Color(70, 45, 25) : Color(120, 80, 45));
    for (int row = 1; row < 4; ++row) g->FillRect(8, row * h / 4, w - 16, 3);
    if (state_ < 2) {
      g->SetColor(state_ == 1 ? Color(70, 190, 70) : Color(120, 170, 70));
      for (int i = 0; i < 4; ++i)
        for (int row = 1; row < 4; ++row) g->FillRect(16 + i * (w - 32) / 3 - 3, row * h / 4 - 9, 6, 9);
    } else {
      g->SetColor(Color(240, 130, 40));
      g->FillRect(w / 2 - 14, h / 2 - 10, 28, 20);
    }
    if (hover_) {
      g->SetColor(Color(255, 255, 200));
      g->DrawRect(1, 1, w - 3, h - 3);
    }
  }

 private:
  int number_;
  int state_ = 0;
  bool hover_ = false;
};

// A panel with a title that takes whatever presses its children leave.
class Panel : public Control {
 public:
  Panel(Control* parent, const std::string& path, const std::wstring& title, const Color& body)
      : Control(parent, path, lang_property_manager_id), title_(title), body_(body) {}
  EventAcceptResult accept_event(events::Event& e) override {
    auto* press = dynamic_cast<SelectPressEvent*>(&e);
    return press != nullptr && contains_point(press->cursor_position());
  }
  EventProcessResult process_event(events::Event& e) override {
    if (e.acceptor() != nullptr) return false;
    g_status.set(L"The " + title_ + L" panel took the press: no control inside it wanted it.");
    return true;
  }
  void on_draw(Nimb::Graphics* g) override {
    soft_box(g, dimensions().width(), dimensions().height(), body_);
    centered_text(g, g_title_font, title_, dimensions().width(), 30, Color(255, 255, 240));
  }

 private:
  std::wstring title_;
  Color body_;
};

class FarmRoot : public ScreenControl {
 public:
  explicit FarmRoot(zorel::screens::Screen* screen) : ScreenControl(screen, "root/farm_screen", lang_property_manager_id) {}
  void on_draw(Nimb::Graphics* g) override {
    const int w = dimensions().width(), h = dimensions().height();
    for (int band = 0; band < 10; ++band) {
      g->SetColor(Color(110 + band * 8, 175 + band * 5, 235));
      g->FillRect(0, band * 10, w, 10);
    }
    g->SetColor(Color(108, 170, 80));
    g->FillRect(0, 100, w, h - 100);
    g->SetColor(Color(96, 156, 70));
    for (int row = 0; row < 10; ++row) g->FillRect(0, 120 + row * 48, w, 8);
    centered_text(g, g_title_font, L"Green Vale: screens and controls", w, 50, Color(255, 255, 255));
  }
};

class MarketRoot : public ScreenControl {
 public:
  explicit MarketRoot(zorel::screens::Screen* screen)
      : ScreenControl(screen, "root/market_screen", lang_property_manager_id) {}
  // The whole screen is the modal's: presses outside the dialog stop here.
  EventAcceptResult accept_event(events::Event& e) override { return dynamic_cast<SelectPressEvent*>(&e) != nullptr; }
};

// A screen owning its control tree; the tree takes input only while the screen is enabled.
class DemoScreen : public zorel::screens::Screen {
 public:
  using Screen::Screen;
  std::unique_ptr<ScreenControl> root;
  std::vector<std::unique_ptr<Control>> controls;  // children, deleted before the root
  ~DemoScreen() override {
    controls.clear();
    root.reset();
  }
  void on_enable() override { root->set_enabled(true); }
  void on_disable() override { root->set_enabled(false); }
  template <typename T, typename... A>
  T* make(A&&... args) {
    controls.push_back(std::make_unique<T>(std::forward<A>(args)...));
    return static_cast<T*>(controls.back().get());
  }
};

// Puts a pushed screen's tree into the engine's widgets and takes it out on pop.
class DemoScreenSystem : public ScreenSystem {
 public:
  using ScreenSystem::ScreenSystem;
  void on_push_screen(zorel::screens::Screen* s) override { add(s); }
  void on_push_modal_screen(zorel::screens::Screen* s) override { add(s); }
  void on_pop_screen() override {
    if (auto* s = dynamic_cast<DemoScreen*>(top_screen())) widget_manager()->RemoveWidget(s->root->widget());
  }

 private:
  void add(zorel::screens::Screen* s) {
    if (auto* d = dynamic_cast<DemoScreen*>(s)) widget_manager()->AddWidget(d->root->widget());
  }
};

class ScreenDemo : public Nimb::NimbAppBase {
 public:
  std::string shot_path;
  bool shot_taken = false;

  ScreenDemo() {
    mCompanyName = "Zorel57";
    mProductName = "Green Vale Screen Demo";
    mTitle = L"Green Vale screens";
    mWidth = 800;
    mHeight = 600;
    mAllowSleep = true;
  }

  ~ScreenDemo() override {
    market_.reset();
    farm_.reset();
    screens_.reset();
    zorel::lumora::set_property_managers(nullptr);
  }

  void HandleCmdLineParam(const std::string& name, const std::string& value) override {
    if (name == "-shot")
      shot_path = value;
    else
      NimbAppBase::HandleCmdLineParam(name, value);
  }

  void InitHook() override {
    NimbAppBase::InitHook();
    title_font_.reset(new Nimb::SysFont(this, "Arial Unicode MS", 20, 0, true, false, false));
    text_font_.reset(new Nimb::SysFont(this, "Arial Unicode MS", 12, 0, false, false, false));
    g_title_font = title_font_.get();
    g_text_font = text_font_.get();

    managers_.add(common_property_manager_id, std::make_shared<LumoraPropertyManager>());
    managers_.add(lang_property_manager_id, std::make_shared<LumoraPropertyManager>());
    set_property_managers(&managers_);
    // The layout, as the language property file would hold it.
    layout("root/farm_screen", "0; 0", "800; 600");
    layout("root/farm_screen/field", "40; 110", "470; 330");
    for (int i = 0; i < 6; ++i)
      layout("root/farm_screen/field/plot." + std::to_string(i), std::to_string(25 + (i % 3) * 145) + "; " +
                                                                     std::to_string(55 + (i / 3) * 135),
             "130; 120");
    layout("root/farm_screen/market_button", "560; 140", "190; 48");
    layout("root/farm_screen/status", "0; 572", "800; 28");
    layout("root/market_screen", "0; 0", "800; 600");
    layout("root/market_screen/dialog", "220; 150", "360; 250");
    layout("root/market_screen/dialog/sell", "40; 90", "280; 48");
    layout("root/market_screen/dialog/close", "110; 170", "140; 44");

    screens_ = std::make_unique<DemoScreenSystem>(mWidgetManager);
    build_farm();
    build_market();
    screens_->push_screen(farm_.get());
  }

  // Messages go to the engine's widgets and to the screen system alike.
  bool UpdateAppStep(bool* updated = nullptr) override {
    platform::MessageRecord msg;
    while (!mShutdown && platform::PeekMessage(msg)) {
      if (screens_)
        screens_->process_message(msg.message, static_cast<uint32_t>(msg.wParam), static_cast<int32_t>(msg.lParam));
      WndProc(msg.window, msg.message, msg.wParam, msg.lParam);
    }
    return NimbAppBase::UpdateAppStep(updated);
  }

  void UpdateFrames() override {
    NimbAppBase::UpdateFrames();
    if (screens_) screens_->calculate();
    script();
  }

 private:
  zorel::lumora::PropertyManagers managers_;
  std::unique_ptr<Nimb::Font> title_font_, text_font_;
  std::unique_ptr<DemoScreenSystem> screens_;
  std::unique_ptr<DemoScreen> farm_, market_;

  void build_farm() {
    farm_ = std::make_unique<DemoScreen>(screens_.get());
    farm_->root = std::make_unique<FarmRoot>(farm_.get());
    Control* root = farm_->root.get();
    auto* field = farm_->make<Panel>(root, "root/farm_screen/field", L"Field", Color(92, 140, 60));
    for (int i = 0; i < 6; ++i) farm_->make<Plot>(field, "root/farm_screen/field/plot." + std::to_string(i), i + 1);
    farm_->make<Button>(root, "root/farm_screen/market_button", L"Open the market", Color(60, 120, 200), [this] {
      screens_->push_modal_screen(market_.get());
      g_status.set(L"The market is a modal screen: the farm below is shaded and disabled, but still drawn.");
    });
    farm_->make<StatusLine>(root);
  }

  void build_market() {
    market_ = std::make_unique<DemoScreen>(screens_.get());
    market_->root = std::make_unique<MarketRoot>(market_.get());
    Control* root = market_->root.get();
    auto* shade = market_->make<StaticFillRect>(root);
    shade->set_color(Color(20, 30, 20, 110));
    shade->set_rect(Nimb::Rect(0, 0, 800, 572));
    auto* dialog = market_->make<Panel>(root, "root/market_screen/dialog", L"Market", Color(170, 120, 70));
    auto* sell = market_->make<Button>(dialog, "root/market_screen/dialog/sell", L"Sell the harvest", Color(70, 150, 70),
                                       [] { g_status.set(L"Sold! The button took the press before the dialog."); });
    sell->set_tooltip(std::make_shared<HintTooltip>(L"Sells every harvested plot for coins"));
    market_->make<Button>(dialog, "root/market_screen/dialog/close", L"Close", Color(180, 70, 60),
                          [this] { screens_->pop_screen(); });
  }

  void post(uint32_t message, int x, int y, uintptr_t wparam = 0) {
    platform::PostMessage(mHWnd, message, wparam, platform::MakeLParam(x, y));
  }

  // The script: window messages posted into the window's queue, as the system would send them.
  void script() {
    using namespace platform;
    switch (mUpdateCount) {
      case 30: post(WM_MOUSEMOVE, 250, 240); break;  // over plot 2
      case 40: post(WM_LBUTTONDOWN, 250, 240); break;
      case 45: post(WM_LBUTTONUP, 250, 240); break;
      case 60: post(WM_MOUSEMOVE, 400, 240); break;  // plot 3: a double click
      case 62: post(WM_LBUTTONDOWN, 400, 240); break;
      case 64: post(WM_LBUTTONUP, 400, 240); break;
      case 66: post(WM_LBUTTONDBLCLK, 400, 240); break;
      case 68: post(WM_LBUTTONUP, 400, 240); break;
      case 80: post(WM_MOUSEMOVE, 120, 380); break;  // plot 4: watered
      case 82: post(WM_LBUTTONDOWN, 120, 380); break;
      case 84: post(WM_LBUTTONUP, 120, 380); break;
      case 95:
        if (!shot_path.empty()) write_shot(farm_shot_path());
        break;
      case 100: post(WM_MOUSEMOVE, 640, 164); break;  // the market button
      case 105: post(WM_LBUTTONDOWN, 640, 164); break;
      case 110: post(WM_LBUTTONUP, 640, 164); break;
      case 130: post(WM_LBUTTONDOWN, 100, 200); break;  // the shaded farm takes nothing now
      case 132: post(WM_LBUTTONUP, 100, 200); break;
      case 140: post(WM_MOUSEMOVE, 400, 264); break;  // the sell button
      case 150: post(WM_LBUTTONDOWN, 400, 264); break;
      case 155: post(WM_LBUTTONUP, 400, 264); break;
      case 165: post(WM_MOUSEMOVE, 300, 245); break;
      case 170: post(WM_MOUSEHOVER, 300, 245); break;  // rest: its tooltip
      case 220:
        if (!shot_path.empty() && !shot_taken) {
          shot_taken = true;
          write_shot(shot_path);
          Shutdown();
        }
        break;
      default: break;
    }
  }

  // The farm before the market opens, beside the final picture: "x.png" gives "x_farm.png".
  std::string farm_shot_path() const {
    std::string base = shot_path;
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0) base.resize(base.size() - 4);
    return base + "_farm.png";
  }

  void write_shot(const std::string& path) {
    Nimb::MemoryImage* screen = mWidgetManager->image;
    if (screen == nullptr) return;
    Nimb::ImageLib::Image shot(screen->GetWidth(), screen->GetHeight());
    const uint32_t* bits = screen->GetBits();
    if (bits == nullptr) return;
    for (int i = 0; i < shot.mWidth * shot.mHeight; ++i) shot.mBits[i] = bits[i] | 0xFF000000u;
    Nimb::ImageLib::WritePNGImage(path, &shot);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  ScreenDemo app;
  std::string line;
  for (int i = 0; i < argc; ++i) line += (i ? " " : "") + std::string(argv[i]);
  app.SetCommandLine(line);
  app.Init();
  app.Start();
  return 0;
}
