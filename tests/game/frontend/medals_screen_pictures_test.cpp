// The medals screen drawn with the game's own data: its heading on the sheet's top strip above
// the rows of medals, and a medal's hover text on a tag of its own (a walnut rim around light
// paper, the text inside it with room to spare), written as PNG for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/lumora/gui/StaticText.h"
#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/gui/TextTooltip.h"
#include "core/lumora/screens/ScreenCapture.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/SWDrawTable.h"
#include "game/frontend/TrophyRoomScreen.h"
#include "game/progress/Medal.h"
#include "tests/game/frontend/FrontEndPicturesKit.h"

namespace {

namespace gv = zorel::green_vale;
using frontpictures::FrontEndPictures;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

// Red, green and blue of a pixel, each within 8 of the expected colour.
void expect_colour(Nimb::MemoryImage& picture, int x, int y, uint32_t rgb) {
  const uint32_t got = picture.GetBits()[y * picture.GetWidth() + x];
  for (int shift = 0; shift < 24; shift += 8)
    EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((rgb >> shift) & 0xFF), 8)
        << "at " << x << "," << y << std::hex << " got " << got;
}

struct MedalsScreen : FrontEndPictures {
  gv::MedalList medals;
  // The tag's frame picture is an image of the common skin, as in the game.
  void SetUp() override {
    FrontEndPictures::SetUp();
    if (IsSkipped()) return;
    zorel::lumora::set_common_skin_file("xml/common_skin.xml");
    zorel::lumora::create_common_skin_and_load(resources_.get(), "Common");
    // The frame's pieces are drawn by the software scene renderer.
    Nimb::InitSWDrawTable();
  }
  // The screens and their tags go before the common skin that lends them the frame picture.
  void TearDown() override {
    if (!IsSkipped()) {
      auto& stack = app_->farm_screen_system();
      while (!stack.is_stack_empty()) {
        stack.pop_screen();
        stack.calculate();
      }
      app_->farm_screen_system().hide_tooltip();
      screen_.reset();
      zorel::lumora::release_common_skin();
    }
    FrontEndPictures::TearDown();
  }
  gv::TrophyRoomScreen& open() {
    gv::add_missing_medals(medals);
    auto screen = std::make_unique<gv::TrophyRoomScreen>(session_.get(), medals);
    gv::TrophyRoomScreen& room = *screen;
    show(std::move(screen));
    return room;
  }
};

}  // namespace

// The sheet spans 80..720 x 60..540: the heading fills a 640 x 40 strip from y 72, the rows of
// medals (72 high) stand at 130, 250 and 370, so the heading ends 18 pixels above the first row
// and the last row ends 28 pixels above the Back button at 470.
TEST_F(MedalsScreen, TheHeadingStandsOnTheSheetAboveTheMedals) {
  gv::TrophyRoomScreen& room = open();
  zorel::lumora::TextSpot* heading = room.title().spot();
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->text(), L"Your Medals");
  EXPECT_EQ(heading->position(), Point2I(80, 72));
  EXPECT_EQ(heading->dimensions(), Dimensions2I(640, 40));
  int top = 600, bottom = 0;
  for (const auto& data : room.medals()) {
    const Point2I at = data->image->position();
    EXPECT_TRUE(at.y() == 130 || at.y() == 250 || at.y() == 370) << data->medal->get_name() << " at " << at.y();
    top = std::min(top, at.y());
    bottom = std::max(bottom, at.y() + data->image->dimensions().height());
  }
  EXPECT_EQ(top, 130);
  EXPECT_EQ(bottom, 442);
  EXPECT_LT(bottom, room.back_button().position().y());
  shoot(room, "medals_screen");
}

// A medal's hover text: the text stands 10 pixels in from the tag's sides and 7 from its top
// and bottom; the tag is opaque, its 4-pixel rim walnut (138, 90, 46) and its face light paper
// (255, 251, 238), whatever medal lies under it.
TEST_F(MedalsScreen, AMedalsHoverTextStandsOnATagOfItsOwn) {
  gv::TrophyRoomScreen& room = open();
  std::shared_ptr<zorel::lumora::Tooltip> tip;
  for (const auto& data : room.medals())
    if (data->medal->get_name() == "bouqet_medal") tip = data->image->tooltip();
  auto* text_tip = dynamic_cast<zorel::lumora::TextTooltip*>(tip.get());
  ASSERT_NE(text_tip, nullptr);
  EXPECT_EQ(text_tip->text(), L"Florist's Ribbon: sell 10 bouquets.");
  EXPECT_EQ(tip->border_left(), 12.0f);
  EXPECT_EQ(tip->border_bottom(), 12.0f);
  ASSERT_NE(tip->prepared_pieces(), nullptr) << "the tag has no frame picture";
  const zorel::lumora::StaticText* text = text_tip->text_control();
  EXPECT_EQ(text->position(), Point2I(10, 7));
  const Dimensions2I size = tip->dimensions();
  EXPECT_EQ(size.width(), text->dimensions().width() + 20);
  EXPECT_EQ(size.height(), text->dimensions().height() + 14);

  // The tag alone, over a black canvas: rim at its left edge, face just inside the rim.
  Nimb::MemoryImage tag;
  tag.Create(size.width(), size.height());
  Nimb::Graphics g(&tag);
  g.SetColor(Nimb::Color(0, 0, 0, 255));
  g.FillRect(0, 0, size.width(), size.height());
  tip->on_draw(&g);
  expect_colour(tag, 1, size.height() / 2, 0x8A5A2E);
  expect_colour(tag, 6, size.height() / 2, 0xFFFBEE);
  expect_colour(tag, size.width() / 2, 5, 0xFFFBEE);

  // The room with the pointer resting on the ribbon (559..631 x 250..322), for a person to look at.
  app_->farm_screen_system().show_tooltip_at(tip, 595, 286);
  std::unique_ptr<Nimb::MemoryImage> face(zorel::lumora::create_screen_image(&room));
  ASSERT_TRUE(face);
  Nimb::Graphics over(face.get());
  over.Translate(tip->position().x(), tip->position().y());
  tip->on_draw(&over);
  over.Translate(text->position().x(), text->position().y());
  const_cast<zorel::lumora::StaticText*>(text)->on_draw(&over);
  write_png(*face, "medals_screen_hover");
}

// Wherever the pointer rests on a medal, its tag stands centred above the medal, its bottom 4
// pixels clear of the medal's top, so the tag never hides the medal it names; above the first
// row (y 130) even a three-line tag stays inside the window.
TEST_F(MedalsScreen, AMedalsTagStandsAboveTheMedalInsideTheWindow) {
  // The game's window, which also sets the tags' text width (a third of it).
  app_->mWidth = 800;
  app_->mHeight = 600;
  gv::TrophyRoomScreen& room = open();
  for (const auto& data : room.medals()) {
    std::shared_ptr<zorel::lumora::Tooltip> tip = data->image->tooltip();
    ASSERT_NE(tip, nullptr);
    const Point2I medal = data->image->absolute_position();
    const Dimensions2I medal_size = data->image->dimensions();
    for (const Point2I& pointer : {Point2I(medal.x() + medal_size.width() / 2, medal.y() + 10),
                                   Point2I(medal.x() + 20, medal.y() + medal_size.height() - 10)}) {
      app_->farm_screen_system().show_tooltip_at(tip, pointer.x(), pointer.y());
      const Point2I at = tip->position();
      const Dimensions2I size = tip->dimensions();
      const std::string name = data->medal->get_name();
      EXPECT_EQ(at.y() + size.height(), medal.y() - 4) << name;
      EXPECT_NEAR(at.x() + size.width() / 2, medal.x() + medal_size.width() / 2, 1) << name;
      EXPECT_GE(at.y(), 0) << name;
      EXPECT_GE(at.x(), 0) << name;
      EXPECT_LE(at.x() + size.width(), 800) << name;
      app_->farm_screen_system().hide_tooltip();
    }
  }
}
