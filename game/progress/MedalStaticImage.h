#pragma once
// The picture of one medal in the trophy room: an image control that, while the mouse is
// over it, draws a second "hovered" picture on top of its own.
#include "core/lumora/gui/ImageSpot.h"
#include "core/lumora/gui/StaticImage.h"

namespace zorel {
namespace green_vale {

class MedalStaticImage : public lumora::StaticImage {
 public:
  MedalStaticImage() = default;

  // Borrowed, not owned; sized as the control's picture and placed at its screen position.
  void set_hover_image(Nimb::Image* image);
  bool is_hovered() const { return hovered_; }
  const lumora::ImageSpot& hover_spot() const { return hover_spot_; }

  void on_draw(Nimb::Graphics* g) override;
  // x and y are relative to the control; the test is the control's own (its mask included).
  void on_mouse_move(int x, int y) override;
  void on_mouse_leave() override { set_hovered(false); }

 private:
  void set_hovered(bool hovered);

  lumora::ImageSpot hover_spot_;
  bool hovered_ = false;
};

}  // namespace green_vale
}  // namespace zorel
