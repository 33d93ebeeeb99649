#pragma once
// A push button: drawn from images (separate images, or cells of one image) or, without
// images, as a bevelled box from its colour table; it reports presses, releases, hover
// and held ticks to its listener by id, and can fade its hover image in and out.
#include <string>

#include "engine/widget/Widget.h"

namespace Nimb {

class ButtonListener;
class Font;
class Image;

class ButtonWidget : public Widget {
public:
  enum {
    COLOR_LABEL,
    COLOR_LABEL_HILITE,
    COLOR_DARK_OUTLINE,
    COLOR_LIGHT_OUTLINE,
    COLOR_MEDIUM_OUTLINE,
    COLOR_BKG,
    NUM_COLORS
  };

  int id;
  std::wstring label;
  int labelJustify = 0;  // 0 centred, 1 right, other values left
  Font* font = nullptr;  // owned
  Image* buttonImage = nullptr;
  Image* overImage = nullptr;
  Image* downImage = nullptr;
  Image* disabledImage = nullptr;
  Rect normalRect;
  Rect overRect;
  Rect downRect;
  Rect disabledRect;
  bool inverted = false;
  bool btnNoDraw = false;
  bool frameNoDraw = false;
  ButtonListener* buttonListener;
  double overAlpha = 0;
  double overAlphaSpeed = 0;        // lost per update after the mouse left
  double overAlphaFadeInSpeed = 0;  // gained per update while hovered

  ButtonWidget(int theId, ButtonListener* theButtonListener);
  ~ButtonWidget() override;

  using Widget::MouseDown;
  using Widget::MouseUp;

  virtual void DrawButtonImage(Graphics* g, Image* theImage, const Rect& theRect, int x, int y);
  virtual void SetFont(Font* theFont);
  virtual bool IsButtonDown();

  void Update() override;
  void Draw(Graphics* g) override;
  void SetDisabled(bool isDisabled) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseMove(int theX, int theY) override;
  void MouseDown(int theX, int theY, int theBtnNum, int theClickCount) override;
  void MouseUp(int theX, int theY, int theBtnNum, int theClickCount) override;

  static bool HaveButtonImage(Image* theImage, const Rect& theRect);

protected:
  bool HasHoverLook() const;
  // Creates the label font when missing and works out where the label goes.
  void PlaceLabel(Graphics* g, int& theLabelX, int& theLabelY);
};

}  // namespace Nimb
