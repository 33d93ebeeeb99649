#pragma once
// Where the animation's texture images come from: by default the engine application's image
// loading; tests and tools give their own.
#include <memory>
#include <string>

namespace Nimb {
class Image;
}

namespace zorel {

class LogCategory;

namespace lumora {
namespace a3d {

class Animation;
class AnimationLoaderBase;

// The log channel "animationA3d".
LogCategory& animation_a3d_log();

// Whether a file exists where the loader looks: the pak archive when one is active, else the disk.
bool animation_file_exists(const std::string& path);

// Reads the scene at the path with its textures (mode as in TextureCache) and its timed
// sounds. Null when the file is missing, does not open, or is damaged (logged with its name).
std::shared_ptr<Animation> load_animation(const std::string& path, int mode);
std::shared_ptr<Animation> load_animation(const std::string& path);
// The same with the images taken from the given loader.
std::shared_ptr<Animation> load_animation(const std::string& path, int mode, AnimationLoaderBase& loader);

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
