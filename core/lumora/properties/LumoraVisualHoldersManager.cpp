/*
 * Lets property holders be picked, dragged, aligned and restacked with mouse and keyboard, through
 * a widget laid over the whole application while editing is active. Registered holders form one
 * list whose front is picked first; the selection is kept by PropertyWnd as records and matched to
 * holders on demand. Drags and arrow steps gather in current_move, which a mouse or key release
 * files for undo. Listeners hear of keys and selection changes while their holder is selected.
 * Holders and listeners are held by plain pointer, so they must be removed before they are
 * destroyed.
 */
#include "core/lumora/properties/LumoraVisualHoldersManager.h"

#include <algorithm>

#include "core/lumora/properties/LumoraVisualHoldersEventListener.h"
#include "core/lumora/properties/PropertyWnd.h"
#include "core/lumora/properties/RectanglePropertyHolder.h"
#include "core/lumora/properties/VisualHoldersEditor.h"
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/Graphics.h"
#include "engine/widget/WidgetManager.h"
#include "platform/WinMessages.h"
#include "platform/Window.h"

namespace zorel {
namespace lumora {

namespace {

// Not owned. It is null until an editor is published, and that editor's destructor clears it
// again.
LumoraVisualHoldersManager* published_editor = nullptr;

constexpr int key_shift = 16, key_ctrl = 17;
constexpr int key_left = 37, key_up = 38, key_right = 39, key_down = 40;
constexpr int button_left = 0, button_right = 1;

void draw_frame(Nimb::Graphics* g, RectanglePropertyHolderBase* h, const Nimb::Color& fill, const Nimb::Color& outline) {
  const math::Point2I p = h->screen_position();
  const math::Dimensions2I d = h->get_dimensions();
  const Nimb::Color saved = g->GetColor();
  g->SetColor(fill);
  g->FillRect(p.x(), p.y(), d.width() - 1, d.height() - 1);
  g->SetColor(outline);
  g->DrawRect(p.x(), p.y(), d.width() - 1, d.height() - 1);
  g->SetColor(saved);
}

}  // namespace

LumoraVisualHoldersManager* visual_holders_manager() { return published_editor; }

void set_visual_holders_manager(LumoraVisualHoldersManager* manager) { published_editor = manager; }

bool is_visual_editing_active() { return published_editor != nullptr && published_editor->is_active(); }

// --- The editor widget. ---

bool LumoraVisualHoldersManager::Impl::shift_held() const {
  return widgetManager != nullptr && widgetManager->keyDown[key_shift];
}

bool LumoraVisualHoldersManager::Impl::ctrl_held() const {
  return widgetManager != nullptr && widgetManager->keyDown[key_ctrl];
}

// The first hit in list order wins, and a holder that is not selectable lets those behind it be
// picked. Right and bottom edges lie outside: at x = 10 and width 5, columns 10 to 14 hit.
RectanglePropertyHolderBase* LumoraVisualHoldersManager::Impl::pick(int x, int y) {
  for (RectanglePropertyHolderBase* h : holders) {
    if (!h->is_selectable()) continue;
    const math::Point2I p = h->screen_position();
    const math::Dimensions2I d = h->get_dimensions();
    if (x >= p.x() && x < p.x() + d.width() && y >= p.y() && y < p.y() + d.height()) return h;
  }
  return nullptr;
}

// The order follows the records given by PropertyWnd, not the holders list, and align() takes the
// first as its reference. Holders sharing one record all come back; a record without a registered
// holder adds nothing.
std::vector<RectanglePropertyHolderBase*> LumoraVisualHoldersManager::Impl::selected_holders() {
  std::vector<properties::Properties*> records;
  std::vector<RectanglePropertyHolderBase*> out;
  if (!PropertyWnd::instance().selected_holders(records)) return out;
  for (properties::Properties* record : records)
    for (RectanglePropertyHolderBase* h : holders)
      if (h->properties() == record) out.push_back(h);
  return out;
}

// The loop runs over the live listener lists, so a callback must not add or remove listeners for
// the holder it is called for.
template <typename F>
void LumoraVisualHoldersManager::Impl::notify_selected(F call) {
  for (RectanglePropertyHolderBase* h : selected_holders()) {
    auto found = listeners.find(h);
    if (found == listeners.end()) continue;
    for (const auto& listener : found->second) call(*listener, h);
  }
}

// Opens a move if none is open and otherwise adds to it, so repeated steps become one undo entry:
// three steps of (1, 0) leave an offset of (3, 0).
void LumoraVisualHoldersManager::Impl::group_move(const math::Point2I& d) {
  if (!current_move) current_move.reset(new HolderMove);
  for (RectanglePropertyHolderBase* h : selected_holders()) {
    current_move->holders.insert(h);
    h->set_position(h->get_position() + d);
  }
  current_move->offset += d;
}

// Lines up one edge of the other selected holders with that of the first, which stays put; the
// coordinate across the key's direction is kept.
void LumoraVisualHoldersManager::Impl::align(int key) {
  const std::vector<RectanglePropertyHolderBase*> selected = selected_holders();
  if (!current_move) current_move.reset(new HolderMove);
  for (RectanglePropertyHolderBase* h : selected) current_move->holders.insert(h);
  if (selected.empty()) return;
  const math::Point2I p0 = selected[0]->get_position();
  const math::Dimensions2I d0 = selected[0]->get_dimensions();
  for (size_t i = 1; i < selected.size(); ++i) {
    RectanglePropertyHolderBase* h = selected[i];
    const math::Point2I p = h->get_position();
    const math::Dimensions2I d = h->get_dimensions();
    switch (key) {
      case key_left: h->set_position(math::Point2I(p0.x(), p.y())); break;
      // With the first holder at x = 100 and 50 wide, one 20 wide goes to 100 + 50 - 20 = 130, so
      // both end at 150.
      case key_right: h->set_position(math::Point2I(p0.x() + d0.width() - d.width(), p.y())); break;
      case key_up: h->set_position(math::Point2I(p.x(), p0.y())); break;
      default: h->set_position(math::Point2I(p.x(), p0.y() + d0.height() - d.height())); break;
    }
  }
  // The offset stays (0, 0): the next key release drops the move, so alignment is not undone.
}

void LumoraVisualHoldersManager::Impl::finish_move() {
  // A move without net offset, such as a plain click, leaves no history. A real one empties the
  // redo list, whose moves belong to a course now abandoned.
  if (current_move && current_move->offset != math::Point2I(0, 0)) {
    undo_list.push_back(*current_move);
    redo_list.clear();
  }
  current_move.reset();
}

// Drops the holder from hover, drag, history and listeners, so that none of them keeps a dangling
// pointer; the holders list is left to remove_holder(). Moves that lose their last holder go too,
// or an undo would be spent on nothing.
void LumoraVisualHoldersManager::Impl::forget(RectanglePropertyHolderBase* holder) {
  if (hovered == holder) hovered = nullptr;
  if (dragged == holder) dragged = nullptr;
  for (std::vector<HolderMove>* list : {&undo_list, &redo_list}) {
    for (HolderMove& m : *list) m.holders.erase(holder);
    list->erase(std::remove_if(list->begin(), list->end(), [](const HolderMove& m) { return m.holders.empty(); }),
                list->end());
  }
  if (current_move) current_move->holders.erase(holder);
  listeners.erase(holder);
}

void LumoraVisualHoldersManager::Impl::Draw(Nimb::Graphics* g) {
  for (RectanglePropertyHolderBase* h : selected_holders())
    draw_frame(g, h, Nimb::Color(155, 155, 255, 25), Nimb::Color(0, 0, 255, 255));
  // Drawn after the selection so that this frame lies over it; during a drag the hover frame is
  // left out.
  if (dragged) draw_frame(g, dragged, Nimb::Color(255, 255, 155, 25), Nimb::Color(255, 0, 0, 255));
  else if (hovered) draw_frame(g, hovered, Nimb::Color(255, 255, 255, 25), Nimb::Color(255, 0, 0, 255));
}

void LumoraVisualHoldersManager::Impl::MouseMove(int x, int y) {
  last_mouse = math::Point2I(x, y);
  RectanglePropertyHolderBase* was = hovered;
  hovered = pick(x, y);
  if (hovered != was) MarkDirty();
}

void LumoraVisualHoldersManager::Impl::MouseDown(int x, int y, int button, int /*clicks*/) {
  last_mouse = math::Point2I(x, y);
  if (button == button_left) {
    // An open group move, still waiting for a key release, is not overwritten by a new press.
    if (current_move) return;
    drag_anchor = math::Point2I(x, y);
    // With Shift held nothing is picked here, and MouseDrag() moves the whole selection instead.
    if (!shift_held()) dragged = pick(x, y);
    if (dragged) {
      current_move.reset(new HolderMove);
      current_move->holders.insert(dragged);
      current_move->offset = math::Point2I(x, y);  // the press position until the release
    }
    MarkDirty();
  } else if (button == button_right) {
    // Sent before the selection changes, and on_select after it, because notify_selected() reads
    // the selection as it stands. A holder that stays selected hears both.
    notify_selected([](LumoraVisualHoldersEventListener& l, RectanglePropertyHolderBase* h) { l.on_deselect(h); });
    if (RectanglePropertyHolderBase* h = pick(x, y)) {
      PropertyWnd& wnd = PropertyWnd::instance();
      if (ctrl_held()) {
        wnd.add_holders(h->properties());
      } else {
        int wx = 0, wy = 0;
        if (Nimb::gApplication) platform::GetWindowPosition(Nimb::gApplication->mHWnd, wx, wy);
        const Nimb::Point abs = GetAbsPos();
        wnd.select_holders(h->properties());
        wnd.open_holder(h->properties(), x + abs.x + wx, y + abs.y + wy);
      }
    } else {
      PropertyWnd::instance().clear_selection();
    }
    notify_selected([](LumoraVisualHoldersEventListener& l, RectanglePropertyHolderBase* h) { l.on_select(h); });
    MarkDirty();
  }
}

void LumoraVisualHoldersManager::Impl::MouseUp(int x, int y, int button, int /*clicks*/) {
  if (button != button_left) return;
  if (current_move && dragged) {
    // Turns the stored press position into the distance dragged, for undo: a press at (40, 60) and
    // a release at (55, 58) give (15, -2). The holder itself was already moved by MouseDrag().
    current_move->offset = math::Point2I(x, y) - current_move->offset;
    finish_move();
  }
  dragged = nullptr;
  MarkDirty();
}

void LumoraVisualHoldersManager::Impl::MouseDrag(int x, int y) {
  last_mouse = math::Point2I(x, y);
  const math::Point2I here(x, y);
  if (dragged && !shift_held()) {
    // Adds just the step since the last event; the anchor must follow, or distance already covered
    // would be added again.
    dragged->set_position(dragged->get_position() + here - drag_anchor);
    drag_anchor = here;
    MarkDirty();
    return;
  }
  if (!shift_held()) return;
  const math::Point2I d = here - drag_anchor;
  drag_anchor = here;
  if (d == math::Point2I(0, 0) || dragged) return;
  group_move(d);
  MarkDirty();
}

// No position comes with the wheel, so last_mouse is used. A positive delta brings the rearmost
// holder under the mouse to the front, a negative one sends the foremost to the back: A, B, C all
// under the mouse become C, A, B, and the opposite turn restores A, B, C.
void LumoraVisualHoldersManager::Impl::MouseWheel(int delta) {
  auto hit = [this](RectanglePropertyHolderBase* h) {
    if (!h->is_selectable()) return false;
    const math::Point2I p = h->screen_position();
    const math::Dimensions2I d = h->get_dimensions();
    return last_mouse.x() >= p.x() && last_mouse.x() < p.x() + d.width() && last_mouse.y() >= p.y() &&
           last_mouse.y() < p.y() + d.height();
  };
  if (delta > 0) {
    auto found = std::find_if(holders.rbegin(), holders.rend(), hit);
    // A reverse iterator's base() points one past its element, hence the std::next. The splice
    // relinks the node, so no holder is copied or lost.
    if (found != holders.rend()) holders.splice(holders.begin(), holders, std::next(found).base());
  } else if (delta < 0) {
    auto found = std::find_if(holders.begin(), holders.end(), hit);
    if (found != holders.end()) holders.splice(holders.end(), holders, found);
  }
  hovered = pick(last_mouse.x(), last_mouse.y());
  MarkDirty();
}

void LumoraVisualHoldersManager::Impl::KeyDown(int key) {
  auto all_listeners = [this](auto call) {
    for (auto& entry : listeners)
      for (const auto& l : entry.second) call(*l);
  };
  if (key == key_ctrl) {
    // Remembered so that add_event_listener() can give a later listener the current state.
    ctrl_down = true;
    all_listeners([](LumoraVisualHoldersEventListener& l) { l.set_ctrl_down(true); });
  }
  const bool shift = shift_held();
  all_listeners([shift](LumoraVisualHoldersEventListener& l) { l.set_shift_down(shift); });
  const bool arrow = key == key_left || key == key_right || key == key_up || key == key_down;
  // Arrows are ignored during a drag, because offset then holds the press position and a step
  // added to it would falsify the undo distance. Ctrl wins over Shift.
  if (arrow && !dragged) {
    if (ctrl_held()) {
      align(key);
    } else if (shift) {
      group_move(key == key_up     ? math::Point2I(0, -1)
                 : key == key_down ? math::Point2I(0, 1)
                 : key == key_left ? math::Point2I(-1, 0)
                                   : math::Point2I(1, 0));
    }
    MarkDirty();
  }
  notify_selected([key](LumoraVisualHoldersEventListener& l, RectanglePropertyHolderBase* h) { l.on_key_down(h, key); });
}

void LumoraVisualHoldersManager::Impl::KeyUp(int key) {
  // The release of any key closes a group move or an alignment. A drag is left to MouseUp(), since
  // its offset is not a distance yet.
  if (!dragged && current_move) finish_move();
  if (key == key_ctrl) {
    ctrl_down = false;
    for (auto& entry : listeners)
      for (const auto& l : entry.second) l->set_ctrl_down(false);
  }
}

void LumoraVisualHoldersManager::Impl::KeyChar(wchar_t c) {
  // This character undoes the last move, or redoes it with Shift. The offset is applied to where
  // each holder is now, not to a stored position, so changes made by other means are kept.
  if (c == 26) {
    // Holders destroyed since a move were taken out of it when they unregistered.
    if (shift_held()) {
      if (!redo_list.empty()) {
        HolderMove move = redo_list.back();
        for (RectanglePropertyHolderBase* h : move.holders) h->set_position(h->get_position() + move.offset);
        undo_list.push_back(move);
        redo_list.pop_back();
      }
    } else if (!undo_list.empty()) {
      HolderMove move = undo_list.back();
      for (RectanglePropertyHolderBase* h : move.holders) h->set_position(h->get_position() - move.offset);
      redo_list.push_back(move);
      undo_list.pop_back();
    }
    MarkDirty();
  }
  notify_selected([c](LumoraVisualHoldersEventListener& l, RectanglePropertyHolderBase* h) { l.on_key_char(h, c); });
}

// --- The handle. ---

LumoraVisualHoldersManager::LumoraVisualHoldersManager() : impl_(new Impl) {}

LumoraVisualHoldersManager::~LumoraVisualHoldersManager() {
  // Still switched on, the widget manager would keep a pointer to the deleted editor.
  if (impl_->active && impl_->widgetManager) impl_->widgetManager->RemoveWidget(impl_.get());
  // Another editor may have been published in the meantime; it stays in place.
  if (published_editor == this) published_editor = nullptr;
}

void LumoraVisualHoldersManager::add_holder(RectanglePropertyHolderBase* holder) {
  // Removing first prevents duplicates; a holder added again goes to the end, where it is picked
  // last.
  impl_->holders.remove(holder);
  impl_->holders.push_back(holder);
}

void LumoraVisualHoldersManager::remove_holder(RectanglePropertyHolderBase* holder) {
  auto found = std::find(impl_->holders.begin(), impl_->holders.end(), holder);
  if (found == impl_->holders.end()) return;
  // The iterator stays valid because forget() does not touch the holders list.
  impl_->forget(holder);
  impl_->holders.erase(found);
}

void LumoraVisualHoldersManager::add_event_listener(RectanglePropertyHolderBase* holder,
                                                    LumoraVisualHoldersEventListener* listener) {
  if (!listener) return;
  listener->set_ctrl_down(impl_->ctrl_down);
  auto& list = impl_->listeners[holder];
  if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void LumoraVisualHoldersManager::remove_event_listener(RectanglePropertyHolderBase* holder,
                                                       LumoraVisualHoldersEventListener* listener) {
  auto found = impl_->listeners.find(holder);
  if (found == impl_->listeners.end()) return;
  auto& list = found->second;
  list.erase(std::remove(list.begin(), list.end(), listener), list.end());
  if (list.empty()) impl_->listeners.erase(found);
}

void LumoraVisualHoldersManager::activate() {
  Nimb::NimbAppBase* app = Nimb::gApplication;
  // Without an application or widget manager the editor silently stays off; is_active() tells
  // whether it worked.
  if (impl_->active || app == nullptr || app->mWidgetManager == nullptr) return;
  impl_->Resize(0, 0, app->mWidth, app->mHeight);
  app->mWidgetManager->AddWidget(impl_.get());
  impl_->active = true;
  app->mWidgetManager->SetFocus(impl_.get());
  impl_->notify_selected([](LumoraVisualHoldersEventListener& l, RectanglePropertyHolderBase* h) { l.on_select(h); });
  // The cursor state must be saved before the calls below change it; deactivate() puts it back.
  impl_->saved_sys_cursor = app->mSysCursor;
  impl_->saved_custom_cursors = app->mCustomCursorsEnabled;
  impl_->saved_cursor = app->GetCursor();
  app->SetCursor(0);
  app->EnableCustomCursors(false);  // the system's arrow shows
  impl_->MarkDirty();
}

void LumoraVisualHoldersManager::deactivate() {
  Nimb::NimbAppBase* app = Nimb::gApplication;
  if (!impl_->active) return;
  if (impl_->widgetManager) impl_->widgetManager->RemoveWidget(impl_.get());
  impl_->active = false;
  if (app) {
    app->SetCursor(impl_->saved_cursor);
    app->EnableCustomCursors(impl_->saved_custom_cursors);
    app->mSysCursor = impl_->saved_sys_cursor;
    app->EnforceCursor();
  }
  // The selection in PropertyWnd is left alone, so the next activate() can report it to listeners
  // again.
  impl_->notify_selected([](LumoraVisualHoldersEventListener& l, RectanglePropertyHolderBase* h) { l.on_deselect(h); });
  // Undo does not reach back into an earlier editing session.
  impl_->undo_list.clear();
  impl_->redo_list.clear();
  impl_->current_move.reset();
}

bool LumoraVisualHoldersManager::is_active() const { return impl_->active; }

}  // namespace lumora
}  // namespace zorel
