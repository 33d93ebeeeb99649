/*
 * Gives widgets their default behaviour: changes of visibility, bounds, colours and enabled state
 * store the new value and mark the widget dirty, and a change of visibility or bounds also calls
 * the manager's RehupMouse. Most input handlers are empty hooks for subclasses. The forms of
 * MouseDown and MouseUp that take one signed click count split it into button and count, then pass
 * it to the four-argument forms. Manager calls are skipped while the widget has no manager.
 */
#include "engine/widget/Widget.h"

#include "engine/widget/WidgetHost.h"
#include "engine/widget/WidgetManager.h"

namespace Nimb {

namespace {
const Color kDefaultColor(0, 0, 0, 255);
}

Widget::Widget() = default;

Widget::~Widget() = default;

void Widget::Update() { WidgetContainer::Update(); }

void Widget::OrderChanged() {}

// Hiding needs the full mark: visible is already false by then, and a plain MarkDirty would note
// no area for a hidden widget, leaving its old picture on screen.
void Widget::SetVisible(bool isVisible) {
  if (visible == isVisible) return;
  visible = isVisible;
  if (isVisible)
    MarkDirty();
  else
    MarkDirtyFull();
  if (widgetManager != nullptr) widgetManager->RehupMouse();
}

void Widget::SetColors(const int theColors[][4], int theNumColors) {
  colors.clear();
  for (int i = 0; i < theNumColors; ++i)
    SetColor(i, Color(theColors[i][0], theColors[i][1], theColors[i][2], theColors[i][3]));
  MarkDirty();
}

void Widget::SetColors(const int theColors[][3], int theNumColors) {
  colors.clear();
  for (int i = 0; i < theNumColors; ++i)
    SetColor(i, Color(theColors[i][0], theColors[i][1], theColors[i][2]));
  MarkDirty();
}

// Grows the table on demand: setting index 5 in an empty table makes 6 entries, with 0 to 4 filled
// by the default colour. A negative index is ignored.
void Widget::SetColor(int theIdx, const Color& theColor) {
  if (theIdx < 0) return;
  if (static_cast<size_t>(theIdx) >= colors.size()) colors.resize(theIdx + 1, kDefaultColor);
  colors[theIdx] = theColor;
  MarkDirty();
}

Color Widget::GetColor(int theIdx, const Color& theDefaultColor) {
  if (theIdx >= 0 && static_cast<size_t>(theIdx) < colors.size()) return colors[theIdx];
  return theDefaultColor;
}

// The reference points into the colour table, so it must not be kept across a SetColor or
// SetColors call, which may reallocate or clear it.
const Color& Widget::GetColor(int theIdx) {
  if (theIdx >= 0 && static_cast<size_t>(theIdx) < colors.size()) return colors[theIdx];
  return kDefaultColor;
}

void Widget::SetDisabled(bool isDisabled) {
  if (disabled == isDisabled) return;
  disabled = isDisabled;
  if (isDisabled && widgetManager != nullptr) widgetManager->DisableWidget(this);
  MarkDirty();
  // Enabled again under the mouse: enter it again.
  if (!isDisabled && widgetManager != nullptr &&
      Contains(widgetManager->lastMouseX, widgetManager->lastMouseY))
    widgetManager->SetMousePos(widgetManager->lastMouseX, widgetManager->lastMouseY);
}

void Widget::ShowFinger(bool on) {
  if (widgetManager == nullptr || widgetManager->app == nullptr) return;
  widgetManager->app->SetCursor(on ? 1 : 0);
}

void Widget::Resize(const Rect& theRect) {
  Resize(theRect.x, theRect.y, theRect.width, theRect.height);
}

void Widget::Resize(int theX, int theY, int theWidth, int theHeight) {
  if (x == theX && y == theY && width == theWidth && height == theHeight) return;
  MarkDirtyFull();  // the area it leaves
  x = theX;
  y = theY;
  width = theWidth;
  height = theHeight;
  // Marked a second time so that the new rectangle is noted too; both areas are worked out from
  // the fields as they stand at the moment of the call.
  MarkDirty();
  if (widgetManager != nullptr) widgetManager->RehupMouse();
}

void Widget::Move(int theNewX, int theNewY) { Resize(theNewX, theNewY, width, height); }

bool Widget::WantsFocus() { return wantsFocus; }

void Widget::DrawOverlay(Graphics* g, int) { DrawOverlay(g); }

void Widget::DrawOverlay(Graphics*) {}

void Widget::GotFocus() { hasFocus = true; }

void Widget::LostFocus() { hasFocus = false; }

void Widget::KeyChar(wchar_t) {}

// Key 9 moves the focus to tabNext, or to tabPrev while keyDown[16] is set. Without a neighbour
// the focus stays put. An override that drops this call loses the tab chain.
void Widget::KeyDown(int theKey) {
  if (theKey != 9 || widgetManager == nullptr) return;
  Widget* target = widgetManager->keyDown[16] ? tabPrev : tabNext;
  if (target != nullptr) widgetManager->SetFocus(target);
}

void Widget::KeyUp(int) {}

void Widget::MouseEnter() {}

void Widget::MouseLeave() {}

void Widget::MouseMove(int, int) {}

void Widget::MouseDown(int, int, int, int) {}

// 3 is tested first, so it means one middle click and cannot stand for three left ones. For
// example, -2 gives button 1 with count 2.
void Widget::DecodeClickCount(int theClickCount, int& theBtnNum, int& theCount) {
  if (theClickCount == 3) {
    theBtnNum = 2;
    theCount = 1;
  } else if (theClickCount < 0) {
    theBtnNum = 1;
    theCount = -theClickCount;
  } else {
    theBtnNum = 0;
    theCount = theClickCount;
  }
}

void Widget::MouseDown(int x, int y, int theClickCount) {
  int button = 0;
  int count = 0;
  DecodeClickCount(theClickCount, button, count);
  MouseDown(x, y, button, count);
}

void Widget::MouseUp(int, int, int, int) {}

// A release reaches both the two-argument and the four-argument handler, in that order, so a
// subclass overriding both is called twice.
void Widget::MouseUp(int x, int y, int theClickCount) {
  MouseUp(x, y);
  int button = 0;
  int count = 0;
  DecodeClickCount(theClickCount, button, count);
  MouseUp(x, y, button, count);
}

void Widget::MouseUp(int, int) {}

void Widget::MouseDrag(int, int) {}

void Widget::MouseWheel(int) {}

bool Widget::IsPointVisible(int, int) { return true; }

// For 100 the powers 10 and 100 pass, giving 3; zero and negative numbers give 1. The power is a
// long long because it must reach 10,000,000,000 to end the loop for the largest int values.
int Widget::GetNumDigits(int theNumber) {
  int digits = 1;
  for (long long power = 10; power <= theNumber; power *= 10) ++digits;
  return digits;
}

// Takes a point in the parent's coordinates. The right and bottom edges are outside: x 10 with
// width 5 covers 10 to 14.
bool Widget::Contains(int theX, int theY) {
  return theX >= x && theX < x + width && theY >= y && theY < y + height;
}

Rect Widget::GetInsetRect() {
  return Rect(x + mouseInsets.left, y + mouseInsets.top,
              width - mouseInsets.left - mouseInsets.right,
              height - mouseInsets.top - mouseInsets.bottom);
}

}  // namespace Nimb
