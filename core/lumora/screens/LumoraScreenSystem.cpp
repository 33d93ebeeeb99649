#include "core/lumora/screens/LumoraScreenSystem.h"

#include <set>
#include <vector>

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/ControlHandle.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Input.h"
#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/screens/BasicScreen.h"
#include "core/lumora/screens/StepHost.h"
#include "engine/app/NimbAppBase.h"
#include "engine/widget/Widget.h"
#include "engine/widget/WidgetManager.h"
#include "platform/WinMessages.h"

namespace zorel {
namespace lumora {

namespace {

// The children of a widget node from the topmost (last) to the first, as a copy so that
// handlers may change the tree while it is walked.
std::vector<Nimb::Widget*> topmost_first(const Nimb::WidgetContainer& node) {
  return std::vector<Nimb::Widget*>(node.widgets.rbegin(), node.widgets.rend());
}

bool is_key_message(uint32_t m) {
  return m == platform::WM_KEYDOWN || m == platform::WM_SYSKEYDOWN || m == platform::WM_KEYUP ||
         m == platform::WM_SYSKEYUP;
}

constexpr int kWaitCursor = 11;

Nimb::NimbAppBase* application() { return Nimb::gApplication; }

}  // namespace

struct ScreenSystem::Impl {
  ScreenSystem* owner = nullptr;
  Nimb::WidgetManager* widget_manager = nullptr;
  ResourceManager* resource_manager = nullptr;
  Input input;
  int saved_cursor = 0;
  // The modal screens counted on the stack (pushed, neither popped nor destroyed).
  std::set<const screens::Screen*> modal_screens;
  std::vector<ControlHandle> collected;
  events::Event* dispatching = nullptr;
  std::shared_ptr<Tooltip> tooltip;
  // Changes of the screen the player is on (pushes and pops of screens that are not modal),
  // counted, and the count at the last button press: a double click's second press belongs to
  // the click that began with the first one, so when the first click went on to another screen
  // it must not press anything there, where a button may lie under the same spot. A pop-up
  // opened or closed in between (the next tip, a dialog) is still on the same screen: a quick
  // second click there is the player's own.
  unsigned stack_changes = 0;
  unsigned changes_at_left_press = 0;
  unsigned changes_at_right_press = 0;

  void dispatch_event(events::Event& event) {
    if (!owner->is_queue_empty()) return;
    struct Reset {
      Impl* impl;
      ~Reset() {
        impl->collected.clear();
        impl->dispatching = nullptr;
      }
    } reset{this};
    dispatching = &event;
    collected.clear();
    if (widget_manager != nullptr) {
      for (Nimb::Widget* w : topmost_first(*widget_manager))
        if (Control* control = Control::from_widget(w)) collect_acceptors_(control);
    }
    event.set_acceptor(nullptr);
    process_acceptors_();
  }

  void collect_acceptors_(Control* control) {
    if (!control->is_enabled() || !control->is_visible()) return;
    for (Nimb::Widget* w : topmost_first(*control->widget()))
      if (Control* child = Control::from_widget(w)) collect_acceptors_(child);
    if (control->accept(*dispatching)) collected.emplace_back(control);
  }

  void process_acceptors_() {
    while (!collected.empty()) {
      ControlHandle handle = collected.front();
      collected.erase(collected.begin());
      Control* control = handle.lock();
      if (control == nullptr) continue;
      if (control->process(*dispatching) && dispatching->acceptor() == nullptr) dispatching->set_acceptor(control);
    }
  }

  void drop_tooltip() {
    if (!tooltip) return;
    std::shared_ptr<Tooltip> held = std::move(tooltip);
    tooltip.reset();
    held->on_hide();
    if (widget_manager != nullptr) widget_manager->RemovePopupCommandWidget();
  }

  void hide_tooltip_on_move_(const math::Point2I& point) {
    if (tooltip && !tooltip->contains_point(point)) drop_tooltip();
  }

  std::shared_ptr<Tooltip> search_tooltip(Control* control, const math::Point2I& point) {
    if (!control->is_enabled() || !control->is_visible() || !control->contains_point(point)) return nullptr;
    for (Nimb::Widget* w : topmost_first(*control->widget())) {
      Control* child = Control::from_widget(w);
      if (child == nullptr) continue;
      if (std::shared_ptr<Tooltip> found = search_tooltip(child, point)) return found;
    }
    return control->tooltip();
  }

  std::shared_ptr<Tooltip> find_tooltip_(int x, int y) {
    if (widget_manager == nullptr) return nullptr;
    for (Nimb::Widget* w : topmost_first(*widget_manager)) {
      Control* control = Control::from_widget(w);
      if (control == nullptr) continue;
      if (std::shared_ptr<Tooltip> found = search_tooltip(control, math::Point2I(x, y))) return found;
      // Screens below the topmost one never show tooltips.
      if (dynamic_cast<ScreenControl*>(control) != nullptr) break;
    }
    return nullptr;
  }

  void show_tooltip_(std::shared_ptr<Tooltip> t, int x, int y) {
    tooltip = t;
    widget_manager->RemovePopupCommandWidget();
    widget_manager->AddPopupCommandWidget(t->widget());
    const math::Dimensions2I d = t->dimensions();
    const auto* app = dynamic_cast<const Nimb::NimbAppBase*>(widget_manager->app);
    const int screen_width = app != nullptr ? app->mWidth : 800;
    int left = x - d.width() / 2;
    int top = y - (d.height() - 2);
    if (const Control* over = t->anchor()) {
      const math::Point2I at = over->absolute_position();
      left = at.x() + over->dimensions().width() / 2 - d.width() / 2;
      top = at.y() - Tooltip::anchor_gap - d.height();
    }
    if (left < 0) left = 0;
    if (left + d.width() > screen_width) left = screen_width - d.width();
    if (top < 0) top = 0;
    t->set_position(math::Point2I(left, top) - t->offset());
  }

  void hover(int x, int y) {
    if (tooltip && widget_manager != nullptr && widget_manager->popupCommandWidget == nullptr) tooltip.reset();
    if (widget_manager != nullptr) widget_manager->RemapMouse(x, y);
    if (tooltip && tooltip->contains_point(math::Point2I(x, y))) return;
    if (std::shared_ptr<Tooltip> found = find_tooltip_(x, y))
      show_tooltip_(found, x, y);
    else
      drop_tooltip();
  }

  void remap(int& x, int& y) {
    if (widget_manager != nullptr) widget_manager->RemapMouse(x, y);
  }

  void handle(uint32_t message, uint32_t wparam, int32_t lparam) {
    using namespace platform;
    int x = LowWordSigned(lparam), y = HighWordSigned(lparam);
    const bool repeat = (static_cast<uint32_t>(lparam) & kKeyPreviousStateBit) != 0;
    const int key = static_cast<int>(wparam);
    switch (message) {
      case WM_MOUSEMOVE: {
        // Already in drawing-area coordinates: the engine mapped it before recording it.
        hide_tooltip_on_move_(math::Point2I(x, y));
        const math::Point2I old = input.cursor_position();
        input.set_cursor_position(math::Point2I(x, y));
        PositionEvent e(input, math::Point2I(x, y) - old);
        dispatch_event(e);
        break;
      }
      case WM_NCMOUSEMOVE:
        remap(x, y);
        hide_tooltip_on_move_(math::Point2I(x, y));
        break;
      case WM_LBUTTONDOWN:
        changes_at_left_press = stack_changes;
        dispatch<SelectPressEvent>();
        break;
      case WM_LBUTTONUP: dispatch<SelectReleaseEvent>(); break;
      case WM_LBUTTONDBLCLK:
        if (stack_changes != changes_at_left_press) break;
        dispatch<SelectPressEvent>();
        dispatch<OpenEvent_>();
        break;
      case WM_RBUTTONDOWN:
        changes_at_right_press = stack_changes;
        dispatch<ContextPressEvent>();
        break;
      case WM_RBUTTONUP: dispatch<ContextReleaseEvent>(); break;
      case WM_RBUTTONDBLCLK:
        if (stack_changes != changes_at_right_press) break;
        dispatch<ContextPressEvent>();
        dispatch<ContextOpenEvent>();
        break;
      case WM_MBUTTONDOWN: dispatch<MiddlePressEvent>(); break;
      case WM_MBUTTONUP: dispatch<MiddleReleaseEvent>(); break;
      case WM_MOUSEWHEEL: {
        WheelEvent e(input, static_cast<int16_t>((wparam >> 16) & 0xFFFF));
        dispatch_event(e);
        break;
      }
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN: {
        KeyPressEvent e(input, key, repeat);
        dispatch_event(e);
        input.set_key_state(key, 1);
        break;
      }
      case WM_KEYUP:
      case WM_SYSKEYUP: {
        KeyReleaseEvent e(input, key);
        dispatch_event(e);
        input.set_key_state(key, 0);
        break;
      }
      case WM_CHAR:
      case WM_SYSCHAR: {
        CharEvent e(input, static_cast<int>(wparam), repeat);
        dispatch_event(e);
        break;
      }
      case WM_MOUSEHOVER: hover(x, y); break;
      default: break;
    }
  }

  template <typename E>
  void dispatch() {
    E e(input);
    dispatch_event(e);
  }
};

ScreenSystem::ScreenSystem(Nimb::WidgetManager* widget_manager, ResourceManager* resource_manager)
    : impl_(new Impl) {
  impl_->owner = this;
  impl_->widget_manager = widget_manager;
  impl_->resource_manager = resource_manager;
}

ScreenSystem::~ScreenSystem() { release_owned_screens(); }

void ScreenSystem::on_push_screen(screens::Screen* screen) {
  ++impl_->stack_changes;
  auto* basic = dynamic_cast<BasicScreen*>(screen);
  if (basic == nullptr) return;
  basic->on_push_begin();
  if (impl_->widget_manager != nullptr) impl_->widget_manager->AddWidget(basic->control()->widget());
  basic->on_push_end();
}

void ScreenSystem::on_push_modal_screen(screens::Screen* screen) {
  auto* basic = dynamic_cast<BasicScreen*>(screen);
  if (basic == nullptr) return;
  basic->on_push_begin();
  if (impl_->widget_manager != nullptr) impl_->widget_manager->AddWidget(basic->control()->widget());
  impl_->modal_screens.insert(basic);
  basic->on_push_end();
}

void ScreenSystem::on_pop_screen() {
  auto* basic = dynamic_cast<BasicScreen*>(top_screen());
  if (basic == nullptr || !basic->is_modal()) ++impl_->stack_changes;
  if (basic == nullptr) return;
  if (impl_->widget_manager != nullptr) impl_->widget_manager->RemoveWidget(basic->control()->widget());
  basic->on_pop_begin();
  if (basic->is_modal()) impl_->modal_screens.erase(basic);
  basic->on_pop_end();
}

void ScreenSystem::on_screen_destroyed_on_stack(screens::Screen* screen) {
  // Its null entry is later popped without a screen to ask, so it leaves the count now.
  impl_->modal_screens.erase(screen);
}

Nimb::WidgetManager* ScreenSystem::widget_manager() const { return impl_->widget_manager; }
ResourceManager* ScreenSystem::resource_manager() const { return impl_->resource_manager; }
int ScreenSystem::modal_count() const { return static_cast<int>(impl_->modal_screens.size()); }

float ScreenSystem::frame_time() const {
  // Without the maker's application the step is the configuration's default, 32 ms.
  auto* app = dynamic_cast<StepHost*>(application());
  return app != nullptr ? static_cast<float>(app->update_step_ms()) / 1000.0f : 0.032f;
}

void ScreenSystem::show_tooltip(std::shared_ptr<Tooltip> tooltip) {
  impl_->tooltip = std::move(tooltip);
  if (impl_->widget_manager != nullptr && impl_->tooltip) {
    impl_->widget_manager->RemovePopupCommandWidget();
    impl_->widget_manager->AddPopupCommandWidget(impl_->tooltip->widget());
  }
}

void ScreenSystem::show_tooltip_at(std::shared_ptr<Tooltip> tooltip, int x, int y) {
  if (!tooltip || impl_->widget_manager == nullptr) return;
  impl_->show_tooltip_(std::move(tooltip), x, y);
}

int ScreenSystem::hide_tooltip() {
  if (!impl_->tooltip) return -1;
  impl_->drop_tooltip();
  return 0;
}

bool ScreenSystem::is_windowed() const { return application() == nullptr || application()->mIsWindowed; }
bool ScreenSystem::is_3d() const { return application() != nullptr && application()->Is3DAccelerated(); }

void ScreenSystem::set_screen_mode(bool windowed, bool three_d) {
  if (application() == nullptr || (windowed == is_windowed() && three_d == is_3d())) return;
  application()->SwitchScreenMode(windowed, three_d, false);
}

int ScreenSystem::cursor() const { return application() != nullptr ? application()->GetCursor() : 0; }

void ScreenSystem::set_cursor(int number) {
  if (application() != nullptr && number != cursor()) application()->SetCursor(number);
}

void ScreenSystem::set_wait_cursor(bool done) {
  if (done) {
    set_cursor(impl_->saved_cursor);
    return;
  }
  // A second call while waiting must not remember the wait cursor itself, or the "done"
  // call would leave it on.
  if (cursor() != kWaitCursor) impl_->saved_cursor = cursor();
  set_cursor(kWaitCursor);
}

bool ScreenSystem::custom_cursors() const { return application() != nullptr && application()->mCustomCursorsEnabled; }

void ScreenSystem::set_custom_cursors(bool enabled) {
  if (application() != nullptr) application()->EnableCustomCursors(enabled);
}
Input& ScreenSystem::input() { return impl_->input; }
std::shared_ptr<Tooltip> ScreenSystem::shown_tooltip() const { return impl_->tooltip; }

void ScreenSystem::process_message(uint32_t message, uint32_t wparam, int32_t lparam) {
  using namespace platform;
  if (message == WM_ACTIVATEAPP && wparam == 0) {
    // No release reaches us for keys held while the window is away: none stays down.
    impl_->input.release_all_keys();
  } else if (!is_queue_empty()) {
    // No event while stack commands wait, but key states follow the keyboard so that a key
    // released meanwhile does not stay down.
    if (is_key_message(message))
      impl_->input.set_key_state(static_cast<int>(wparam), message == WM_KEYDOWN || message == WM_SYSKEYDOWN);
  } else {
    impl_->handle(message, wparam, lparam);
  }
  on_message(message, wparam, lparam);
}

}  // namespace lumora
}  // namespace zorel
