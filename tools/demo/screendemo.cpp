// Two screens of nested controls on the screen stack: a farm screen (an image background, a
// field of plots inside a panel, a button, a status line) and a modal market dialog pushed over
// it, centred, with its shade. The market fades in and out (its show and hide effects), and
// while it is up the farm below turns grey (its inactive drawer). Enter and Escape reach only
// the top screen: Enter on the farm opens the market, Enter in the market sells, Escape closes
// it. Window messages (real ones, and a short script posted into the same queue) go to the
// engine's widgets and to the screen system, which turns them into input events.
//
//   screendemo [-shot=<file.png>]
//
// With -shot the screen image is written as PNG once the script has run, with two more beside
// it: the farm alone before the market opens ("_farm") and the market halfway through its fade
// ("_fade"); the program then ends. Without it the window stays open for a person to try.
#include <clocale>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/Property.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/BasicScreen.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/ScreenCapture.h"
#include "core/lumora/screens/ScreenEffect.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SysFont.h"
#include "engine/res/ImageLib.h"
#include "engine/widget/WidgetManager.h"
#include "platform/MessagePump.h"
#include "platform/WinMessages.h"
#include "tools/demo/DemoShot.h"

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
void set_property(LumoraPropertyManager* manager, const std::string& path, const std::string& name,
                  const std::string& value) {
  zorel::properties::PropertiesPtr record = manager->find_properties(path);
  if (!record) record = manager->create_properties(path);
  record->add_property(std::make_shared<zorel::properties::Property>(name, value));
}

void layout(const std::string& path, const std::string& position, const std::string& dimensions) {
  set_property(lang_property_manager(), path, "position", position);
  set_property(lang_property_manager(), path, "dimensions", dimensions);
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
  StatusLine(Control* parent, const std::string& path) : Control(parent, path, lang_property_manager_id) {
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
    if (!Control::is_on_top_screen()) return false;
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
    if (!Control::is_on_top_screen()) return false;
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
    return press != nullptr && Control::is_on_top_screen() && contains_point(press->cursor_position());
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

// The farm's picture behind its controls: sky, meadow and furrows.
std::unique_ptr<Nimb::MemoryImage> paint_farm_background(int w, int h) {
  auto image = std::make_unique<Nimb::MemoryImage>();
  image->Create(w, h);
  Nimb::Graphics g(image.get());
  for (int band = 0; band < 10; ++band) {
    g.SetColor(Color(110 + band * 8, 175 + band * 5, 235));
    g.FillRect(0, band * 10, w, 10);
  }
  g.SetColor(Color(108, 170, 80));
  g.FillRect(0, 100, w, h - 100);
  g.SetColor(Color(96, 156, 70));
  for (int row = 0; row < 10; ++row) g.FillRect(0, 120 + row * 48, w, 8);
  g.SetColor(Color(255, 214, 90));
  g.FillRect(690, 22, 44, 44);
  g.SetColor(Color(255, 236, 150));
  g.FillRect(696, 28, 32, 32);
  return image;
}

// A fade of the whole window: every frame a translucent black fill (the shade coming or
// going) and the screen's picture blitted tinted with the rising or falling opacity.
class FadeEffect : public ScreenEffect {
 public:
  FadeEffect(BasicScreen* screen, bool showing) : ScreenEffect(screen), showing_(showing) {}
  static constexpr float kSeconds = 0.35f;

  void start() override {
    elapsed_ = 0;
    picture_.reset(create_screen_image(screen()));
  }
  void stop() override { picture_.reset(); }
  bool is_running() override { return elapsed_ < kSeconds; }
  void update(float dt) override { elapsed_ += dt; }
  void draw(Nimb::Graphics* g) override {
    float t = elapsed_ / kSeconds;
    t = t > 1 ? 1 : t;
    const float shown = showing_ ? t : 1 - t;
    g->SetColor(Color(0, 0, 0, static_cast<int>(shown * 128)));
    g->FillRect(0, 0, 800, 600);
    const Point2I at = screen()->control()->position();
    if (picture_) draw_image_alpha(g, picture_.get(), at, static_cast<int>(shown * 255));
  }
  float progress() const { return elapsed_ / kSeconds; }

 private:
  bool showing_;
  float elapsed_ = 0;
  std::unique_ptr<Nimb::MemoryImage> picture_;
};

class FarmScreen : public BasicScreen {
 public:
  std::vector<std::unique_ptr<Control>> controls;  // children, deleted before the root
  std::function<void()> on_enter;
  FarmScreen(ScreenSystem* system, Nimb::Image* background) : BasicScreen(system, "root/farm_screen") {
    dynamic_cast<ScreenControl*>(control())->set_background_image(background);
  }
  ~FarmScreen() override { controls.clear(); }
  void draw(Nimb::Graphics* g) override {
    centered_text(g, g_title_font, L"Green Vale: screens and controls", control()->dimensions().width(), 50,
                  Color(255, 255, 255));
  }
  void on_accept() override {
    if (on_enter) on_enter();
  }
};

class MarketScreen : public BasicScreen {
 public:
  std::vector<std::unique_ptr<Control>> controls;
  FadeEffect show{this, true}, hide{this, false};
  explicit MarketScreen(ScreenSystem* system) : BasicScreen(system, "root/market_screen") {}
  ~MarketScreen() override { controls.clear(); }
  ScreenEffect* create_show_effect() override { return &show; }
  ScreenEffect* create_hide_effect() override { return &hide; }
  void on_accept() override { g_status.set(L"Enter reached the market (the top screen): sold!"); }
  void on_escape() override { close(false); }
  void on_hide_effect_finished() override { g_status.set(L"Escape closed the market; it faded out."); }
};

template <typename S, typename T, typename... A>
T* make(S* screen, A&&... args) {
  screen->controls.push_back(std::make_unique<T>(std::forward<A>(args)...));
  return static_cast<T*>(screen->controls.back().get());
}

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
    farm_background_.reset();
    release_common_skin();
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
    layout("root/market_screen", "0; 0", "360; 280");
    layout("root/market_screen/dialog", "0; 0", "360; 280");
    layout("root/market_screen/dialog/sell", "40; 80", "280; 48");
    layout("root/market_screen/dialog/close", "110; 150", "140; 44");
    layout("root/market_screen/dialog/status", "10; 214", "340; 56");
    // The farm asks for the grey drawer while a modal screen covers it, as its skin would.
    set_property(common_property_manager(), "root/farm_screen/InactiveScreenDrawer/BlackAndWhite", "enabled", "true");
    set_property(common_property_manager(), "root/farm_screen/InactiveScreenDrawer/BlackAndWhite", "alpha_inc_time",
                 "0.6");
    set_screen_dimensions(800, 600);
    create_common_skin(nullptr);

    screens_ = std::make_unique<ScreenSystem>(mWidgetManager);
    build_farm();
    build_market();
    screens_->push_screen(farm_.get());
  }

  // Messages go to the engine's widgets and to the screen system alike.
  bool UpdateAppStep(bool* updated = nullptr) override {
    demo::pump_messages(*this, screens_.get());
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
  std::unique_ptr<ScreenSystem> screens_;
  std::unique_ptr<Nimb::MemoryImage> farm_background_;
  std::unique_ptr<FarmScreen> farm_;
  std::unique_ptr<MarketScreen> market_;

  void open_market() {
    screens_->push_modal_screen(market_.get());
    g_status.set(L"The market is modal: centred, shaded, the farm greyed below.");
  }

  void build_farm() {
    farm_background_ = paint_farm_background(800, 600);
    farm_ = std::make_unique<FarmScreen>(screens_.get(), farm_background_.get());
    farm_->on_enter = [this] { open_market(); };
    Control* root = farm_->control();
    auto* field = make<FarmScreen, Panel>(farm_.get(), root, "root/farm_screen/field", L"Field", Color(92, 140, 60));
    for (int i = 0; i < 6; ++i)
      make<FarmScreen, Plot>(farm_.get(), field, "root/farm_screen/field/plot." + std::to_string(i), i + 1);
    make<FarmScreen, Button>(farm_.get(), root, "root/farm_screen/market_button", L"Open the market",
                             Color(60, 120, 200), [this] { open_market(); });
    make<FarmScreen, StatusLine>(farm_.get(), root, "root/farm_screen/status");
  }

  void build_market() {
    market_ = std::make_unique<MarketScreen>(screens_.get());
    Control* root = market_->control();
    auto* dialog =
        make<MarketScreen, Panel>(market_.get(), root, "root/market_screen/dialog", L"Market", Color(170, 120, 70));
    auto* sell = make<MarketScreen, Button>(market_.get(), dialog, "root/market_screen/dialog/sell",
                                            L"Sell the harvest", Color(70, 150, 70),
                                            [] { g_status.set(L"Sold! The button took the press first."); });
    sell->set_tooltip(std::make_shared<HintTooltip>(L"Sells every harvested plot for coins"));
    make<MarketScreen, Button>(market_.get(), dialog, "root/market_screen/dialog/close", L"Close", Color(180, 70, 60),
                               [this] { market_->close(false); });
    make<MarketScreen, StatusLine>(market_.get(), dialog, "root/market_screen/dialog/status");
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
        if (!shot_path.empty()) write_shot(shot_path_with("_farm"));
        break;
      case 100: post(WM_MOUSEMOVE, 640, 164); break;  // the market button
      case 105: post(WM_LBUTTONDOWN, 640, 164); break;
      case 110: post(WM_LBUTTONUP, 640, 164); break;
      case 125:
        if (!shot_path.empty()) write_shot(shot_path_with("_fade"));
        break;
      case 160: post(WM_KEYDOWN, 0, 0, 13); break;  // Enter: the market's, not the farm's
      case 162: post(WM_KEYUP, 0, 0, 13); break;
      case 170: post(WM_LBUTTONDOWN, 100, 200); break;  // the covered farm takes nothing now
      case 172: post(WM_LBUTTONUP, 100, 200); break;
      case 180: post(WM_MOUSEMOVE, 300, 262); break;  // rest on the sell button: its tooltip
      case 185: post(WM_MOUSEHOVER, 300, 262); break;
      case 230:
        if (!shot_path.empty()) write_shot(shot_path);
        break;
      case 240: post(WM_MOUSEMOVE, 700, 500); break;
      case 245: post(WM_KEYDOWN, 0, 0, 27); break;  // Escape closes the market with its fade
      case 247: post(WM_KEYUP, 0, 0, 27); break;
      case 320:
        if (!shot_path.empty() && !shot_taken) {
          shot_taken = true;
          write_shot(shot_path_with("_closed"));
          Shutdown();
        }
        break;
      default: break;
    }
  }

  // Pictures beside the main one: "x.png" with "_farm" gives "x_farm.png".
  std::string shot_path_with(const std::string& suffix) const { return demo::shot_path_with(shot_path, suffix); }

  void write_shot(const std::string& path) { demo::write_screen_png(mWidgetManager->image, path); }
};

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  ScreenDemo app;
  app.SetCommandLine(demo::command_line(argc, argv));
  app.Init();
  app.Start();
  return 0;
}
