/*
 * Draws a second picture over a medal's own while the mouse is on it; mouse events only flip a
 * flag and ask for a redraw, and on_draw acts on the flag.
 */
#include "game/progress/MedalStaticImage.h"

#include "engine/gfx/Graphics.h"

namespace zorel {
namespace green_vale {

void MedalStaticImage::set_hover_image(Nimb::Image* image) {
  hover_spot_.set_image(image);
  hover_spot_.set_dimensions(image_size());
  hover_spot_.set_position(absolute_position());
}

void MedalStaticImage::on_mouse_move(int x, int y) {
  // The hit test takes absolute coordinates, so the control's origin is added back.
  const math::Point2I origin = absolute_position();
  set_hovered(contains_point(math::Point2I(x + origin.x(), y + origin.y())));
}

void MedalStaticImage::set_hovered(bool hovered) {
  if (hovered == hovered_) return;
  hovered_ = hovered;
  mark_dirty();  // the hovered picture comes or goes: nothing else draws it again
}

void MedalStaticImage::on_draw(Nimb::Graphics* g) {
  StaticImage::on_draw(g);
  if (hovered_ && g && hover_spot_.image()) g->DrawImage(hover_spot_.image(), 0, 0);
}

}  // namespace green_vale
}  // namespace zorel
