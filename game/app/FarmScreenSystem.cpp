/*
 * Keeps the custom cursor in front of the screen stack and decides each frame whether the system
 * cursor shows. Mouse moves reach the cursor control, which hands the position to the cursor
 * manager and marks the changed area; the picture is drawn later from the manager's state. Pushing
 * a screen puts the control's widget back on top. The frame step collects its inputs, passes them
 * to a decision function without side effects and carries out the answer, with the shown and
 * attached flags kept on the control between frames.
 */
#include "game/app/FarmScreenSystem.h"

#include "core/Profiler.h"
#include "core/lumora/gui/Events.h"
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/Widget.h"
#include "engine/widget/WidgetManager.h"
#include "game/app/CursorManager.h"
#include "platform/Cursor.h"
#include "platform/Window.h"

namespace zorel {
namespace green_vale {

namespace {

// The application's window: the pointer over its client area, the system cursor shown by
// putting the application's cursor back and hidden by a null cursor.
class WindowSystemCursor : public SystemCursor {
 public:
  bool pointer_in_client(bool& inside) override {
    Nimb::NimbAppBase* app = Nimb::gApplication;
    // False means the position is unknown, and the frame then leaves the cursor as it was instead
    // of taking the pointer to be outside.
    if (app == nullptr) return false;
    int x = 0, y = 0, width = 0, height = 0;
    bool over = false;
    if (!platform::GetPointerPosition(app->GetMainWindow(), x, y, over)) return false;
    // Client coordinates end at size minus one: in a window 800 wide, x = 799 is inside and x =
    // 800 is not. With a width or height of 0 no point is inside.
    if (!platform::GetClientSize(app->GetMainWindow(), width, height)) return false;
    // A pointer that left the window is outside wherever it was last seen.
    inside = over && x >= 0 && y >= 0 && x <= width - 1 && y <= height - 1;
    return true;
  }
  void show(bool visible) override {
    if (!visible) {
      platform::SetCursor(nullptr);
    } else if (Nimb::gApplication != nullptr) {
      Nimb::gApplication->EnforceCursor();
    }
  }
};

}  // namespace

// The manager is borrowed and used without a null check, so it must be valid for as long as the
// control is in use.
CursorCtrl::CursorCtrl(CursorManager* cursor) : cursor_(cursor) {
  // Never the target of a click.
  if (Nimb::Widget* w = widget()) w->mouseVisible = false;
}

lumora::EventAcceptResult CursorCtrl::accept_event(lumora::events::Event& event) {
  return dynamic_cast<lumora::PositionEvent*>(&event) != nullptr;
}

lumora::EventProcessResult CursorCtrl::process_event(lumora::events::Event& event) {
  if (auto* position = dynamic_cast<lumora::PositionEvent*>(&event)) {
    cursor_->set_position(position->cursor_position());
    mark_cursor_();
  }
  return false;
}

// A hovered button may have changed the engine cursor, and with it the picture.
void CursorCtrl::on_calculate(float) {
  cursor_->follow_engine_cursor();
  mark_cursor_();
}

void CursorCtrl::mark_cursor_() {
  const CursorManager::Look now = cursor_->look();
  if (now == drawn_) return;
  const math::Point2I origin = absolute_position();
  // Look coordinates are the window's, while the marked rectangle is relative to the control,
  // hence the subtraction. A cursor 32 wide moving from x = 100 to 110 marks both places; without
  // the first, the old picture would remain on the screen.
  for (const CursorManager::Look& look : {drawn_, now})
    if (look.image != nullptr)
      mark_dirty(Nimb::Rect(look.x - origin.x(), look.y - origin.y(), look.width, look.height));
  // Stored last because the loop above still needs the old look.
  drawn_ = now;
}

void CursorCtrl::on_draw(Nimb::Graphics* g) {
  // The cursor belongs to the live screen only: a picture taken of the screens (for an effect
  // or a screenshot) is drawn elsewhere and leaves it out.
  Nimb::Widget* w = widget();
  if (w == nullptr || w->widgetManager == nullptr || g->mDestImage != w->widgetManager->image) return;
  const math::Point2I origin = absolute_position();
  // Works on a copy so that the shift does not reach the caller's graphics. Shifting by minus the
  // origin cancels the control's own offset, since the manager draws in window coordinates.
  Nimb::Graphics cursor(*g);
  cursor.Translate(-origin.x(), -origin.y());
  cursor_->draw(&cursor);
}

// With the custom cursor on, the pointer inside, the system cursor shown and the control detached,
// the answer is show -1 and raise. Once the caller has recorded the cursor as hidden, the same
// situation gives show 0, so nothing is repeated.
CursorFrameAction cursor_frame_action(const CursorFrameInput& in) {
  CursorFrameAction action;
  if (in.custom_enabled && !in.position_read) return action;
  if (in.custom_enabled && in.inside_client) {
    if (in.system_shown && !in.visual_editing) {
      action.show = -1;
      action.raise = !in.attached;
    } else if (!in.system_shown && in.visual_editing) {
      action.show = 1;
    }
    return action;
  }
  // Reached when the custom cursor is off or the pointer is outside the window; in both cases a
  // hidden system cursor has to come back.
  if (!in.system_shown) action.show = 1;
  return action;
}

FarmScreenSystem::FarmScreenSystem(Nimb::WidgetManager* widgets, lumora::ResourceManager* resources,
                                   CursorManager* cursor)
    : lumora::ScreenSystem(widgets, resources),
      cursor_(cursor),
      cursor_ctrl_(new CursorCtrl(cursor)),
      system_cursor_(new WindowSystemCursor) {}

// The widget leaves the widget manager before its control is destroyed, so that the manager does
// not keep a pointer to it. A widget without a parent was not added and needs no removal.
FarmScreenSystem::~FarmScreenSystem() {
  Nimb::Widget* w = cursor_ctrl_->widget();
  if (w != nullptr && w->parent != nullptr && widget_manager() != nullptr) widget_manager()->RemoveWidget(w);
  cursor_ctrl_.reset();
}

// The frame step calls this object without a null check while the custom cursor is on, so it must
// not be null.
void FarmScreenSystem::set_system_cursor(std::unique_ptr<SystemCursor> cursor) { system_cursor_ = std::move(cursor); }

void FarmScreenSystem::raise_cursor() {
  Nimb::NimbAppBase* app = Nimb::gApplication;
  cursor_ctrl_->set_position(math::Point2I(0, 0));
  // The size is taken anew at each raise, so a changed application size reaches the control with
  // the next one.
  if (app != nullptr) cursor_ctrl_->set_dimensions(math::Dimensions2I(app->mWidth, app->mHeight));
  Nimb::Widget* w = cursor_ctrl_->widget();
  Nimb::WidgetManager* widgets = widget_manager();
  if (w == nullptr || widgets == nullptr) return;
  // Taking the widget out and adding it again is what moves it to the front. With the custom
  // cursor off it stays out, and attached = false lets a later frame raise it once the cursor is
  // on.
  if (w->parent != nullptr) widgets->RemoveWidget(w);
  cursor_ctrl_->attached = false;
  if (cursor_->is_enabled()) {
    widgets->AddWidget(w);
    cursor_ctrl_->attached = true;
  }
}

void FarmScreenSystem::on_push_screen(screens::Screen* screen) {
  // The base class goes first, so that the cursor is raised after the stack has handled the new
  // screen.
  lumora::ScreenSystem::on_push_screen(screen);
  raise_cursor();
}

void FarmScreenSystem::on_push_modal_screen(screens::Screen* screen) {
  ProfileScope scope("FarmScreenSystem::ScreenSystem::on_push_modal_screen(screens::Screen* screen)");
  lumora::ScreenSystem::on_push_modal_screen(screen);
  raise_cursor();
}

void FarmScreenSystem::on_command_queued() {
  lumora::ScreenSystem::on_command_queued();
  if (Nimb::gApplication != nullptr) Nimb::gApplication->NoteLoading();
}

void FarmScreenSystem::on_command_done() {
  lumora::ScreenSystem::on_command_done();
  if (Nimb::gApplication != nullptr) Nimb::gApplication->NoteLoading();
}

void FarmScreenSystem::on_frame() {
  lumora::ScreenSystem::on_frame();
  CursorFrameInput in;
  in.custom_enabled = cursor_->is_enabled();
  in.system_shown = cursor_ctrl_->system_cursor_shown;
  in.attached = cursor_ctrl_->attached;
  // With the custom cursor off the pointer is not queried; the defaults then lead the decision to
  // the branch that shows the system cursor.
  if (in.custom_enabled) {
    in.position_read = system_cursor_->pointer_in_client(in.inside_client);
    // On-screen property editing needs the developer's property window, which does not
    // exist here: it is never active.
    in.visual_editing = false;
  }
  const CursorFrameAction action = cursor_frame_action(in);
  if (action.show != 0) {
    system_cursor_->show(action.show > 0);
    // Recorded for the next frame's decision, which would otherwise ask for the same change again.
    cursor_ctrl_->system_cursor_shown = action.show > 0;
  }
  if (action.raise) raise_cursor();
}

}  // namespace green_vale
}  // namespace zorel
