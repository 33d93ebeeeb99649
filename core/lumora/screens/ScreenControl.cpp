/*
 * Loads a screen's background when the control is built, draws it with the screen's own drawing on
 * top, and passes input on to the screen. Loading looks for an animation element in the common
 * skin first and falls back to an image of the main skin. Events are all accepted and then sorted
 * out in process_event, which lets only the top screen react. The calculation step advances the
 * animation and creates the inactive-screen drawer, and on_draw consults that drawer to decide
 * whether to draw at all.
 */
#include "core/lumora/screens/ScreenControl.h"

#include <filesystem>

#include "core/animation/AnimationLoader.h"
#include "core/animation/AnimationRender.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/screens/BasicScreen.h"
#include "core/lumora/screens/InactiveScreenDrawer.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/Screen.h"
#include "core/lumora/screens/ScreenSystem.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/WidgetManager.h"
#include "platform/WinMessages.h"

namespace zorel {
namespace lumora {

namespace {

// The error_code overload does not throw on a file system error; such a path, like a directory,
// simply counts as no file.
bool disk_file_exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

struct ScreenControl::Impl {
  ScreenControl* control;
  screens::Screen* screen;
  // The pointer that is drawn. It may point into shared_background, which keeps a loaded image
  // alive, or at an image held elsewhere, such as one given to set_background_image.
  Nimb::Image* background = nullptr;
  std::shared_ptr<a3d::AnimationRender> render = std::make_shared<a3d::AnimationRender>();
  SharedImage shared_background;
  bool centered = false;
  std::shared_ptr<InactiveScreenDrawer> drawer;
  bool drawer_enabled = true;
  bool picturing = false;

  Impl(ScreenControl* owner, screens::Screen* s) : control(owner), screen(s) {}

  BasicScreen* basic() const { return dynamic_cast<BasicScreen*>(screen); }

  void load_as_image(const std::string& path) {
    shared_background = common_skin()->get_image(path);
    background = shared_background.get();
  }

  void load_as_animation(const std::string& path) { render->set_animation(a3d::load_animation(path)); }

  // The first source that fits wins: an animation already held by the common skin, then the common
  // skin's path value, then the main skin's image. An empty path loads nothing.
  void load_background(const std::string& path) {
    if (path.empty()) return;
    const std::string a3d_element = path + "/backgroundA3D-image";
    const std::string image_element = path + "/background-image";
    if (Skin* common = common_skin()) {
      const std::string value = common->value(a3d_element, "path", std::string());
      render = common->animation_render(a3d_element);
      if (render->has_animation()) return;
      if (common->attribute_exist(a3d_element, "path") && !value.empty()) {
        // A value that names no file is tried with ".a3d" added: "bg/sea" loads "bg/sea.a3d" if
        // that exists, and otherwise goes to the common skin as an image. A value that names a
        // file is sorted by its extension, where only exactly ".a3d" means an animation.
        if (!disk_file_exists(value)) {
          if (disk_file_exists(value + ".a3d"))
            load_as_animation(value + ".a3d");
          else
            load_as_image(value);
        } else {
          const size_t dot = value.rfind('.');
          const std::string extension = dot == std::string::npos ? std::string() : value.substr(dot);
          if (extension == ".a3d")
            load_as_animation(value);
          else
            load_as_image(value);
        }
        finish();
        return;
      }
    }
    if (Skin* main = skin()) {
      std::string value;
      if (main->attribute_exist(image_element, "path") && main->try_value(image_element, "path", value) &&
          !value.empty()) {
        // The screen's own: a whole window of pixels (a comics page, the trade board) goes with
        // the screen rather than staying in the skin's cache for the rest of the run.
        shared_background = main->image_by_path(image_element, true);
        background = shared_background.get();
      } else {
        background = main->find_image(path + "/background");
      }
    }
    finish();
  }

  // A control without a size of its own takes its background's.
  void finish() {
    // With an animation background stays null, so the control keeps the size it has. A size with
    // just one zero side also counts as its own.
    if (background != nullptr && control->dimensions() == math::Dimensions2I(0, 0))
      control->set_dimensions(math::Dimensions2I(background->GetWidth(), background->GetHeight()));
  }

  void draw(Nimb::Graphics* g) {
    Nimb::NimbAppBase* app = Nimb::gApplication;
    const math::Dimensions2I size = control->dimensions();
    if (app != nullptr && app->mWireframe) {
      const Nimb::Color saved = g->GetColor();
      g->SetColor(Nimb::Color(100, 100, 100, 255));
      const math::Point2I p = control->position();
      g->FillRect(p.x(), p.y(), size.width(), size.height());
      g->SetColor(saved);
    }
    // An animation hides the image: the image is drawn only while there is no animation. The
    // screen draws last and so lands on top of either.
    if (render->has_animation()) {
      render->draw(*g);
    } else if (background != nullptr) {
      if (size.width() != background->GetWidth() || size.height() != background->GetHeight())
        g->DrawImageStretched(background, 0, 0, size.width(), size.height());
      else
        g->DrawImage(background, 0, 0);
    }
    if (BasicScreen* s = basic()) s->draw(g);
  }
};

ScreenControl::ScreenControl(const std::string& path, BasicScreen* screen)
    : Control(path, lang_manager_id), impl_(new Impl(this, screen)) {
  // Runs in the body because loading may read and set the control's size, which needs the Control
  // base and impl_ to be complete.
  impl_->load_background(path);
}

ScreenControl::ScreenControl(screens::Screen* screen, const std::string& path, const std::string& manager_id)
    : Control(path, manager_id), impl_(new Impl(this, screen)) {
  impl_->load_background(path);
}

ScreenControl::ScreenControl(screens::Screen* screen) : impl_(new Impl(this, screen)) {}

ScreenControl::~ScreenControl() {
  // The screen must still be alive here, since the cast and the way to the widget manager both go
  // through its pointer. The widget leaves the manager before the Control base is destroyed.
  if (BasicScreen* s = impl_->basic()) {
    ScreenSystem* system = s->lumora_screen_system();
    if (system != nullptr && system->widget_manager() != nullptr) system->widget_manager()->RemoveWidget(widget());
  }
  impl_.reset();
}

screens::Screen* ScreenControl::screen() const { return impl_->screen; }

// The answer always holds a value: a control without a screen, or with a screen on no stack, says
// false rather than nothing.
std::optional<bool> ScreenControl::shows_top_screen() const {
  const screens::Screen* shown = impl_->screen;
  return shown != nullptr && shown->screen_system() != nullptr && shown->screen_system()->top_screen() == shown;
}

std::optional<bool> ScreenControl::shows_active_screen() const {
  const screens::Screen* shown = impl_->screen;
  return shown != nullptr && shown->is_active();
}

BasicScreen* ScreenControl::basic_screen() const { return impl_->basic(); }
Nimb::Image* ScreenControl::background_image() const { return impl_->background; }

void ScreenControl::set_background_image(Nimb::Image* image) {
  impl_->background = image;
  mark_dirty();
}

a3d::AnimationRender& ScreenControl::animation_render() const { return *impl_->render; }

void ScreenControl::set_centered(bool centered) {
  impl_->centered = centered;
  if (!centered) return;
  const math::Dimensions2I screen = screen_dimensions(), d = dimensions();
  // The halves are rounded separately: a control 301 wide on a screen 1024 wide goes to 512 - 150
  // = 362. The position is worked out once from the present size, and passing false later leaves
  // the control where it is.
  set_position(math::Point2I(screen.width() / 2 - d.width() / 2, screen.height() / 2 - d.height() / 2));
}

bool ScreenControl::is_centered() const { return impl_->centered; }

void ScreenControl::enable_inactive_drawer() {
  // The flag is set even when no drawer exists yet; on_calculate then tries to make one at its
  // next step.
  impl_->drawer_enabled = true;
  if (impl_->drawer) {
    impl_->drawer->set_enabled(true);
    impl_->drawer->set_visible(true);
  }
}

void ScreenControl::disable_inactive_drawer() {
  impl_->drawer_enabled = false;
  if (impl_->drawer) {
    impl_->drawer->set_enabled(false);
    impl_->drawer->set_visible(false);
  }
}

InactiveScreenDrawer* ScreenControl::inactive_drawer() const { return impl_->drawer.get(); }
void ScreenControl::set_picturing(bool on) { impl_->picturing = on; }

EventAcceptResult ScreenControl::accept_event(events::Event&) { return true; }

// A modal screen answers true even when it is not on top, while another screen answers true only
// as the top one. The screen's requests run only for the top screen and only when the event has no
// acceptor. Other keys are answered with true but cause nothing.
EventProcessResult ScreenControl::process_event(events::Event& event) {
  screens::Screen* s = impl_->screen;
  if (s == nullptr) return false;
  bool result = s->is_modal();
  if (s->screen_system() == nullptr || s->screen_system()->top_screen() != s) return result;
  result = true;
  BasicScreen* basic = impl_->basic();
  if (event.acceptor() != nullptr || basic == nullptr) return result;
  if (dynamic_cast<SelectPressEvent*>(&event) != nullptr) {
    basic->on_select_press();
  } else if (auto* key = dynamic_cast<KeyPressEvent*>(&event)) {
    if (key->key_code() == platform::VK_RETURN) basic->on_accept();
    if (key->key_code() == platform::VK_ESCAPE) basic->on_escape();
  }
  return result;
}

void ScreenControl::on_mouse_move(int x, int y) {
  if (BasicScreen* s = impl_->basic()) s->on_mouse_move(x, y);
}

void ScreenControl::on_calculate(float dt) {
  Control::on_calculate(dt);
  a3d::AnimationRender& render = *impl_->render;
  if (render.has_animation()) {
    // A looping background moves for ever; another one until its last frame has been shown.
    const bool moves = render.play_time() > 0 && (render.animation()->loops() || !render.is_finished());
    render.update(dt);
    if (moves) mark_dirty();
  }
  // The drawer is made at the first calculation while it is enabled, not in the constructor. If
  // none results, as for a screen that is not a BasicScreen, disabling it stops the attempt from
  // being repeated at every step.
  if (!impl_->drawer && impl_->drawer_enabled) {
    if (BasicScreen* s = impl_->basic()) impl_->drawer = make_inactive_screen_drawer(s);
    if (!impl_->drawer) disable_inactive_drawer();
  }
}

void ScreenControl::on_draw(Nimb::Graphics* g) {
  const bool covered = impl_->screen != nullptr && !impl_->screen->is_enabled();
  // The control stays blank only when a drawer exists and is enabled to stand in for it. A covered
  // screen without one still draws itself, and so does any screen while its picture is taken.
  if (covered && impl_->drawer && impl_->drawer_enabled && !impl_->picturing) return;
  impl_->draw(g);
}

}  // namespace lumora
}  // namespace zorel
