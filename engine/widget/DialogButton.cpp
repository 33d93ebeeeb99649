/*
 * Paints a dialog's button from a box image, or with the plain ButtonWidget look when it has none.
 * Draw picks the source cell from the button's state, centres the label over it and moves a
 * pressed button by translateX and translateY.
 */
#include "engine/widget/DialogButton.h"

#include "engine/gfx/Graphics.h"
#include "engine/gfx/ImageHost.h"
#include "engine/gfx/SysFont.h"
#include "engine/widget/WidgetHost.h"
#include "engine/widget/WidgetManager.h"

namespace Nimb {

DialogButton::DialogButton(Image* theComponentImage, int theId, ButtonListener* theListener)
    : ButtonWidget(theId, theListener), componentImage(theComponentImage) {
  doFinger = true;
  static const int kColors[NUM_COLORS][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0},
                                             {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};
  SetColors(kColors, NUM_COLORS);
}

void DialogButton::Draw(Graphics* g) {
  if (btnNoDraw) return;
  if (componentImage == nullptr) {
    ButtonWidget::Draw(g);
    return;
  }
  // The font is made on the first draw that has a label to show; a button without a label never
  // needs one.
  if (font == nullptr && !label.empty() && widgetManager != nullptr)
    font = new SysFont(GetImageHost(), "Arial Unicode MS", 12, 1, false, false, false);

  bool pressed = IsButtonDown();
  int w = width;
  int h = height;
  Rect box(0, 0, w, h);
  // A zero-width normalRect means the image is one box for every state. The shift then comes
  // before the box, so box and label move together; with cells, downRect already shows the press
  // and only the label moves.
  if (normalRect.width == 0) {
    if (pressed) g->Translate(translateX, translateY);
    g->DrawImageBox(box, componentImage);
  } else {
    if (disabled && disabledRect.width > 0 && disabledRect.height > 0) {
      g->DrawImageBoxSrc(disabledRect, box, componentImage);
    } else if (pressed) {
      g->DrawImageBoxSrc(downRect, box, componentImage);
    } else if (overAlpha > 0) {
      // During a fade the normal look lies beneath and the over look is blended on top: overAlpha
      // 0.5 gives alpha 127. At 1 the over look is opaque, so the lower one is skipped.
      if (overAlpha < 1) g->DrawImageBoxSrc(normalRect, box, componentImage);
      g->SetColorizeImages(true);
      g->SetColor(Color(255, 255, 255, static_cast<int>(overAlpha * 255)));
      g->DrawImageBoxSrc(overRect, box, componentImage);
      g->SetColorizeImages(false);
    } else if (isOver) {
      g->DrawImageBoxSrc(overRect, box, componentImage);
    } else {
      g->DrawImageBoxSrc(normalRect, box, componentImage);
    }
    if (pressed) g->Translate(translateX, translateY);
  }

  if (font != nullptr) {
    g->SetFont(font);
    int ascent = font->GetAscent();
    int labelX = (w - font->StringWidth(label)) / 2;
    // Gives the baseline, not the top: height 30, ascent 12 and padding 2 give (30 + 12 - 2 - 2 -
    // 1) / 2 = 18.
    int labelY = (h + ascent - font->GetAscentPadding() - ascent / 6 - 1) / 2;
    g->SetColor(GetColor(isOver ? COLOR_LABEL_HILITE : COLOR_LABEL));
    g->DrawString(label, labelX + textOffsetX, labelY + textOffsetY);
  }
  // Takes back the shift made in either branch, so the caller's graphics keeps its origin.
  if (pressed) g->Translate(-translateX, -translateY);
}

}  // namespace Nimb
