// A main menu built from the skin's data: image push buttons in their looks (one disabled)
// with labels, a string push button, a check box, a bee flying as a sprite animation, a
// welcome text typed in, and the menu music playing from its list. Every button plays its
// state sounds ("simple_button_%state%") through the sound cache.
//
//   menudemo [-shot=<file.png>]
//
// With -shot a short script of window messages runs, the screen is written as PNG twice (a
// hovered button in "<file>_hover.png", a held one in <file>) and the program ends; without
// it the window stays open for a person to try. Run from the repository root (it reads data/).
#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/app/MusicPlayer.h"
#include "core/lumora/sound/SoundCache.h"
#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/gui/BasicStatic.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/ImageCheckButton.h"
#include "core/lumora/gui/ImagePushButton.h"
#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/gui/StaticImage.h"
#include "core/lumora/gui/StaticText.h"
#include "core/lumora/gui/StringPushButton.h"
#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/Screen.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/audio/AudioLibraries.h"
#include "engine/res/ImageLib.h"
#include "engine/widget/WidgetManager.h"
#include "platform/Folders.h"
#include "platform/MessagePump.h"
#include "platform/WinMessages.h"
#include "tools/demo/DemoShot.h"

namespace {

using namespace zorel::lumora;
using Nimb::Color;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

void place(Control* c, int x, int y, int w, int h) {
  c->set_position(Point2I(x, y));
  c->set_dimensions(Dimensions2I(w, h));
}

// A label over a button: drawn with it, transparent to the mouse so the button gets the press.
StaticText* label(std::vector<std::unique_ptr<Control>>& owned, Control* parent, const std::wstring& text,
                  Nimb::Font* font, const Color& color) {
  auto* t = new StaticText(parent);
  owned.emplace_back(t);
  place(t, 0, 0, parent->dimensions().width(), parent->dimensions().height());
  t->set_font(font);
  t->set_color(color);
  t->text_spot()->set_rect_alignment_ver(1);
  t->text_spot()->set_align(1);
  t->set_text(text);
  set_mouse_transparent(t, true);
  return t;
}

// The bee: a control that plays a sprite spot in a small loop over the meadow.
class BeeControl : public BasicStatic {
 public:
  explicit BeeControl(Control* parent) : BasicStatic(parent, std::string()) {
    load_animation_spot(spot_, "root/menu/bee");
    place(this, spot_.position().x(), spot_.position().y(), 160, 120);
    spot_.set_position(Point2I(0, 0));
    spot_.play();
    set_mouse_transparent(this, true);
  }
  void on_calculate(float dt) override {
    elapsed_ += dt;
    spot_.set_float_position(48.0f + 40.0f * std::sin(elapsed_ * 1.3f), 28.0f + 14.0f * std::sin(elapsed_ * 2.6f));
    spot_.calculate(dt);
    mark_dirty();
  }
  void on_draw(Nimb::Graphics* g) override { spot_.draw(g); }

 private:
  AnimationSpot spot_;
  float elapsed_ = 0.0f;
};

// The menu's root: the typewriter runs with the control updates.
class MenuRoot : public ScreenControl {
 public:
  explicit MenuRoot(zorel::screens::Screen* screen) : ScreenControl(screen, "root/menu", lang_property_manager_id) {}
  StaticText* typing = nullptr;
  void on_calculate(float dt) override {
    if (typing) {
      typing->update_typing(dt);
      typing->mark_dirty();
    }
  }
};

class MenuScreen : public zorel::screens::Screen {
 public:
  using Screen::Screen;
  std::unique_ptr<MenuRoot> root;
  std::vector<std::unique_ptr<Control>> controls;  // children, deleted before the root
  ~MenuScreen() override {
    controls.clear();
    root.reset();
  }
  template <typename T, typename... A>
  T* make(A&&... args) {
    controls.push_back(std::make_unique<T>(std::forward<A>(args)...));
    return static_cast<T*>(controls.back().get());
  }
};

class MenuScreenSystem : public ScreenSystem {
 public:
  using ScreenSystem::ScreenSystem;
  void on_push_screen(zorel::screens::Screen* s) override {
    if (auto* m = dynamic_cast<MenuScreen*>(s)) widget_manager()->AddWidget(m->root->widget());
  }
};

class MenuDemo : public Nimb::NimbAppBase {
 public:
  std::string shot_path;
  std::filesystem::path data_root;  // the folder holding data/, where the demo was started

  MenuDemo() {
    mCompanyName = "Zorel57";
    mProductName = "Green Vale Menu Demo";
    mTitle = L"Green Vale menu";
    mWidth = 800;
    mHeight = 600;
    mAllowSleep = true;
  }

  ~MenuDemo() override {
    music_.reset();
    menu_.reset();
    screens_.reset();
    reset_sound_cache();
    release_skin();
    set_property_managers(nullptr);
  }

  void HandleCmdLineParam(const std::string& name, const std::string& value) override {
    if (name == "-shot")
      shot_path = value;
    else
      NimbAppBase::HandleCmdLineParam(name, value);
  }

  void InitHook() override {
    NimbAppBase::InitHook();
    // The shell has moved to the program's folder; the demo runs in the game's data folder
    // below the folder it was started in.
    std::filesystem::current_path(data_root / "data");
    managers_.add(common_property_manager_id, std::make_shared<LumoraPropertyManager>());
    managers_.add(lang_property_manager_id, std::make_shared<LumoraPropertyManager>());
    set_property_managers(&managers_);
    set_resource_manifest("data/menu/resources.xml");
    set_skin_file("data/menu/menu_skin.xml");
    set_data_folder("data/");
    create_skin_and_load(mResourceManager, "Menu");

    screens_ = std::make_unique<MenuScreenSystem>(mWidgetManager);
    build_menu();
    screens_->push_screen(menu_.get());

    music_ = std::make_unique<MusicPlayer>();
    if (music_->load_play_list("data/music/menu_list.txt")) music_->play();
    std::printf("menu music: %s, track id %d\n", music_->play_list().empty() ? "no list" : music_->play_list()[0].c_str(),
                music_->current_id());
  }

  bool UpdateAppStep(bool* updated = nullptr) override {
    demo::pump_messages(*this, screens_.get());
    return NimbAppBase::UpdateAppStep(updated);
  }

  void UpdateFrames() override {
    NimbAppBase::UpdateFrames();
    if (screens_) screens_->calculate();
    if (music_) music_->update();
    script();
  }

 private:
  PropertyManagers managers_;
  std::unique_ptr<MenuScreenSystem> screens_;
  std::unique_ptr<MenuScreen> menu_;
  std::unique_ptr<MusicPlayer> music_;
  StaticText* status_ = nullptr;

  void say(const std::wstring& text) {
    status_->set_text(text);
    status_->mark_dirty();
  }

  void build_menu() {
    Skin& s = *skin();
    Nimb::Font* label_font = s.font("root/menu/font");
    Nimb::Font* text_font = s.font("root/menu/text_font");
    menu_ = std::make_unique<MenuScreen>(screens_.get());
    menu_->root = std::make_unique<MenuRoot>(menu_.get());
    MenuRoot* root = menu_->root.get();
    place(root, 0, 0, 800, 600);

    auto* back = menu_->make<StaticImage>(root);
    back->set_image(s.image("root/menu/background"));
    set_mouse_transparent(back, true);

    auto* title = menu_->make<StaticText>(root);
    place(title, 246, 124, 300, 40);
    title->set_font(label_font);
    title->set_color(Color(90, 60, 30));
    title->text_spot()->set_align(1);
    title->set_text(L"Green Vale");

    const struct {
      const char* id;
      const wchar_t* text;
      int y;
    } buttons[] = {{"play", L"Play", 180}, {"options", L"Options", 246}, {"quit", L"Quit", 312}};
    for (const auto& b : buttons) {
      auto* button = menu_->make<ImagePushButton>(root, std::string("root/menu/") + b.id);
      place(button, 286, b.y, 220, 56);
      label(menu_->controls, button, b.text, label_font, Color(255, 255, 240));
      const std::wstring name = b.text;
      button->set_on_click([this, name] { say(L"Clicked " + name + L"."); });
      if (std::string(b.id) == "quit") button->set_enabled(false);
    }

    auto* check = menu_->make<ImageCheckButton>(root, "root/menu/music_check");
    place(check, 300, 384, 40, 40);
    check->set_checked(true);
    check->set_on_check([this](bool on) {
      if (on)
        music_->resume();
      else
        music_->pause();
      say(on ? L"Music on." : L"Music paused.");
    });
    auto* check_label = menu_->make<StaticText>(root);
    place(check_label, 350, 388, 160, 32);
    check_label->set_font(text_font);
    check_label->set_color(Color(70, 50, 30));
    check_label->set_text(L"Music");

    auto* credits = menu_->make<StringPushButton>(root, "root/menu/credits");
    credits->set_label(L"Credits");
    credits->set_position(Point2I(396 - credits->dimensions().width() / 2, 436));
    credits->set_on_click([this] { say(L"Made with DejaVu fonts, sox and our own tools."); });

    auto* welcome = menu_->make<StaticText>(root);
    place(welcome, 262, 470, 270, 50);
    welcome->set_font(text_font);
    welcome->set_color(Color(80, 56, 30));
    welcome->text_spot()->set_align(1);
    welcome->set_typing(1, 0.05f);
    welcome->set_text(L"Welcome to the valley! The bees are busy and the fields are waiting.");
    root->typing = welcome;

    menu_->make<BeeControl>(root);

    status_ = menu_->make<StaticText>(root);
    place(status_, 0, 566, 800, 30);
    status_->set_font(text_font);
    status_->set_color(Color(255, 255, 255));
    status_->text_spot()->set_align(1);
    say(L"Hover, press and release the buttons; the check box pauses the music.");
  }

  void post(uint32_t message, int x, int y, uintptr_t wparam = 0) {
    platform::PostMessage(mHWnd, message, wparam, platform::MakeLParam(x, y));
  }

  void script() {
    using namespace platform;
    if (shot_path.empty()) return;
    switch (mUpdateCount) {
      case 30: post(WM_MOUSEMOVE, 396, 208); break;  // over Play
      case 40: post(WM_LBUTTONDOWN, 396, 208); break;
      case 45: post(WM_LBUTTONUP, 396, 208); break;
      case 60: post(WM_MOUSEMOVE, 318, 404); break;  // the check box: off and on again
      case 62: post(WM_LBUTTONDOWN, 318, 404); break;
      case 64: post(WM_LBUTTONUP, 318, 404); break;
      case 66: post(WM_LBUTTONDOWN, 318, 404); break;
      case 68: post(WM_LBUTTONUP, 318, 404); break;
      case 80: post(WM_MOUSEMOVE, 420, 208); break;  // Play hovered for the first picture
      case 120: write_shot(suffixed("_hover")); break;
      case 130: post(WM_MOUSEMOVE, 396, 274); break;  // Options pressed and held
      case 135: post(WM_LBUTTONDOWN, 396, 274); break;
      case 250:
        write_shot(shot_path);
        Shutdown();
        break;
      default: break;
    }
  }

  std::string suffixed(const std::string& suffix) const { return demo::shot_path_with(shot_path, suffix); }

  // A relative picture path is taken from the folder the demo was started in.
  void write_shot(const std::string& path) { demo::write_screen_png(mWidgetManager->image, (data_root / path).string()); }
};

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  MenuDemo app;
  app.data_root = std::filesystem::current_path();
  // The music libraries are built beside the game program.
  const std::string libraries = platform::ExecutableFolder() + "/../game";
  if (std::filesystem::exists(libraries)) Nimb::SetAudioLibraryFolder(libraries);
  app.SetCommandLine(demo::command_line(argc, argv));
  app.Init();
  app.Start();
  return 0;
}
