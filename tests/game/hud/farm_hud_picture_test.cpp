// A day in progress on "location_1" with the whole heads-up display, drawn in software: the
// field with three plants, a bought well and two pests, the statistics panel, the dial, and
// the hint layer's hearts and floating texts. The frame is checked where the layout puts
// things and written as PNG for a person to look at (GV_PICTURES keeps it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/skins/Skin.h"
#include "game/day/FarmDayControls.h"
#include "game/day/GameScreen.h"
#include "game/farm/WaterStorage.h"
#include "game/hud/FieldControl.h"
#include "game/hud/HintLayer.h"
#include "game/hud/ItemStatControl.h"
#include "game/hud/WellControl.h"
#include "game/hud/WhetherTimeControl.h"
#include "game/farm/Water.h"
#include "game/pests/Bug.h"
#include "game/progress/CharacterSkills.h"
#include "tests/game/hud/FarmHudKit.h"
#include "tests/game/hud/FarmHudScene.h"

namespace {

namespace gv = zorel::green_vale;
using zorel::math::Point2I;

uint32_t at(Nimb::MemoryImage& image, int x, int y) { return image.GetBits()[y * image.mWidth + x]; }

}  // namespace

TEST(FarmHudPicture, DayInProgressOnLocation1) {
  hudfarm::FarmDay day;
  hudscene::busy_day(day, 3, 2, 2);
  Nimb::MemoryImage frame;
  frame.Create(800, 600);
  Nimb::Graphics g(&frame);
  day.root.draw_to(&g, 0, 0);

  gv::Farm& farm = *day.farm;
  ASSERT_NE(gv::FarmDayControls::of(farm), nullptr);
  EXPECT_EQ(gv::FarmDayControls::of(farm)->stat_panel().money_text(), L"1,250");
  EXPECT_EQ(gv::FarmDayControls::of(farm)->stat_panel().water_text(), L"7/15");
  EXPECT_EQ(gv::FarmDayControls::of(farm)->stat_panel().day_text(), std::wstring(L"1"));
  // The dial's pointer has swept the 30.2 s gone of the day's 75, clockwise.
  EXPECT_FLOAT_EQ(farm.day_length(), 75.0f);
  EXPECT_NEAR(farm.day_time_left(), 75.0f - 30.18f, 1e-2);
  EXPECT_NEAR(gv::FarmDayControls::of(farm)->dial().pointer_angle(), -(75.0f - farm.day_time_left()) / 75.0f * 6.2831855f, 1e-4);
  EXPECT_FALSE(gv::FarmDayControls::of(farm)->field().hint_layer().impl().texts().empty());
  // The panel covers the top strip: its wood, not the meadow, at the left end and under the
  // numbers; the dial stands over the field at the right.
  std::unique_ptr<Nimb::ImageLib::Image> meadow(Nimb::ImageLib::GetImage("data/game/farms/location_1", true));
  ASSERT_TRUE(meadow);
  EXPECT_NE(at(frame, 300, 2), meadow->GetBits()[2 * 800 + 300]);
  EXPECT_NE(at(frame, 749, 115), meadow->GetBits()[115 * 800 + 749]);

  const char* keep = std::getenv("GV_PICTURES");
  const std::string out = (keep ? std::string(keep) + "/" : ::testing::TempDir()) + "farm_hud_day.png";
  Nimb::ImageLib::Image file(800, 600);
  std::transform(frame.GetBits(), frame.GetBits() + 800 * 600, file.GetBits(),
                 [](uint32_t p) { return p | 0xFF000000u; });
  EXPECT_TRUE(Nimb::ImageLib::WritePNGImage(out, &file));
  std::printf("farm HUD picture: %s\n", out.c_str());
}

// The notice of a skill that grew in play reads as a sentence for one plant's name, a pest's
// and a general skill's.
TEST(SkillUpNotice, ReadsAsASentence) {
  hudfarm::FarmDay day;
  struct Case {
    const char* characteristic;
    const wchar_t* text;
  };
  const Case cases[] = {
      {"new_product_specific_romashka", L"Your Daisy plants grow faster!"},
      {"new_product_specific_romashka_2", L"Your Golden Daisy plants grow faster!"},
      {"attack_specific_snail", L"You got better at fighting snails!"},
      {"hungry", L"Your watering got better!"},
  };
  for (const Case& c : cases) {
    gv::CharacterSkills skills;
    gv::GameScreen::SkillUpControl notice(skills, c.characteristic, 0.1f);
    EXPECT_EQ(notice.text(), c.text) << c.characteristic;
  }
}

// The journal's two scroll buttons show: each of their four states has a picture in the English
// skin, as large as the layout makes the button (the list is taller than the journal late in a game).
TEST(JournalScrollButtons, ShowInEveryState) {
  hudfarm::FarmDay day;
  zorel::lumora::Skin* skin = zorel::lumora::skin();
  ASSERT_NE(skin, nullptr);
  for (const char* button : {"root/quest_screen/prev", "root/quest_screen/next"}) {
    zorel::lumora::LumoraPropertyHolder layout(button, zorel::lumora::lang_property_manager_id);
    EXPECT_EQ(layout.get_dimensions("dimensions", zorel::math::Dimensions2I(0, 0)), zorel::math::Dimensions2I(40, 40));
    for (const char* state : {"normal", "active", "selected", "disabled"}) {
      Nimb::Image* picture = skin->find_image(std::string(button) + "/" + state);
      ASSERT_NE(picture, nullptr) << button << " " << state;
      EXPECT_EQ(picture->GetWidth(), 40) << button << " " << state;
      EXPECT_EQ(picture->GetHeight(), 40) << button << " " << state;
    }
  }
}
