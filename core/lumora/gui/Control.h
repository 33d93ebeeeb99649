#pragma once
// The base of every skinned control: a thin object over one engine widget, which holds the
// position, size, visibility, enabled state and children. The control adds the property path
// its rectangle is read from, a parent link, the two-phase input handling (accept, then
// process), a pixel-exact hit test, an optional tooltip and an optional show/hide effect.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/lumora/gui/EventResults.h"
#include "core/lumora/gui/VitalityInformer.h"
#include "core/lumora/properties/HolderControl.h"
#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"

namespace Nimb {
class Graphics;
class Image;
class Rect;
class Widget;
}  // namespace Nimb

namespace zorel {
namespace lumora {

namespace a3d {
class AnimationRender;
}
namespace events {
class Event;
}

class Control_Impl_;
class ControlEffect;
class ControlPropertyHolder;
class Tooltip;

// Also the control that the property system's control holders move and size.
class Control : public VitalityInformer, public HolderControl {
 public:
  using AcceptHandler = std::function<EventAcceptResult(events::Event&, Control*)>;
  using ProcessHandler = std::function<EventProcessResult(events::Event&, Control*)>;

  static const char* const lang_manager_id;    // "lang_property_manager_id"
  static const char* const common_manager_id;  // "common_property_manager_id"

  Control();
  Control(const std::string& path, const std::string& manager_id);
  Control(Control* parent, const std::string& path, const std::string& manager_id);
  // Detaches from the parent and lets the children go (they survive without a parent).
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  virtual bool contains_point(const math::Point2I& point);
  virtual std::shared_ptr<Tooltip> tooltip();
  virtual bool is_visually_editable();
  virtual EventAcceptResult accept_event(events::Event&) { return false; }
  virtual EventProcessResult process_event(events::Event&) { return false; }
  virtual void on_calculate(float) {}
  virtual void on_draw(Nimb::Graphics*) {}
  virtual void on_child_added() {}
  virtual void on_attached() {}
  virtual void on_detached() {}
  virtual void correct_position(math::Point2I&) {}
  virtual void on_position_changed() {}
  virtual void correct_dimensions(math::Dimensions2I&) {}
  virtual void on_dimensions_changed() {}
  virtual void on_visibility_changed() {}
  virtual void on_enabled_changed() {}
  virtual void on_mouse_move(int, int) {}
  virtual void on_mouse_enter() {}
  virtual void on_mouse_leave() {}
  virtual void on_mouse_down(int, int) {}
  virtual void on_mouse_up(int, int) {}
  virtual void on_mouse_double_click(int, int) {}
  virtual void on_right_mouse_down(int, int) {}
  virtual void on_right_mouse_up(int, int) {}
  virtual void on_right_mouse_double_click(int, int) {}
  // Whether this control is the root of a screen that is the top of its stack; empty for a
  // control that is no screen's root (the screen's own control answers, so that controls
  // need not know the screens above them).
  virtual std::optional<bool> shows_top_screen() const { return std::nullopt; }
  // Likewise whether this control is the root of a screen that is shown (active) now.
  virtual std::optional<bool> shows_active_screen() const { return std::nullopt; }

  // The tree.
  void add_child(Control* child);
  void remove_from_parent();
  Control* parent() const;

  // Geometry, in whole pixels; the position is relative to the parent's widget.
  math::Point2I position() const override;
  math::Point2I absolute_position() const override;
  math::Dimensions2I dimensions() const override;
  void set_position(const math::Point2I& position) override;
  void set_dimensions(const math::Dimensions2I& dimensions) override;
  bool is_on_top_screen() const override;

  void set_visible(bool visible);
  void hide() { set_visible(false); }
  bool is_visible() const override;
  void set_enabled(bool enabled);
  void disable() { set_enabled(false); }
  bool is_enabled() const;
  void set_hand_cursor(bool on);
  void set_hand_cursor();
  void set_visually_editable(bool editable);

  void mark_dirty();
  // Only a part changed (in the control's own coordinates): only that part is drawn again.
  void mark_dirty(const Nimb::Rect& area);
  Nimb::Widget* widget() const;
  const std::string& path() const;
  // Draws the control and its children at (x, y) of g whatever the modal state.
  void draw_to(Nimb::Graphics* g, int x, int y);

  void set_tooltip(std::shared_ptr<Tooltip> tooltip);
  std::shared_ptr<ControlEffect> effect() const;
  void set_effect(std::shared_ptr<ControlEffect> effect);
  void set_hit_animation(std::shared_ptr<a3d::AnimationRender> animation);
  // Keeps a copy of the image's pixels as the hit mask; null clears it.
  void set_input_mask(Nimb::Image* image);

  void set_accept_handler(AcceptHandler handler);
  void set_process_handler(ProcessHandler handler);
  EventAcceptResult accept(events::Event& event);
  EventProcessResult process(events::Event& event);

  bool is_effect_blocking() const;
  ControlPropertyHolder* property_holder() const;
  bool is_multi_instances() const;

  // The control whose widget this is, or null for a widget of no control.
  static Control* from_widget(Nimb::Widget* widget);

 private:
  friend class Control_Impl_;
  Control_Impl_* impl_;

  void init_properties_();
  bool effect_running_() const;
};

void center_in_parent(Control* control);
// Places the control at its skin element's "position", shifted by its width for an "align"
// of "center" (half) or "right" (whole).
void apply_align(Control* control, const std::string& path);
void apply_align(Control* control);
// Whether the control lies on the top screen of its screen system.
bool is_on_top_screen(Control* control);
// Whether the control lies on a screen that is not shown now (a screen covered by another or
// not yet pushed); false for a control on no screen.
bool is_on_hidden_screen(Control* control);
void enable_text_property_holders(bool enabled);
bool text_property_holders_enabled();

}  // namespace lumora
}  // namespace zorel
