// The looks of ButtonWidget.
#include "engine/gfx/Graphics.h"
#include "engine/gfx/ImageHost.h"
#include "engine/gfx/SysFont.h"
#include "engine/widget/ButtonWidget.h"
#include "engine/widget/WidgetHost.h"
#include "engine/widget/WidgetManager.h"

namespace Nimb {

// A non-empty rect selects a cell of buttonImage and theImage is then ignored; only with a
// zero-width rect is theImage itself drawn.
void ButtonWidget::DrawButtonImage(Graphics* g, Image* theImage, const Rect& theRect, int x,
                                   int y) {
  if (theRect.width != 0) {
    if (buttonImage != nullptr) g->DrawImageSrc(buttonImage, x, y, theRect);
  } else if (theImage != nullptr) {
    g->DrawImage(theImage, x, y);
  }
}

void ButtonWidget::PlaceLabel(Graphics* g, int& theLabelX, int& theLabelY) {
  if (font == nullptr && !label.empty() && widgetManager != nullptr)
    font = new SysFont(GetImageHost(), "Arial Unicode MS", 10, 0, false, false, false);
  theLabelX = 0;
  theLabelY = 0;
  if (font != nullptr) {
    if (labelJustify == 0)
      theLabelX = (width - font->StringWidth(label)) / 2;
    else if (labelJustify == 1)
      theLabelX = width - font->StringWidth(label);
    int ascent = font->GetAscent();
    // This is the baseline, not the top of the text: height 24 and ascent 12 give (24 + 12 - 2 -
    // 1) / 2 = 16.
    theLabelY = (height + ascent - ascent / 6 - 1) / 2;
  }
  g->SetFont(font);
}

void ButtonWidget::Draw(Graphics* g) {
  if (btnNoDraw) return;
  int labelX = 0;
  int labelY = 0;
  PlaceLabel(g, labelX, labelY);
  // The comparison acts as an exclusive or, so an inverted button looks pressed at rest and raised
  // while held.
  bool pressed = (isDown && isOver && !disabled) != inverted;
  int w = width;
  int h = height;

  if (buttonImage == nullptr && downImage == nullptr) {
    if (!frameNoDraw) {
      g->SetColor(GetColor(COLOR_BKG));
      g->FillRect(0, 0, w, h);
    }
    if (!pressed) {
      if (!frameNoDraw) {
        g->SetColor(GetColor(COLOR_LIGHT_OUTLINE));
        g->FillRect(0, 0, w - 1, 1);
        g->FillRect(0, 0, 1, h - 1);
        // The dark edges run the full width and height and are drawn after the light ones, which
        // stop a pixel short, so the far corners come out dark.
        g->SetColor(GetColor(COLOR_DARK_OUTLINE));
        g->FillRect(0, h - 1, w, 1);
        g->FillRect(w - 1, 0, 1, h);
        g->SetColor(GetColor(COLOR_MEDIUM_OUTLINE));
        g->FillRect(1, h - 2, w - 2, 1);
        g->FillRect(w - 2, 1, 1, h - 2);
      }
      g->SetColor(GetColor(isOver ? COLOR_LABEL_HILITE : COLOR_LABEL));
      g->DrawString(label, labelX, labelY);
    } else {
      if (!frameNoDraw) {
        // Light and dark swap sides and the inner line moves to the top left, which makes the box
        // look sunken; the label shifts by one pixel to match.
        g->SetColor(GetColor(COLOR_DARK_OUTLINE));
        g->FillRect(0, 0, w - 1, 1);
        g->FillRect(0, 0, 1, h - 1);
        g->SetColor(GetColor(COLOR_LIGHT_OUTLINE));
        g->FillRect(0, h - 1, w, 1);
        g->FillRect(w - 1, 0, 1, h);
        g->SetColor(GetColor(COLOR_MEDIUM_OUTLINE));
        g->FillRect(1, 1, w - 3, 1);
        g->FillRect(1, 1, 1, h - 3);
      }
      g->SetColor(GetColor(isOver ? COLOR_LABEL_HILITE : COLOR_LABEL));
      g->DrawString(label, labelX + 1, labelY + 1);
    }
    return;
  }

  // The first match wins: disabled look, fading hover, plain hover, normal image. Disabled without
  // an image of its own falls through to the others.
  if (!pressed) {
    if (disabled && HaveButtonImage(disabledImage, disabledRect)) {
      DrawButtonImage(g, disabledImage, disabledRect, 0, 0);
    } else if (overAlpha > 0 && HasHoverLook()) {
      // The normal image lies beneath only while the hover image is partly transparent; at 1 it
      // would be covered anyway.
      if (HaveButtonImage(buttonImage, normalRect) && overAlpha < 1)
        DrawButtonImage(g, buttonImage, normalRect, 0, 0);
      g->SetColorizeImages(true);
      // White leaves the image's colours alone and only the alpha varies: overAlpha 0.5 gives 127.
      g->SetColor(Color(255, 255, 255, static_cast<int>(overAlpha * 255)));
      DrawButtonImage(g, overImage, overRect, 0, 0);
      // Switched off again so that later images on this Graphics are not tinted by the current
      // colour.
      g->SetColorizeImages(false);
    } else if ((isOver || isDown) && HasHoverLook()) {
      DrawButtonImage(g, overImage, overRect, 0, 0);
    } else if (HaveButtonImage(buttonImage, normalRect)) {
      DrawButtonImage(g, buttonImage, normalRect, 0, 0);
    }
    g->SetColor(GetColor(isOver ? COLOR_LABEL_HILITE : COLOR_LABEL));
    g->DrawString(label, labelX, labelY);
  } else {
    // Without a down image, the hover or normal one is drawn a pixel right and down to suggest the
    // press.
    if (HaveButtonImage(downImage, downRect))
      DrawButtonImage(g, downImage, downRect, 0, 0);
    else if (HasHoverLook())
      DrawButtonImage(g, overImage, overRect, 1, 1);
    else
      DrawButtonImage(g, buttonImage, normalRect, 1, 1);
    g->SetColor(GetColor(COLOR_LABEL_HILITE));
    g->DrawString(label, labelX + 1, labelY + 1);
  }
}

}  // namespace Nimb
