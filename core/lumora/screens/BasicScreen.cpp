/*
 * Takes a screen through its life in the screen system: it builds the root control and a dark
 * overlay, plays an optional effect on showing and on closing, and cleans up. The state sits in
 * BasicScreen_Impl_, where show_effect and hide_effect are null unless that effect is in progress,
 * and several methods branch on this. on_push_begin adds the overlay and on_push_end starts the
 * show effect; on_calculate polls the running effect and finishes it. close starts the hide
 * effect, and the screen is popped only once that has ended.
 */
#include "core/lumora/screens/BasicScreen.h"

#include <exception>

#include "core/Exception.h"
#include "core/Profiler.h"
#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/gui/StaticFillRect.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/ScreenEffect.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/widget/Widget.h"
#include "engine/widget/WidgetFlags.h"
#include "engine/widget/WidgetManager.h"

namespace zorel {
namespace lumora {

namespace {

constexpr int kAllWidgetFlags = 63;
constexpr int kAllowMouse = 16;
// The active screen's tree is updated, drawn, clipped and takes the mouse and focus, but is
// not marked dirty on every update pass: what changes its picture marks itself, so an
// unchanged screen is neither drawn nor presented again.
constexpr int kActiveWidgetFlags = kAllWidgetFlags & ~Nimb::WidgetFlags::MarkDirty;

// Both masks are overwritten, not merged, so the latest call alone decides and flags set by an
// earlier one are not kept.
void set_flags_mod(Control* control, int add, int remove) {
  control->widget()->flagsMod.addFlags = add;
  control->widget()->flagsMod.removeFlags = remove;
}

}  // namespace

// Owns the root control, the overlay and the effect control. The effects are plain pointers, which
// end_effect stops and forgets but does not delete.
struct BasicScreen_Impl_ {
  BasicScreen* owner;
  ScreenSystem* system;
  std::string skin_path;
  std::unique_ptr<StaticFillRect> overlay;
  std::unique_ptr<Control> root;
  float alpha = 0;
  ScreenEffect* show_effect = nullptr;
  std::unique_ptr<ScreenEffectControl> effect_control;
  ScreenEffect* hide_effect = nullptr;

  BasicScreen_Impl_(BasicScreen* screen, ScreenSystem* screen_system, const std::string& path, Control* control)
      : owner(screen), system(screen_system), skin_path(path) {
    // The resources are loaded before the root control is built from the same skin path, so that
    // they are there when it needs them.
    if (!skin_path.empty() && skin() != nullptr) {
      ProfileScope scope("BasicScreen_Impl_() skin().load_resources(screen_skin_path)");
      try {
        skin()->load_resources(skin_path);
      } catch (const std::exception&) {
        // The skin has reported the failure; the screen is built without those resources.
      }
    }
    // A control passed in belongs to the screen from here on. The owner's impl_ is not set yet, so
    // the constructor of ScreenControl may keep the screen pointer but must not call methods that
    // go through impl_.
    root.reset(control != nullptr ? control : new ScreenControl(skin_path, screen));
    const math::Dimensions2I screen_size = screen_dimensions();
    overlay = std::make_unique<StaticFillRect>(std::string());
    overlay->set_rect(Nimb::Rect(0, 0, screen_size.width(), screen_size.height()));
    const int n = system != nullptr ? system->modal_count() : 0;
    // The more modal screens are open already, the fainter the new overlay, since the overlays add
    // up: 128 with none, 64 with one, 42 with two. The division drops the remainder. alpha holds
    // the same value on a scale of 0 to 1, about 0.502 for 128.
    const int opacity = 128 / (n + 1);
    overlay->set_color(Nimb::Color(0, 0, 0, opacity));
    alpha = static_cast<float>(opacity) / 255.0f;
    overlay->hide();
    effect_control = std::make_unique<ScreenEffectControl>();
    effect_control->set_position(math::Point2I(0, 0));
    effect_control->set_dimensions(screen_size);
  }

  ~BasicScreen_Impl_() {
    ProfileScope scope("BasicScreen_Impl_::~BasicScreen_Impl_()");
    // The widgets leave the manager before they are destroyed, or it would keep pointers to freed
    // objects. The overlay is looked up first because on_pop_begin may already have removed it.
    if (Nimb::WidgetManager* manager = widget_manager()) {
      manager->RemoveWidget(effect_control->widget());
      if (manager->HasWidget(overlay->widget())) manager->RemoveWidget(overlay->widget());
    }
    // The root goes before the skin's resources are unloaded, as its controls may still be using
    // them.
    root.reset();
    if (!skin_path.empty() && skin() != nullptr) skin()->unload_resources(skin_path);
  }

  Nimb::WidgetManager* widget_manager() const { return system != nullptr ? system->widget_manager() : nullptr; }

  // Puts the effect control on top and lets the effect run over the hidden screen.
  void start_effect(ScreenEffect* effect) {
    if (Nimb::WidgetManager* manager = widget_manager()) manager->AddWidget(effect_control->widget());
    effect_control->set_effect(effect);
    // The result is dropped: this clears keys kept during an earlier effect, which would otherwise
    // be replayed after this one.
    effect_control->take_kept_keys();
    effect->set_control(effect_control.get());
    owner->hide_();
    effect->start();
    effect->set_active(true);
  }

  // Takes the pointer by reference so that the member itself becomes null, which is how the other
  // methods know that no effect is in progress.
  void end_effect(ScreenEffect*& effect) {
    if (Nimb::WidgetManager* manager = widget_manager()) manager->RemoveWidget(effect_control->widget());
    effect_control->set_effect(nullptr);
    effect->set_active(false);
    effect->stop();
    effect = nullptr;
  }
};

BasicScreen::BasicScreen(ScreenSystem* system, const std::string& skin_path)
    : Screen(system), impl_(new BasicScreen_Impl_(this, system, skin_path, nullptr)) {}

BasicScreen::BasicScreen(ScreenSystem* system, const std::string& skin_path, Control* control)
    : Screen(system), impl_(new BasicScreen_Impl_(this, system, skin_path, control)) {}

BasicScreen::~BasicScreen() = default;

Control* BasicScreen::control() const {
  // A missing root throws instead of returning null, so callers can use the result unchecked.
  if (!impl_->root) throw_logic_error(ZOREL_HERE("zorel::lumora::BasicScreen::control"), "There is no control installed.");
  return impl_->root.get();
}

ScreenSystem* BasicScreen::lumora_screen_system() const { return impl_->system; }
const std::string& BasicScreen::skin_path() const { return impl_->skin_path; }

// Despite its name this gives the control's size, width as x and height as y, and not its
// position.
math::Point2I BasicScreen::control_rect() const {
  const math::Dimensions2I d = control()->dimensions();
  return math::Point2I(d.width(), d.height());
}

StaticFillRect* BasicScreen::overlay() const { return impl_->overlay.get(); }

void BasicScreen::set_alpha(float alpha) {
  Nimb::Color c = impl_->overlay->color();
  // Expects 0 to 1 and does not clamp. The value is rounded to a whole step, and alpha() then
  // reports that step: 0.5 becomes 128 and reads back as about 0.502.
  c.alpha = static_cast<int>(alpha * 255.0f + 0.5f);
  impl_->overlay->set_color(c);
  impl_->alpha = static_cast<float>(c.alpha) / 255.0f;
}

float BasicScreen::alpha() const { return impl_->alpha; }

void BasicScreen::on_activate() {
  // While the show effect runs the overlay stays hidden; set_visible_ brings it up when the effect
  // is over.
  if (is_modal() && impl_->show_effect == nullptr) impl_->overlay->set_visible(true);
  set_flags_mod(control(), kActiveWidgetFlags, 0);
  // The active flags leave out MarkDirty, so the first picture has to be asked for here.
  control()->mark_dirty();
}

void BasicScreen::on_deactivate() {
  // A show effect still in progress is cut short: the screen becomes visible again, but
  // on_show_effect_finished is not called and the kept keys are not replayed.
  if (impl_->show_effect != nullptr) {
    impl_->end_effect(impl_->show_effect);
    set_visible_(true);
  }
  // Has to follow the block above, where set_visible_(true) shows the overlay of a modal screen
  // again.
  if (is_modal()) impl_->overlay->hide();
  set_flags_mod(control(), 0, kAllWidgetFlags);
  control()->mark_dirty();
}

void BasicScreen::on_enable() {
  if (impl_->system != nullptr) impl_->system->set_cursor(0);
  // A control handed to the constructor need not be a ScreenControl; centring is then skipped.
  if (auto* root = dynamic_cast<ScreenControl*>(impl_->root.get())) root->set_centered(is_modal());
}

void BasicScreen::on_calculate() {
  if (impl_->show_effect != nullptr && !impl_->show_effect->is_running()) {
    // The effect is ended and the screen shown before the callback and the keys, so that both meet
    // a visible screen with no effect control over it.
    impl_->end_effect(impl_->show_effect);
    set_visible_(true);
    on_show_effect_finished();
    // The keys pressed while the screen faded in reach it now, through the one input path.
    for (const ScreenEffectControl::KeptKey& key : impl_->effect_control->take_kept_keys())
      if (impl_->system != nullptr) impl_->system->process_message(key.message, key.wparam, key.lparam);
  }
  if (impl_->hide_effect != nullptr && !impl_->hide_effect->is_running()) {
    impl_->end_effect(impl_->hide_effect);
    on_hide_effect_finished();
    hide_();
    // Popping comes last because it may destroy this screen; nothing of it is used afterwards.
    if (impl_->system != nullptr) impl_->system->pop_screen();
  }
}

void BasicScreen::on_push_begin() {
  // Added at the start of the push so that the overlay lies beneath widgets added later. Screens
  // that are not modal get it too, but these methods leave it hidden there.
  if (Nimb::WidgetManager* manager = impl_->widget_manager()) manager->AddWidget(impl_->overlay->widget());
}

void BasicScreen::on_push_end() {
  impl_->show_effect = create_show_effect();
  if (impl_->show_effect != nullptr) impl_->start_effect(impl_->show_effect);
}

void BasicScreen::on_pop_begin() {
  if (Nimb::WidgetManager* manager = impl_->widget_manager()) manager->RemoveWidget(impl_->overlay->widget());
}

void BasicScreen::close(bool pop_without_effect) {
  // With a hide effect the pop waits for on_calculate. Without one the screen is popped at once if
  // pop_without_effect is set; otherwise it stays, and popping is left to the caller.
  impl_->hide_effect = create_hide_effect();
  if (impl_->hide_effect != nullptr)
    impl_->start_effect(impl_->hide_effect);
  else if (pop_without_effect && impl_->system != nullptr)
    impl_->system->pop_screen();
}

void BasicScreen::set_visible_(bool visible) {
  control()->set_visible(visible);
  if (is_modal()) impl_->overlay->set_visible(visible);
}

void BasicScreen::set_mouse_transparent(bool transparent) {
  // The overlay is treated like the control, or it would go on catching the mouse in its place.
  // The cast gives both list entries the same type.
  for (Control* c : {control(), static_cast<Control*>(impl_->overlay.get())}) {
    if (transparent)
      set_flags_mod(c, 0, kAllowMouse);
    else
      set_flags_mod(c, kAllowMouse, 0);
    c->widget()->MarkAllDirty();
  }
}

bool BasicScreen::is_effect_shown() const {
  Nimb::WidgetManager* manager = impl_->widget_manager();
  // Asks the manager instead of the effect pointers, so it holds for show and hide effects alike;
  // without a manager the answer is false.
  return manager != nullptr && manager->HasWidget(impl_->effect_control->widget());
}

}  // namespace lumora
}  // namespace zorel
