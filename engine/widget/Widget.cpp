#include "engine/widget/Widget.h"

namespace Nimb {

void Widget::Resize(int theX, int theY, int theWidth, int theHeight) {
  x = theX;
  y = theY;
  width = theWidth;
  height = theHeight;
  MarkDirty();
}

}  // namespace Nimb
