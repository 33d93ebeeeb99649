/*
 * Turns cursor events into hover, press and click, and answers them with sounds, callbacks and
 * redraws. Position events drive activated_, select events drive selected_, and a release over the
 * button fires the click. process_event compares the look before and after process_event_ and
 * marks the button dirty when it differs. The hand cursor comes either from the widget setting or
 * from the application's cursor, which the button sets itself and has to give back.
 */
#include "core/lumora/gui/BasicButton.h"

#include "core/lumora/sound/SoundCache.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/skins/PathParams.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/math/Rectangle2.h"
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"

namespace zorel {
namespace lumora {

const char* const BasicButton::kSelected = "selected";
const char* const BasicButton::kDeselected = "deselected";
const char* const BasicButton::kActivated = "activated";
const char* const BasicButton::kDeactivated = "deactivated";

namespace {

constexpr int kPointerCursor = 0;
constexpr int kHandCursor = 1;

void set_app_cursor(int cursor) {
  if (Nimb::gApplication) Nimb::gApplication->SetCursor(cursor);
}

int app_cursor() { return Nimb::gApplication ? Nimb::gApplication->GetCursor() : kPointerCursor; }

}  // namespace

BasicButton::BasicButton() { set_hand_cursor(true); }

BasicButton::BasicButton(Control* parent, const std::string& path) : Control(parent, path, lang_manager_id) {
  if (Skin* main = skin()) {
    if (Nimb::Image* image = main->find_image(path + "/input_mask")) {
      auto mask = std::make_shared<Nimb::MemoryImage>();
      // The mask is drawn into an image held in memory, on which contains_point can test single
      // pixels.
      mask->Create(image->GetWidth(), image->GetHeight());
      Nimb::Graphics g(mask.get());
      g.DrawImage(image, 0, 0);
      input_mask_ = std::move(mask);
    }
    if (main->attribute_exist(path + "/sound", "path")) sound_ = main->image_path(path + "/sound");
  }
  set_hand_cursor(true);
}

BasicButton::~BasicButton() {
  // Without this the hand would stay on the screen after the button under it is gone.
  if (use_app_cursor_ && app_cursor_set_) set_app_cursor(kPointerCursor);
}

// With a mask the application cursor is used, because process_event_ sets it from contains_point
// and the hand then follows the mask's shape.
void BasicButton::set_input_mask(std::shared_ptr<Nimb::MemoryImage> mask) {
  if (mask)
    use_app_cursor();
  else
    set_hand_cursor(true);
  input_mask_ = std::move(mask);
}

void BasicButton::use_app_cursor() {
  set_hand_cursor(false);
  use_app_cursor_ = true;
}

void BasicButton::use_widget_cursor() {
  set_hand_cursor(true);
  use_app_cursor_ = false;
}

// Disabled outranks selected, and selected outranks hovered, so a pressed button under the cursor
// gives 2.
int BasicButton::visual_state() const {
  if (!is_enabled()) return 3;
  if (selected_) return 2;
  return activated_ ? 1 : 0;
}

// Selecting from code counts as a click and runs on_click_ at once; deselecting does not. Setting
// the current state again does nothing, so no sound or callback repeats.
void BasicButton::set_selected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  mark_dirty();
  if (selected) {
    on_select();
    if (on_click_) on_click_();
  } else {
    on_deselect();
  }
}

bool BasicButton::contains_point(const math::Point2I& point) {
  if (!input_mask_) return Control::contains_point(point);
  if (!Control::contains_point(point)) return false;
  // The mask keeps the size of the image it was made from: a point of the control that lies
  // beyond the mask's own width or height is a miss, never a read past its rows.
  const math::Point2I local = point - absolute_position();
  return input_mask_->HitsAt(local.x(), local.y());
}

std::shared_ptr<Tooltip> BasicButton::tooltip() { return activated_ ? Control::tooltip() : nullptr; }

EventAcceptResult BasicButton::accept_event(events::Event& event) {
  return dynamic_cast<events::CursorEvent*>(&event) != nullptr;
}

void BasicButton::deactivate_() {
  clear_highlight();
  // Cleared before on_deactivate, so its callback already sees the button as not hovered.
  activated_ = false;
  on_deactivate();
}

void BasicButton::give_cursor_back_() {
  // The flag records that this button set the cursor, so a button that never did cannot reset one
  // set elsewhere.
  if (use_app_cursor_ && app_cursor_set_) {
    set_app_cursor(kPointerCursor);
    app_cursor_set_ = false;
  }
}

// The button's look follows its state (hovered, pressed, highlighted): whatever changes the
// state marks the button, so that looks drawn from it in a subclass need no marking of their own.
EventProcessResult BasicButton::process_event(events::Event& event) {
  const int state_before = look_state_();
  const EventProcessResult result = process_event_(event);
  if (look_state_() != state_before) mark_dirty();
  return result;
}

// visual_state stays within 0 to 3, so 4 is a free bit for the highlight: hovered and highlighted
// gives 5.
int BasicButton::look_state_() const { return visual_state() | (highlight_ ? 4 : 0); }

EventProcessResult BasicButton::process_event_(events::Event& event) {
  // An event that already has an acceptor does not count as hovering, even inside the button, so a
  // control covered by another loses its hover.
  const bool taken = event.acceptor() != nullptr;
  if (auto* e = dynamic_cast<PositionEvent*>(&event)) {
    const bool inside = contains_point(e->cursor_position());
    bool result = false;
    if (inside && !taken) {
      if (!activated_) {
        set_highlight(true);
        activated_ = true;
        on_activate();
      }
      result = true;
    } else if (activated_) {
      deactivate_();
    }
    if (use_app_cursor_) {
      if (taken && app_cursor_set_) {
        give_cursor_back_();
      } else if (inside) {
        // The live cursor is checked as well as the flag, so the hand is set again if other code
        // changed it meanwhile.
        if (!(app_cursor_set_ && app_cursor() == kHandCursor)) {
          set_app_cursor(kHandCursor);
          app_cursor_set_ = true;
        }
      } else {
        give_cursor_back_();
      }
    }
    return result;
  }
  if (auto* e = dynamic_cast<SelectPressEvent*>(&event)) {
    if (taken || !contains_point(e->cursor_position())) return false;
    set_highlight(true);
    selected_ = !selected_;
    if (selected_)
      on_select();
    else
      on_deselect();
    return true;
  }
  if (auto* e = dynamic_cast<SelectReleaseEvent*>(&event)) {
    // Only a button that is pressed reacts, and neither the position nor an earlier acceptor is
    // asked: a press dragged off the button must still end, though without a click.
    if (!selected_) return false;
    on_deselect();
    if (contains_point(e->cursor_position()) && on_click_) on_click_();
    // Cleared last, so on_deselect and the click callback still run with visual_state reporting
    // the pressed look.
    selected_ = false;
    return true;
  }
  return false;
}

void BasicButton::on_visibility_changed() {
  Control::on_visibility_changed();
  // A hidden button must not leave its hand cursor behind.
  if (!is_visible()) give_cursor_back_();
}

void BasicButton::on_enabled_changed() {
  Control::on_enabled_changed();
  if (is_enabled()) return;
  if (activated_) {
    deactivate_();
    // This change does not pass through process_event, so the redraw has to be requested here.
    mark_dirty();
  }
  give_cursor_back_();
}

void BasicButton::on_select() { play_state_sound_(kSelected); }
void BasicButton::on_deselect() { play_state_sound_(kDeselected); }

void BasicButton::on_activate() {
  play_state_sound_(kActivated);
  if (on_activate_) on_activate_(true);
}

void BasicButton::on_deactivate() {
  play_state_sound_(kDeactivated);
  if (on_activate_) on_activate_(false);
}

// Without a sound path the player receives the bare state name. With one, the state fills its
// placeholder, so "button_%state%" becomes "button_activated"; a player that is set gets that name
// in place of play_sound.
void BasicButton::play_state_sound_(const char* state) {
  if (sound_.empty()) {
    if (sound_player_) sound_player_(state);
    return;
  }
  std::string name = sound_;
  replace_path_params(PathParams{{"%state%", state}}, name);
  if (sound_player_)
    sound_player_(name);
  else
    play_sound(name, false, true);
}

}  // namespace lumora
}  // namespace zorel
