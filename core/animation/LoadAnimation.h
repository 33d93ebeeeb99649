#pragma once
// Loading a 3-D animation scene by path. The scene classes and their reader are built by the
// animation subsystem; until its loader lands, no scene file loads and the callers take
// the empty result they already handle for a missing file.
#include <memory>
#include <string>

namespace zorel {
namespace lumora {
namespace a3d {

class Animation;

// Empty when the file is absent or cannot be read. loader_flag selects where the scene's
// textures come from (0: the engine application; the skin's cache passes 2).
std::shared_ptr<Animation> load_animation(const std::string& path, int loader_flag = 0);

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
