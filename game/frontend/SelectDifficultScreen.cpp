/*
 * Builds the dialog from skin texts and properties, presets the tutorial box from the user's
 * history and passes the choice on to the running game. Both buttons lead to choose_difficulty(),
 * which reads the box, writes to user and game, closes the dialog and then reports back through
 * the callback. The game and the user are looked up anew at each use, and either may be absent.
 */
#include "game/frontend/SelectDifficultScreen.h"

#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/gui/TextSpot.h"
#include "engine/gfx/Image.h"
#include "game/app/App.h"
#include "game/app/GameResourceManager.h"
#include "game/frontend/FrontEndTexts.h"
#include "game/progress/TutorialManager.h"
#include "game/session/GameRoot.h"
#include "game/session/GameSession.h"
#include "game/session/User.h"

namespace zorel {
namespace green_vale {

namespace {

const std::string kSelectDifficultPath = SelectDifficultScreen::skin_path_name;

// Without a skin the path itself becomes the text, widened character by character. That is enough
// for plain ASCII paths such as "root/headers/@difficult".
std::wstring language_text(const std::string& path) {
  lumora::Skin* skin = lumora::skin();
  return skin ? skin->text(path) : std::wstring(path.begin(), path.end());
}

}  // namespace

SelectDifficultScreen::SelectDifficultScreen(GameSession* session)
    : lumora::BasicScreen(&session->get_app()->farm_screen_system(), skin_path_name),
      session_(session),
      text_(control(), kSelectDifficultPath + "/text", "", lumora::lang_property_manager_id, lumora::lang_property_manager_id),
      casual_button_(control(), kSelectDifficultPath + "/casual", kNormalButtonStyle),
      hardcore_button_(control(), kSelectDifficultPath + "/hardcore", kNormalButtonStyle),
      tutorial_check_box_(control(), "root/checkbox"),
      tutorial_text_(control(), kSelectDifficultPath + "/enable_tutorial_text", "", lumora::lang_property_manager_id,
                     lumora::lang_property_manager_id),
      properties_(kSelectDifficultPath, lumora::lang_property_manager_id),
      show_effect_(this, session->get_app(), 0.25f) {
  using properties::make_property_value_updater;
  // The returned values of these three reads are dropped: background, position and size reach the
  // controls through the updaters alone.
  properties_.get_value("background", "",
                        make_property_value_updater<const std::string&>([this](const std::string& v) { set_background(v); }));
  properties_.get_position("enable_tutorial_pos", math::Point2I(0, 0),
                           make_property_value_updater<const math::Point2I&>(
                               [this](const math::Point2I& v) { tutorial_check_box_.set_position(v); }));
  properties_.get_dimensions("enable_tutorial_dim", math::Dimensions2I(0, 0),
                             make_property_value_updater<const math::Dimensions2I&>(
                                 [this](const math::Dimensions2I& v) { tutorial_check_box_.set_dimensions(v); }));

  casual_button_.set_text(language_text("root/button/difficult/@casual"));
  hardcore_button_.set_text(language_text("root/button/difficult/@hardcore"));
  if (text_.spot()) text_.spot()->set_text(language_text("root/headers/@difficult"));
  if (tutorial_text_.spot()) tutorial_text_.spot()->set_text(language_text("root/headers/@enable_tutorial_check_box"));

  casual_button_.set_on_click([this] { choose_difficulty(casual); });
  hardcore_button_.set_on_click([this] { choose_difficulty(hardcore); });

  // Ticked on the user's first game of the mode; the map records the mode once it opens.
  bool first_game = false;
  // Holding the shared pointer keeps the user alive during the query. With no game or no user
  // first_game stays false and the box starts unticked.
  const std::shared_ptr<User> user = session_->get_user();
  if (Game* game = session_->get_game()) first_game = user && user->has_not_played_mode(game->get_mode());
  tutorial_check_box_.set_checked(first_game);
}

SelectDifficultScreen::~SelectDifficultScreen() = default;

// An empty name removes the image and leaves the size as it was. Otherwise the root control takes
// the size of the image: one of 400 by 300 makes the dialog 400 by 300.
void SelectDifficultScreen::set_background(const std::string& name) {
  auto* root = dynamic_cast<lumora::ScreenControl*>(control());
  if (root == nullptr) return;
  root->set_background_image(name.empty() ? nullptr : ResourceManager::instance().get_image("common", name));
  if (Nimb::Image* background = root->background_image())
    root->set_dimensions(math::Dimensions2I(background->GetWidth(), background->GetHeight()));
}

// Without a running game the choice is written nowhere, yet the dialog still closes and the
// callback still runs.
void SelectDifficultScreen::choose_difficulty(Difficult difficult) {
  // Read once at the start, so the user's flags and the game's tutorial switch follow the same
  // state of the box.
  const bool tutorial = tutorial_check_box_.is_checked();
  if (tutorial) {
    if (const std::shared_ptr<User> user = session_->get_user()) user->clear_flags();
  }
  if (Game* game = session_->get_game()) {
    game->get_tutorial_manager().set_enabled(tutorial);
    // The enum's numbers are what the game receives, 0 for casual and 1 for hardcore, so
    // reordering the enum would change the meaning of the call.
    game->set_difficulty(static_cast<unsigned>(difficult));
  }
  // Popped before the callback runs: a screen pushed by the callback would otherwise be the one
  // this pop removes.
  lumora_screen_system()->pop_screen();
  if (on_done_) on_done_();
}

// Either spot may be missing, so each is tested before it is drawn.
void SelectDifficultScreen::draw(Nimb::Graphics* g) {
  if (text_.spot()) text_.spot()->draw(g);
  if (tutorial_text_.spot()) tutorial_text_.spot()->draw(g);
}

}  // namespace green_vale
}  // namespace zorel
