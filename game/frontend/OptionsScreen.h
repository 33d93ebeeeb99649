#pragma once
// The player's six options: music and sound volume, full screen, 3-D acceleration, the
// garden cursors and the warnings before a day. The volumes are heard at once while a slider
// moves, each with a sample at the new volume; toggling full screen, 3-D acceleration or the
// cursors stores and applies all six at once. The warnings box and the sliders store nothing
// by themselves: the next such toggle or the closing stores them. There is no cancel: OK,
// Escape and Enter all store, apply and close. A credits button opens the credits over it.
#include <array>
#include <memory>

#include "core/lumora/gui/ImageCheckButton.h"
#include "core/lumora/gui/widgets/Slidebar.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyControlHolder.h"
#include "core/lumora/screens/BasicScreen.h"
#include "game/hud/FaderPushScreenEffect.h"

namespace zorel {
namespace green_vale {

class GameSession;

class OptionsScreen : public lumora::BasicScreen {
 public:
  static constexpr char skin_path_name[] = "root/options";
  static constexpr int label_count = 7;

  explicit OptionsScreen(GameSession* session);
  ~OptionsScreen() override;

  void on_escape() override { on_ok(); }
  void on_accept() override { on_ok(); }
  void draw(Nimb::Graphics* g) override;
  lumora::ScreenEffect* create_show_effect() override { return &show_effect_; }

  // Stores the six options from the controls and applies them to the application.
  void apply();
  // Stores, applies and closes; nothing while the OK button is disabled.
  void on_ok();
  void on_check_changed(bool checked);
  // value: the slider's position in whole percent.
  void on_music_volume_changed(int value);
  void on_sound_volume_changed(int value);
  void on_credits();

  lumora::Slidebar& music_slider() { return music_slider_; }
  lumora::Slidebar& sound_slider() { return sound_slider_; }
  lumora::ImageCheckButton& full_screen_check() { return full_screen_check_; }
  lumora::ImageCheckButton& acceleration_check() { return acceleration_check_; }
  lumora::ImageCheckButton& custom_cursor_check() { return custom_cursor_check_; }
  lumora::ImageCheckButton& game_warnings_check() { return game_warnings_check_; }
  lumora::StringButton& ok_button() { return ok_button_; }
  lumora::StringButton& credits_button() { return credits_button_; }
  lumora::TextSpotProp& label(int index) { return *labels_[static_cast<size_t>(index)]; }
  int music_preview_id() const { return music_preview_id_; }
  int slider_sound_id() const { return slider_sound_id_; }

 private:
  int music_volume_;
  int sound_volume_;
  bool full_screen_;
  bool acceleration_;
  bool custom_cursor_;
  bool game_warnings_;
  GameSession* session_;
  lumora::Slidebar music_slider_;
  lumora::Slidebar sound_slider_;
  lumora::ImageCheckButton full_screen_check_;
  lumora::ImageCheckButton acceleration_check_;
  lumora::ImageCheckButton custom_cursor_check_;
  lumora::ImageCheckButton game_warnings_check_;
  lumora::StringButton ok_button_;
  lumora::StringButton credits_button_;
  int music_preview_id_ = -1;
  int slider_sound_id_ = -1;
  std::array<std::unique_ptr<lumora::TextSpotProp>, label_count> labels_;
  FaderPushScreenEffect show_effect_;
  lumora::LumoraPropertyHolder properties_;
  std::array<std::unique_ptr<lumora::PropertyControlHolder>, 4> check_holders_;
};

}  // namespace green_vale
}  // namespace zorel
