/*
 * Maps a thumb's place along a track to a value from 0 to 1. A press on the thumb starts a drag,
 * in which MouseDrag reports each changed value; a press elsewhere jumps without starting a drag.
 * MouseUp reports the final value in both cases. The mouse handlers call the listener directly, so
 * one must be given.
 */
#include "engine/widget/Slider.h"

#include <algorithm>

#include "engine/gfx/Image.h"
#include "engine/widget/SliderListener.h"
#include "engine/widget/WidgetHost.h"
#include "engine/widget/WidgetManager.h"

namespace Nimb {

Slider::Slider(Image* theTrackImage, Image* theThumbImage, int theId, SliderListener* theListener)
    : sliderListener(theListener), id(theId), trackImage(theTrackImage), thumbImage(theThumbImage) {}

// Does not tell the listener, so a program can set the value without hearing it back.
void Slider::SetValue(double theValue) {
  value = std::clamp(theValue, 0.0, 1.0);
  MarkDirtyFull();
}

bool Slider::IsTranslucent() { return true; }

int Slider::GetThumbWidth() const { return thumbImage != nullptr ? thumbImage->GetWidth() : 0; }

int Slider::GetThumbHeight() const { return thumbImage != nullptr ? thumbImage->GetHeight() : 0; }

// The thumb travels the slider's length less its own, so it stays inside at value 1.
int Slider::GetThumbPos() const {
  if (horizontal) return static_cast<int>((width - GetThumbWidth()) * value);
  return static_cast<int>((height - GetThumbHeight()) * value);
}

// Only the direction of travel is tested; the other coordinate is ignored.
bool Slider::IsOnThumb(int x, int y) const {
  int pos = GetThumbPos();
  if (horizontal) return x >= pos && x < pos + GetThumbWidth();
  return y >= pos && y < pos + GetThumbHeight();
}

void Slider::SetCursor(int theCursor) {
  if (widgetManager != nullptr && widgetManager->app != nullptr)
    widgetManager->app->SetCursor(theCursor);
}

void Slider::MouseDown(int x, int y, int) {
  if (!IsOnThumb(x, y)) {
    // A jump, told to the listener only at the release.
    int length = horizontal ? width : height;
    // The jump uses the full length: a press at 50 of 200 sets 0.25.
    if (length > 0) SetValue(static_cast<double>(horizontal ? x : y) / length);
    return;
  }
  SetCursor(2);
  dragging = true;
  // Remembers where the thumb was gripped, so it does not jump under the mouse when the drag
  // begins.
  if (horizontal)
    relX = x - GetThumbPos();
  else
    relY = y - GetThumbPos();
}

void Slider::MouseMove(int x, int y) { SetCursor(IsOnThumb(x, y) ? 2 : 0); }

void Slider::MouseDrag(int x, int y) {
  if (!dragging) return;
  // With width 200, a thumb of 20 and a grip at 5, the mouse at 95 gives 90 / 180 = 0.5.
  int range = horizontal ? width - GetThumbWidth() : height - GetThumbHeight();
  if (range <= 0) return;
  double newValue = horizontal ? static_cast<double>(x - relX) / range
                               : static_cast<double>(y - relY) / range;
  newValue = std::clamp(newValue, 0.0, 1.0);
  if (newValue == value) return;
  value = newValue;
  sliderListener->SliderVal(id, value);
  MarkDirtyFull();
}

void Slider::MouseUp(int, int) {
  dragging = false;
  SetCursor(0);
  sliderListener->SliderVal(id, value);
}

void Slider::MouseLeave() {
  // During a drag the cursor stays as it is until the release.
  if (!dragging) SetCursor(0);
}

}  // namespace Nimb
