/*
 * Small helpers for screens that may run without a full game around them: most accept a missing
 * session, application, cache or skin and return null or a plain fallback. make_text_balloon
 * builds a ready-sized hint on top of road_text, and take_gained_medal uses up one queued medal
 * name per call.
 */
#include "game/hud/RoadKit.h"

#include "core/lumora/gui/StaticText.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/BasicScreen.h"
#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/app/App.h"
#include "game/app/GameResourceManager.h"
#include "game/progress/Medal.h"
#include "game/session/GameRoot.h"
#include "game/session/GameSession.h"
#include "game/session/User.h"

namespace zorel {
namespace green_vale {

Nimb::Image* road_image(const std::string& group, const std::string& name) {
  std::shared_ptr<ResourceManager> cache = ResourceManager::shared_instance();
  return cache ? cache->get_image(group, name) : nullptr;
}

App* road_app(GameSession* session) { return session ? session->get_app() : nullptr; }

// An update step of 20 ms gives 0.02; without an application 0.032 is used, so the step is not
// zero.
float road_dt(App* app) { return app ? static_cast<float>(app->update_step_ms()) / 1000.0f : 0.032f; }

std::wstring road_text(const std::string& key) {
  if (lumora::Skin* s = lumora::skin()) return s->text(key);
  // The key is widened character by character, which is enough for plain ASCII keys.
  return std::wstring(key.begin(), key.end());
}

lumora::ScreenControl* road_screen_control(lumora::BasicScreen& screen) {
  return dynamic_cast<lumora::ScreenControl*>(screen.control());
}

bool is_top_screen(lumora::BasicScreen& screen) {
  screens::ScreenSystem* system = screen.lumora_screen_system();
  return system && system->top_screen() == &screen;
}

std::shared_ptr<lumora::Tooltip> make_text_balloon(const std::string& text_key, const std::string& font,
                                                   const Nimb::Color& color, int width) {
  auto balloon = std::make_shared<lumora::Tooltip>("root/tutorial/baloon", lumora::lang_property_manager_id);
  auto text = std::make_shared<lumora::StaticText>();
  lumora::Skin* s = lumora::skin();
  if (s && !font.empty())
    if (Nimb::Font* found = s->find_font(font)) text->set_font(found);
  text->set_color(color);
  // The height of 200 is provisional. The text must be set before fit_to_text can measure it, and
  // the balloon receives it already fitted.
  text->set_dimensions(math::Dimensions2I(width, 200));
  text->set_text(road_text(text_key));
  text->fit_to_text();
  balloon->set_content(text);
  return balloon;
}

std::shared_ptr<Medal> take_gained_medal(GameSession* session, Game& game, const std::string& raised_already) {
  if (!game.has_gained_medals()) return nullptr;
  // The name leaves the queue before the session and user are checked, so it is used up even when
  // null is returned. A caller with several medals queued calls again for the next.
  const std::string name = game.pop_gained_medal();
  if (!session || !session->get_user()) return nullptr;
  std::shared_ptr<Medal> medal = find_medal(session->get_user()->get_medals(), name);
  if (medal && name != raised_already) medal->increase_level();
  return medal;
}

}  // namespace green_vale
}  // namespace zorel
