/*
 * Declares a bar that listens to its own two buttons and passes the resulting value on to a
 * ScrollListener. The value, maximum and page share one unit chosen by the user of the bar; for a
 * list it is one line. Change them through the setters, which clamp the value, update the disabled
 * state and notify, rather than by writing the fields.
 */
#pragma once
// A scroll bar with two arrow buttons, a proportional thumb and page stepping with
// auto-repeat; its value runs from 0 to the maximum less a page.
#include "engine/widget/ButtonListener.h"
#include "engine/widget/Widget.h"

namespace Nimb {

class ScrollListener;
class ScrollbuttonWidget;

class ScrollbarWidget : public Widget, public ButtonListener {
public:
  ScrollbuttonWidget* upButton;
  ScrollbuttonWidget* downButton;
  bool invisIfNoScroll = false;
  int id;
  // Kept from 0 to maxValue - pageSize, or at 0 when the page is larger.
  double value = 0;
  double maxValue = 0;
  double pageSize = 0;
  bool horizontal = false;
  bool pressedOnThumb = false;
  // Thumb position at the press; with mouseDownX and mouseDownY it is the base for dragging.
  int mouseDownThumbPos = 0;
  int mouseDownX = 0;
  int mouseDownY = 0;
  int updateMode = 0;  // 0 idle, 1 paging back, 2 paging forward
  // Frames counted towards the next repeated page step.
  int updateAcc = 0;
  int buttonAcc = 0;
  // Last pressed or dragged point, which Update compares with the thumb while paging.
  int lastMouseX = 0;
  int lastMouseY = 0;
  // May be null, in which case nobody is told.
  ScrollListener* scrollListener;

  ScrollbarWidget(int theId, ScrollListener* theScrollListener);
  ~ScrollbarWidget() override;

  using Widget::MouseDown;
  using Widget::MouseUp;
  using ButtonListener::ButtonPress;

  virtual void SetInvisIfNoScroll(bool invisIfNoScroll);
  virtual void SetMaxValue(double theNewMaxValue);
  virtual void SetPageSize(double theNewPageSize);
  virtual void SetValue(double theNewValue);
  virtual void SetHorizontal(bool isHorizontal);
  virtual void ResizeScrollbar(int theX, int theY, int theWidth, int theHeight);
  virtual bool IsAtEnd();
  virtual void ScrollToEnd();
  virtual void DrawThumb(Graphics* g, int theX, int theY, int theWidth, int theHeight);
  virtual int GetTrackSize();
  virtual int GetThumbSize();
  virtual int GetThumbPosition();
  virtual void ClampValue();
  virtual void SetThumbPosition(int thePosition);
  // Gives -1 before the thumb, 0 on it and 1 after it, along the bar's direction.
  virtual int ThumbCompare(int x, int y);

  void Update() override;
  void Draw(Graphics* g) override;
  void MouseDown(int x, int y, int theBtnNum, int theClickCount) override;
  void MouseUp(int x, int y, int theBtnNum, int theClickCount) override;
  void MouseDrag(int x, int y) override;

  void ButtonPress(int theId) override;
  void ButtonDepress(int theId) override;
  void ButtonDownTick(int theId) override;

protected:
  void NotifyPosition();
};

}  // namespace Nimb
