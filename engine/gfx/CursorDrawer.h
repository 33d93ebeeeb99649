#pragma once
// What draws the mouse cursor's picture for the display: the display holds one drawer and asks
// it to draw at the cursor's hot spot.
#include <memory>

namespace Nimb {

class Graphics;
class Image;

class BaseCursorDrawer {
 public:
  virtual ~BaseCursorDrawer() = default;
  // Advances an animated cursor picture by the application's step, in seconds; a still
  // picture has nothing to do.
  virtual void Update(float /*seconds*/) {}
  // Draws the cursor picture with its hot spot at (x, y).
  virtual void Draw(Graphics* g, int x, int y) = 0;
};

// Draws an image centred on the hot spot.
class CursorImageDrawer : public BaseCursorDrawer {
 public:
  explicit CursorImageDrawer(Image* image) : mImage(image) {}
  void Draw(Graphics* g, int x, int y) override;

  Image* mImage;  // not owned; may be null
};

using CursorDrawerRef = std::shared_ptr<BaseCursorDrawer>;

}  // namespace Nimb
