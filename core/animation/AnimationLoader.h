#pragma once
// Where the animation's texture images come from: by default the engine application's image
// loading; tests and tools give their own.
#include <memory>
#include <string>

namespace Nimb {
class Image;
}

namespace zorel {
namespace lumora {
namespace a3d {

class AnimationLoaderBase {
 public:
  virtual ~AnimationLoaderBase() = default;
  // The image of that name (given without extension), or null when there is none.
  virtual std::shared_ptr<Nimb::Image> load_image(const std::string& name) = 0;
};

// Images from the running engine application; none while no application runs.
class DefaultAnimationLoader : public AnimationLoaderBase {
 public:
  std::shared_ptr<Nimb::Image> load_image(const std::string& name) override;
};

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
