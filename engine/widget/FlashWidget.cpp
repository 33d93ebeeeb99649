#include "engine/widget/FlashWidget.h"

#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/FlashWidgetListener.h"
#include "engine/widget/WidgetHost.h"
#include "engine/widget/WidgetManager.h"

namespace Nimb {

FlashWidget::FlashWidget(int theId, FlashWidgetListener* theListener)
    : id(theId), listener(theListener) {}

FlashWidget::~FlashWidget() = default;

bool FlashWidget::HasControl() const { return false; }

bool FlashWidget::PlayMovie(const std::string&) {
  // Without a control there is nothing to hand the movie to and nothing that plays.
  if (!HasControl()) return false;
  state = STATE_PLAYING;
  return true;
}

void FlashWidget::PauseMovie() {
  ++pauseCount;
  if (state != STATE_ENDED) state = STATE_IDLE;
}

void FlashWidget::ResumeMovie() {
  --pauseCount;
  if (pauseCount == 0 && HasControl() && state != STATE_ENDED) state = STATE_PLAYING;
}

void FlashWidget::Update() {
  Widget::Update();
  if (autoPause && widgetManager != nullptr) {
    if (!widgetManager->hasFocus) {
      if (!pausedForFocus) {
        PauseMovie();
        pausedForFocus = true;
      }
      return;
    }
    if (pausedForFocus) {
      ResumeMovie();
      pausedForFocus = false;
    }
  }
  if (needsPaint) MarkDirty();
}

void FlashWidget::SysColorChanged() {
  needsPaint = true;
  dirtyRect = GetRect();
  MarkDirty();
}

void FlashWidget::Resize(int theX, int theY, int theWidth, int theHeight) {
  Widget::Resize(theX, theY, theWidth, theHeight);
  dirtyRect = Rect(theX, theY, theWidth, theHeight);
  offscreenImage = std::make_unique<MemoryImage>();
  offscreenImage->Create(width, height);
  offscreenImage->SetImageMode(false, false);
  // The new picture holds nothing yet, and no control will report it as invalid.
  needsPaint = true;
}

void FlashWidget::DrawBackground(Graphics* g) {
  if (backgroundColor.alpha != 0) {
    g->SetColor(backgroundColor);
    g->FillRect(0, 0, width, height);
  }
  if (backgroundImage != nullptr) {
    if (backgroundSrcRect.width != 0 && backgroundSrcRect.height != 0)
      g->DrawImageSrc(backgroundImage, 0, 0, backgroundSrcRect);
    else
      g->DrawImage(backgroundImage, 0, 0);
  }
}

void FlashWidget::Draw(Graphics* g) {
  if (offscreenImage == nullptr) {
    // Never sized: nothing cached to show, so draw the background directly.
    DrawBackground(g);
    return;
  }
  if (needsPaint) {
    // The picture is the background alone: no control paints over it.
    Graphics offscreen(offscreenImage.get());
    DrawBackground(&offscreen);
    needsPaint = false;
  }
  g->DrawImage(offscreenImage.get(), 0, 0);
}

void FlashWidget::MouseMove(int, int) {}

void FlashWidget::MouseDrag(int, int) {}

void FlashWidget::MouseDown(int, int, int, int) {}

void FlashWidget::MouseUp(int, int, int, int) {}

void FlashWidget::MouseLeave() {
  MouseMove(-1, -1);
  customCursor = false;
  if (widgetManager != nullptr && widgetManager->app != nullptr) widgetManager->app->SetCursor(0);
}

}  // namespace Nimb
