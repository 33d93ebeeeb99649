/*
 * Shows a question or a notice and records one answer. The public constructors go through the
 * private one, which builds and wires the three buttons, then set the text and call finish_ to
 * show the buttons of the chosen set. Clicks, Escape and Enter meet in on_button, the one place
 * where the answer is stored, reported and the box popped.
 */
#include "game/frontend/MessageScreen.h"

#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/ScreenControl.h"
#include "engine/gfx/Image.h"
#include "game/app/App.h"
#include "game/app/GameResourceManager.h"
#include "game/frontend/FrontEndTexts.h"

namespace zorel {
namespace green_vale {

namespace {

const char* const kUnknownButtonSet = "unknown button set type";

// The set arrives as a plain int, so values outside the enum are possible. What is thrown is a
// const char*, which a handler for std::exception does not catch.
void check_button_set(int button_set) {
  if (button_set != MessageScreen::ok_button_set && button_set != MessageScreen::yes_no_button_set)
    throw kUnknownButtonSet;
}

}  // namespace

MessageScreen::MessageScreen(App* app, int button_set, ResultHandler on_result)
    : lumora::BasicScreen(&app->farm_screen_system(), skin_path_name),
      on_result_(std::move(on_result)),
      button_set_(button_set),
      text_(control(), std::string(skin_path_name) + "/text", "", lumora::lang_property_manager_id,
            lumora::lang_property_manager_id),
      ok_button_(control(), std::string(skin_path_name) + "/ok", kNormalButtonStyle),
      yes_button_(control(), std::string(skin_path_name) + "/yes", kNormalButtonStyle),
      no_button_(control(), std::string(skin_path_name) + "/no", kNormalButtonStyle),
      show_effect_(this, app, 0.25f) {
  // All three start hidden; finish_ shows the right ones once the set has been checked.
  ok_button_.set_visible(false);
  yes_button_.set_visible(false);
  no_button_.set_visible(false);
  ok_button_.set_on_click([this] { on_button(ok); });
  yes_button_.set_on_click([this] { on_button(yes); });
  no_button_.set_on_click([this] { on_button(no); });
  ok_button_.set_text_path("root/button/ok/@label");
  yes_button_.set_text_path("root/button/yes/@label");
  no_button_.set_text_path("root/button/no/@label");
}

MessageScreen::MessageScreen(App* app, int button_set, const std::string& text_path, ResultHandler on_result)
    : MessageScreen(app, button_set, std::move(on_result)) {
  text_.set_text_path(text_path);
  finish_();
}

MessageScreen::MessageScreen(App* app, int button_set, const std::wstring& text, ResultHandler on_result)
    : MessageScreen(app, button_set, std::move(on_result)) {
  text_.spot()->set_text(text);
  finish_();
}

MessageScreen::~MessageScreen() = default;

void MessageScreen::finish_() {
  // If this throws, the private constructor has already completed, so the destructor still runs
  // and the members are released.
  check_button_set(button_set_);
  ok_button_.set_visible(button_set_ == ok_button_set);
  yes_button_.set_visible(button_set_ == yes_no_button_set);
  no_button_.set_visible(button_set_ == yes_no_button_set);
  auto* root = dynamic_cast<lumora::ScreenControl*>(control());
  if (root == nullptr) return;
  root->set_background_image(ResourceManager::instance().get_image("common", "data/main_menu/dialog_roll"));
  // The box takes the size of its background picture. Without one it keeps the dimensions it
  // already has.
  if (Nimb::Image* background = root->background_image())
    root->set_dimensions(math::Dimensions2I(background->GetWidth(), background->GetHeight()));
}

bool MessageScreen::result(ButtonType& answer) const {
  if (!has_result_) return false;
  answer = result_button_;
  return true;
}

void MessageScreen::on_button(ButtonType answer) {
  if (has_result_) return;
  // Set before the callback runs, so a callback that leads back into on_button is turned away by
  // the test above. The callback must not delete the box, because the pop below still uses it.
  has_result_ = true;
  result_button_ = answer;
  if (on_result_) on_result_(answer);
  lumora_screen_system()->pop_screen();
}

void MessageScreen::on_escape() {
  check_button_set(button_set_);
  // Escape gives the harmless answer: "ok" for a single button, "no" for a question. Enter, in
  // on_accept, gives "yes" to the same question.
  on_button(button_set_ == ok_button_set ? ok : no);
}

void MessageScreen::on_accept() {
  check_button_set(button_set_);
  on_button(button_set_ == ok_button_set ? ok : yes);
}

void MessageScreen::draw(Nimb::Graphics* g) {
  if (text_.spot() != nullptr) text_.spot()->draw(g);
}

}  // namespace green_vale
}  // namespace zorel
