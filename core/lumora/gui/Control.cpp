/*
 * Implements a control as two linked objects: the Control, whose virtual operations subclasses
 * override, and the engine widget it owns, which stores the state. Engine calls enter through the
 * widget, which runs a show or hide effect first and then forwards to the owner; setters go the
 * other way, writing to the widget and then calling a change hook. Parentage is recorded twice, in
 * the widget tree and in the control's own parent link, and add_child and remove_from_parent keep
 * the two in step.
 */
#include "core/lumora/gui/Control.h"

#include <cstdint>

#include "core/Profiler.h"
#include "core/animation/AnimationRender.h"
#include "core/lumora/gui/ControlEffect.h"
#include "core/lumora/gui/ControlImpl.h"
#include "core/lumora/gui/ControlPropertyHolder.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/math/Rectangle2.h"
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/WidgetManager.h"

namespace zorel {
namespace lumora {

const char* const Control::lang_manager_id = lang_property_manager_id;
const char* const Control::common_manager_id = common_property_manager_id;

// --- The widget side ---

Control_Impl_::Control_Impl_(Control* owner_control, const std::string& node_path, Control* parent_control,
                             const std::string& manager)
    : owner(owner_control), path(node_path), parent(parent_control), manager_id(manager) {
  // Skinned pictures have soft and see-through edges: a control drawn again over its old
  // picture would add its translucent pixels twice, so what lies behind it is drawn again too.
  hasAlpha = true;
}

// Defined here, where MemoryImage and ControlPropertyHolder are complete types, because the
// unique_ptr members need that to delete them.
Control_Impl_::~Control_Impl_() = default;

namespace {
// The engine's update period of the application that owns the widget manager (0 without one).
int update_step_ms_(const Nimb::WidgetManager* manager) {
  const auto* app = manager != nullptr ? dynamic_cast<const Nimb::NimbAppBase*>(manager->app) : nullptr;
  return app != nullptr ? app->mUpdateAppStepTime : 0;
}
}  // namespace

// Milliseconds become seconds for the effect and the control: a step of 10 gives 0.01. A disabled
// control still runs its effect, but not on_calculate.
void Control_Impl_::Update() {
  ProfileScope scope("Control_Impl_::Update()");
  const int step_ms = update_step_ms_(widgetManager);
  if (effect && effect->is_running()) {
    effect->update(static_cast<float>(step_ms) / 1000.0f);
    // A running effect changes the picture every step, and its last step hands the drawing back.
    MarkDirty();
    // Hiding with an effect leaves the widget visible until this point. is_hiding must be read
    // before reset, which clears both direction flags.
    if (effect->is_finished()) {
      if (effect->is_hiding()) SetVisible(false);
      effect->reset();
    }
    if (!effect->updates_control()) return;
  }
  Widget::Update();
  if (owner->is_enabled()) {
    owner->on_calculate(static_cast<float>(step_ms) / 1000.0f);
  }
}

void Control_Impl_::Draw(Nimb::Graphics* g) {
  ProfileScope scope("Control_Impl_::Draw()");
  if (effect && effect->is_running()) {
    effect->draw(g);
    if (!effect->draws_control()) return;
  } else if (owner->is_effect_blocking()) {
    // The control's own effect is idle here, so the block comes from an ancestor. The nearest one
    // with a running effect decides: if its draws_control is false, this control draws nothing;
    // otherwise the walk stops and effects further up are not asked.
    for (Control* p = parent; p != nullptr; p = p->parent()) {
      if (!p->effect_running_()) continue;
      if (!p->impl_->effect->draws_control()) return;
      break;
    }
  }
  owner->on_draw(g);
}

void Control_Impl_::MouseEnter() {
  Widget::MouseEnter();
  owner->on_mouse_enter();
}

void Control_Impl_::MouseLeave() {
  Widget::MouseLeave();
  owner->on_mouse_leave();
}

void Control_Impl_::MouseMove(int x, int y) {
  Widget::MouseMove(x, y);
  owner->on_mouse_move(x, y);
}

// The second press of a double click calls the double-click handler and not the plain press
// handler. Other buttons and click counts reach only the base widget.
void Control_Impl_::MouseDown(int x, int y, int button, int clicks) {
  Widget::MouseDown(x, y, button, clicks);
  if (button == 0 && clicks == 1) owner->on_mouse_down(x, y);
  if (button == 0 && clicks == 2) owner->on_mouse_double_click(x, y);
  if (button == 1 && clicks == 1) owner->on_right_mouse_down(x, y);
  if (button == 1 && clicks == 2) owner->on_right_mouse_double_click(x, y);
}

void Control_Impl_::MouseUp(int x, int y, int button, int clicks) {
  Widget::MouseUp(x, y, button, clicks);
  if (button == 0 && clicks == 1) owner->on_mouse_up(x, y);
  if (button == 1 && clicks == 1) owner->on_right_mouse_up(x, y);
}

// --- Construction and the tree ---

Control::Control() : impl_(new Control_Impl_(this, std::string(), nullptr, lang_manager_id)) {}

Control::Control(const std::string& path, const std::string& manager_id)
    : impl_(new Control_Impl_(this, path, nullptr, manager_id)) {
  // While this constructor runs, virtual calls resolve to Control's own versions, so a subclass's
  // corrections and change hooks do not see the initial rectangle.
  init_properties_();
}

Control::Control(Control* parent, const std::string& path, const std::string& manager_id)
    : impl_(new Control_Impl_(this, path, nullptr, manager_id)) {
  init_properties_();
  if (parent != nullptr) parent->add_child(this);
}

Control::~Control() {
  remove_from_parent();
  // Each pass takes the front widget out, which is what ends the loop. Child controls leave
  // through remove_from_parent so that their parent link is cleared and on_detached runs; other
  // widgets are removed directly.
  while (!impl_->widgets.empty()) {
    Nimb::Widget* first = impl_->widgets.front();
    Control* child = from_widget(first);
    if (child != nullptr && child->parent() == this)
      child->remove_from_parent();
    else
      impl_->RemoveWidget(first);
  }
  // A root widget still in the engine's tree (a screen not popped) must not stay there
  // dangling once the widget is gone.
  if (impl_->parent == nullptr && impl_->Nimb::WidgetContainer::parent != nullptr)
    impl_->Nimb::WidgetContainer::parent->RemoveWidget(impl_);
  delete impl_;
}

void Control::init_properties_() {
  if (impl_->path.empty()) return;
  const std::string& id = impl_->manager_id;
  {
    LumoraPropertyHolder flag_holder(impl_->path, id == lang_manager_id ? common_manager_id : id);
    impl_->multi_instances = flag_holder.get_bool("multi_instances", false);
  }
  // A single-instance control keeps a holder whose updaters can move and size it later. They
  // capture this, which stays valid because the widget owns the holder and is deleted in the
  // control's destructor. The multi-instance path below reads the rectangle once and keeps no
  // holder.
  if (!impl_->multi_instances) {
    impl_->property_holder.reset();
    impl_->property_holder.reset(new ControlPropertyHolder(this, impl_->path, id));
    impl_->property_holder->get_position("position", position(),
                                         properties::make_property_value_updater<const math::Point2I&>(
                                             [this](const math::Point2I& p) { set_position(p); }));
    impl_->property_holder->get_dimensions("dimensions", dimensions(),
                                           properties::make_property_value_updater<const math::Dimensions2I&>(
                                               [this](const math::Dimensions2I& d) { set_dimensions(d); }));
    return;
  }
  if (id != lang_manager_id) {
    LumoraPropertyHolder holder(impl_->path, id);
    set_position(holder.get_position("position", math::Point2I(0, 0)));
    set_dimensions(holder.get_dimensions("dimensions", math::Dimensions2I(0, 0)));
  } else if (Skin* main = skin()) {
    set_position(main->position(impl_->path));
    set_dimensions(main->dimensions(impl_->path));
  }
}

// Detaching first also covers a child that is already here: it is removed and added again. Both
// hooks run after the link is set, the parent's before the child's.
void Control::add_child(Control* child) {
  child->remove_from_parent();
  impl_->AddWidget(child->impl_);
  child->impl_->parent = this;
  on_child_added();
  child->on_attached();
}

// A root widget placed straight in the engine's tree has no parent link, so this call leaves it
// there. on_detached runs when parent() is already null.
void Control::remove_from_parent() {
  Control* p = impl_->parent;
  if (p == nullptr) return;
  p->impl_->RemoveWidget(impl_);
  impl_->parent = nullptr;
  on_detached();
}

Control* Control::parent() const { return impl_->parent; }

// A null widget also gives null, which the walk in screen_answer relies on.
Control* Control::from_widget(Nimb::Widget* widget) {
  auto* impl = dynamic_cast<Control_Impl_*>(widget);
  return impl != nullptr ? impl->owner : nullptr;
}

// --- Geometry and state ---

math::Point2I Control::position() const { return math::Point2I(impl_->x, impl_->y); }

math::Point2I Control::absolute_position() const {
  Nimb::Point p = impl_->GetAbsPos();
  return math::Point2I(p.x, p.y);
}

math::Dimensions2I Control::dimensions() const { return math::Dimensions2I(impl_->width, impl_->height); }

// The request is compared before and after correction. With the control at (0, 0) and a subclass
// that keeps x at 0 or more, a request for (-5, 0) is corrected back to (0, 0), so nothing moves
// and no hook runs.
void Control::set_position(const math::Point2I& requested) {
  if (requested == position()) return;
  math::Point2I p = requested;
  correct_position(p);
  if (p == position()) return;
  impl_->Move(p.x(), p.y());
  on_position_changed();
}

// Negative sizes are raised to 0 before the correction: (-3, 20) becomes (0, 20). The result of
// correct_dimensions is not clamped again, so an override has to keep it non-negative itself.
void Control::set_dimensions(const math::Dimensions2I& requested) {
  math::Dimensions2I d(requested.width() < 0 ? 0 : requested.width(), requested.height() < 0 ? 0 : requested.height());
  if (d == dimensions()) return;
  correct_dimensions(d);
  if (d == dimensions()) return;
  impl_->Resize(impl_->x, impl_->y, d.width(), d.height());
  on_dimensions_changed();
}

void Control::set_visible(bool visible) {
  if (visible == impl_->visible) return;
  ControlEffect* effect = impl_->effect.get();
  if (effect == nullptr) {
    impl_->SetVisible(visible);
  } else if (!visible) {
    // Starting a hide leaves the visible flag set; Update clears it when the effect finishes.
    // on_visibility_changed therefore runs at the start of the hide, and a repeated request does
    // not restart the effect.
    if (!effect->is_hiding()) effect->start_hide();
  } else if (!effect->is_showing()) {
    // The widget has to be visible before the effect starts, since an invisible widget is not
    // drawn.
    impl_->SetVisible(true);
    effect->start_show();
  }
  on_visibility_changed();
}

bool Control::is_visible() const { return impl_->visible; }

void Control::set_enabled(bool enabled) {
  if (enabled == is_enabled()) return;
  impl_->SetDisabled(!enabled);
  on_enabled_changed();
}

bool Control::is_enabled() const { return !impl_->disabled; }
void Control::set_hand_cursor(bool on) { impl_->doFinger = on; }
void Control::set_hand_cursor() { impl_->doFinger = false; }
void Control::set_visually_editable(bool editable) { impl_->visually_editable = editable; }
bool Control::is_visually_editable() { return impl_->visually_editable; }

void Control::mark_dirty() { impl_->MarkDirty(); }
void Control::mark_dirty(const Nimb::Rect& area) { impl_->MarkDirtyArea(area); }
Nimb::Widget* Control::widget() const { return impl_; }
const std::string& Control::path() const { return impl_->path; }

// The given point replaces the graphics' translation and is not added to it: with mTransX at 100
// and x at 20, drawing starts at 20. Translation, fast stretch and the flag modifications are put
// back afterwards, so the caller's later drawing is unaffected.
void Control::draw_to(Nimb::Graphics* g, int x, int y) {
  if (!is_visible()) return;
  Nimb::FlagsMod saved_flags = impl_->flagsMod;
  impl_->flagsMod.addFlags |= Nimb::WidgetFlags::Draw;
  impl_->flagsMod.removeFlags &= ~Nimb::WidgetFlags::Draw;
  bool fast_stretch = g->GetFastStretch();
  float tx = g->mTransX, ty = g->mTransY;
  g->mTransX = static_cast<float>(x);
  g->mTransY = static_cast<float>(y);
  Nimb::ModalFlags flags;
  if (impl_->widgetManager != nullptr) {
    impl_->widgetManager->InitModalFlags(&flags);
  } else {
    flags.isOver = true;
    flags.overFlags = flags.underFlags = 0x3F;
  }
  impl_->DrawAll(&flags, g);
  g->mTransX = tx;
  g->mTransY = ty;
  g->SetFastStretch(fast_stretch);
  impl_->flagsMod = saved_flags;
}

// --- Tooltip, effect, hit area, input ---

std::shared_ptr<Tooltip> Control::tooltip() { return impl_->tooltip; }
void Control::set_tooltip(std::shared_ptr<Tooltip> tooltip) { impl_->tooltip = std::move(tooltip); }
std::shared_ptr<ControlEffect> Control::effect() const { return impl_->effect; }

void Control::set_effect(std::shared_ptr<ControlEffect> effect) {
  impl_->effect = std::move(effect);
  if (impl_->effect) impl_->effect->set_owner(this);
}

void Control::set_hit_animation(std::shared_ptr<a3d::AnimationRender> animation) {
  impl_->hit_animation = std::move(animation);
}

void Control::set_input_mask(Nimb::Image* image) {
  if (image == nullptr) {
    impl_->input_mask.reset();
    return;
  }
  auto mask = std::make_unique<Nimb::MemoryImage>();
  mask->Create(image->GetWidth(), image->GetHeight());
  Nimb::Graphics g(mask.get());
  g.DrawImage(image, 0, 0);
  impl_->input_mask = std::move(mask);
}

// The point is in the coordinates of absolute_position. The rectangle is tested first, then the
// mask if there is one, else the animation's pixels. A hit must also pass the parent's
// contains_point, and so on upwards, so the part of a child that sticks out of its parent is not
// hit.
bool Control::contains_point(const math::Point2I& p) {
  const math::Point2I origin = absolute_position();
  bool inside = math::Rectangle2I(origin, dimensions()).contains(p);
  const math::Point2I local = p - origin;
  if (inside && impl_->input_mask) {
    // A point beyond the mask's own size misses.
    inside = impl_->input_mask->HitsAt(local.x(), local.y());
  } else if (inside && impl_->hit_animation) {
    a3d::AnimationRender& render = *impl_->hit_animation;
    int w = 0, h = 0;
    if (a3d::Animation* animation = render.animation()) {
      math::Rectangle2<float> bounds = [&] {
        ProfileScope scope("a3d::Animation::dimensions");
        return animation->dimensions(render.time);
      }();
      // Adding 0.5 before the cast rounds to the nearest pixel: a width of 10.4 gives 10 and 10.6
      // gives 11.
      w = static_cast<int>(bounds.right() - bounds.left() + 0.5f);
      h = static_cast<int>(bounds.bottom() - bounds.top() + 0.5f);
    }
    inside = math::Rectangle2I(origin, math::Dimensions2I(w, h)).contains(p);
    if (inside) inside = (render.get_pixel(local) >> 24) != 0;
  }
  if (inside && impl_->parent != nullptr) return impl_->parent->contains_point(p);
  return inside;
}

void Control::set_accept_handler(AcceptHandler handler) { impl_->accept_handler = std::move(handler); }
void Control::set_process_handler(ProcessHandler handler) { impl_->process_handler = std::move(handler); }

// An installed handler replaces the virtual accept_event and is not chained to it; process works
// the same way.
EventAcceptResult Control::accept(events::Event& event) {
  if (impl_->accept_handler) return impl_->accept_handler(event, this);
  return accept_event(event);
}

EventProcessResult Control::process(events::Event& event) {
  if (impl_->process_handler) return impl_->process_handler(event, this);
  return process_event(event);
}

bool Control::effect_running_() const { return impl_->effect && impl_->effect->is_running(); }

bool Control::is_effect_blocking() const {
  if (effect_running_()) return true;
  return impl_->parent != nullptr && impl_->parent->is_effect_blocking();
}

ControlPropertyHolder* Control::property_holder() const { return impl_->property_holder.get(); }
bool Control::is_multi_instances() const { return impl_->multi_instances; }

// --- Free functions ---

void center_in_parent(Control* control) {
  Control* parent = control->parent();
  if (parent == nullptr) return;
  const math::Dimensions2I pd = parent->dimensions(), d = control->dimensions();
  // Integer division drops the half pixel: a parent 101 wide and a control 50 wide give x = 25. A
  // control larger than its parent can get a negative position.
  control->set_position(math::Point2I((pd.width() - d.width()) / 2, (pd.height() - d.height()) / 2));
}

// Uses the width at the time of the call, so a later resize needs another call. With position x
// 200 and width 81, "center" gives 200 - 40 = 160 and "right" gives 119; another non-empty value
// leaves the position unshifted.
void apply_align(Control* control, const std::string& path) {
  Skin* main = skin();
  if (main == nullptr) return;
  const std::string align = main->value(path, "align", std::string());
  if (align.empty() || !main->attribute_exist(path, "position")) return;
  math::Point2I p = main->position(path);
  const int width = control->dimensions().width();
  if (align == "center") p.set_x(p.x() - width / 2);
  if (align == "right") p.set_x(p.x() - width);
  control->set_position(p);
}

void apply_align(Control* control) { apply_align(control, control->path()); }

bool Control::is_on_top_screen() const { return lumora::is_on_top_screen(const_cast<Control*>(this)); }

namespace {

// The answer of the nearest control up the widget tree that answers the question: the root of
// the screen the control lies on; empty on no screen.
std::optional<bool> screen_answer(Control* control, std::optional<bool> (Control::*question)() const) {
  // The walk follows widget parents and not control links, because a root control's link is null
  // while its widget may still sit in engine containers. Containers that belong to no control are
  // stepped over.
  for (Nimb::WidgetContainer* w = control->widget(); w != nullptr; w = w->parent) {
    const Control* owner = Control::from_widget(dynamic_cast<Nimb::Widget*>(w));
    if (owner == nullptr) continue;
    if (const std::optional<bool> answer = (owner->*question)()) return answer;
  }
  return std::nullopt;
}

}  // namespace

bool is_on_top_screen(Control* control) { return screen_answer(control, &Control::shows_top_screen).value_or(false); }

bool is_on_hidden_screen(Control* control) {
  const std::optional<bool> shown = screen_answer(control, &Control::shows_active_screen);
  return shown.has_value() && !*shown;
}

namespace {
bool g_text_property_holders = false;
}

void enable_text_property_holders(bool enabled) { g_text_property_holders = enabled; }
bool text_property_holders_enabled() { return g_text_property_holders; }

}  // namespace lumora
}  // namespace zorel
