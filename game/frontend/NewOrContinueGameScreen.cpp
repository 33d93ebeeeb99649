/*
 * Offers the ways into a game mode and hands the choice to the creator's callback through
 * deliver_. Continue and return deliver straight away, while a new game takes a detour: the
 * confirmation box sets new_game_confirmed_, and on_enable delivers once the box is gone. Loading
 * opens a child screen and does not pass through deliver_. Both child screens belong to this one
 * and are deleted when it is enabled again.
 */
#include "game/frontend/NewOrContinueGameScreen.h"

#include <stdexcept>

#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/ScreenControl.h"
#include "engine/gfx/Image.h"
#include "game/app/App.h"
#include "game/app/GameResourceManager.h"
#include "game/frontend/FrontEndTexts.h"
#include "game/frontend/LoadGameScreen.h"
#include "game/session/GameSession.h"

namespace zorel {
namespace green_vale {

namespace {

const std::string kNewOrContinueGamePath = NewOrContinueGameScreen::skin_path_name;

// Runs inside the initialiser list, so an empty callback is refused before any button is built.
// Later code can then call on_result_ without testing it.
std::function<void(NewOrContinueGameScreen::Result)> checked(std::function<void(NewOrContinueGameScreen::Result)> f) {
  if (!f) throw std::invalid_argument("NewOrContinueGameScreen: no result callback");
  return f;
}

}  // namespace

NewOrContinueGameScreen::NewOrContinueGameScreen(GameSession* session, std::function<void(Result)> result)
    : lumora::BasicScreen(&session->get_app()->farm_screen_system(), skin_path_name),
      session_(session),
      app_(session->get_app()),
      on_result_(checked(std::move(result))),
      new_game_button_(control(), kNewOrContinueGamePath + "/new_game", kNormalButtonStyle),
      continue_game_button_(control(), kNewOrContinueGamePath + "/continue_game", kNormalButtonStyle),
      load_button_(control(), kNewOrContinueGamePath + "/load", kNormalButtonStyle),
      return_button_(control(), kNewOrContinueGamePath + "/return", kNormalButtonStyle),
      text_(control(), kNewOrContinueGamePath + "/text", "", lumora::lang_property_manager_id, lumora::lang_property_manager_id),
      show_effect_(this, app_, 0.25f) {
  new_game_button_.set_on_click([this] { ask_new_game(); });
  continue_game_button_.set_on_click([this] { on_continue(); });
  load_button_.set_on_click([this] { open_load_screen(); });
  return_button_.set_on_click([this] { on_return(); });
  new_game_button_.set_text_path("root/button/new_game/@label");
  continue_game_button_.set_text_path("root/button/continue_game/@label");
  load_button_.set_text_path("root/button/menu_load/@label");
  return_button_.set_text_path("root/button/return/@label");
  text_.set_text_path(kNewOrContinueGamePath + "/@text");
  if (text_.spot()) {
    text_.spot()->set_rect_alignment_hor(1);
    text_.spot()->set_rect_alignment_ver(1);
  }
  auto* root = dynamic_cast<lumora::ScreenControl*>(control());
  if (root == nullptr) return;
  root->set_background_image(ResourceManager::instance().get_image("common", "data/main_menu/dialog_roll"));
  // As the dialog is as large as its background picture, a missing picture leaves the dimensions
  // as they were.
  if (Nimb::Image* background = root->background_image())
    root->set_dimensions(math::Dimensions2I(background->GetWidth(), background->GetHeight()));
}

NewOrContinueGameScreen::~NewOrContinueGameScreen() {
  // Both children go first, while the members of this screen still exist; the confirmation box
  // holds a callback that refers to this object.
  load_screen_.reset();
  confirmation_screen_.reset();
}

void NewOrContinueGameScreen::deliver_(Result result) {
  // The pop is requested before the callback runs, so whatever the callback asks of the screen
  // system comes after it.
  lumora_screen_system()->pop_screen();
  on_result_(result);
}

void NewOrContinueGameScreen::ask_new_game() {
  confirmation_screen_.reset();
  confirmation_screen_ = std::make_unique<MessageScreen>(
      app_, MessageScreen::yes_no_button_set, kNewOrContinueGamePath + "/@confirmation",
      [this](MessageScreen::ButtonType answer) { on_confirmation_answer(answer); });
  lumora_screen_system()->push_modal_screen(confirmation_screen_.get());
}

void NewOrContinueGameScreen::on_confirmation_answer(MessageScreen::ButtonType answer) {
  // The box reports its answer before it pops, so it still covers this screen here. Delivering now
  // would request this screen's pop too early; the flag leaves that to on_enable. After a "no" the
  // flag stays false and the player is back at the choice.
  if (answer == MessageScreen::yes) new_game_confirmed_ = true;
}

void NewOrContinueGameScreen::open_load_screen() {
  load_screen_.reset();
  // Held in a local of its real type first, because set_no_confirmation is called on a
  // LoadGameScreen while the member is only a BasicScreen pointer.
  auto screen = std::make_unique<LoadGameScreen>(session_);
  // Choosing a slot here is the player's answer already.
  screen->set_no_confirmation();
  load_screen_ = std::move(screen);
  lumora_screen_system()->push_modal_screen(load_screen_.get());
}

void NewOrContinueGameScreen::on_enable() {
  lumora::BasicScreen::on_enable();
  confirmation_screen_.reset();
  load_screen_.reset();
  if (new_game_confirmed_) {
    // Cleared before delivering, so a later on_enable cannot report the same new game twice.
    new_game_confirmed_ = false;
    deliver_(new_game);
  }
}

void NewOrContinueGameScreen::draw(Nimb::Graphics* g) {
  if (text_.spot()) text_.spot()->draw(g);
}

}  // namespace green_vale
}  // namespace zorel
