#pragma once
// STAND-IN for playing and drawing a 3-D animation render until the animation player lands:
// advancing moves the render's time on, drawing draws nothing. Replace the calls by the
// render's own update and draw.
#include "core/animation/AnimationRender.h"

namespace Nimb {
class Graphics;
}

namespace zorel {
namespace lumora {
namespace a3d {
namespace render_stand_in {

inline void update(AnimationRender& render, float dt) { render.time += dt; }
inline void draw(AnimationRender&, Nimb::Graphics*) {}

}  // namespace render_stand_in
}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
