#pragma once
// A spot that draws one image: clipped to the spot's size, optionally centred in it, tinted,
// mirrored, or scaled about the image's centre.
#include <memory>

#include "core/lumora/gui/BasicSpot.h"
#include "engine/gfx/Color.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace lumora {

class ImageSpot : public BasicSpot {
 public:
  void on_draw(Nimb::Graphics* g) override;

  // Not owned; drops a kept shared image.
  void set_image(Nimb::Image* image);
  // Kept alive by the spot.
  void set_image(std::shared_ptr<Nimb::Image> image);
  Nimb::Image* image() const { return image_; }
  math::Dimensions2I image_size() const;

  void set_mirror(bool on) { mirror_ = on; }
  bool mirror() const { return mirror_; }
  const Nimb::Color& color() const { return color_; }
  void set_color(const Nimb::Color& color) { color_ = color; }
  void set_scale(float scale) { scale_ = scale; }
  float scale() const { return scale_; }
  void set_centered(bool on) { centered_ = on; }
  bool centered() const { return centered_; }

 private:
  Nimb::Image* image_ = nullptr;
  std::shared_ptr<Nimb::Image> kept_;
  bool centered_ = false;
  Nimb::Color color_{255, 255, 255, 255};
  float scale_ = 1.0f;
  bool mirror_ = false;
};

}  // namespace lumora
}  // namespace zorel
