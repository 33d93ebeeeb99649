#include "core/lumora/screens/LumoraScreenSystem.h"

#include <vector>

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/ControlHandle.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Input.h"
#include "core/lumora/gui/ScreenControl.h"
#include "core/lumora/gui/Tooltip.h"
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

}  // namespace

struct ScreenSystem::Impl {
  ScreenSystem* owner = nullptr;
  Nimb::WidgetManager* widget_manager = nullptr;
  Input input;
  std::vector<ControlHandle> collected;
  events::Event* dispatching = nullptr;
  std::shared_ptr<Tooltip> tooltip;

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
    if (left < 0) left = 0;
    if (left + d.width() > screen_width) left = screen_width - d.width();
    int top = y - (d.height() - 2);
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
        remap(x, y);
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
      case WM_LBUTTONDOWN: dispatch<SelectPressEvent>(); break;
      case WM_LBUTTONUP: dispatch<SelectReleaseEvent>(); break;
      case WM_LBUTTONDBLCLK:
        dispatch<SelectPressEvent>();
        dispatch<OpenEvent_>();
        break;
      case WM_RBUTTONDOWN: dispatch<ContextPressEvent>(); break;
      case WM_RBUTTONUP: dispatch<ContextReleaseEvent>(); break;
      case WM_RBUTTONDBLCLK:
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

ScreenSystem::ScreenSystem(Nimb::WidgetManager* widget_manager) : impl_(new Impl) {
  impl_->owner = this;
  impl_->widget_manager = widget_manager;
}

ScreenSystem::~ScreenSystem() { release_owned_screens(); }

Nimb::WidgetManager* ScreenSystem::widget_manager() const { return impl_->widget_manager; }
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
