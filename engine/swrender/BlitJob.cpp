#include "engine/swrender/BlitJob.h"

#include <algorithm>

#include "engine/gfx/Image.h"

namespace Nimb {
namespace sw {

bool ClipBlit(int sourceWidth, int sourceHeight, int destWidth, int destHeight, Rect& srcRect, int& x, int& y,
              bool mirror) {
  // The source part inside the source image; the destination moves with what was cut.
  const Rect inSource = srcRect.Intersection(Rect(0, 0, sourceWidth, sourceHeight));
  if (inSource.width <= 0 || inSource.height <= 0) return false;
  if (mirror) x += (srcRect.x + srcRect.width) - (inSource.x + inSource.width);
  else x += inSource.x - srcRect.x;
  y += inSource.y - srcRect.y;
  srcRect = inSource;
  // Then the destination area inside the destination image.
  const Rect area(x, y, srcRect.width, srcRect.height);
  const Rect inDest = area.Intersection(Rect(0, 0, destWidth, destHeight));
  if (inDest.width <= 0 || inDest.height <= 0) return false;
  if (mirror) srcRect.x += (area.x + area.width) - (inDest.x + inDest.width);
  else srcRect.x += inDest.x - area.x;
  srcRect.y += inDest.y - area.y;
  srcRect.width = inDest.width;
  srcRect.height = inDest.height;
  x = inDest.x;
  y = inDest.y;
  return true;
}

Image* ResolveSource(Image* src, Rect& srcRect) {
  if (!src) return nullptr;
  int ox = 0, oy = 0;
  Image* texture = GetTextureImage(src, ox, oy);
  srcRect.x += ox;
  srcRect.y += oy;
  return texture;
}

}  // namespace sw
}  // namespace Nimb
