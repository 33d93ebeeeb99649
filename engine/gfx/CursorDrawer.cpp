/*
 * Draws the cursor image; integer halving puts a 33-pixel-wide one 16 pixels left of the hot spot.
 */
#include "engine/gfx/CursorDrawer.h"

#include "engine/gfx/Graphics.h"

namespace Nimb {

void CursorImageDrawer::Draw(Graphics* g, int x, int y) {
  if (!mImage || !g) return;
  g->DrawImage(mImage, x - mImage->GetWidth() / 2, y - mImage->GetHeight() / 2);
}

}  // namespace Nimb
