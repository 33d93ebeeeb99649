#pragma once
// A static control that draws one image through an image spot. The image is named by a skin
// element (its "path") or by a resource id, and reloaded from the skin on request; the
// control keeps the size its property node gives it unless an image is set directly.
#include <memory>
#include <string>

#include "core/lumora/gui/BasicStatic.h"
#include "core/lumora/gui/ImageSpot.h"

namespace zorel {
namespace lumora {

class StaticImage : public BasicStatic {
 public:
  StaticImage() = default;
  explicit StaticImage(Control* parent);
  explicit StaticImage(const std::string& path);
  StaticImage(Control* parent, const std::string& path);

  bool is_visually_editable() override { return true; }
  void on_draw(Nimb::Graphics* g) override;
  void on_dimensions_changed() override;

  const std::string& image_name() const { return image_name_; }
  void set_image_name(const std::string& name);
  void update_image();
  Nimb::Image* image() const { return spot_.image(); }
  // Both forms resize the control to the image (a null image leaves the size alone).
  void set_image(Nimb::Image* image);
  void set_image(std::shared_ptr<Nimb::Image> image);
  void set_scale(float scale) { spot_.set_scale(scale); }
  float scale() const { return spot_.scale(); }
  void set_mirror(bool on) { spot_.set_mirror(on); }
  bool mirror() const { return spot_.mirror(); }
  math::Dimensions2I image_size() const { return spot_.image_size(); }

 private:
  std::string image_name_;
  ImageSpot spot_;
};

}  // namespace lumora
}  // namespace zorel
