/*
 * Holds a screen's active, enabled and modal flags and turns each real change of the first two
 * into one hook call. The setters return early when nothing changes and store the flag before they
 * call the hook, so a hook that asks is_active or is_enabled sees the new state. The modal flag
 * can be set but not cleared.
 */
#include "core/lumora/screens/Screen.h"

#include "core/lumora/screens/ScreenSystem.h"

namespace zorel {
namespace screens {

struct Screen::Impl {
  ScreenSystem* system = nullptr;
  bool active = false;
  bool enabled = false;
  bool modal = false;
  std::string name;
};

Screen::Screen(ScreenSystem* system) : impl_(new Impl) { impl_->system = system; }

Screen::~Screen() {
  // A screen built with a null system has no stack to tell.
  if (impl_->system != nullptr) impl_->system->forget_screen_(this);
}

ScreenSystem* Screen::screen_system() const { return impl_->system; }
bool Screen::is_active() const { return impl_->active; }
bool Screen::is_enabled() const { return impl_->enabled; }
bool Screen::is_modal() const { return impl_->modal; }
const std::string& Screen::name() const { return impl_->name; }
void Screen::set_name(const std::string& name) { impl_->name = name; }

void Screen::set_active_(bool active) {
  if (impl_->active == active) return;
  impl_->active = active;
  if (active)
    on_activate();
  else
    on_deactivate();
}

void Screen::deactivate_() {
  if (!impl_->active) return;
  impl_->active = false;
  on_deactivate();
}

void Screen::enable_() {
  if (impl_->enabled) return;
  impl_->enabled = true;
  on_enable();
}

void Screen::disable_() {
  if (!impl_->enabled) return;
  impl_->enabled = false;
  on_disable();
}

void Screen::set_modal_() { impl_->modal = true; }

}  // namespace screens
}  // namespace zorel
