/*
 * Shows one text and waits for the input that ends the pause. The constructor lays the text out
 * once and draw paints it directly, while an invisible child control receives the events,
 * withdraws the pause request and pops the screen.
 */
#include "game/hud/PauseScreen.h"

#include "core/lumora/gui/Events.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/app/App.h"
#include "platform/WinMessages.h"

namespace zorel {
namespace green_vale {

PauseScreen::InputHandler::InputHandler(App* app) : app_(app) {}

// Accepts every key press, not just space; process_event then ignores the other keys.
lumora::EventAcceptResult PauseScreen::InputHandler::accept_event(lumora::events::Event& event) {
  return dynamic_cast<lumora::KeyPressEvent*>(&event) != nullptr ||
         dynamic_cast<lumora::SelectReleaseEvent*>(&event) != nullptr;
}

lumora::EventProcessResult PauseScreen::InputHandler::process_event(lumora::events::Event& event) {
  auto* key = dynamic_cast<lumora::KeyPressEvent*>(&event);
  const bool release = dynamic_cast<lumora::SelectReleaseEvent*>(&event) != nullptr;
  if (release || (key != nullptr && key->key_code() == platform::VK_SPACE)) {
    // The request is withdrawn before the pop, so the application no longer asks for a pause when
    // this screen goes.
    app_->set_pause_requested(false);
    app_->farm_screen_system().pop_screen();
  }
  return false;
}

PauseScreen::PauseScreen(App* app)
    : lumora::BasicScreen(&app->farm_screen_system(), "root/pause_screen"), show_effect_(this, app, 0.25f) {
  // The skin gives the text's centre.
  const std::string element = skin_path() + "/text";
  math::Point2I centre(0, 0);
  // Without a skin the centre stays at (0, 0) and the text keeps its own font and size.
  if (lumora::Skin* s = lumora::skin()) {
    centre = s->position(element);
    text_.set_dimensions(s->dimensions(element));
    text_.set_font(s->find_font(s->value("root/button/normal/font", "id", "")));
  }
  text_.set_color(Nimb::Color(255, 255, 255, 255));
  text_.set_text(lumora::skin_text("root/pause/@text"));
  text_.set_align(1);
  text_.adjust_dimensions();
  const math::Dimensions2I size = text_.dimensions();
  // The size is read after adjust_dimensions, because the skin names a centre and the spot needs
  // its top left corner. A centre x of 400 and a width of 101 give 400 - 50 = 350, as integer
  // halving drops the half pixel.
  text_.set_position(math::Point2I(centre.x() - size.width() / 2, centre.y() - size.height() / 2));
  input_handler_ = std::make_shared<InputHandler>(app);
  control()->add_child(input_handler_.get());
}

PauseScreen::~PauseScreen() = default;

void PauseScreen::draw(Nimb::Graphics* g) { text_.draw(g); }

}  // namespace green_vale
}  // namespace zorel
