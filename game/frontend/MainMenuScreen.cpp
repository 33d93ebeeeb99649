/*
 * Turns the menu's skin nodes into buttons and wires them to methods that play, quit or open a
 * child screen. A child is held in a unique_ptr here while the screen system gets only the raw
 * pointer, so it must outlive its stay on the stack; on_enable drops it once the menu is back. The
 * session carries the shared state: on_enable reads its user and its exit request, on_calculate
 * its pending slot. The free functions at the end keep the menu itself in front_end_screens().
 */
#include "game/frontend/MainMenuScreen.h"

#include "core/LockStep.h"
#include "core/TextConvert.h"
#include "core/lumora/app/ResourceManager.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "game/app/App.h"
#include "game/app/DataPaths.h"
#include "game/app/GameResourceManager.h"
#include "game/app/GameSounds.h"
#include "game/app/ResourceGroups.h"
#include "game/app/ScreenHolders.h"
#include "game/app/StartupClock.h"
#include "game/app/TextParameters.h"
#include "game/frontend/CreditsScreen.h"
#include "game/frontend/HighScoresScreen.h"
#include "game/frontend/OptionsScreen.h"
#include "game/frontend/SelectUserScreen.h"
#include "game/frontend/TrophyRoomScreen.h"
#include "game/session/GameSession.h"
#include "game/session/User.h"

namespace zorel {
namespace green_vale {

namespace {

const char* const kMenuStyle = "root/button_styles/menu";
const char* const kVersionStyle = "root/button_styles/version";
// A std::string rather than the char array of the class, so that "/adventure" and the other leaves
// can be joined to it with a plain +.
const std::string kMainMenuPath = MainMenuScreen::skin_path_name;

}  // namespace

MainMenuScreen::MainMenuScreen(GameSession* session) : MainMenuScreen(session, publisher_folder()) {}

// The session is used at once to reach the app, so it must not be null. The base class is built
// first, which is why control() can already serve as the parent of the buttons in the list below.
MainMenuScreen::MainMenuScreen(GameSession* session, const std::string& publisher)
    : lumora::BasicScreen(&session->get_app()->farm_screen_system(), skin_path_name),
      session_(session),
      adventure_button_(control(), kMainMenuPath + "/adventure", kMenuStyle),
      options_button_(control(), kMainMenuPath + "/options", kMenuStyle),
      highscores_button_(control(), kMainMenuPath + "/highscores", kMenuStyle),
      exit_button_(control(), kMainMenuPath + "/exit", kMenuStyle),
      trophy_room_button_(control(), kMainMenuPath + "/trophy_room", kMenuStyle),
      version_button_(control(), kMainMenuPath + "/version", kVersionStyle),
      change_user_button_(control(), kMainMenuPath + "/logoff", kMenuStyle),
      logoff_properties_(kMainMenuPath + "/logoff", lumora::lang_property_manager_id),
      logoff2_properties_(kMainMenuPath + "/logoff2", lumora::lang_property_manager_id),
      logotype_properties_(kMainMenuPath + "/logotype", lumora::lang_property_manager_id) {
  const std::string image = logotype_properties_.get_value("image", "");
  logotype_position_ = logotype_properties_.get_position("position", math::Point2I(0, 0));
  // Only a pointer to the picture is kept; the menu does not delete it, and draw() leaves the
  // logotype out while it is null.
  logotype_ = ResourceManager::instance().get_image("common", image);

  adventure_button_.set_text_path("root/button/game_adventure/@label");
  options_button_.set_text_path("root/button/options/@label");
  exit_button_.set_text_path("root/button/menu_exit/@label");
  highscores_button_.set_text_path("root/button/menu_highscores/@label");
  trophy_room_button_.set_text_path("root/button/menu_trophy_room/@label");
  version_button_.set_text(to_wstring(session->get_app()->mProductVersion));

  adventure_button_.set_on_click([this] { on_adventure(); });
  exit_button_.set_on_click([this] { on_exit(); });
  change_user_button_.set_on_click([this] { change_user(); });
  highscores_button_.set_on_click([this] { show_high_scores(); });
  version_button_.set_on_click([this] { show_credits(session_); });
  App* app = session->get_app();
  // The callback captures the app and not the menu, so it does not depend on this object. An empty
  // address, as from a layout node without a "url", is dropped before it reaches the app.
  publisher_controls_ = std::make_unique<MainMenuPublisherControls>(control(), kMainMenuPath, publisher, [app](const std::string& url) {
    if (!url.empty()) app->OpenURL(url);
  });
  options_button_.set_on_click([this] { show_options(); });
  trophy_room_button_.set_on_click([this] { show_trophy_room(); });
  session_->set_main_menu_registered(true);
}

MainMenuScreen::~MainMenuScreen() {
  session_->set_main_menu_registered(false);
  // Deletes the user screen while the menu's members still exist. The other children go with their
  // own members after this body has run.
  select_user_screen_.reset();
}

void MainMenuScreen::on_adventure() { session_->play(GameSession::mode_name); }

void MainMenuScreen::on_exit() { lumora_screen_system()->pop_screen(); }

void MainMenuScreen::change_user() {
  // The order matters: progress is saved while the user is still set, because the next line leaves
  // the session without one. If the select-user screen closes with nobody chosen, on_enable opens
  // it again, that time with auto_login true.
  session_->save_progress();
  session_->set_user(nullptr);
  open_select_user_(false);
}

// The best gardeners of the adventure, opened on the first difficulty's table with no row
// of the player's.
void MainMenuScreen::show_high_scores() {
  // The old screen is deleted before the new one is built. Assigning alone would run the new
  // constructor first and have both alive for a moment. The other methods that open a child do the
  // same.
  high_scores_screen_.reset();
  high_scores_screen_ = std::make_unique<HighScoresScreen>(session_->get_app(), "adventure", -1, ScoreEntry());
  lumora_screen_system()->push_modal_screen(high_scores_screen_.get());
}

void MainMenuScreen::show_options() {
  options_screen_.reset();
  options_screen_ = std::make_unique<OptionsScreen>(session_);
  lumora_screen_system()->push_modal_screen(options_screen_.get());
}

// The medals of the user logged in; none while nobody is.
void MainMenuScreen::show_trophy_room() {
  // The medals are read through get_user(), so the method has to stop here when there is no user
  // to ask.
  if (!session_->has_user()) return;
  trophy_room_screen_.reset();
  trophy_room_screen_ = std::make_unique<TrophyRoomScreen>(session_, session_->get_user()->get_medals());
  lumora_screen_system()->push_modal_screen(trophy_room_screen_.get());
}

void MainMenuScreen::open_select_user_(bool auto_login) {
  select_user_screen_.reset();
  select_user_screen_ = std::make_unique<SelectUserScreen>(session_, auto_login);
  lumora_screen_system()->push_modal_screen(select_user_screen_.get());
}

void MainMenuScreen::on_enable() {
  lumora::BasicScreen::on_enable();
  // Reporting the menu and loading ahead belong to the first showing only; on_enable runs again
  // whenever a child screen closes.
  if (!shown_once_) {
    shown_once_ = true;
    report_main_menu_shown();
    // The game's pictures and sounds load behind the menu; a game waits for them as it
    // starts. A run in lock-step (a demo, a scripted player) loads them when its game starts, at
    // the same update in every run.
    lumora::ResourceManager* resources = session_->get_app()->resource_manager();
    if (resources && !lock_step()) resources->load_ahead(game_group, load_game_sounds);
  }
  // This has to stay above the branch below. With nobody logged in, open_select_user_ fills
  // select_user_screen_ again, and a reset after that would delete the screen it has just pushed.
  select_user_screen_.reset();
  high_scores_screen_.reset();
  options_screen_.reset();
  trophy_room_screen_.reset();
  if (session_->has_user()) {
    const User& user = *session_->get_user();
    TextParams params;
    set_text_param(params, L"%name%", to_wstring(user.get_name()));
    // A gardener who has not started a game yet is here for the first time: no "back".
    const char* greeting = user.played_modes().empty() ? "root/main_change_user/@first_text" : "root/main_change_user/@text";
    // Without a skin the button keeps the text it had, but it is still shown, so the user can be
    // changed.
    if (lumora::Skin* skin = lumora::skin()) change_user_button_.set_text(skin->format_text(greeting, params));
    change_user_button_.set_visible(true);
    if (session_->is_exit_requested()) {
      // The request is cleared before it is acted on, so one request closes the game once. While
      // nobody is logged in this branch is not reached and the request stays set.
      session_->set_exit_requested(false);
      session_->close_game();
    }
  } else {
    open_select_user_(true);
    change_user_button_.set_visible(false);
  }
}

void MainMenuScreen::on_calculate() {
  lumora::BasicScreen::on_calculate();
  // The game's start-up ends with the menu's first step, after the change of screen that
  // brought the menu: that change kept the driver's code for the menu's first frames.
  session_->get_app()->SetStartingUp(false);
  const int slot = session_->get_pending_slot();
  // -1 means that no slot is waiting. A slot chosen while another screen covers the menu stays
  // pending: with slot 3, nothing happens until this is the top screen, then the value goes back
  // to -1 and load_slot(3) runs once.
  if (slot != -1 && lumora_screen_system()->top_screen() == this) {
    session_->set_pending_slot(-1);
    session_->load_slot(slot);
  }
}

void MainMenuScreen::draw(Nimb::Graphics* g) {
  // The logotype is drawn first, so the publisher's text lies over it where the two overlap.
  if (logotype_) g->DrawImage(logotype_, logotype_position_.x(), logotype_position_.y());
  publisher_controls_->draw(g);
}

void show_main_menu(GameSession* session) {
  auto screen = std::make_unique<MainMenuScreen>(session);
  // The plain pointer is taken before the move, which leaves the local unique_ptr empty. The
  // holder owns the menu from then on and the screen system only refers to it.
  MainMenuScreen* shown = screen.get();
  front_end_screens().main_menu = std::move(screen);
  session->get_app()->farm_screen_system().push_screen(shown);
  // A damaged or unreadable file of the player's found so far is told here, once.
  session->show_notices();
}

// The holder's pointer is cast to the menu's own type, so the result is null for an empty holder
// as well as for a screen of another type.
MainMenuScreen* kept_main_menu() { return dynamic_cast<MainMenuScreen*>(front_end_screens().main_menu.get()); }

void delete_main_menu() { front_end_screens().main_menu.reset(); }

}  // namespace green_vale
}  // namespace zorel
