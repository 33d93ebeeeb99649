/*
 * Turns mouse events and periodic updates into listener callbacks, repaints and a fade level for
 * the hover image. The handlers read the down and over flags kept by the Widget base, while Update
 * sends held ticks and moves overAlpha, which Draw uses as opacity. The listener is called without
 * a null check, so it must be valid whenever events or updates arrive.
 */
#include "engine/widget/ButtonWidget.h"

#include "engine/gfx/Font.h"
#include "engine/widget/ButtonListener.h"
#include "engine/widget/WidgetManager.h"

namespace Nimb {

ButtonWidget::ButtonWidget(int theId, ButtonListener* theButtonListener)
    : id(theId), buttonListener(theButtonListener) {
  hasAlpha = true;
  static const int kColors[NUM_COLORS][3] = {
      {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};
  SetColors(kColors, NUM_COLORS);
}

ButtonWidget::~ButtonWidget() { delete font; }

bool ButtonWidget::HaveButtonImage(Image* theImage, const Rect& theRect) {
  return theImage != nullptr || theRect.width != 0;
}

bool ButtonWidget::HasHoverLook() const { return HaveButtonImage(overImage, overRect); }

// The button holds its own duplicate, so the caller keeps ownership of the font passed in.
void ButtonWidget::SetFont(Font* theFont) {
  delete font;
  font = theFont != nullptr ? theFont->Duplicate() : nullptr;
}

bool ButtonWidget::IsButtonDown() { return isDown && isOver && !disabled; }

void ButtonWidget::SetDisabled(bool isDisabled) { Widget::SetDisabled(isDisabled); }

void ButtonWidget::MouseEnter() {
  // Without a fade-in, a level left from an unfinished fade-out would keep the hover image
  // part-transparent.
  if (overAlphaFadeInSpeed == 0 && overAlpha > 0) overAlpha = 0;
  if (isDown || HasHoverLook() || GetColor(COLOR_LABEL_HILITE) != GetColor(COLOR_LABEL))
    MarkDirty();
  buttonListener->ButtonMouseEnter(id);
}

void ButtonWidget::MouseLeave() {
  if (overAlphaSpeed == 0 && overAlpha > 0)
    overAlpha = 0;
  else if (overAlphaSpeed > 0 && overAlpha == 0)
    overAlpha = 1;  // the fade-out starts from full strength
  if (isDown || HasHoverLook() || GetColor(COLOR_LABEL_HILITE) != GetColor(COLOR_LABEL))
    MarkDirty();
  buttonListener->ButtonMouseLeave(id);
}

void ButtonWidget::MouseMove(int theX, int theY) { buttonListener->ButtonMouseMove(id, theX, theY); }

void ButtonWidget::MouseDown(int, int, int, int theClickCount) {
  buttonListener->ButtonPress(id, theClickCount);
  MarkDirty();
}

void ButtonWidget::MouseUp(int, int, int, int) {
  // The click: released over the button while the application has the focus.
  if (isOver && widgetManager != nullptr && widgetManager->hasFocus)
    buttonListener->ButtonDepress(id);
  MarkDirty();
}

void ButtonWidget::Update() {
  Widget::Update();
  if (isDown && isOver) buttonListener->ButtonDownTick(id);
  // A speed of 0.25 takes four updates from 1 to 0; holding the button down pauses the fade-out.
  if (!isDown && !isOver && overAlpha > 0) {
    if (overAlphaSpeed > 0) {
      overAlpha -= overAlphaSpeed;
      if (overAlpha < 0) overAlpha = 0;
    } else {
      overAlpha = 0;
    }
    MarkDirty();
  } else if (isOver && overAlphaFadeInSpeed > 0 && overAlpha < 1) {
    overAlpha += overAlphaFadeInSpeed;
    if (overAlpha > 1) overAlpha = 1;
    MarkDirty();
  }
}

}  // namespace Nimb
