#pragma once
// The root of the widget tree and the one entry point through which the application
// shell hands mouse and keyboard input, update frames and draw requests to the widgets.
// It decides which widget is under the mouse, pressed, hovered and focused, keeps the
// stack of modal layers, remembers which keys are held and drives the dirty draw pass.
#include <climits>
#include <list>
#include <utility>
#include <vector>

#include "engine/gfx/DirtyRects.h"
#include "engine/gfx/Rect.h"
#include "engine/widget/WidgetContainer.h"

namespace Nimb {

class Graphics;
class MemoryImage;
class WidgetHost;
class Widget;

// What AddBaseModal saves and RemoveBaseModal restores.
struct ModalLayerRecord {
  Widget* baseModalWidget = nullptr;
  Widget* prevBaseModalWidget = nullptr;
  Widget* prevFocusWidget = nullptr;
  FlagsMod prevBelowModalFlagsMod;
};

class WidgetManager : public WidgetContainer {
public:
  Widget* defaultTab = nullptr;
  Graphics* currentGraphics = nullptr;
  WidgetHost* app;
  MemoryImage* image = nullptr;
  Widget* popupCommandWidget = nullptr;
  std::vector<std::pair<Widget*, int>> deferredOverlays;
  int minDeferredOverlayPriority = INT_MAX;
  bool hasFocus = true;
  Widget* focusWidget = nullptr;
  Widget* lastDownWidget = nullptr;
  Widget* overWidget = nullptr;
  Widget* baseModalWidget = nullptr;
  FlagsMod lostFocusFlagsMod;
  FlagsMod belowModalFlagsMod;
  FlagsMod defaultBelowModalFlagsMod;
  std::list<ModalLayerRecord> modalStack;
  Rect mouseDestRect;
  Rect mouseSourceRect;
  bool mouseIn = false;
  int lastMouseX = 0;
  int lastMouseY = 0;
  int downButtons = 0;        // bit 0 left, bit 1 right, bit 2 middle
  int actualDownButtons = 0;  // same bits
  int lastInputUpdateCount = 0;
  bool keyDown[255] = {};
  int lastDownButtonId = 0;
  int widgetFlags;
  // What changed since the last draw pass, in the manager's coordinates: the rectangles of the
  // nodes marked dirty, kept as a few parts. The pass draws only there.
  DirtyRects changedParts;

  explicit WidgetManager(WidgetHost* theApp);
  ~WidgetManager() override;

  void DisableWidget(WidgetContainer* theWidget) override;
  void SetFocus(Widget* theWidget) override;

  // Sizing and the mapping of window coordinates onto the manager's.
  void Resize(const Rect& theMouseDestRect, const Rect& theMouseSourceRect);
  void RemapMouse(int& theX, int& theY);

  // Input entry points.
  bool MouseMove(int x, int y);
  bool MouseDrag(int x, int y);
  bool MouseDown(int x, int y, int theClickCount);
  bool MouseUp(int x, int y, int theClickCount);
  bool MouseExit(int x, int y);
  void MouseWheel(int theDelta);
  bool KeyDown(int theKey);
  bool KeyUp(int theKey);
  bool KeyChar(wchar_t theChar);

  void SetMousePos(int x, int y);
  void RehupMouse();
  void DoMouseUps();
  void DoMouseUps(Widget* theWidget, int theDownCode);
  bool IsLeftButtonDown();

  // Focus of the application window.
  void GotFocus();
  void LostFocus();

  // Modal layers.
  void SetBaseModal(Widget* theWidget, const FlagsMod& theBelowFlagsMod);
  void AddBaseModal(Widget* theWidget, const FlagsMod& theBelowFlagsMod);
  void AddBaseModal(Widget* theWidget);
  void RemoveBaseModal(Widget* theWidget);

  int GetWidgetFlags();
  void InitModalFlags(ModalFlags* theModalFlags);
  Widget* GetAnyWidgetAt(int x, int y, int* theWidgetX = nullptr, int* theWidgetY = nullptr);
  Widget* GetWidgetAt(int x, int y, int* theWidgetX = nullptr, int* theWidgetY = nullptr);

  void AddPopupCommandWidget(Widget* theWidget);
  void RemovePopupCommandWidget();

  // Passes.
  bool UpdateFrame();
  bool UpdateFrameF(float theFrac);
  bool DrawScreen();
  // Where the last DrawScreen that drew anything drew, in the screen image's coordinates: the
  // only parts of the picture that differ from the one before.
  DirtyRects ScreenDrawParts() const { return drawParts.Moved(-mouseDestRect.x, -mouseDestRect.y); }
  void DrawWidgetsTo(Graphics* g);
  void FlushDeferredOverlayWidgets(int theMaxPriority);
  void AddChangedArea(const Rect& theArea);

  // The button bit of a click count: 2 right, 4 middle, else 1 left.
  static int GetButtonBit(int theClickCount);

private:
  // The parts the last draw pass drew, and the one it is drawing now (its clip), in the
  // manager's coordinates.
  DirtyRects drawParts;
  Rect drawArea;

  // Draws every visible top-level widget over drawArea, clipped to it (in 3-D the display
  // cuts), and their overlays. With parts (3-D, drawArea the box around them) only widgets
  // that reach one of them are drawn.
  bool DrawPart(ModalFlags flags, Graphics& g, bool is3D, const DirtyRects* parts);

  void EnterWidget(Widget* theWidget);
  void LeaveWidget(Widget* theWidget);
  void ClearOverWidget();
};

}  // namespace Nimb
