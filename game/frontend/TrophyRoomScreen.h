#pragma once
// The user's medals under the screen's heading: one picture per medal kind chosen by its level,
// a tooltip that says what it stands for and a glowing picture while the mouse is over it. Medals earned since the
// player last looked are celebrated with particles for five seconds when the display runs
// with 3-D acceleration; looking clears their new flag in any case. "Back", Enter and Escape
// close it; its opener deletes it.
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/gui/particles/StaticParticles.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyControlHolder.h"
#include "core/lumora/screens/BasicScreen.h"
#include "game/hud/FaderPushScreenEffect.h"
#include "game/progress/Medal.h"
#include "game/progress/MedalStaticImage.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace green_vale {

class GameSession;

class TrophyRoomScreen : public lumora::BasicScreen {
 public:
  static constexpr char skin_path_name[] = "root/trophy_room_screen";
  static constexpr char particles_name[] = "root/particles/trophy-room";
  static constexpr float particles_seconds = 5.0f;

  struct MedalData {
    std::shared_ptr<Medal> medal;
    std::shared_ptr<MedalStaticImage> image;
    std::shared_ptr<lumora::PropertyControlHolder> holder;
    lumora::StaticParticles particles;
  };

  // medals: the user's medals, read in their order; the new flags are cleared.
  TrophyRoomScreen(GameSession* session, const MedalList& medals);
  ~TrophyRoomScreen() override;

  void on_calculate() override;
  void on_escape() override { on_back(); }
  void on_accept() override { on_back(); }
  void draw(Nimb::Graphics* g) override;
  lumora::ScreenEffect* create_show_effect() override { return &show_effect_; }

  void on_back();
  // The background picture of the group "common"; an empty or unknown name leaves none.
  void set_background(const std::string& name);

  lumora::StringButton& back_button() { return back_button_; }
  lumora::TextSpotProp& title() { return title_; }
  const std::vector<std::shared_ptr<MedalData>>& medals() const { return medals_; }
  float particles_timer() const { return particles_timer_; }
  Nimb::Image* background_image() const { return background_image_; }

  // "<kind>_<level>", the stem of a medal's picture and tooltip names.
  static std::string medal_key(const Medal& medal);

 private:
  std::shared_ptr<MedalData> make_medal_(const std::shared_ptr<Medal>& medal);
  bool is_3d_() const;

  GameSession* session_;
  float update_step_;
  lumora::StringButton back_button_;
  lumora::TextSpotProp title_;
  float particles_timer_ = particles_seconds;
  std::vector<std::shared_ptr<MedalData>> medals_;
  Nimb::Image* background_image_ = nullptr;
  lumora::LumoraPropertyHolder properties_;
  FaderPushScreenEffect show_effect_;
};

}  // namespace green_vale
}  // namespace zorel
