#pragma once
// Stand-in for the widget set's widget until that set is built: input arrives through these
// virtual functions, positions are relative to the widget. The widget set replaces this file.
#include "engine/widget/WidgetContainer.h"

namespace Nimb {

class Widget : public WidgetContainer {
 public:
  bool visible = true;
  bool disabled = false;
  bool hasFocus = false;

  Widget() = default;
  ~Widget() override = default;

  virtual void Resize(int theX, int theY, int theWidth, int theHeight);
  virtual void GotFocus() { hasFocus = true; }
  virtual void LostFocus() { hasFocus = false; }
  virtual void KeyChar(wchar_t /*theChar*/) {}
  virtual void KeyDown(int /*theKey*/) {}
  virtual void KeyUp(int /*theKey*/) {}
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  virtual void MouseMove(int /*x*/, int /*y*/) {}
  virtual void MouseDown(int /*x*/, int /*y*/, int /*theClickCount*/) {}
  virtual void MouseUp(int /*x*/, int /*y*/, int /*theClickCount*/) {}
  virtual void MouseWheel(int /*theDelta*/) {}
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

}  // namespace Nimb
