#include "engine/widget/WidgetManager.h"

#include <algorithm>

#include "engine/widget/Widget.h"

namespace Nimb {

WidgetManager::WidgetManager(NimbAppBase* theApp) : app(theApp) { widgetManager = this; }

void WidgetManager::Resize(int sx, int sy, int sw, int sh, int mx, int my, int mw, int mh) {
  screenX = sx, screenY = sy, screenWidth = sw, screenHeight = sh;
  mouseX = mx, mouseY = my, mouseWidth = mw, mouseHeight = mh;
  MarkAllDirty();
}

void WidgetManager::RemapMouse(int& theX, int& theY) {
  if (mouseWidth != 0) theX = (theX - mouseX) * screenWidth / mouseWidth + screenX;
  if (mouseHeight != 0) theY = (theY - mouseY) * screenHeight / mouseHeight + screenY;
}

Widget* WidgetManager::WidgetAt(int x, int y) {
  // Below the topmost modal layer nothing takes the mouse.
  auto stop = widgets.rend();
  if (!modalStack.empty()) {
    auto base = std::find(widgets.rbegin(), widgets.rend(), modalStack.back());
    if (base != widgets.rend()) stop = std::next(base);
  }
  for (auto it = widgets.rbegin(); it != stop; ++it) {
    Widget* w = *it;
    if (w->visible && !w->disabled && w->Contains(x, y)) return w;
  }
  return nullptr;
}

bool WidgetManager::MouseMove(int x, int y) {
  lastMouseX = x, lastMouseY = y;
  Widget* target = (downButtons != 0 && lastDownWidget) ? lastDownWidget : WidgetAt(x, y);
  if (target != overWidget) {
    if (overWidget) overWidget->MouseLeave();
    overWidget = target;
    if (overWidget) overWidget->MouseEnter();
  }
  if (target) target->MouseMove(x - target->x, y - target->y);
  return target != nullptr;
}

int WidgetManager::GetButtonBit(int theClickCount) {
  if (theClickCount < 0) return 2;
  if (theClickCount == 3) return 4;
  return 1;
}

bool WidgetManager::MouseDown(int x, int y, int theClickCount) {
  lastMouseX = x, lastMouseY = y;
  downButtons |= GetButtonBit(theClickCount);
  Widget* target = WidgetAt(x, y);
  lastDownWidget = target;
  if (!target) return false;
  SetFocus(target);
  target->MouseDown(x - target->x, y - target->y, theClickCount);
  return true;
}

bool WidgetManager::MouseUp(int x, int y, int theClickCount) {
  lastMouseX = x, lastMouseY = y;
  downButtons &= ~GetButtonBit(theClickCount);
  Widget* target = lastDownWidget;
  if (downButtons == 0) lastDownWidget = nullptr;
  if (!target) return false;
  target->MouseUp(x - target->x, y - target->y, theClickCount);
  return true;
}

bool WidgetManager::MouseExit(int x, int y) {
  lastMouseX = x, lastMouseY = y;
  if (!overWidget) return false;
  overWidget->MouseLeave();
  overWidget = nullptr;
  return true;
}

void WidgetManager::MouseWheel(int theDelta) {
  if (focusWidget) focusWidget->MouseWheel(theDelta);
}

bool WidgetManager::KeyDown(int theKey) {
  if (theKey >= 0 && theKey < 255) keyDown[theKey] = true;
  if (focusWidget) focusWidget->KeyDown(theKey);
  return true;
}

bool WidgetManager::KeyUp(int theKey) {
  if (theKey >= 0 && theKey < 255) keyDown[theKey] = false;
  if (focusWidget) focusWidget->KeyUp(theKey);
  return true;
}

bool WidgetManager::KeyChar(wchar_t theChar) {
  if (focusWidget) focusWidget->KeyChar(theChar);
  return true;
}

void WidgetManager::GotFocus() {
  if (hasFocus) return;
  hasFocus = true;
  if (focusWidget) focusWidget->GotFocus();
}

void WidgetManager::LostFocus() {
  if (!hasFocus) return;
  for (int key = 0; key < 255; ++key) {
    if (keyDown[key]) KeyUp(key);
  }
  hasFocus = false;
  if (focusWidget) focusWidget->LostFocus();
}

void WidgetManager::DoMouseUps() {
  if (!lastDownWidget || downButtons == 0) return;
  Widget* target = lastDownWidget;
  static const int kCodes[] = {1, -1, 3};
  for (int i = 0; i < 3; ++i) {
    if (downButtons & (1 << i)) target->MouseUp(lastMouseX - target->x, lastMouseY - target->y, kCodes[i]);
  }
  downButtons = 0;
  lastDownWidget = nullptr;
}

void WidgetManager::SetFocus(Widget* theWidget) {
  if (theWidget == focusWidget) return;
  if (focusWidget) focusWidget->LostFocus();
  focusWidget = theWidget;
  if (focusWidget && hasFocus) focusWidget->GotFocus();
}

void WidgetManager::AddBaseModal(Widget* theWidget) { modalStack.push_back(theWidget); }

void WidgetManager::RemoveBaseModal(Widget* theWidget) {
  auto it = std::find(modalStack.begin(), modalStack.end(), theWidget);
  if (it != modalStack.end()) modalStack.erase(it, modalStack.end());
}

bool WidgetManager::UpdateFrame() {
  Update();
  return dirty;
}

bool WidgetManager::UpdateFrameF(float theFrac) {
  UpdateF(theFrac);
  return false;
}

bool WidgetManager::DrawScreen() {
  if (!dirty) return false;
  dirty = false;
  for (Widget* w : widgets) w->dirty = false;
  return true;
}

void WidgetManager::WidgetRemoved(Widget* theWidget) {
  if (focusWidget == theWidget) focusWidget = nullptr;
  if (lastDownWidget == theWidget) lastDownWidget = nullptr;
  if (overWidget == theWidget) overWidget = nullptr;
  RemoveBaseModal(theWidget);
}

}  // namespace Nimb
