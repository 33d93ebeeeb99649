#pragma once
// The best finished games of a game mode, one table per difficulty, with buttons that step
// between the difficulties. Opened from the main menu to browse, and after a won game with
// the player's result: its row stands out in the table of the won game's difficulty, which
// the screen opens on, or, when the result did not make it into that table, it is shown on
// an extra line below. "ok", Enter and Escape close it; its opener deletes it.
#include <memory>
#include <string>

#include "core/lumora/gui/ImagePushButton.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/screens/BasicScreen.h"
#include "engine/gfx/Color.h"
#include "game/hud/FaderPushScreenEffect.h"
#include "game/session/HighScores.h"

namespace Nimb {
class Font;
}

namespace zorel {
namespace green_vale {

class App;

class HighScoresScreen : public lumora::BasicScreen {
 public:
  static constexpr char skin_path_name[] = "root/highscores";
  static constexpr int last_difficulty = 1;

  // highlighted_row and player_entry belong to the table of `player_difficulty`, the one the
  // screen opens on; row -1 with an entry of days -1 means no result to show.
  HighScoresScreen(App* app, const std::string& mode, int highlighted_row, const ScoreEntry& player_entry,
                   int player_difficulty = 0);
  ~HighScoresScreen() override;

  void on_escape() override;
  void on_accept() override;
  void draw(Nimb::Graphics* g) override;
  lumora::ScreenEffect* create_show_effect() override { return &show_effect_; }

  void on_ok();
  void on_prev_difficulty();
  void on_next_difficulty();
  void update_difficulty();
  void draw_table(Nimb::Graphics* g, const math::Point2I& first_line, int shift, const std::string& key,
                  int highlighted_row, const ScoreEntry& entry);

  int difficulty() const { return difficulty_; }
  lumora::StringButton& ok_button() { return ok_button_; }
  lumora::ImagePushButton& prev_button() { return prev_button_; }
  lumora::ImagePushButton& next_button() { return next_button_; }
  lumora::TextSpotProp& difficult_text() { return difficult_text_; }

 private:
  std::string mode_;
  lumora::StringButton ok_button_;
  int highlighted_row_;
  ScoreEntry player_entry_;
  int player_difficulty_;
  Nimb::Font* font_ = nullptr;
  Nimb::Color font_color_;
  Nimb::Color selected_color_;
  math::Point2I first_line_pos_;
  math::Point2I out_line_pos_;
  std::wstring out_line_text_;
  math::Vector2I offset_;
  int money_offset_ = 100;
  lumora::ImagePushButton prev_button_;
  lumora::ImagePushButton next_button_;
  lumora::TextSpotProp difficult_text_;
  lumora::LumoraPropertyHolder left_difficult_;
  lumora::LumoraPropertyHolder right_difficult_;
  FaderPushScreenEffect show_effect_;
  lumora::TextSpotProp header_;
  lumora::TextSpotProp day_header_;
  lumora::TextSpotProp player_header_;
  lumora::TextSpotProp money_header_;
  int difficulty_;
  lumora::LumoraPropertyHolder properties_;
};

}  // namespace green_vale
}  // namespace zorel
