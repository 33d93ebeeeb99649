#include "core/animation/LoadAnimation.h"

namespace zorel {
namespace lumora {
namespace a3d {

std::shared_ptr<Animation> load_animation(const std::string& /*path*/, int /*loader_flag*/) {
  return std::shared_ptr<Animation>();
}

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
