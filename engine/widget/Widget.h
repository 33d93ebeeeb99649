#pragma once
// A unit of the user interface: visibility, enabled state, focus, mouse and keyboard
// handlers with empty defaults, a colour table and text-drawing helpers. Mouse
// coordinates handed to the handlers are relative to the widget, except the release
// (see WidgetManager::MouseUp).
#include <string>
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/widget/Insets.h"
#include "engine/widget/WidgetContainer.h"

namespace Nimb {

class Font;
class Image;

class Widget : public WidgetContainer {
public:
  bool visible = true;
  bool mouseVisible = true;
  bool disabled = false;
  bool hasFocus = false;
  bool isDown = false;
  bool isOver = false;
  bool hasTransparencies = false;
  // Draws everything below it itself (an effect holding a picture of the window): the widgets
  // under it are not drawn where it covers the whole area drawn.
  bool coversBelow = false;
  std::vector<Color> colors;
  Insets mouseInsets;
  bool doFinger = false;
  bool wantsFocus = false;
  Widget* tabPrev = nullptr;
  Widget* tabNext = nullptr;

  Widget();
  ~Widget() override;

  void Update() override;

  virtual void OrderChanged();
  virtual void SetVisible(bool isVisible);
  virtual void SetColors(const int theColors[][4], int theNumColors);
  virtual void SetColors(const int theColors[][3], int theNumColors);
  virtual void SetColor(int theIdx, const Color& theColor);
  virtual Color GetColor(int theIdx, const Color& theDefaultColor);
  virtual const Color& GetColor(int theIdx);
  virtual void SetDisabled(bool isDisabled);
  virtual void ShowFinger(bool on);
  virtual void Resize(const Rect& theRect);
  virtual void Resize(int theX, int theY, int theWidth, int theHeight);
  virtual void Move(int theNewX, int theNewY);
  virtual bool WantsFocus();
  virtual void DrawOverlay(Graphics* g, int thePriority);
  virtual void DrawOverlay(Graphics* g);
  virtual void GotFocus();
  virtual void LostFocus();
  virtual void KeyChar(wchar_t theChar);
  virtual void KeyDown(int theKey);
  virtual void KeyUp(int theKey);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void MouseMove(int x, int y);
  virtual void MouseDown(int x, int y, int theBtnNum, int theClickCount);
  virtual void MouseDown(int x, int y, int theClickCount);
  virtual void MouseUp(int x, int y, int theBtnNum, int theClickCount);
  virtual void MouseUp(int x, int y, int theClickCount);
  virtual void MouseUp(int x, int y);
  virtual void MouseDrag(int x, int y);
  virtual void MouseWheel(int theDelta);
  virtual bool IsPointVisible(int x, int y);
  virtual Rect WriteCenteredLine(Graphics* g, int anOffset, const std::wstring& theLine,
                                 const Color& theColor1, const Color& theColor2,
                                 const Point& theShadowOffset);
  virtual Rect WriteCenteredLine(Graphics* g, int anOffset, const std::wstring& theLine);
  virtual int WriteString(Graphics* g, const std::wstring& theString, int theX, int theY,
                          int theWidth = -1, int theJustification = -1, bool drawString = true,
                          int theOffset = 0, int theLength = -1);
  virtual int WriteWordWrapped(Graphics* g, const Rect& theRect, const std::wstring& theLine,
                               int theLineSpacing, int theJustification);
  virtual int GetWordWrappedHeight(Graphics* g, int theWidth, const std::wstring& theLine,
                                   int aLineSpacing);
  virtual int GetNumDigits(int theNumber);
  virtual void WriteNumberFromStrip(Graphics* g, int theNumber, int theX, int theY,
                                    Image* theNumberStrip, int aSpacing);
  virtual bool Contains(int theX, int theY);
  virtual Rect GetInsetRect();

  // The button and click count carried by one signed click count (1 left, 2 left double,
  // -1 right, -2 right double, 3 middle): button 0 left, 1 right, 2 middle.
  static void DecodeClickCount(int theClickCount, int& theBtnNum, int& theCount);
};

}  // namespace Nimb
