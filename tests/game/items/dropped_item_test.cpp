// Prizes on the field: their configuration, the reach of a click and the pixel test of their
// picture, and the message for a missing picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/items/DroppedItem.h"
#include "platform/MessageBox.h"
#include "tests/game/items/ItemDataKit.h"
#include "tests/game/support/PlainGameServices.h"

using namespace zorel::green_vale;
using zorel::math::Point2I;

namespace {

// A 10 x 8 picture, opaque but for its top-left 3 x 3 corner and one pixel of alpha 1.
std::unique_ptr<Nimb::MemoryImage> prize_picture() {
  std::vector<uint32_t> pixels(80, 0xFF336699u);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) pixels[static_cast<size_t>(y * 10 + x)] = 0x00FFFFFFu;
  pixels[7 * 10 + 9] = 0x01000000u;
  auto image = std::make_unique<Nimb::MemoryImage>();
  image->Create(10, 8);
  image->SetBits(pixels.data(), 10, 8);
  return image;
}

struct Prizes : ::testing::Test {
  farmtest::CommonTree tree{
      "<dropped_items><dropped_item_folder dropped_items_folder=\"prizes/\" />"
      "<coin_d image=\"coin\" value=\"5\" /><lost_d image=\"nothing_here\" value=\"2\" /></dropped_items>"};
  hudtest::Pictures pictures;
  std::vector<platform::MessageBoxRequest> boxes;
  // A prize's error goes to the program's services, which show it in the message box.
  plainservices::PlainGameServices program;
  void SetUp() override {
    zorel::green_vale::GameServices::install(&program);
    pictures.add("prizes/coin", prize_picture());
    platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& box) {
      boxes.push_back(box);
      return 1;
    });
  }
  void TearDown() override {
    platform::SetMessageBoxHandler(nullptr);
    zorel::green_vale::GameServices::install(nullptr);
  }
};

TEST_F(Prizes, TakeTheirPictureAndValueFromConfiguration) {
  DroppedItem coin;
  coin.load("coin_d");
  EXPECT_STREQ(coin.name(), "coin_d");
  EXPECT_STREQ(coin.kind(), "dropped_item");
  EXPECT_EQ(coin.value(), 5);
  EXPECT_EQ(coin.amount(), 5);
  EXPECT_EQ(coin.image_name(), "coin");
  EXPECT_EQ(coin.pick_radius(), 20);
  EXPECT_FALSE(coin.is_on_top());
  EXPECT_EQ(coin.buy_price(), 0);
  EXPECT_EQ(coin.create_icon(), nullptr);
  EXPECT_TRUE(boxes.empty());
  coin.move_to(Point2I(50, 70));
  EXPECT_EQ(coin.draw_order(), 70);
  auto copy = std::static_pointer_cast<DroppedItem>(coin.clone());
  EXPECT_EQ(copy->value(), 5);
  EXPECT_EQ(copy->position(), Point2I(0, 0));
}

TEST_F(Prizes, APrizeWithoutConfigurationUsesTheDefaultFolderAndValueZero) {
  farmtest::CommonTree bare;
  DroppedItem prize;
  prize.load("unknown_d");
  EXPECT_EQ(prize.value(), 0);
  EXPECT_EQ(prize.image_name(), "");
  EXPECT_EQ(bare.value("root/dropped_items/dropped_item_folder", "dropped_items_folder"), "data/prize_items/");
}

TEST_F(Prizes, AMissingPictureIsReportedByTheName) {
  DroppedItem lost;
  lost.load("lost_d");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "lost_d");
  EXPECT_EQ(boxes[0].title, "Error");
  EXPECT_EQ(boxes[0].flags, platform::MB_OK);
  EXPECT_FALSE(lost.hit_test(Point2I(0, 0)));  // no skin here: no picture at all
}

TEST_F(Prizes, OnlyOpaquePixelsOfTheDrawnPictureAreHit) {
  DroppedItem coin;
  coin.load("coin_d");
  coin.move_to(Point2I(100, 100));  // drawn from (95, 96) to (104, 103)
  struct Case {
    Point2I point;
    bool hit;
  } cases[] = {
      {Point2I(95, 96), false},   // the transparent corner
      {Point2I(97, 98), false},   // its last pixel
      {Point2I(98, 96), true},    // right of it
      {Point2I(95, 99), true},    // below it
      {Point2I(104, 96), true},   // top-right
      {Point2I(95, 103), true},   // bottom-left
      {Point2I(104, 103), true},  // the faint pixel: any alpha counts
      {Point2I(103, 103), true},
      {Point2I(105, 100), false}, // one past the right edge
      {Point2I(100, 104), false}, // one past the bottom edge
      {Point2I(94, 100), false},  // one short of the left edge
      {Point2I(100, 95), false},  // one short of the top edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.point.x()) + "," + std::to_string(c.point.y()));
    EXPECT_EQ(coin.hit_test(c.point), c.hit);
  }
}

TEST_F(Prizes, TheOnTopFlagIsSetBySet) {
  DroppedItem coin;
  coin.load("coin_d");
  coin.set(true);
  EXPECT_TRUE(coin.is_on_top());
  coin.set_on_top(false);
  EXPECT_FALSE(coin.is_on_top());
}

}  // namespace
