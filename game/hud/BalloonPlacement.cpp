#include "game/hud/BalloonPlacement.h"

#include <algorithm>

#include "core/lumora/gui/Tooltip.h"
#include "engine/app/NimbAppBase.h"

namespace zorel {
namespace green_vale {

namespace {

math::Dimensions2I window_size() {
  if (Nimb::gApplication != nullptr) return math::Dimensions2I(Nimb::gApplication->mWidth, Nimb::gApplication->mHeight);
  return math::Dimensions2I(800, 600);
}

// Where the balloon's corner stands for the way it is mirrored: its tail x_offset pixels past
// the point, the balloon above the point unless mirrored upside down.
math::Point2I corner_for(const lumora::Tooltip& balloon, int x, int y, int x_offset) {
  const int w = balloon.dimensions().width(), h = balloon.dimensions().height();
  return math::Point2I(balloon.is_flipped_hor() ? x - x_offset : x - w + x_offset,
                       balloon.is_flipped_ver() ? y : y - h);
}

bool overlap(const math::Rectangle2I& a, const math::Rectangle2I& b) {
  return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

void mirror_to(lumora::Tooltip& balloon, bool hor, bool ver) {
  if (balloon.is_flipped_hor() != hor) balloon.flip_hor();
  if (balloon.is_flipped_ver() != ver) balloon.flip_ver();
}

// The placement by the point alone: mirrored placements stand where the mirroring puts them.
void place_by_point(lumora::Tooltip& balloon, int x, int y, int x_offset) {
  const int w = balloon.dimensions().width(), h = balloon.dimensions().height();
  if (balloon.is_flipped_hor() || balloon.is_flipped_ver()) {
    balloon.set_position(corner_for(balloon, x, y, x_offset));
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
  if (flipped) place_by_point(balloon, x, y, x_offset);
}

// A balloon that still crosses an edge of the window on the side it was mirrored to is turned
// to the other side of its point where it fits there, so that its tail keeps pointing at the
// point; what crosses an edge even so is pushed back inside, the left and top edges winning
// over the right and bottom ones for a balloon larger than the window.
void keep_inside_window(lumora::Tooltip& balloon, int x, int y, int x_offset) {
  const math::Dimensions2I screen = window_size();
  const int w = balloon.dimensions().width(), h = balloon.dimensions().height();
  math::Point2I at = balloon.position();
  const bool off_x = at.x() < 0 || at.x() + w > screen.width();
  const bool off_y = at.y() < 0 || at.y() + h > screen.height();
  if (off_x || off_y) {
    const bool hor = balloon.is_flipped_hor(), ver = balloon.is_flipped_ver();
    mirror_to(balloon, off_x ? !hor : hor, off_y ? !ver : ver);
    const math::Point2I turned = corner_for(balloon, x, y, x_offset);
    const bool fits_x = turned.x() >= 0 && turned.x() + w <= screen.width();
    const bool fits_y = turned.y() >= 0 && turned.y() + h <= screen.height();
    // Each way is kept turned only where turning made it fit.
    mirror_to(balloon, off_x && fits_x ? !hor : hor, off_y && fits_y ? !ver : ver);
    at = corner_for(balloon, x, y, x_offset);
  }
  at = math::Point2I(std::max(0, std::min(at.x(), screen.width() - w)), std::max(0, std::min(at.y(), screen.height() - h)));
  if (at != balloon.position()) balloon.set_position(at);
}

}  // namespace

void place_balloon(lumora::Tooltip& balloon, int x, int y, int x_offset) {
  place_by_point(balloon, x, y, x_offset);
  keep_inside_window(balloon, x, y, x_offset);
}

void place_balloon_beside(lumora::Tooltip& balloon, const math::Rectangle2I& target, int x_offset,
                          const std::vector<math::Rectangle2I>& keep_clear) {
  const math::Dimensions2I screen = window_size();
  const int mid_x = (target.left() + target.right()) / 2, mid_y = (target.top() + target.bottom()) / 2;
  // The tail reaches x_offset past its point, so beside an edge the point stands that far out.
  const int left = target.left() - x_offset, right = target.right() + x_offset;
  const math::Point2I points[] = {{mid_x, target.top()}, {left, target.top()}, {right, target.top()},
                                  {left, mid_y},         {right, mid_y},       {mid_x, target.bottom()}};
  auto covers = [&](const math::Rectangle2I& spot) {
    return overlap(spot, target) || std::any_of(keep_clear.begin(), keep_clear.end(),
                                                [&](const math::Rectangle2I& r) { return overlap(spot, r); });
  };
  for (const math::Point2I& point : points) {
    for (int way = 0; way < 4; ++way) {
      mirror_to(balloon, (way & 1) != 0, (way & 2) != 0);
      const math::Point2I at = corner_for(balloon, point.x(), point.y(), x_offset);
      const math::Rectangle2I spot(at, balloon.dimensions());
      const bool inside = spot.left() >= 0 && spot.top() >= 0 && spot.right() <= screen.width() && spot.bottom() <= screen.height();
      if (inside && !covers(spot)) {
        balloon.set_position(at);
        return;
      }
    }
  }
  mirror_to(balloon, false, false);
  place_balloon(balloon, mid_x, target.top(), x_offset);
}

}  // namespace green_vale
}  // namespace zorel
