#pragma once
// Stand-in for the widget set's manager until that set is built: it keeps the state the
// application shell reads and writes (held keys, pressed buttons, the last mouse position,
// the mouse mapping, focus and modal layers) and hands input to the top-level widget under
// the mouse or holding the focus. It draws nothing; DrawScreen only reports whether anything
// was marked dirty. The widget set replaces this file.
#include <vector>

#include "engine/widget/WidgetContainer.h"

namespace Nimb {

class Graphics;
class MemoryImage;
class NimbAppBase;
class Widget;

class WidgetManager : public WidgetContainer {
 public:
  NimbAppBase* app;
  MemoryImage* image = nullptr;  // the screen image widgets draw into
  bool hasFocus = true;
  Widget* focusWidget = nullptr;
  Widget* lastDownWidget = nullptr;
  Widget* overWidget = nullptr;
  std::vector<Widget*> modalStack;
  int lastMouseX = 0;
  int lastMouseY = 0;
  int downButtons = 0;  // bit 0 left, bit 1 right, bit 2 middle
  bool keyDown[255] = {};
  // The drawing area on the display and the window area whose coordinates map onto it.
  int screenX = 0, screenY = 0, screenWidth = 0, screenHeight = 0;
  int mouseX = 0, mouseY = 0, mouseWidth = 0, mouseHeight = 0;

  explicit WidgetManager(NimbAppBase* theApp);
  ~WidgetManager() override = default;

  void Resize(int sx, int sy, int sw, int sh, int mx, int my, int mw, int mh);
  void RemapMouse(int& theX, int& theY);

  bool MouseMove(int x, int y);
  bool MouseDown(int x, int y, int theClickCount);
  bool MouseUp(int x, int y, int theClickCount);
  bool MouseExit(int x, int y);
  void MouseWheel(int theDelta);
  bool KeyDown(int theKey);
  bool KeyUp(int theKey);
  bool KeyChar(wchar_t theChar);

  void GotFocus();
  void LostFocus();
  void DoMouseUps();
  void SetFocus(Widget* theWidget);

  void AddBaseModal(Widget* theWidget);
  void RemoveBaseModal(Widget* theWidget);

  bool UpdateFrame();
  bool UpdateFrameF(float theFrac);
  bool DrawScreen();
  // Draws every visible top-level widget into the context (nothing to draw here).
  void DrawWidgetsTo(Graphics* /*g*/) {}

  // A widget left the tree: forget every reference to it.
  void WidgetRemoved(Widget* theWidget);

  // The button bit of a click count: right for -1 and -2, middle for 3, else left.
  static int GetButtonBit(int theClickCount);

 private:
  Widget* WidgetAt(int x, int y);
};

}  // namespace Nimb
