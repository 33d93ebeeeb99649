#pragma once
// A track image with a draggable thumb image giving a value from 0 to 1.
#include "engine/widget/Widget.h"

namespace Nimb {

class Image;
class SliderListener;

class Slider : public Widget {
public:
  SliderListener* sliderListener;
  double value = 0;
  int id;
  Image* trackImage;  // three cells: start, middle (tiled), end
  Image* thumbImage;
  bool dragging = false;
  int relX = 0;
  int relY = 0;
  bool horizontal = true;

  Slider(Image* theTrackImage, Image* theThumbImage, int theId, SliderListener* theListener);

  using Widget::MouseDown;
  using Widget::MouseUp;

  virtual void SetValue(double theValue);
  virtual bool IsTranslucent();

  void Draw(Graphics* g) override;
  void MouseLeave() override;
  void MouseMove(int x, int y) override;
  void MouseDown(int x, int y, int theClickCount) override;
  void MouseUp(int x, int y) override;
  void MouseDrag(int x, int y) override;

protected:
  int GetThumbWidth() const;
  int GetThumbHeight() const;
  // The thumb's position along the slider.
  int GetThumbPos() const;
  bool IsOnThumb(int x, int y) const;
  void SetCursor(int theCursor);
};

}  // namespace Nimb
