#pragma once
// The host of a vector-movie player control inside the widget tree. No such player
// exists on this platform, so the host takes the path of a machine without the control:
// a movie cannot be played (PlayMovie answers false), while the widget still draws its
// background, keeps its pause bookkeeping and hosts its children.
#include <memory>
#include <string>

#include "engine/widget/Widget.h"

namespace Nimb {

class FlashWidgetListener;
class Image;
class MemoryImage;

class FlashWidget : public Widget {
public:
  enum { STATE_IDLE, STATE_PLAYING, STATE_ENDED };

  int state = STATE_IDLE;  // idle (new or paused), playing, ended
  int id;
  FlashWidgetListener* listener;  // not owned, may be null
  std::unique_ptr<MemoryImage> offscreenImage;
  int pauseCount = 0;
  bool pausedForFocus = false;
  Rect dirtyRect;  // area to paint again, in the parent's coordinates
  bool needsPaint = true;
  bool customCursor = false;
  bool autoPause = true;
  Image* backgroundImage = nullptr;  // not owned
  Rect backgroundSrcRect;            // all of the image when empty
  Color backgroundColor{0, 0, 0, 0};

  FlashWidget(int theId, FlashWidgetListener* theListener);
  ~FlashWidget() override;

  using Widget::MouseDown;
  using Widget::MouseUp;
  using Widget::Resize;

  // Whether the player control could be created (never, here).
  bool HasControl() const;
  bool PlayMovie(const std::string& thePath);
  void PauseMovie();
  void ResumeMovie();

  virtual void DrawBackground(Graphics* g);

  void Update() override;
  void Draw(Graphics* g) override;
  void SysColorChanged() override;
  void Resize(int theX, int theY, int theWidth, int theHeight) override;
  void MouseLeave() override;
  void MouseMove(int x, int y) override;
  void MouseDown(int x, int y, int theBtnNum, int theClickCount) override;
  void MouseUp(int x, int y, int theBtnNum, int theClickCount) override;
  void MouseDrag(int x, int y) override;
};

}  // namespace Nimb
