// Every text button of the game's own data shows its label inside its picture with room to
// spare: a label leaves at least a quarter of the picture's height clear at each end (11
// pixels on the 44-pixel buttons, 13 on the 52-pixel menu buttons), so no label runs into the
// rounded ends. Each case names the button's layout node, the style its screen gives it (a
// node's own "button_style" wins, as for every button) and the text it shows; the widths come
// from the fonts, texts and pictures the build made.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "engine/base/StringUtil.h"
#include "engine/gfx/ImageFont.h"
#include "engine/res/ImageLib.h"
#include "tests/game/data/GameDataKit.h"
#include "tests/engine/gfx/FontTestSupport.h"

namespace {

namespace fs = std::filesystem;

using gamedata::kData;

// One row of the table. Only the node and the text are used as they stand: the style is a
// fallback, read when the node has no "button_style" of its own. The members point at string
// literals, so the copies gtest takes of a row stay valid for the whole run.
struct LabelCase {
  const char* node;
  const char* style;
  const char* text;  // record/@attribute in the texts
};

// Layout records, not fonts: the test reads "normal_font" from whichever of them applies to get
// the font id.
const char* const kMenu = "root/button_styles/menu";
const char* const kNormal = "root/button_styles/normal";
const char* const kSmall = "root/button_styles/normal_small";

// A button that can show more than one text needs a row for each, as continue_day_screen/cancel
// has for its label and its village_label. Cases are named by their position here, so a row put in
// the middle renumbers those after it.
const LabelCase kCases[] = {
    {"root/main_menu/adventure", kMenu, "root/button/game_adventure/@label"},
    {"root/main_menu/options", kMenu, "root/button/options/@label"},
    {"root/main_menu/highscores", kMenu, "root/button/menu_highscores/@label"},
    {"root/main_menu/trophy_room", kMenu, "root/button/menu_trophy_room/@label"},
    {"root/main_menu/exit", kMenu, "root/button/menu_exit/@label"},
    {"root/continue_day_screen/cancel", "root/button/normal", "root/button/cancel_day/@label"},
    {"root/continue_day_screen/cancel", "root/button/normal", "root/button/cancel_day/@village_label"},
    {"root/new_or_continue_game/new_game", kNormal, "root/button/new_game/@label"},
    {"root/new_or_continue_game/continue_game", kNormal, "root/button/continue_game/@label"},
    {"root/new_or_continue_game/load", kNormal, "root/button/menu_load/@label"},
    {"root/new_or_continue_game/return", kNormal, "root/button/return/@label"},
    {"root/message_screen/ok", kNormal, "root/button/ok/@label"},
    {"root/message_screen/yes", kNormal, "root/button/yes/@label"},
    {"root/message_screen/no", kNormal, "root/button/no/@label"},
    {"root/select_user/ok", kNormal, "root/button/ok/@label"},
    {"root/select_user/new", kNormal, "root/button/new_user/@label"},
    {"root/select_user/delete", kNormal, "root/button/delete/@label"},
    {"root/new_user/ok", kNormal, "root/button/ok/@label"},
    {"root/new_user/cancel", kNormal, "root/button/cancel/@label"},
    {"root/screens/load_game/back", kNormal, "root/button/back/@label"},
    {"root/screens/save_game/back", kNormal, "root/button/back/@label"},
    {"root/screens/select_difficult_screen/casual", kNormal, "root/button/difficult/@casual"},
    {"root/screens/select_difficult_screen/hardcore", kNormal, "root/button/difficult/@hardcore"},
    {"root/controls/buy_water/buy", kNormal, "root/button/buy_water/@label"},
    {"root/controls/buy_water/buy_all", kNormal, "root/button/buy_water_all/@label"},
    {"root/controls/buy_water/exit", kNormal, "root/button/buy_water_exit/@label"},
    {"root/shop_screen_farm/sell_products/sell", kNormal, "root/button/shop/sell/@label"},
    {"root/shop_screen_farm/sell_products/sell_all", kNormal, "root/button/shop/sell_all/@label"},
    {"root/game_menu/options", kNormal, "root/button/game_menu_options/@label"},
    {"root/game_menu/back", kNormal, "root/button/game_menu_back/@label"},
    {"root/screens/gain_medal_screen/back", kNormal, "root/button/game_menu_back/@label"},
    {"root/game_menu/save", kNormal, "root/button/game_menu_save/@label"},
    {"root/game_menu/load", kNormal, "root/button/game_menu_load/@label"},
    {"root/game_menu/quest", kNormal, "root/button/game_menu_quest/@label"},
    {"root/game_menu/exit", kNormal, "root/button/game_menu_exit/@label"},
    {"root/level_up/level_up_button", kSmall, "root/button/level_up/@label"},
    {"root/level_up/ok", kSmall, "root/button/ok/@label"},
    {"root/quest_screen/ok", kNormal, "root/button/ok/@label"},
    {"root/highscores/ok", kNormal, "root/button/ok/@label"},
    {"root/town_screen/to_global_map", kNormal, "root/button/town_to_global_map/@label"},
    {"root/town_screen/shop_screen_farm", kNormal, "root/button/shop_screen_farm/@label"},
    {"root/quest_dialog/ok", kNormal, "root/button/ok/@label"},
    {"root/first_comics/ok", kNormal, "root/button/continue_game/@label"},
    {"root/shop_screen_farm/start_day", kNormal, "root/button/start_new_day/@label"},
    {"root/shop_screen_farm/to_town", kNormal, "root/button/to_town_from_shop/@label"},
    {"root/options/credits", kNormal, "root/button/credits/@label"},
    {"root/options/ok", kNormal, "root/button/ok/@label"},
    {"root/trophy_room_screen/back", kNormal, "root/button/back/@label"},
    {"root/bouquets_screen/exit", kNormal, "root/button/back/@label"},
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of LabelCase.
// It puts the node and text in a failure report, where the case's own name is only a number.
void PrintTo(const LabelCase& c, std::ostream* out) { *out << c.node << " showing " << c.text; }

class ButtonLabels : public ::testing::TestWithParam<LabelCase> {
 protected:
  // Runs once before the first case, so the two XML files and the manifest are read once and not
  // for each row. The cases share the result and only read it.
  static void SetUpTestSuite() { data_ = std::make_unique<gamedata::LayoutAndTexts>(); }
  static void TearDownTestSuite() { data_.reset(); }
  // A skip raised here keeps the test body from running. One font descriptor stands for the whole
  // set of built files.
  void SetUp() override {
    if (!fs::exists(kData / "data" / "fonts" / "sans_bold_20.txt")) GTEST_SKIP() << "the data pipeline has not made the fonts";
  }

  static std::unique_ptr<gamedata::LayoutAndTexts> data_;
};

std::unique_ptr<gamedata::LayoutAndTexts> ButtonLabels::data_;

// Follows one row from its text to a width in pixels: node to style, style to font id, id to
// descriptor through the manifest, then the measured label against the node's picture. Each link
// is asserted before the next one uses it.
TEST_P(ButtonLabels, TheLabelLeavesAQuarterOfTheHeightAtEachEnd) {
  const LabelCase& c = GetParam();
  // A wrong path and a missing record both come back as "", so this stops a mistyped row from
  // being measured as an empty label.
  const std::string label = data_->text(c.text);
  ASSERT_FALSE(label.empty()) << c.text;

  std::string style = data_->layout_value(c.node, "button_style");
  if (style.empty()) style = c.style;
  const std::string font_id = data_->layout_value(style, "normal_font");
  // An id the manifest lacks gives an empty path, which does not exist, so the assert below covers
  // that as well as a descriptor missing from disk.
  const fs::path descriptor = data_->font_file(font_id);
  ASSERT_TRUE(fs::exists(descriptor)) << style << " names font " << font_id;
  // Declared before the font, which is given its address, so that it is destroyed after it.
  fonttest::TestHost host;
  Nimb::ImageFont font(&host, descriptor.string());
  ASSERT_TRUE(font.IsLoaded()) << descriptor;

  // The picture comes from the node itself, not from its style, and is named relative to the data
  // folder without its extension.
  const std::string back = data_->layout_value(c.node, "back_image");
  ASSERT_FALSE(back.empty()) << c.node;
  std::unique_ptr<Nimb::ImageLib::Image> picture(Nimb::ImageLib::GetImage((kData / (back + ".png")).string(), true));
  ASSERT_TRUE(picture) << back;

  const int width = font.StringWidth(Nimb::StringToWString(label));
  // Halving drops an odd pixel, so the narrower side is the one judged. On a picture 150 wide and
  // 44 high, a label of 128 leaves 22 / 2 = 11 and passes (44 >= 44), while one of 129 leaves 21 /
  // 2 = 10 and fails (40 < 44).
  const int clear = (picture->GetWidth() - width) / 2;
  // Multiplying the gap keeps the quarter exact: for a height of 46, 46 / 4 would round down to 11
  // and let 11 pass, but 4 * 11 = 44 is under 46, so 12 is needed.
  EXPECT_GE(4 * clear, picture->GetHeight())
      << "\"" << label << "\" is " << width << " pixels wide on the " << picture->GetWidth() << "x" << picture->GetHeight()
      << " picture of " << c.node << " (" << font_id << ")";
}

// The index serves as the name because gtest wants unique names of letters, digits and
// underscores, and node paths hold slashes and can repeat.
INSTANTIATE_TEST_SUITE_P(GameData, ButtonLabels, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LabelCase>& info) { return std::to_string(info.index); });

}  // namespace
