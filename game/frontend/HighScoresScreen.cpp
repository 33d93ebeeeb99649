/*
 * Draws one score table at a time, chosen by game mode and difficulty, with headers, two stepping
 * buttons and a button that closes the screen. The constructor reads the layout, font and colours
 * from the skin's properties once; after that difficulty_ is the only state that changes. Both
 * step handlers change it and then call update_difficulty, which refreshes the label and buttons
 * and requests a redraw. Each draw fetches the table anew by its key, so no scores are copied into
 * the screen.
 */
#include "game/frontend/HighScoresScreen.h"

#include <sstream>

#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/TextConvert.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Image.h"
#include "game/app/App.h"
#include "game/app/GameResourceManager.h"
#include "game/frontend/FrontEndTexts.h"
#include "game/state/DifficultParams.h"

namespace zorel {
namespace green_vale {

namespace {

const std::string kHighScoresPath = HighScoresScreen::skin_path_name;
const Nimb::Color kBlack(0, 0, 0, 255);

// The stream takes the global C++ locale, so a locale that groups digits would add separators to
// the number.
std::wstring number_text(int value) {
  std::wostringstream out;
  out << value;
  return out.str();
}

}  // namespace

// A player_difficulty outside 0 to last_difficulty opens table 0. It then equals no difficulty
// that can be reached, so draw shows neither a highlighted row nor the extra line.
HighScoresScreen::HighScoresScreen(App* app, const std::string& mode, int highlighted_row,
                                   const ScoreEntry& player_entry, int player_difficulty)
    : lumora::BasicScreen(&app->farm_screen_system(), skin_path_name),
      mode_(mode),
      ok_button_(control(), kHighScoresPath + "/ok", kNormalButtonStyle),
      highlighted_row_(highlighted_row),
      player_entry_(player_entry),
      player_difficulty_(player_difficulty),
      prev_button_(control(), "root/highscores_difficult/prev"),
      next_button_(control(), "root/highscores_difficult/next"),
      difficult_text_(control(), kHighScoresPath + "/difficult_text", "", lumora::lang_property_manager_id,
                      lumora::lang_property_manager_id),
      left_difficult_(kHighScoresPath + "/left_difficult", lumora::lang_property_manager_id),
      right_difficult_(kHighScoresPath + "/right_difficult", lumora::lang_property_manager_id),
      show_effect_(this, app, 0.25f),
      header_(control(), kHighScoresPath + "/header", "", lumora::lang_property_manager_id, lumora::lang_property_manager_id),
      day_header_(control(), kHighScoresPath + "/day_header", "", lumora::lang_property_manager_id,
                  lumora::lang_property_manager_id),
      player_header_(control(), kHighScoresPath + "/player_header", "", lumora::lang_property_manager_id,
                     lumora::lang_property_manager_id),
      money_header_(control(), kHighScoresPath + "/money_header", "", lumora::lang_property_manager_id,
                    lumora::lang_property_manager_id),
      // The screen opens on the table that holds the player's result.
      difficulty_(player_difficulty >= 0 && player_difficulty <= last_difficulty ? player_difficulty : 0),
      properties_(kHighScoresPath, lumora::lang_property_manager_id) {
  // Without a skin the labels stay unset and font_ stays null, which makes draw_table return at
  // once.
  lumora::Skin* skin = lumora::skin();
  if (skin) {
    ok_button_.set_text(skin->text("root/button/ok/@label"));
    out_line_text_ = skin->text(kHighScoresPath + "/@out_line");
  }
  // The size is settled in three steps: 800 by 600, replaced by the background picture's size if
  // there is one, replaced in turn by the "dimensions" property if it is set.
  math::Dimensions2I size(800, 600);
  if (auto* root = dynamic_cast<lumora::ScreenControl*>(control())) {
    root->set_background_image(ResourceManager::instance().get_image("common", "data/highscores/highscores_background"));
    if (Nimb::Image* background = root->background_image())
      size = math::Dimensions2I(background->GetWidth(), background->GetHeight());
  }
  control()->set_dimensions(properties_.get_dimensions("dimensions", size));
  // The property may name another font; otherwise the one under this screen's own path is looked
  // up.
  const std::string font_id = properties_.get_value("font", kHighScoresPath + "/font");
  font_ = skin ? skin->find_font(font_id) : nullptr;
  font_color_ = properties_.get_color("font_color", kBlack);
  selected_color_ = properties_.get_color("selected_color", kBlack);
  first_line_pos_ = properties_.get_position("first_line_pos", math::Point2I(0, 0));
  out_line_pos_ = properties_.get_position("out_line_pos", math::Point2I(0, 0));
  offset_ = properties_.get_offset("offset", math::Vector2I(0, 0));
  // The trailing underscore is part of the property's name, unlike in the keys above.
  money_offset_ = properties_.get_int("money_offset_", 100);
  ok_button_.set_on_click([this] { on_ok(); });
  if (skin) {
    // Pairs each header with its text in the skin, so a new column header needs an entry here as
    // well as in draw.
    const std::pair<lumora::TextSpotProp*, const char*> headers[] = {
        {&header_, "root/headers/@highscore_header"},
        {&day_header_, "root/headers/@highscore_day_header"},
        {&player_header_, "root/headers/@highscore_player_header"},
        {&money_header_, "root/headers/@highscore_money_header"}};
    for (const auto& h : headers)
      if (h.first->spot()) h.first->spot()->set_text(skin->text(h.second));
  }
  prev_button_.set_on_click([this] { on_prev_difficulty(); });
  next_button_.set_on_click([this] { on_next_difficulty(); });
  if (difficult_text_.spot()) difficult_text_.spot()->set_rect_alignment_hor(1);
  // The two holders left_difficult_ and right_difficult_ serve only to place these buttons; a
  // missing property gives position 0, 0 and an empty size.
  prev_button_.set_position(left_difficult_.get_position("position", math::Point2I(0, 0)));
  prev_button_.set_dimensions(left_difficult_.get_dimensions("dimensions", math::Dimensions2I(0, 0)));
  next_button_.set_position(right_difficult_.get_position("position", math::Point2I(0, 0)));
  next_button_.set_dimensions(right_difficult_.get_dimensions("dimensions", math::Dimensions2I(0, 0)));
  // Comes last because it needs difficulty_, the label and both buttons in place.
  update_difficulty();
}

HighScoresScreen::~HighScoresScreen() = default;

void HighScoresScreen::on_ok() { lumora_screen_system()->pop_screen(); }
void HighScoresScreen::on_escape() { on_ok(); }
void HighScoresScreen::on_accept() { on_ok(); }

void HighScoresScreen::on_prev_difficulty() {
  // Repeats the limit that the disabled button sets, so a direct call cannot take difficulty_
  // below 0 either.
  if (difficulty_ <= 0) return;
  --difficulty_;
  update_difficulty();
}

void HighScoresScreen::on_next_difficulty() {
  // The same guard at the upper end keeps the value passed to difficulty_name within
  // last_difficulty.
  if (difficulty_ >= last_difficulty) return;
  ++difficulty_;
  update_difficulty();
}

// Must follow every change of difficulty_, or the label and buttons would no longer match the
// table drawn. With last_difficulty 1, table 0 enables only the next button and table 1 only the
// previous one.
void HighScoresScreen::update_difficulty() {
  if (lumora::Skin* skin = lumora::skin())
    if (difficult_text_.spot())
      difficult_text_.spot()->set_text(
          skin->text(std::string("root/button/difficult/@") + difficulty_name(static_cast<unsigned>(difficulty_))));
  prev_button_.set_enabled(difficulty_ > 0);
  next_button_.set_enabled(difficulty_ < last_difficulty);
  control()->mark_dirty();
}

void HighScoresScreen::draw(Nimb::Graphics* g) {
  // The player's row and out line belong to the table of the won game's difficulty only.
  const bool own_table = difficulty_ == player_difficulty_;
  // Stands in for the player on the other tables. It keeps the extra line away only if a default
  // ScoreEntry has days -1, the value draw_table tests for.
  ScoreEntry nobody;
  // The key joins mode and difficulty name with an underscore: mode "m" and name "easy" would give
  // "m_easy". Results have to be stored under the same form to be found here.
  draw_table(g, first_line_pos_, 0, mode_ + "_" + difficulty_name(static_cast<unsigned>(difficulty_)),
             own_table ? highlighted_row_ : -1, own_table ? player_entry_ : nobody);
  for (lumora::TextSpotProp* spot : {&header_, &day_header_, &player_header_, &money_header_, &difficult_text_})
    if (spot->spot()) spot->spot()->draw(g);
}

// Draws the rows from first_line downwards and then, if needed, the player's extra line; shift
// moves both sideways by the same amount.
void HighScoresScreen::draw_table(Nimb::Graphics* g, const math::Point2I& first_line, int shift,
                                  const std::string& key, int highlighted_row, const ScoreEntry& entry) {
  if (font_ == nullptr) return;
  const ScoreTable& table = HighScores::get_table(key);
  const int ascent = font_->GetAscent();
  const Nimb::Rect no_clip;
  // Right-aligns both numbers by subtracting their text widths. With x 100, offset x 300 and money
  // offset 100, days end at x 400 and money at x 500; a days text 20 wide therefore starts at 380.
  auto draw_numbers = [&](int x, int y, const ScoreEntry& row, const Nimb::Color& color) {
    const std::wstring days = number_text(row.days);
    const std::wstring money = number_text(row.money);
    font_->DrawString(g, x + offset_.x() - font_->StringWidth(days), y, days, color, no_clip);
    font_->DrawString(g, x + offset_.x() + money_offset_ - font_->StringWidth(money), y, money, color, no_clip);
  };
  const int x = first_line.x() + shift;
  int y = first_line.y();
  // y is the top of a row, and the ascent is added to reach the text's baseline. Starting at 150
  // with offset y 30, the third row's top is at 210.
  for (int i = 0; i < table.size(); ++i) {
    const ScoreEntry& row = table.entry(i);
    // A highlighted_row of -1 matches no index, so every row then gets the plain colour.
    const Nimb::Color& color = i == highlighted_row ? selected_color_ : font_color_;
    font_->DrawString(g, x, y + ascent, to_wstring(row.name), color, no_clip);
    draw_numbers(x, y + ascent, row, color);
    y += offset_.y();
  }
  // A result that made the table has a row of 0 or more and was drawn above; days of -1 means
  // there is no result. Only a result outside the table is left for this line, with out_line_text_
  // in the name column.
  if (highlighted_row == -1 && entry.days != -1) {
    const int out_x = out_line_pos_.x() + shift;
    const int out_y = out_line_pos_.y() + ascent;
    font_->DrawString(g, out_x, out_y, out_line_text_, selected_color_, no_clip);
    draw_numbers(out_x, out_y, entry, selected_color_);
  }
}

}  // namespace green_vale
}  // namespace zorel
