/*
 * Builds a new render on each call and gives it the animation at the data folder plus the
 * element's "path" value; an empty value skips the load.
 */
#include "core/animation/AnimationRender.h"
#include "core/animation/AnimationLoader.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"

namespace zorel {
namespace lumora {

std::shared_ptr<a3d::AnimationRender> Skin::animation_render(const std::string& element) {
  auto render = std::make_shared<a3d::AnimationRender>();
  const std::string path = value(element, "path", std::string());
  if (!path.empty()) render->set_animation(a3d::load_animation(data_folder() + path));
  return render;
}

}  // namespace lumora
}  // namespace zorel
