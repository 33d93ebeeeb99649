#include "game/hud/BalloonPlacement.h"

#include "core/lumora/gui/Tooltip.h"
#include "engine/app/NimbAppBase.h"

namespace zorel {
namespace green_vale {

namespace {

math::Dimensions2I window_size() {
  if (Nimb::gApplication != nullptr) return math::Dimensions2I(Nimb::gApplication->mWidth, Nimb::gApplication->mHeight);
  return math::Dimensions2I(800, 600);
}

}  // namespace

void place_balloon(lumora::Tooltip& balloon, int x, int y, int x_offset) {
  const int w = balloon.dimensions().width(), h = balloon.dimensions().height();
  const bool hor = balloon.is_flipped_hor(), ver = balloon.is_flipped_ver();
  if (hor && ver) {
    balloon.set_position(math::Point2I(x - x_offset, y));
    return;
  }
  if (hor) {
    balloon.set_position(math::Point2I(x - x_offset, y - h));
    return;
  }
  if (ver) {
    balloon.set_position(math::Point2I(x - w + x_offset, y));
    return;
  }
  const math::Dimensions2I screen = window_size();
  int px = x - w + x_offset, py = y - h;
  bool clamped = false;
  if (px + w > screen.width()) {
    px = screen.width() - w;
    clamped = true;
  }
  if (py + h > screen.height()) {
    py = screen.height() - h;
    clamped = true;
  }
  balloon.set_position(math::Point2I(px, py));
  if (clamped) return;
  bool flipped = false;
  if (px < 0) {
    balloon.flip_hor();
    flipped = true;
  }
  if (py < 0) {
    balloon.flip_ver();
    flipped = true;
  }
  if (flipped) place_balloon(balloon, x, y, x_offset);
}

}  // namespace green_vale
}  // namespace zorel
