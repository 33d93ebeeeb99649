#pragma once
// The logos a logo fader screen shows one after another: a picture stretched over the
// window, or a 3-D animation that plays while it fades.
#include <memory>

#include "core/animation/AnimationRender.h"

namespace Nimb {
class Graphics;
class Image;
}  // namespace Nimb

namespace zorel {
namespace lumora {

class LogoFaderScreen;

namespace a3d {
class Animation;
}

class LogoFaderObject {
 public:
  virtual ~LogoFaderObject() = default;
  virtual void update(float) {}
  // Alpha 0 to 1.
  virtual void draw(Nimb::Graphics* g, float alpha) = 0;
  // Seconds at full opacity; negative for the screen's show time.
  virtual float duration(LogoFaderScreen*) { return -1.0f; }
};

class ImageLogoFaderObject : public LogoFaderObject {
 public:
  explicit ImageLogoFaderObject(std::shared_ptr<Nimb::Image> image) : image_(std::move(image)) {}
  // Stretched over the whole window, straight on the destination image.
  void draw(Nimb::Graphics* g, float alpha) override;

 private:
  std::shared_ptr<Nimb::Image> image_;
};

class A3DLogoFaderObject : public LogoFaderObject {
 public:
  explicit A3DLogoFaderObject(std::shared_ptr<a3d::Animation> animation);
  void update(float dt) override { render_.update(dt); }
  // Drawn whatever the alpha, until the animation has ended.
  void draw(Nimb::Graphics* g, float alpha) override;
  // Fading in, staying and fading out together last as long as the animation.
  float duration(LogoFaderScreen* screen) override;

 private:
  a3d::AnimationRender render_;
};

// The window's size, which logos and the screen cover.
int logo_window_width();
int logo_window_height();

}  // namespace lumora
}  // namespace zorel
