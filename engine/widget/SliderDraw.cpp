// The look of Slider: the track in three cells (the middle one tiled) and the thumb.
#include <memory>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "engine/widget/Slider.h"

namespace Nimb {

void Slider::Draw(Graphics* g) {
  int w = width;
  int h = height;
  if (trackImage != nullptr) {
    if (horizontal) {
      // The image holds three equal cells side by side, and the track is centred across the
      // slider.
      int cw = trackImage->GetWidth() / 3;
      int ch = trackImage->GetHeight();
      int y0 = (h - ch) / 2;
      g->DrawImageSrc(trackImage, 0, y0, Rect(0, 0, cw, ch));
      // Guards the division in the loop bound against an image narrower than three pixels.
      if (cw > 0) {
        std::unique_ptr<Graphics> middle(g->Create());
        middle->ClipRect(cw, y0, w - 2 * cw, ch);
        // Enough tiles to reach the end cell, with the clip cutting off the excess: width 100 and
        // cells of 30 give two tiles over 30 to 90, of which 30 to 70 shows.
        for (int i = 0; i < (w - cw - 1) / cw; ++i)
          middle->DrawImageSrc(trackImage, cw + i * cw, y0, Rect(cw, 0, cw, ch));
      }
      g->DrawImageSrc(trackImage, w - cw, y0, Rect(2 * cw, 0, cw, ch));
    } else {
      // The cells are stacked here, and the track stays at the left edge.
      int cw = trackImage->GetWidth();
      int ch = trackImage->GetHeight() / 3;
      g->DrawImageSrc(trackImage, 0, 0, Rect(0, 0, cw, ch));
      if (ch > 0) {
        std::unique_ptr<Graphics> middle(g->Create());
        middle->ClipRect(0, ch, cw, h - 2 * ch);
        for (int j = 0; j < (h - ch - 1) / ch; ++j)
          middle->DrawImageSrc(trackImage, 0, ch + j * ch, Rect(0, ch, cw, ch));
      }
      g->DrawImageSrc(trackImage, 0, h - ch, Rect(0, 2 * ch, cw, ch));
    }
  }
  if (thumbImage != nullptr) {
    int tw = thumbImage->GetWidth();
    int th = thumbImage->GetHeight();
    // Must match GetThumbPos, or presses would miss the thumb as drawn.
    if (horizontal)
      g->DrawImage(thumbImage, static_cast<int>((w - tw) * value), (h - th) / 2);
    else
      g->DrawImage(thumbImage, (w - tw) / 2, static_cast<int>((h - th) * value));
  }
}

}  // namespace Nimb
