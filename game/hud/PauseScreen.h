#pragma once
// The pause pop-up: a centred text, closed by a click anywhere or by the space key, which
// also clears the application's pause request.
#include <memory>

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/screens/BasicScreen.h"
#include "game/hud/FaderPushScreenEffect.h"

namespace zorel {
namespace green_vale {

class App;

class PauseScreen : public lumora::BasicScreen {
 public:
  class InputHandler : public lumora::Control {
   public:
    explicit InputHandler(App* app);
    lumora::EventAcceptResult accept_event(lumora::events::Event& event) override;
    lumora::EventProcessResult process_event(lumora::events::Event& event) override;

   private:
    App* app_;
  };

  explicit PauseScreen(App* app);
  ~PauseScreen() override;

  void draw(Nimb::Graphics* g) override;
  lumora::ScreenEffect* create_show_effect() override { return &show_effect_; }

  const lumora::TextSpot& text() const { return text_; }
  InputHandler& input_handler() { return *input_handler_; }

 private:
  lumora::TextSpot text_;
  std::shared_ptr<InputHandler> input_handler_;
  FaderPushScreenEffect show_effect_;
};

}  // namespace green_vale
}  // namespace zorel
