/*
 * Draws a scroll bar's arrow button from filled rectangles alone, as a raised or pressed face with
 * a triangle on top. The direction comes from horizontal, the button id and type together, and a
 * pressed button moves its arrow by one pixel.
 */
#include "engine/widget/ScrollbuttonWidget.h"

#include "engine/gfx/Graphics.h"

namespace Nimb {

ScrollbuttonWidget::ScrollbuttonWidget(int theId, ButtonListener* theButtonListener, int theType)
    : ButtonWidget(theId, theButtonListener), type(theType) {}

ScrollbuttonWidget::~ScrollbuttonWidget() = default;

void ScrollbuttonWidget::Draw(Graphics* g) {
  int w = width;
  int h = height;
  int off = IsButtonDown() ? 1 : 0;

  g->SetColor(Color(212, 212, 212));
  g->FillRect(0, 0, w, h);
  if (off != 0) {
    g->SetColor(Color(132, 132, 132));
    g->DrawRect(0, 0, w - 1, h - 1);
  } else {
    g->SetColor(Color(255, 255, 255));
    g->FillRect(1, 1, w - 2, 1);
    g->FillRect(1, 1, 1, h - 2);
    g->SetColor(Color(0, 0, 0));
    g->FillRect(0, h - 1, w, 1);
    g->FillRect(w - 1, 0, 1, h);
    g->SetColor(Color(132, 132, 132));
    g->FillRect(1, h - 2, w - 2, 1);
    g->FillRect(w - 2, 1, 1, h - 2);
  }

  g->SetColor(disabled ? Color(132, 132, 132) : Color(0, 0, 0));
  if (!horizontal && type != 3 && type != 4) {
    // Id 0 points up, other ids down, unless type 1 forces up.
    bool down = id != 0 && type != 1;
    for (int i = 0; i < 4; ++i) {
      // Four rows, 1, 3, 5 and 7 pixels wide. At height 16 an up arrow fills rows 6 to 9 from its
      // tip; a down arrow starts its tip at row 9 and grows upwards.
      int rowY = down ? (h - 4) / 2 + off - i + 3 : (h - 4) / 2 + off + i;
      g->FillRect(w / 2 + off - i - 1, rowY, 2 * i + 1, 1);
    }
  } else {
    bool right = id != 0 && type != 3;
    for (int i = 0; i < 4; ++i) {
      int columnX = right ? (w - 4) / 2 + off - i + 3 : (w - 4) / 2 + off + i;
      g->FillRect(columnX, h / 2 + off - i - 1, 1, 2 * i + 1);
    }
  }
}

}  // namespace Nimb
