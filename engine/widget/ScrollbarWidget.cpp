/*
 * Turns mouse presses, drags and arrow buttons into a scroll value and reports it to one listener.
 * User actions end in SetValue, which clamps and notifies; changes of maximum or page go through
 * ClampValue, which notifies only if the value had to move. The thumb's size and place are
 * computed from value, maxValue and pageSize whenever they are needed, so no thumb state has to be
 * kept in step. ResizeScrollbar must have run first, since the track is measured from the up
 * button's width.
 */
#include "engine/widget/ScrollbarWidget.h"

#include <algorithm>

#include "engine/widget/ScrollListener.h"
#include "engine/widget/ScrollbuttonWidget.h"

namespace Nimb {

// Starts disabled because maximum and page are both 0. The button ids 0 and 1 are what ButtonPress
// and ButtonDownTick test for back and forward.
ScrollbarWidget::ScrollbarWidget(int theId, ScrollListener* theScrollListener)
    : id(theId), scrollListener(theScrollListener) {
  SetDisabled(true);
  upButton = new ScrollbuttonWidget(0, this);
  downButton = new ScrollbuttonWidget(1, this);
  upButton->SetDisabled(true);
  downButton->SetDisabled(true);
  AddWidget(upButton);
  AddWidget(downButton);
}

ScrollbarWidget::~ScrollbarWidget() { RemoveAllWidgets(true); }

void ScrollbarWidget::NotifyPosition() {
  if (scrollListener != nullptr) scrollListener->ScrollPosition(id, value);
}

// Hides the bar at once; the next ClampValue shows it again if the maximum exceeds the page.
void ScrollbarWidget::SetInvisIfNoScroll(bool theInvisIfNoScroll) {
  invisIfNoScroll = theInvisIfNoScroll;
  if (invisIfNoScroll) {
    SetVisible(false);
    downButton->SetVisible(false);
    upButton->SetVisible(false);
  }
}

void ScrollbarWidget::SetMaxValue(double theNewMaxValue) {
  maxValue = theNewMaxValue;
  ClampValue();
  MarkDirty();
}

void ScrollbarWidget::SetPageSize(double theNewPageSize) {
  pageSize = theNewPageSize;
  ClampValue();
  MarkDirty();
}

void ScrollbarWidget::SetValue(double theNewValue) {
  value = theNewValue;
  // If this has to correct the value, the listener hears of it here and again from the next line.
  ClampValue();
  NotifyPosition();  // told every time, changed or not
  MarkDirty();
}

void ScrollbarWidget::ClampValue() {
  double oldValue = value;
  // The lower bound must come second: with maximum 3 and page 10 the first line gives -7, which
  // the next lifts to 0.
  if (value > maxValue - pageSize) value = maxValue - pageSize;
  if (value < 0) value = 0;
  bool noScroll = !(maxValue > pageSize);
  SetDisabled(noScroll);
  upButton->SetDisabled(noScroll);
  downButton->SetDisabled(noScroll);
  if (invisIfNoScroll) {
    SetVisible(!noScroll);
    downButton->SetVisible(!noScroll);
    upButton->SetVisible(!noScroll);
  }
  if (value != oldValue) NotifyPosition();
}

void ScrollbarWidget::SetHorizontal(bool isHorizontal) {
  horizontal = isHorizontal;
  upButton->horizontal = isHorizontal;
  downButton->horizontal = isHorizontal;
}

// The buttons are squares as wide as the bar is thick. Set the direction first, as SetHorizontal
// does not lay them out again.
void ScrollbarWidget::ResizeScrollbar(int theX, int theY, int theWidth, int theHeight) {
  Resize(theX, theY, theWidth, theHeight);
  if (horizontal) {
    upButton->Resize(0, 0, theHeight, theHeight);
    downButton->Resize(theWidth - theHeight, 0, theHeight, theHeight);
  } else {
    upButton->Resize(0, 0, theWidth, theWidth);
    downButton->Resize(0, theHeight - theWidth, theWidth, theWidth);
  }
}

int ScrollbarWidget::GetTrackSize() {
  int buttonSize = upButton->width;
  return (horizontal ? width : height) - 2 * buttonSize;
}

// The thumb takes the page's share of the track, at least 8 pixels: a track of 168 with page 10
// and maximum 40 gives 42. A result of 0 means no thumb is drawn.
int ScrollbarWidget::GetThumbSize() {
  if (maxValue < pageSize) return 0;
  int track = GetTrackSize();
  // With nothing to scroll over (no units at all) the thumb fills the track, as it
  // does when the page equals the maximum.
  if (maxValue <= 0) return std::max(track, 8);
  int size = static_cast<int>(track * pageSize / maxValue + 0.5);
  return std::max(size, 8);
}

int ScrollbarWidget::GetThumbPosition() {
  int buttonSize = upButton->width;
  if (maxValue < pageSize) return buttonSize;
  double range = maxValue - pageSize;
  // With the page as large as the maximum the thumb stands at the start of the track.
  if (range <= 0) return buttonSize;
  // With that track and thumb, 16 pixel buttons and value 15 of 30, this gives 63 + 16 = 79.
  return static_cast<int>((GetTrackSize() - GetThumbSize()) * value / range + 0.5) + buttonSize;
}

// The inverse of GetThumbPosition: pixel 79 gives back 63 * 30 / 126 = 15.
void ScrollbarWidget::SetThumbPosition(int thePosition) {
  int free = GetTrackSize() - GetThumbSize();
  if (free <= 0) return;  // the thumb cannot move
  SetValue((thePosition - upButton->width) * (maxValue - pageSize) / free);
}

int ScrollbarWidget::ThumbCompare(int x, int y) {
  int q = horizontal ? x : y;
  int position = GetThumbPosition();
  if (q < position) return -1;
  if (q >= position + GetThumbSize()) return 1;
  return 0;
}

// Less than a full unit short of the end, or exactly one, still counts as the end.
bool ScrollbarWidget::IsAtEnd() { return maxValue - pageSize - value <= 1; }

void ScrollbarWidget::ScrollToEnd() {
  value = maxValue - pageSize;
  ClampValue();
  SetValue(value);
}

void ScrollbarWidget::MouseDown(int x, int y, int, int) {
  if (disabled) return;
  switch (ThumbCompare(x, y)) {
    case -1:
      SetValue(value - pageSize);
      updateMode = 1;
      updateAcc = 0;
      break;
    case 0:
      pressedOnThumb = true;
      mouseDownThumbPos = GetThumbPosition();
      mouseDownX = x;
      mouseDownY = y;
      break;
    default:
      SetValue(value + pageSize);
      updateMode = 2;
      updateAcc = 0;
      break;
  }
  lastMouseX = x;
  lastMouseY = y;
}

void ScrollbarWidget::MouseDrag(int x, int y) {
  if (pressedOnThumb)
    SetThumbPosition(mouseDownThumbPos + (horizontal ? x - mouseDownX : y - mouseDownY));
  lastMouseX = x;
  lastMouseY = y;
}

void ScrollbarWidget::MouseUp(int, int, int, int) {
  updateMode = 0;
  pressedOnThumb = false;
  MarkDirty();
}

void ScrollbarWidget::Update() {
  Widget::Update();
  if (updateMode == 0) return;
  // Paging repeats until the thumb reaches the mouse: once at the press, again after
  // 25 frames, then every 5 frames.
  int direction = updateMode == 1 ? -1 : 1;
  // The thumb has reached or passed the mouse, so another page would overshoot.
  if (ThumbCompare(lastMouseX, lastMouseY) != direction) {
    updateMode = 0;
    MarkDirty();
    return;
  }
  if (++updateAcc >= 25) {
    SetValue(value + direction * pageSize);
    updateAcc = 20;
  }
}

void ScrollbarWidget::ButtonPress(int theId) {
  buttonAcc = 0;
  if (theId == 1)
    SetValue(value + 1);
  else if (theId == 0)
    SetValue(value - 1);
}

void ScrollbarWidget::ButtonDepress(int) {}

void ScrollbarWidget::ButtonDownTick(int theId) {
  // The first 24 ticks only count; the value moves from the 25th on.
  if (++buttonAcc <= 24) return;
  buttonAcc = 24;  // after a pause the value moves one unit every tick
  if (theId == 1)
    SetValue(value + 1);
  else if (theId == 0)
    SetValue(value - 1);
}

}  // namespace Nimb
