#pragma once
// The button a dialog places below its text: a box image cut into nine parts (or cells of
// it selected by the four look rectangles), with a pressed look shifted by translateX/Y.
#include "engine/widget/ButtonWidget.h"

namespace Nimb {

class DialogButton : public ButtonWidget {
public:
  Image* componentImage;
  int translateX = 1;
  int translateY = 1;
  int textOffsetX = 0;
  int textOffsetY = 0;

  DialogButton(Image* theComponentImage, int theId, ButtonListener* theListener);

  void Draw(Graphics* g) override;
};

}  // namespace Nimb
