// The front end's text buttons stand on their pictures: with the game's own data each button of
// the main menu, the new-or-continue choice, the pace choice and the best gardeners' OK shows
// its style's picture at its top-left corner, under the label. The pixels are compared with the
// picture file itself at the two rounded ends of the button, where no label reaches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/screens/ScreenCapture.h"
#include "engine/gfx/MemoryImage.h"
#include "game/frontend/HighScoresScreen.h"
#include "game/frontend/MainMenuScreen.h"
#include "game/frontend/NewOrContinueGameScreen.h"
#include "game/frontend/SelectDifficultScreen.h"
#include "tests/game/frontend/FrontEndPicturesKit.h"

namespace {

namespace gv = zorel::green_vale;
using frontpictures::FrontEndPictures;

struct ButtonCase {
  const char* name;
  zorel::lumora::StringButton* button;
  const char* picture;
};

uint32_t pixel_at(const Nimb::MemoryImage& image, int x, int y) {
  return const_cast<Nimb::MemoryImage&>(image).GetBits()[y * image.GetWidth() + x];
}

// Opaque, and each colour channel within one step of the other's (blits round).
bool same_colour(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d < -1 || d > 1) return false;
  }
  return (a >> 24) == 0xFF && (b >> 24) == 0xFF;
}

class ButtonPictures : public FrontEndPictures {
 protected:
  // Each button's picture lies at the button's place in the screen's own picture: the left and
  // right ends, halfway down, show the picture's pixels (it is opaque there, and the widest
  // label, "Best Gardeners", leaves sixteen pixels at each end).
  void expect_pictures(zorel::lumora::BasicScreen& screen, const std::vector<ButtonCase>& cases) {
    std::unique_ptr<Nimb::MemoryImage> face(zorel::lumora::create_screen_image(&screen));
    ASSERT_TRUE(face);
    for (const ButtonCase& c : cases) {
      SCOPED_TRACE(c.name);
      std::unique_ptr<Nimb::MemoryImage> picture = frontpictures::load_picture(c.picture);
      ASSERT_TRUE(picture) << c.picture;
      const zorel::math::Point2I at = c.button->position();
      const int mid = picture->GetHeight() / 2;
      for (int x : {4, picture->GetWidth() - 5}) {
        const uint32_t expected = pixel_at(*picture, x, mid);
        ASSERT_EQ(expected >> 24, 0xFFu) << "the picture is opaque at " << x << "," << mid;
        const uint32_t shown = pixel_at(*face, at.x() + x, at.y() + mid);
        EXPECT_TRUE(same_colour(shown, expected)) << std::hex << shown << " for " << expected << " at " << std::dec << x;
      }
    }
  }
};

}  // namespace

TEST_F(ButtonPictures, TheMainMenu) {
  session_->set_user(session_->get_user_list().create_user("Wren"));
  show(std::make_unique<gv::MainMenuScreen>(session_.get()));
  auto& menu = dynamic_cast<gv::MainMenuScreen&>(*screen_);
  const char* const kMenu = "data/skin/button_styles/menu/normal";
  expect_pictures(menu, {{"adventure", &menu.adventure_button(), kMenu},
                         {"options", &menu.options_button(), kMenu},
                         {"highscores", &menu.highscores_button(), kMenu},
                         {"trophy_room", &menu.trophy_room_button(), kMenu},
                         {"exit", &menu.exit_button(), kMenu},
                         {"version", &menu.version_button(), "data/skin/button_styles/version/normal"}});
  write_png(*std::unique_ptr<Nimb::MemoryImage>(zorel::lumora::create_screen_image(&menu)), "main_menu");
}

TEST_F(ButtonPictures, TheNewOrContinueChoice) {
  show(std::make_unique<gv::NewOrContinueGameScreen>(session_.get(), [](gv::NewOrContinueGameScreen::Result) {}));
  auto& dialog = dynamic_cast<gv::NewOrContinueGameScreen&>(*screen_);
  const char* const kNormal = "data/skin/button_styles/normal/normal";
  expect_pictures(dialog, {{"new_game", &dialog.new_game_button(), kNormal},
                           {"continue_game", &dialog.continue_game_button(), kNormal},
                           {"load", &dialog.load_button(), kNormal},
                           {"return", &dialog.return_button(), kNormal}});
  shoot(dialog, "new_or_continue");
}

TEST_F(ButtonPictures, ThePaceChoice) {
  session_->set_user(session_->get_user_list().create_user("Wren"));
  show(std::make_unique<gv::SelectDifficultScreen>(session_.get()));
  auto& dialog = dynamic_cast<gv::SelectDifficultScreen&>(*screen_);
  const char* const kNormal = "data/skin/button_styles/normal/normal";
  expect_pictures(dialog, {{"casual", &dialog.casual_button(), kNormal}, {"hardcore", &dialog.hardcore_button(), kNormal}});
  shoot(dialog, "pace");
}

TEST_F(ButtonPictures, TheBestGardenersOk) {
  show(std::make_unique<gv::HighScoresScreen>(app_.get(), "adventure", -1, gv::ScoreEntry()));
  auto& table = dynamic_cast<gv::HighScoresScreen&>(*screen_);
  expect_pictures(table, {{"ok", &table.ok_button(), "data/skin/button_styles/normal/normal"}});
  shoot(table, "high_scores_ok");
}
