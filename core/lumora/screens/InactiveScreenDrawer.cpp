/*
 * Lays a greyed still of a screen over it while modal screens cover it. The factory reads the skin
 * and builds a drawer only when enabled there. Each calculation asks anew whether the screen is
 * covered: the first covered step takes the picture, later ones raise its alpha, and an uncovered
 * one drops it. Drawing just blends the picture held.
 */
#include "core/lumora/screens/InactiveScreenDrawer.h"

#include <algorithm>

#include "core/Profiler.h"
#include "core/lumora/screens/BasicScreen.h"
#include "core/lumora/screens/ScreenCapture.h"
#include "core/lumora/screens/ScreenSystem.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/MemoryImage.h"

namespace zorel {
namespace lumora {

InactiveScreenDrawer::InactiveScreenDrawer(BasicScreen* screen)
    : Control(screen->control(), std::string(), lang_manager_id), screen_(screen) {}

InactiveScreenDrawer_BlackAndWhite::InactiveScreenDrawer_BlackAndWhite(BasicScreen* screen,
                                                                       const std::string& skin_element)
    : InactiveScreenDrawer(screen) {
  if (Skin* common = common_skin()) alpha_increase_time_ = common->float_value(skin_element, "alpha_inc_time", 1.0f);
}

bool is_covered_by_modal_screens(const BasicScreen* screen) {
  screens::ScreenSystem* system = screen->screen_system();
  // Without this test, a screen outside the stack would count as covered whenever the whole stack
  // is modal.
  if (system == nullptr || !system->contains_screen(screen)) return false;
  bool modal_above = false;
  const std::vector<screens::Screen*>& stack = system->stack();
  // Walks from the top down to the screen, skipping null entries; for the topmost screen nothing
  // is above, so the result is false.
  for (auto it = stack.rbegin(); it != stack.rend() && *it != screen; ++it) {
    if (*it == nullptr) continue;
    if (!(*it)->is_modal()) return false;
    modal_above = true;
  }
  return modal_above;
}

void InactiveScreenDrawer_BlackAndWhite::on_calculate(float dt) {
  Control::on_calculate(dt);
  if (!is_covered_by_modal_screens(screen())) {
    if (picture_) mark_dirty();
    picture_.reset();
    return;
  }
  // Tested before alpha moves, so the step that reaches 255 is still drawn. With a 1 second fade
  // and 0.032 second steps alpha gains 8.16 a step and is full after 32.
  if (alpha_ < 255.0f || !picture_) mark_dirty();  // the grey picture still fades in
  if (!picture_) {
    ProfileScope scope("m_screen_image_black_and_white creation");
    picture_.reset(create_screen_image(screen()));
    convert_to_grey(picture_.get());
    alpha_ = 0;
  }
  // A zero fade time shows the picture at once rather than dividing by zero.
  alpha_ = alpha_increase_time_ > 0 ? std::min(alpha_ + dt * 255.0f / alpha_increase_time_, 255.0f) : 255.0f;
}

void InactiveScreenDrawer_BlackAndWhite::on_draw(Nimb::Graphics* g) {
  Control::on_draw(g);
  if (picture_) draw_image_alpha(g, picture_.get(), math::Point2I(0, 0), static_cast<int>(alpha_));
}

std::shared_ptr<InactiveScreenDrawer> make_inactive_screen_drawer(BasicScreen* screen) {
  Skin* common = common_skin();
  if (common == nullptr) return nullptr;
  const std::string element = screen->skin_path() + "/InactiveScreenDrawer" + "/BlackAndWhite";
  if (!common->attribute_exist(element, "enabled") || !common->bool_value(element, "enabled", false)) return nullptr;
  auto drawer = std::make_shared<InactiveScreenDrawer_BlackAndWhite>(screen, element);
  drawer->set_position(screen->control()->position());
  drawer->set_dimensions(screen->control()->dimensions());
  return drawer;
}

}  // namespace lumora
}  // namespace zorel
