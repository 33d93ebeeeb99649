/*
 * Builds the six buttons of the in-game menu and carries out what they ask for. Options, save,
 * load and quest each make a child screen and push it modally on the farm screen system, which
 * gets a raw pointer while the menu keeps ownership. When the menu is enabled again it drops the
 * options, load and save screens, and a completed save closes the menu too. Exit only leaves a
 * request in the session for GameScreen to act on.
 */
#include "game/day/GameMenuScreen.h"

#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Image.h"
#include "game/app/App.h"
#include "game/app/GameResourceManager.h"
#include "game/frontend/FrontEndScreens.h"
#include "game/hud/QuestScreen.h"
#include "game/session/GameSession.h"

namespace zorel {
namespace green_vale {

namespace {

// One name gives both lookups: "back" finds the control "root/game_menu/back" and the label
// "root/button/game_menu_back/@label".
std::unique_ptr<lumora::StringButton> menu_button(lumora::Control* root, const char* name, std::function<void()> action) {
  auto button = std::make_unique<lumora::StringButton>(root, std::string("root/game_menu/") + name,
                                                       "root/button_styles/normal");
  button->set_on_click(std::move(action));
  button->set_text(lumora::skin_text(std::string("root/button/game_menu_") + name + "/@label"));
  button->update_layout();
  return button;
}

}  // namespace

GameMenuScreen::GameMenuScreen(GameSession* session)
    : lumora::BasicScreen(&session->get_app()->farm_screen_system(), ""),
      session_(session),
      show_effect_(this, session->get_app(), 0.25f) {
  back_ = menu_button(control(), "back", [this] { on_back(); });
  options_ = menu_button(control(), "options", [this] { on_options(); });
  exit_ = menu_button(control(), "exit", [this] { on_exit(); });
  save_ = menu_button(control(), "save", [this] { on_save(); });
  load_ = menu_button(control(), "load", [this] { on_load(); });
  quest_ = menu_button(control(), "quest", [this] { on_quest(); });
  Nimb::Image* background = ResourceManager::instance().get_image("common", "data/game/game_menu");
  // Without a background image the root control keeps the dimensions it had.
  if (auto* root = dynamic_cast<lumora::ScreenControl*>(control()); root != nullptr && background != nullptr) {
    root->set_background_image(background);
    root->set_dimensions(math::Dimensions2I(background->GetWidth(), background->GetHeight()));
  }
}

// Drops the child screens while the buttons and show_effect_ still exist.
GameMenuScreen::~GameMenuScreen() {
  quest_screen_.reset();
  load_screen_.reset();
  save_screen_.reset();
  options_screen_.reset();
}

void GameMenuScreen::pop_() { session_->get_app()->farm_screen_system().pop_screen(); }

void GameMenuScreen::on_enable() {
  lumora::BasicScreen::on_enable();
  options_screen_.reset();
  load_screen_.reset();
  // The result must be read before save_screen_ is reset below. Members are still used after
  // pop_(), so the menu has to outlive its own pop.
  if (save_screen_ != nullptr && save_screen_->is_saved()) {
    pop_();
    session_->show_saved_message(true);
  }
  save_screen_.reset();
}

void GameMenuScreen::on_escape() { pop_(); }
void GameMenuScreen::on_back() { pop_(); }

void GameMenuScreen::on_options() {
  options_screen_.reset();
  options_screen_ = std::make_unique<OptionsScreen>(session_);
  session_->get_app()->farm_screen_system().push_modal_screen(options_screen_.get());
}

void GameMenuScreen::on_save() {
  save_screen_.reset();
  save_screen_ = std::make_unique<SaveGameScreen>(session_);
  session_->get_app()->farm_screen_system().push_modal_screen(save_screen_.get());
}

void GameMenuScreen::on_load() {
  load_screen_.reset();
  load_screen_ = std::make_unique<LoadGameScreen>(session_);
  session_->get_app()->farm_screen_system().push_modal_screen(load_screen_.get());
}

// The flag is set before the pop because GameScreen::on_enable reads it and then pops itself as
// well.
void GameMenuScreen::on_exit() {
  session_->set_exit_requested(true);
  pop_();
}

// Unlike the other children, this screen is kept when the menu is enabled again, until the next
// press or the destructor.
void GameMenuScreen::on_quest() {
  quest_screen_.reset();
  quest_screen_ = std::make_unique<QuestScreen>(session_->get_app(), session_->get_game());
  session_->get_app()->farm_screen_system().push_modal_screen(quest_screen_.get());
}

}  // namespace green_vale
}  // namespace zorel
