#include "game/frontend/LogoScreen.h"

#include <memory>
#include <string>

#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/App.h"
#include "game/app/DataPaths.h"
#include "game/app/ScreenHolders.h"
#include "game/app/StartupClock.h"
#include "game/frontend/LoadingScreen.h"
#include "game/session/GameSession.h"

namespace zorel {
namespace green_vale {

namespace {

// The publisher whose pictures are named in the program rather than in the skin.
const char* const kFixedPicturesPublisher = "fernportal";

std::shared_ptr<Nimb::Image> skin_picture(App& app, lumora::Skin& skin, const char* node) {
  std::string path;
  if (!skin.try_value(node, "path", path)) return nullptr;
  return std::shared_ptr<Nimb::Image>(app.GetImage(path, true));
}

}  // namespace

LogoScreen::LogoScreen(GameSession* session) : lumora::LogoFaderScreen(&session->get_app()->farm_screen_system()) {
  App& app = *session->get_app();
  set_time_step(static_cast<float>(app.update_step_ms()) / 1000.0f);
  // The fader calls back at every update while its sequence stays empty: the screen leaves once.
  set_on_finished([this, session] {
    if (finished_) return;
    finished_ = true;
    on_logo_finished(session);
  });
  lumora::Skin* skin = lumora::skin();
  if (!skin) return;
  // The timing of the sequence: the fader's own unless the skin's "root/logo" gives one.
  std::string text;
  if (skin->try_value("root/logo", "fade_time", text)) set_fade_time(skin->float_value("root/logo", "fade_time", 2.0f));
  if (skin->try_value("root/logo", "show_time", text)) set_show_time(skin->float_value("root/logo", "show_time", 2.0f));

  std::shared_ptr<Nimb::Image> pictures[3];
  if (publisher_folder() != kFixedPicturesPublisher) {
    pictures[0] = skin_picture(app, *skin, "root/logo/publisher_large");
    pictures[1] = skin_picture(app, *skin, "root/logo/publisher2_large");
    pictures[2] = skin_picture(app, *skin, "root/logo/developer_large");
  } else {
    pictures[0] = skin->shared_image("fsdata//splash2", true);
    pictures[1] = skin->shared_image("fsdata//splash1", true);
    pictures[2] = skin->shared_image("data//logo//developer", true);
  }
  for (const std::shared_ptr<Nimb::Image>& picture : pictures)
    if (picture) add_image(picture);
}

LogoScreen::~LogoScreen() = default;

void LogoScreen::on_disable() {
  lumora::LogoFaderScreen::on_disable();
  // The kept screen is this one: it goes as the screen system pops it.
  if (front_end_screens().logo.get() == this) front_end_screens().logo.reset();
}

void LogoScreen::draw(Nimb::Graphics* g) {
  lumora::LogoFaderScreen::draw(g);
  if (!drawn_once_) note_startup_step("logo drawn first");
  drawn_once_ = true;
}

void on_logo_finished(GameSession* session) {
  note_startup_step("logo over");
  session->get_app()->farm_screen_system().pop_screen();
  show_loading(session);
}

void show_logo(GameSession* session) {
  auto screen = std::make_unique<LogoScreen>(session);
  LogoScreen* shown = screen.get();
  session->get_app()->farm_screen_system().push_screen(shown);
  front_end_screens().logo = std::move(screen);
  // The group "Common" loads while the logo shows; the loading screen's bar still runs its
  // whole course after the logo, at most as fast as its fill time allows.
  prepare_loading(session);
}

void delete_logo() { front_end_screens().logo.reset(); }

}  // namespace green_vale
}  // namespace zorel
