// The look of ScrollbarWidget: the track on both sides of the thumb, and the thumb.
#include "engine/gfx/Graphics.h"
#include "engine/widget/ScrollbarWidget.h"

namespace Nimb {

// Paints the track before the thumb, the thumb, and the track after it; the side being paged
// towards is dark. For a vertical bar 200 high with the thumb at 79 and 42 long, the last part
// starts at 121 and is 79 high. With a thumb size of 0 the two track parts meet and cover the bar.
void ScrollbarWidget::Draw(Graphics* g) {
  int thumbSize = GetThumbSize();
  int thumbPos = GetThumbPosition();
  int w = width;
  int h = height;
  const Color dark(48, 48, 48);
  const Color light(232, 232, 232);
  if (horizontal) {
    g->SetColor(updateMode == 1 ? dark : light);
    g->FillRect(0, 0, thumbPos, h);
    if (thumbSize > 0) DrawThumb(g, thumbPos, 0, thumbSize, h);
    g->SetColor(updateMode == 2 ? dark : light);
    g->FillRect(thumbPos + thumbSize, 0, w - thumbPos - thumbSize, h);
  } else {
    g->SetColor(updateMode == 1 ? dark : light);
    g->FillRect(0, 0, w, thumbPos);
    if (thumbSize > 0) DrawThumb(g, 0, thumbPos, w, thumbSize);
    g->SetColor(updateMode == 2 ? dark : light);
    g->FillRect(0, thumbPos + thumbSize, w, h - thumbPos - thumbSize);
  }
}

// Builds a raised look from one pixel lines: white inside the top and left, black on the bottom
// and right edges, grey just inside those. Grey comes last so that it covers the ends of the white
// lines.
void ScrollbarWidget::DrawThumb(Graphics* g, int theX, int theY, int theWidth, int theHeight) {
  int x = theX;
  int y = theY;
  int w = theWidth;
  int h = theHeight;
  g->SetColor(Color(212, 212, 212));
  g->FillRect(x, y, w, h);
  g->SetColor(Color(255, 255, 255));
  g->FillRect(x + 1, y + 1, w - 2, 1);
  g->FillRect(x + 1, y + 1, 1, h - 2);
  g->SetColor(Color(0, 0, 0));
  g->FillRect(x, y + h - 1, w, 1);
  g->FillRect(x + w - 1, y, 1, h);
  g->SetColor(Color(132, 132, 132));
  g->FillRect(x + 1, y + h - 2, w - 2, 1);
  g->FillRect(x + w - 2, y + 1, 1, h - 2);
}

}  // namespace Nimb
