/*
 * Routes mouse, keyboard and window focus events to the widgets and works out the flags for the
 * passes through the tree. Mouse buttons and moves go to the widget found by a hit test, or to the
 * pressed widget while a button is held; keys and the wheel go to the focus widget. The hovered,
 * pressed, focused and modal pointers are shared by nearly all of this. When a widget is disabled
 * or falls below a modal layer, its pointer is cleared before its handler runs, because the
 * handler may call back into the manager. Modal layers form a stack and come off from the top.
 */
#include "engine/widget/WidgetManager.h"

#include "engine/gfx/Rect.h"
#include "engine/widget/Widget.h"

namespace Nimb {

WidgetManager::WidgetManager(WidgetHost* theApp) : app(theApp) {
  // The manager is the root of its own tree; SetFocus accepts only widgets whose widgetManager is
  // this object.
  widgetManager = this;
  // A default modal layer blocks input below it but leaves updating and drawing on: the starting
  // flags 0x3D without 0x30 give 0x0D.
  defaultBelowModalFlagsMod.removeFlags = WidgetFlags::AllowMouse | WidgetFlags::AllowFocus;
  widgetFlags = WidgetFlags::Update | WidgetFlags::Draw | WidgetFlags::Clip |
                WidgetFlags::AllowMouse | WidgetFlags::AllowFocus;
}

WidgetManager::~WidgetManager() = default;

int WidgetManager::GetButtonBit(int theClickCount) {
  if (theClickCount < 0) return 2;
  if (theClickCount == 3) return 4;
  return 1;
}

void WidgetManager::EnterWidget(Widget* theWidget) {
  theWidget->isOver = true;
  theWidget->MouseEnter();
  if (theWidget->doFinger) theWidget->ShowFinger(true);
}

void WidgetManager::LeaveWidget(Widget* theWidget) {
  theWidget->isOver = false;
  theWidget->MouseLeave();
  if (theWidget->doFinger) theWidget->ShowFinger(false);
}

void WidgetManager::ClearOverWidget() {
  // The pointer is cleared first, so a MouseLeave handler that gets back here finds nothing to
  // leave a second time.
  Widget* over = overWidget;
  overWidget = nullptr;
  if (over != nullptr) LeaveWidget(over);
}

// Withdraws every role the widget holds. A hovered widget gets its leave, a pressed one its button
// releases and a focused one its LostFocus, so none is left believing it is still in use.
void WidgetManager::DisableWidget(WidgetContainer* theWidget) {
  if (theWidget == nullptr) return;
  if (theWidget == overWidget) ClearOverWidget();
  if (theWidget == lastDownWidget) {
    Widget* down = lastDownWidget;
    int buttons = downButtons;
    lastDownWidget = nullptr;
    downButtons = 0;
    DoMouseUps(down, buttons);
  }
  if (theWidget == focusWidget) {
    Widget* focus = focusWidget;
    focusWidget = nullptr;
    focus->LostFocus();
  }
  if (theWidget == baseModalWidget) baseModalWidget = nullptr;
}

void WidgetManager::SetFocus(Widget* theWidget) {
  if (theWidget == focusWidget) return;
  // The old widget is told while focusWidget still points to it. With the window inactive the new
  // one is only recorded, and the manager's GotFocus tells it later.
  if (focusWidget != nullptr) focusWidget->LostFocus();
  if (theWidget != nullptr && theWidget->widgetManager == this) {
    focusWidget = theWidget;
    if (hasFocus) theWidget->GotFocus();
  } else {
    focusWidget = nullptr;
  }
}

void WidgetManager::Resize(const Rect& theMouseDestRect, const Rect& theMouseSourceRect) {
  // Counts the destination's offset as a margin on both sides: 640 wide at x 80 gives a width of
  // 800.
  width = theMouseDestRect.width + 2 * theMouseDestRect.x;
  height = theMouseDestRect.height + 2 * theMouseDestRect.y;
  mouseDestRect = theMouseDestRect;
  mouseSourceRect = theMouseSourceRect;
}

// Scales from the source to the destination rectangle in place. With a source 800 wide at 0 and a
// destination 640 wide at 80, x 200 becomes 200 * 640 / 800 + 80 = 240. Multiplying before
// dividing keeps the integer precision.
void WidgetManager::RemapMouse(int& theX, int& theY) {
  const Rect& s = mouseSourceRect;
  const Rect& d = mouseDestRect;
  // An empty source area (before the first display set-up) maps nothing rather than
  // dividing by zero.
  if (s.width != 0) theX = (theX - s.x) * d.width / s.width + d.x;
  if (s.height != 0) theY = (theY - s.y) * d.height / s.height + d.y;
}

bool WidgetManager::MouseMove(int x, int y) {
  lastInputUpdateCount = updateCount;
  if (downButtons != 0) return MouseDrag(x, y);
  mouseIn = true;
  SetMousePos(x, y);
  return true;
}

bool WidgetManager::MouseDrag(int x, int y) {
  lastInputUpdateCount = updateCount;
  mouseIn = true;
  // The position is stored directly, not through SetMousePos, which would let another widget
  // become hovered during the drag.
  lastMouseX = x;
  lastMouseY = y;
  if (overWidget != nullptr && overWidget != lastDownWidget) ClearOverWidget();
  if (lastDownWidget != nullptr) {
    Point abs = lastDownWidget->GetAbsPos();
    lastDownWidget->MouseDrag(x - abs.x, y - abs.y);
    // The drag handler may have taken the widget away.
    if (lastDownWidget == nullptr) return true;
    // While a button is held only the pressed widget can be the hovered one.
    if (GetWidgetAt(x, y) == lastDownWidget) {
      if (overWidget == nullptr) {
        overWidget = lastDownWidget;
        EnterWidget(overWidget);
      }
    } else if (overWidget != nullptr) {
      ClearOverWidget();
    }
  }
  return true;
}

bool WidgetManager::MouseDown(int x, int y, int theClickCount) {
  lastInputUpdateCount = updateCount;
  int bit = GetButtonBit(theClickCount);
  actualDownButtons |= bit;
  // Hover is brought up to date first, so a newly reached widget gets MouseEnter before MouseDown.
  SetMousePos(x, y);
  // A press outside the popup closes it before the hit test, so the same press can reach what lay
  // beneath.
  if (popupCommandWidget != nullptr && !popupCommandWidget->Contains(x, y))
    RemovePopupCommandWidget();

  int widgetX = 0;
  int widgetY = 0;
  Widget* target = GetWidgetAt(x, y, &widgetX, &widgetY);
  if (lastDownWidget != nullptr) {
    // Every button pressed while one is held goes to the widget pressed first, at the
    // point relative to that widget.
    target = lastDownWidget;
    Point abs = target->GetAbsPos();
    widgetX = x - abs.x;
    widgetY = y - abs.y;
  }
  // These ids are not the button bits: a click count of 3 gives bit 4 but id 2.
  lastDownButtonId = theClickCount < 0 ? -1 : (theClickCount == 3 ? 2 : 1);
  downButtons |= bit;
  lastDownWidget = target;
  if (target == nullptr) return true;
  if (target->WantsFocus()) SetFocus(target);
  target->isDown = true;
  target->MouseDown(widgetX, widgetY, theClickCount);
  return true;
}

bool WidgetManager::MouseUp(int x, int y, int theClickCount) {
  lastInputUpdateCount = updateCount;
  int bit = GetButtonBit(theClickCount);
  actualDownButtons &= ~bit;
  // A release is delivered only if its press is still on record. After DisableWidget or DoMouseUps
  // has cleared downButtons, the real release reaches no widget.
  if (lastDownWidget != nullptr && (downButtons & bit) != 0) {
    Widget* target = lastDownWidget;
    downButtons &= ~bit;
    // The widget keeps the mouse until the last button is up: with left and right held (3),
    // releasing left leaves 2 and the widget stays pressed.
    if (downButtons == 0) lastDownWidget = nullptr;
    target->isDown = false;
    // Relative to the widget's position in its parent, not to its absolute position:
    // the control set's mouse-up tests add the parent offset back themselves.
    target->MouseUp(x - target->x, y - target->y, theClickCount);
  } else {
    downButtons &= ~bit;
  }
  // Once no button is held, hover catches up with whatever is under the mouse, which the drag had
  // held back.
  SetMousePos(x, y);
  return true;
}

bool WidgetManager::MouseExit(int, int) {
  lastInputUpdateCount = updateCount;
  // With mouseIn false, RehupMouse no longer restores a hover from the old position. A pressed
  // widget stays pressed.
  mouseIn = false;
  ClearOverWidget();
  return true;
}

void WidgetManager::MouseWheel(int theDelta) {
  lastInputUpdateCount = updateCount;
  // The wheel goes to the focus widget, not to the widget under the mouse.
  if (focusWidget != nullptr) focusWidget->MouseWheel(theDelta);
}

bool WidgetManager::KeyDown(int theKey) {
  lastInputUpdateCount = updateCount;
  // The range matches the 255 entries of keyDown; a key outside it is not remembered but still
  // reaches the focus widget.
  if (theKey >= 0 && theKey < 255) keyDown[theKey] = true;
  if (focusWidget != nullptr) focusWidget->KeyDown(theKey);
  return true;
}

bool WidgetManager::KeyUp(int theKey) {
  lastInputUpdateCount = updateCount;
  if (theKey >= 0 && theKey < 255) keyDown[theKey] = false;
  // Key 9 released while 17 is held is kept from the focus widget, matching KeyChar, which sends
  // that character to defaultTab instead.
  if (theKey == 9 && keyDown[17]) return true;
  if (focusWidget != nullptr) focusWidget->KeyUp(theKey);
  return true;
}

bool WidgetManager::KeyChar(wchar_t theChar) {
  lastInputUpdateCount = updateCount;
  if (theChar == 9 && keyDown[17]) {
    if (defaultTab != nullptr) defaultTab->KeyChar(theChar);
    return true;
  }
  if (focusWidget != nullptr) focusWidget->KeyChar(theChar);
  return true;
}

void WidgetManager::SetMousePos(int x, int y) {
  int lastX = lastMouseX;
  int lastY = lastMouseY;
  lastMouseX = x;
  lastMouseY = y;

  int widgetX = 0;
  int widgetY = 0;
  Widget* w = GetWidgetAt(x, y, &widgetX, &widgetY);
  if (w == overWidget) {
    // A repeated position sends no MouseMove, so RehupMouse can test the same point again without
    // inventing movement.
    if (w != nullptr && (lastX != x || lastY != y)) w->MouseMove(widgetX, widgetY);
    return;
  }
  ClearOverWidget();
  // Set before EnterWidget, so the MouseEnter handler already sees the widget as the hovered one.
  overWidget = w;
  if (w != nullptr) {
    EnterWidget(w);
    w->MouseMove(widgetX, widgetY);
  }
}

// Tests the last known position again without a mouse event, for when the widgets under it have
// changed. While a widget is pressed, hover can only be dropped here, not given to another.
void WidgetManager::RehupMouse() {
  if (lastDownWidget != nullptr) {
    if (overWidget != nullptr && GetWidgetAt(lastMouseX, lastMouseY) != lastDownWidget)
      ClearOverWidget();
  } else if (mouseIn) {
    SetMousePos(lastMouseX, lastMouseY);
  }
}

void WidgetManager::DoMouseUps() {
  if (lastDownWidget == nullptr || downButtons == 0) return;
  Widget* target = lastDownWidget;
  int buttons = downButtons;
  // Cleared before the releases so that a handler that disables or removes the widget
  // does not release the same buttons a second time.
  lastDownWidget = nullptr;
  downButtons = 0;
  DoMouseUps(target, buttons);
}

void WidgetManager::DoMouseUps(Widget* theWidget, int theDownCode) {
  // The reverse of GetButtonBit, indexed by bit number: a code of 5 (left and middle) sends click
  // counts 1 and 3.
  static const int kClickCounts[3] = {1, -1, 3};
  for (int i = 0; i < 3; ++i) {
    if ((theDownCode & (1 << i)) == 0) continue;
    theWidget->isDown = false;
    theWidget->MouseUp(lastMouseX - theWidget->x, lastMouseY - theWidget->y, kClickCounts[i]);
  }
}

bool WidgetManager::IsLeftButtonDown() { return (actualDownButtons & 1) != 0; }

void WidgetManager::GotFocus() {
  if (hasFocus) return;
  hasFocus = true;
  if (focusWidget != nullptr) focusWidget->GotFocus();
}

void WidgetManager::LostFocus() {
  if (!hasFocus) return;
  actualDownButtons = 0;
  // Held keys are released while the focus widget is still active, since their real releases may
  // go to another window. focusWidget itself is kept for GotFocus to notify again.
  for (int key = 0; key < 255; ++key)
    if (keyDown[key]) KeyUp(key);
  hasFocus = false;
  if (focusWidget != nullptr) focusWidget->LostFocus();
}

// Switches the modal widget and evicts hovered, pressed and focused widgets below it, but only
// from the roles whose flags the modifier removes. A modifier that leaves AllowFocus alone lets a
// widget below keep the focus.
void WidgetManager::SetBaseModal(Widget* theWidget, const FlagsMod& theBelowFlagsMod) {
  baseModalWidget = theWidget;
  belowModalFlagsMod = theBelowFlagsMod;
  bool removesMouse = (theBelowFlagsMod.removeFlags & WidgetFlags::AllowMouse) != 0;
  bool removesFocus = (theBelowFlagsMod.removeFlags & WidgetFlags::AllowFocus) != 0;

  if (overWidget != nullptr && removesMouse && IsBelow(overWidget, theWidget)) ClearOverWidget();
  if (lastDownWidget != nullptr && removesMouse && IsBelow(lastDownWidget, theWidget)) {
    Widget* down = lastDownWidget;
    int buttons = downButtons;
    lastDownWidget = nullptr;
    downButtons = 0;
    DoMouseUps(down, buttons);
  }
  if (focusWidget != nullptr && removesFocus && IsBelow(focusWidget, theWidget)) {
    Widget* focus = focusWidget;
    focusWidget = nullptr;
    focus->LostFocus();
  }
}

void WidgetManager::AddBaseModal(Widget* theWidget, const FlagsMod& theBelowFlagsMod) {
  ModalLayerRecord record;
  record.baseModalWidget = theWidget;
  // Saved before SetBaseModal, which overwrites the modal widget and modifier and may clear the
  // focus.
  record.prevBaseModalWidget = baseModalWidget;
  record.prevFocusWidget = focusWidget;
  record.prevBelowModalFlagsMod = belowModalFlagsMod;
  modalStack.push_back(record);
  SetBaseModal(theWidget, theBelowFlagsMod);
}

void WidgetManager::AddBaseModal(Widget* theWidget) {
  AddBaseModal(theWidget, defaultBelowModalFlagsMod);
}

void WidgetManager::RemoveBaseModal(Widget* theWidget) {
  // Only the top layer can be removed; a call for any other widget does nothing.
  if (modalStack.empty() || modalStack.back().baseModalWidget != theWidget) return;
  for (;;) {
    ModalLayerRecord record = modalStack.back();
    // A layer whose previous modal widget has left the tree is unwound with this one.
    bool done = record.prevBaseModalWidget != nullptr || modalStack.size() == 1;
    SetBaseModal(record.prevBaseModalWidget, record.prevBelowModalFlagsMod);
    // The saved focus returns only if no widget holds it now, so a focus set in the meantime is
    // not overridden.
    if (focusWidget == nullptr) {
      focusWidget = record.prevFocusWidget;
      if (focusWidget != nullptr) focusWidget->GotFocus();
    }
    modalStack.pop_back();
    if (done || modalStack.empty()) break;
  }
}

int WidgetManager::GetWidgetFlags() {
  return hasFocus ? widgetFlags : GetModFlags(widgetFlags, lostFocusFlagsMod);
}

void WidgetManager::InitModalFlags(ModalFlags* theModalFlags) {
  // Without a modal widget the pass counts as over from the start, so every node gets the full
  // flags. Otherwise nodes get underFlags until the modal widget is reached.
  theModalFlags->isOver = baseModalWidget == nullptr;
  theModalFlags->overFlags = GetWidgetFlags();
  theModalFlags->underFlags = GetModFlags(theModalFlags->overFlags, belowModalFlagsMod);
}

Widget* WidgetManager::GetAnyWidgetAt(int x, int y, int* theWidgetX, int* theWidgetY) {
  bool found = false;
  return FindWidgetAt(x, y, GetWidgetFlags(), found, theWidgetX, theWidgetY);
}

Widget* WidgetManager::GetWidgetAt(int x, int y, int* theWidgetX, int* theWidgetY) {
  Widget* w = GetAnyWidgetAt(x, y, theWidgetX, theWidgetY);
  // A disabled widget still hides what lies under it: the result is null, not the next widget
  // down.
  if (w != nullptr && w->disabled) return nullptr;
  return w;
}

void WidgetManager::AddPopupCommandWidget(Widget* theWidget) {
  popupCommandWidget = theWidget;
  AddWidget(theWidget);
}

void WidgetManager::RemovePopupCommandWidget() {
  if (popupCommandWidget == nullptr) return;
  Widget* popup = popupCommandWidget;
  // Forgotten before removal, so a nested call during RemoveWidget returns at once.
  popupCommandWidget = nullptr;
  RemoveWidget(popup);
}

bool WidgetManager::UpdateFrame() {
  ModalFlags flags;
  InitModalFlags(&flags);
  // Advanced before the pass, so input that handlers feed in during it is stamped with the new
  // count. UpdateFrameF leaves the count alone.
  ++updateCount;
  lastManagerUpdateCount = static_cast<unsigned int>(updateCount);
  UpdateAll(&flags);
  return dirty;
}

bool WidgetManager::UpdateFrameF(float theFrac) {
  ModalFlags flags;
  InitModalFlags(&flags);
  UpdateFAll(&flags, theFrac);
  return dirty;
}

}  // namespace Nimb
