#pragma once
// The medal pop-up: the window darkens, the medal picture drops in from the top with a few
// damped bounces, then the medal's description slides in from the left or the right with a
// damped overshoot, and only then the back button shows. Escape or Enter close it at once.
#include <memory>
#include <string>

#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/screens/BasicScreen.h"
#include "engine/gfx/MemoryImage.h"
#include "game/hud/FaderPushScreenEffect.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace lumora {
class StringButton;
}
namespace green_vale {

class GameSession;
class Medal;

class GainMedalScreen : public lumora::BasicScreen {
 public:
  GainMedalScreen(GameSession* session, std::shared_ptr<Medal> medal);
  ~GainMedalScreen() override;

  void on_calculate() override;
  void draw(Nimb::Graphics* g) override;
  void on_escape() override;
  void on_accept() override;
  lumora::ScreenEffect* create_show_effect() override { return &show_effect_; }

  // One step of the animation, s in seconds.
  void animate(float s);

  float drop_position() const { return drop_position_; }
  float drop_velocity() const { return drop_velocity_; }
  float text_position() const { return text_position_; }
  float text_velocity() const { return text_velocity_; }
  bool is_dropped() const { return dropped_; }
  bool is_from_right() const { return from_right_; }
  const std::string& picture_name() const { return picture_name_; }
  math::Point2I picture_position() const { return picture_position_; }
  const lumora::TextSpot& medal_text() const { return medal_text_; }
  lumora::StringButton& back_button() { return *back_button_; }

 private:
  void close_();

  GameSession* session_;
  std::unique_ptr<lumora::StringButton> back_button_;
  Nimb::MemoryImage overlay_;
  float step_;
  float drop_position_ = 0.0f;
  float drop_velocity_ = 0.0f;
  float text_position_ = -0.5f;
  float text_velocity_ = 0.0f;
  bool dropped_ = false;
  bool from_right_ = false;
  std::string picture_name_;
  std::unique_ptr<Nimb::Image> picture_;
  math::Point2I picture_position_{0, 0};
  lumora::TextSpot medal_text_;
  math::Point2I dropped_at_{-1, -1};  // the picture's place when last drawn
  lumora::TextSpot header_text_;
  FaderPushScreenEffect show_effect_;
};

}  // namespace green_vale
}  // namespace zorel
