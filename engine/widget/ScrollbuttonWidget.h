#pragma once
// The arrow button of a scroll bar, drawn without images.
#include "engine/widget/ButtonWidget.h"

namespace Nimb {

class ScrollbuttonWidget : public ButtonWidget {
public:
  bool horizontal = false;
  // 1 forces an up arrow, 3 a left arrow; 3 and 4 draw horizontal arrows.
  int type;

  ScrollbuttonWidget(int theId, ButtonListener* theButtonListener, int theType = 0);
  ~ScrollbuttonWidget() override;

  void Draw(Graphics* g) override;
};

}  // namespace Nimb
