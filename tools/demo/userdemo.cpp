// The front end's farmer choice built from the text controls: an edit box for a new name
// (letters, digits, spaces and dashes only, since a name becomes a folder name), a string
// button in its looks that adds the name, the list of farmers with its scroll bar, and a line
// of text that can be edited in place (click it, type, use the arrows, Ctrl+Z; click elsewhere
// to let it go).
//
//   userdemo [-shot=<file.png>]
//
// With -shot a short script of window messages runs (a name typed with a refused "/", the
// button pressed, the new farmer scrolled into view, the line picked and edited), the screen
// is written as PNG and the program ends; without it the window stays open for a person to
// try. Run from the repository root (it reads data/ and tools/demo/userdemo/).
#include <clocale>
#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/config/Config.h"
#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/gui/BasicStatic.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/gui/StaticImage.h"
#include "core/lumora/gui/StaticText.h"
#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/gui/widgets/EditBox.h"
#include "core/lumora/gui/widgets/ListBox.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/gui/PropertySpotHolder.h"
#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/LumoraVisualHoldersManager.h"
#include "core/lumora/properties/Property.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/Screen.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"
#include "engine/widget/ScrollbarWidget.h"
#include "engine/widget/WidgetManager.h"
#include "platform/MessagePump.h"
#include "platform/WinMessages.h"
#include "tools/demo/DemoShot.h"

namespace {

using namespace zorel::lumora;
using Nimb::Color;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

const char* const kDemoFolder = "tools/demo/userdemo/";

void place(Control* c, int x, int y, int w, int h) {
  c->set_position(Point2I(x, y));
  c->set_dimensions(Dimensions2I(w, h));
}

// A name may become a folder name: letters, digits, spaces and dashes only.
bool is_farmer_name(const std::wstring& name) {
  for (wchar_t c : name)
    if (!std::iswalnum(static_cast<wint_t>(c)) && c != L' ' && c != L'-') return false;
  return true;
}

// Stands in for the developer's visual holder editor: it keeps the listeners of the texts
// it edits (here only the one line, so that the button stays a button), picks a text when it
// is clicked, lets it go at a click elsewhere, and while one is picked hands it the keys (with
// the Ctrl and Shift flags) instead of the widgets. The in-place editor changes the text without
// asking for a redraw (the real editor redraws its overlay after every key), so this one asks
// the control that draws the text for one after each message it took.
class DemoHolderEditor : public LumoraVisualHoldersManager {
 public:
  explicit DemoHolderEditor(std::string editable) : editable_(std::move(editable)) {}
  Control* drawn_by = nullptr;
  void add_holder(RectanglePropertyHolderBase*) override {}
  void remove_holder(RectanglePropertyHolderBase*) override {}
  void add_event_listener(RectanglePropertyHolderBase* holder, LumoraVisualHoldersEventListener* l) override {
    if (holder->name() == editable_) entries_.push_back({holder, l});
  }
  void remove_event_listener(RectanglePropertyHolderBase* holder, LumoraVisualHoldersEventListener* l) override {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->holder == holder && it->listener == l) {
        if (picked_ == l) picked_ = nullptr;
        entries_.erase(it);
        return;
      }
  }

  // True when the message was the editor's.
  bool handle(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    const bool taken = take(message, wparam, lparam);
    if (taken && drawn_by != nullptr) drawn_by->mark_dirty();
    return taken;
  }

 private:
  struct Entry {
    RectanglePropertyHolderBase* holder;
    LumoraVisualHoldersEventListener* listener;
  };
  std::string editable_;
  std::vector<Entry> entries_;
  LumoraVisualHoldersEventListener* picked_ = nullptr;
  bool ctrl_ = false;
  bool shift_ = false;

  bool take(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    using namespace platform;
    if (message == WM_KEYDOWN || message == WM_KEYUP) {
      const bool down = message == WM_KEYDOWN;
      if (wparam == 17) ctrl_ = down;
      if (wparam == 16) shift_ = down;
    }
    if (message == WM_LBUTTONDOWN) {
      const int x = static_cast<int16_t>(lparam & 0xFFFF), y = static_cast<int16_t>((lparam >> 16) & 0xFFFF);
      LumoraVisualHoldersEventListener* hit = nullptr;
      for (const Entry& e : entries_) {
        const Point2I at = e.holder->screen_position();
        const Dimensions2I size = e.holder->get_dimensions();
        if (x >= at.x() && y >= at.y() && x < at.x() + size.width() && y < at.y() + size.height()) hit = e.listener;
      }
      if (hit != picked_) {
        if (picked_ != nullptr) picked_->on_deselect(nullptr);
        picked_ = hit;
        if (picked_ != nullptr) picked_->on_select(nullptr);
      }
      return picked_ != nullptr;
    }
    if (picked_ == nullptr) return false;
    picked_->set_ctrl_down(ctrl_);
    if (message == WM_KEYDOWN) {
      picked_->set_shift_down(shift_);
      picked_->on_key_down(nullptr, static_cast<int>(wparam));
      return true;
    }
    if (message == WM_CHAR) {
      picked_->on_key_char(nullptr, static_cast<wchar_t>(wparam));
      return true;
    }
    return message == WM_KEYUP;
  }
};

class UsersRoot : public ScreenControl {
 public:
  explicit UsersRoot(zorel::screens::Screen* screen) : ScreenControl(screen, "root/users", lang_property_manager_id) {}
};

// A clear layer over the background that draws the text edited in place.
class HintLayer : public BasicStatic {
 public:
  explicit HintLayer(Control* parent) : BasicStatic(parent, std::string()) {}
  TextSpotProp* hint = nullptr;
  void on_draw(Nimb::Graphics* g) override {
    if (hint != nullptr) hint->spot()->draw(g);
  }
};

class UsersScreen : public zorel::screens::Screen {
 public:
  using Screen::Screen;
  std::unique_ptr<UsersRoot> root;
  std::vector<std::unique_ptr<Control>> controls;  // children, deleted before the root
  ~UsersScreen() override {
    controls.clear();
    root.reset();
  }
};

class UsersScreenSystem : public ScreenSystem {
 public:
  using ScreenSystem::ScreenSystem;
  void on_push_screen(zorel::screens::Screen* s) override {
    if (auto* u = dynamic_cast<UsersScreen*>(s)) widget_manager()->AddWidget(u->root->widget());
  }
};

class UserDemo : public Nimb::NimbAppBase {
 public:
  std::string shot_path;
  std::filesystem::path data_root;

  UserDemo() {
    mCompanyName = "Zorel57";
    mProductName = "Green Vale User Demo";
    mTitle = L"Green Vale farmers";
    mWidth = 800;
    mHeight = 600;
    mAllowSleep = true;
  }

  ~UserDemo() override {
    hint_.reset();
    list_.reset();
    name_.reset();
    screen_.reset();
    screens_.reset();
    set_visual_holders_manager(nullptr);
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
    // The game's data folder, as the game runs in it.
    std::filesystem::current_path(data_root / "data");
    managers_.add(common_property_manager_id, std::make_shared<LumoraPropertyManager>());
    managers_.add(lang_property_manager_id, std::make_shared<LumoraPropertyManager>());
    set_property_managers(&managers_);
    const std::string folder = (data_root / kDemoFolder).string();
    set_resource_manifest(folder + "resources.xml");
    set_skin_file(folder + "users_skin.xml");
    set_text_file(folder + "en.xml");
    set_data_folder("data/");
    create_skin_and_load(mResourceManager, "Users");
    // The developer switch that lets texts be edited in place, with the editor published.
    Config::app().set("debug/@can_edit_text", true);
    config_keys::can_edit_text.sync();
    set_visual_holders_manager(&editor_);

    screens_ = std::make_unique<UsersScreenSystem>(mWidgetManager);
    build();
    screens_->push_screen(screen_.get());
    screens_->calculate();  // the push runs: the screen's root joins the widgets
    build_widgets();
    name_->set_focus();
  }

  bool UpdateAppStep(bool* updated = nullptr) override {
    platform::MessageRecord msg;
    while (!mShutdown && platform::PeekMessage(msg)) {
      if (editor_.handle(msg.message, msg.wParam, msg.lParam)) continue;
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
  PropertyManagers managers_;
  DemoHolderEditor editor_{"root/users/hint"};
  std::unique_ptr<UsersScreenSystem> screens_;
  std::unique_ptr<UsersScreen> screen_;
  std::unique_ptr<EditBox> name_;
  std::unique_ptr<ListBox> list_;
  std::unique_ptr<TextSpotProp> hint_;
  StaticText* status_ = nullptr;

  // A value of the language store, as the property window would leave it.
  void store(const std::string& record_name, const std::string& name, const std::string& value) {
    LumoraPropertyManager* lang = managers_.find(lang_property_manager_id);
    zorel::properties::PropertiesPtr record = lang->find_properties(record_name);
    if (!record) record = lang->create_properties(record_name);
    if (zorel::properties::PropertyPtr p = record->find_own_property(name))
      p->set_value(value);
    else
      record->add_property(std::make_shared<zorel::properties::Property>(name, value));
  }

  void say(const std::wstring& text) {
    status_->set_text(text);
    status_->mark_dirty();
  }

  void build() {
    Skin& s = *skin();
    screen_ = std::make_unique<UsersScreen>(screens_.get());
    screen_->root = std::make_unique<UsersRoot>(screen_.get());
    UsersRoot* root = screen_->root.get();
    place(root, 0, 0, 800, 600);

    auto* back = new StaticImage(root);
    screen_->controls.emplace_back(back);
    back->set_image(s.image("root/users/background"));
    place(back, 0, 0, 800, 600);
    set_mouse_transparent(back, true);

    auto* title = new StaticText(root);
    screen_->controls.emplace_back(title);
    place(title, 200, 120, 400, 40);
    title->set_font(s.font("root/users/title_font"));
    title->set_color(Color(90, 60, 30));
    title->text_spot()->set_align(1);
    title->set_text(s.text("root/users/@title"));
    set_mouse_transparent(title, true);

    // The button's node and its style, as the language property file would hold them.
    store("root/users/add", "position", "290; 218");
    store("root/users/add", "dimensions", "220; 56");
    store("root/users/add", "align", "center");
    store("root/users/add", "back_image", "data/menu/button_normal.png");
    store("root/users/add", "back_offset", "0; 18");
    store("styles/users_button", "normal_font", "root/users/label_font");
    store("styles/users_button", "normal_color", "255; 255; 240");
    store("styles/users_button", "active_color", "255; 230; 120");
    store("styles/users_button", "disabled_color", "170; 170; 170");
    store("styles/users_button", "sound_path", "");
    auto* add = new StringButton(root, "root/users/add", std::wstring(L"root/users/@add_label"));
    screen_->controls.emplace_back(add);
    add->set_position(Point2I(290, 218));
    add->set_on_click([this] { add_farmer(); });

    // The line edited in place: its look and place live in the language store.
    store("root/users/hint", "position", "200; 470");
    store("root/users/hint", "dimensions", "400; 30");
    store("root/users/hint", "font", "root/users/hint_font");
    store("root/users/hint", "color", "70; 50; 30");
    store("root/users/hint", "align", "center");
    auto* layer = new HintLayer(root);
    screen_->controls.emplace_back(layer);
    place(layer, 0, 0, 800, 600);
    set_mouse_transparent(layer, true);
    hint_ = std::make_unique<TextSpotProp>(layer, "root/users/hint", "root/users/@hint", lang_property_manager_id,
                                           lang_property_manager_id);
    layer->hint = hint_.get();
    editor_.drawn_by = layer;

    status_ = new StaticText(root);
    screen_->controls.emplace_back(status_);
    place(status_, 0, 566, 800, 30);
    status_->set_font(s.font("root/users/hint_font"));
    status_->set_color(Color(255, 255, 255));
    status_->text_spot()->set_align(1);
    set_mouse_transparent(status_, true);
    say(L"Type a name and add the farmer; click the line above to edit it.");
  }

  // The engine widgets, over the screen's root widget.
  void build_widgets() {
    name_ = std::make_unique<EditBox>(mWidgetManager, "root/users/name");
    name_->set_max_chars(20);
    name_->set_validator(is_farmer_name);
    name_->set_on_change([this] {
      if (!name_->text().empty()) say(L"Name: " + name_->text());
    });

    list_ = std::make_unique<ListBox>(mWidgetManager, "root/users/list");
    for (const wchar_t* farmer : {L"Anna", L"Boris", L"Clementine Featherstonehaugh-Smythe", L"Dmitri", L"Eve",
                                  L"Farid", L"Gregor", L"Hilda", L"Ivo"})
      list_->add_line(farmer);
    list_->set_on_select([this](int i) { say(L"Selected " + list_->line(i) + L"."); });
    list_->set_on_double_click([this](int i) { say(L"Playing as " + list_->line(i) + L"."); });
  }

  void add_farmer() {
    const std::wstring name = name_->text();
    if (name.empty() || !name_->validate()) {
      say(L"Type a name first.");
      return;
    }
    list_->add_line(name);
    list_->SetSelect(list_->line_count() - 1);
    if (list_->scrollbar != nullptr) list_->scrollbar->ScrollToEnd();  // the new farmer in view
    name_->set_text(L"");
    say(L"Added " + name + L": " + std::to_wstring(list_->line_count()) + L" farmers.");
  }

  void post(uint32_t message, int x, int y, uintptr_t wparam = 0) {
    platform::PostMessage(mHWnd, message, wparam, platform::MakeLParam(x, y));
  }
  void key(uint32_t message, uintptr_t code) { platform::PostMessage(mHWnd, message, code, 0); }

  void script() {
    using namespace platform;
    if (shot_path.empty()) return;
    const std::wstring typed = L"Rosa/Lee";  // "/" is refused by the validator
    const int n = static_cast<int>(mUpdateCount);
    if (n == 30) post(WM_LBUTTONDOWN, 400, 195);
    if (n == 31) post(WM_LBUTTONUP, 400, 195);
    if (n >= 40 && n < 40 + static_cast<int>(typed.size())) key(WM_CHAR, typed[static_cast<size_t>(n - 40)]);
    if (n == 60) post(WM_MOUSEMOVE, 400, 246);  // the button, pressed and released
    if (n == 62) post(WM_LBUTTONDOWN, 400, 246);
    if (n == 64) post(WM_LBUTTONUP, 400, 246);
    if (n == 70) post(WM_MOUSEMOVE, 350, 300);  // a farmer hovered
    if (n == 80) post(WM_LBUTTONDOWN, 400, 484);  // the line picked: the caret at its end
    if (n == 81) post(WM_LBUTTONUP, 400, 484);
    if (n == 84) key(WM_KEYDOWN, 0x25);  // back over "place", then a word typed in
    for (int i = 0; i < 4; ++i)
      if (n == 86 + i) key(WM_KEYDOWN, 0x25);
    const std::wstring word = L"your ";
    if (n >= 95 && n < 95 + static_cast<int>(word.size())) key(WM_CHAR, word[static_cast<size_t>(n - 95)]);
    if (n == 105) key(WM_CHAR, L' ');
    if (n == 106) key(WM_KEYDOWN, 8);  // and one space taken back
    if (n == 110) post(WM_MOUSEMOVE, 420, 240);  // the button hovered for the picture
    if (n == 160) {
      write_shot(shot_path);
      Shutdown();
    }
  }

  // A relative picture path is taken from the folder the demo was started in.
  void write_shot(const std::string& path) { demo::write_screen_png(mWidgetManager->image, (data_root / path).string()); }
};

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  UserDemo app;
  app.data_root = std::filesystem::current_path();
  app.SetCommandLine(demo::command_line(argc, argv));
  app.Init();
  app.Start();
  return 0;
}
