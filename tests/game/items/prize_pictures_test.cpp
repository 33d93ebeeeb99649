// The bundled prize pictures on the field: drawn centred on their points, and a click counts
// on the art itself (a coin's transparent corners do not). The drawn scene is written to
// prize_pictures.png beside the test program for a look.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"
#include "game/items/DroppedItem.h"
#include "tests/game/items/ItemDataKit.h"

using namespace zorel::green_vale;
using zorel::math::Point2I;

namespace {

const std::string prize_folder = std::string(GV_SOURCE_DIR) + "/data/data/prize_items/";

std::unique_ptr<Nimb::MemoryImage> bundled(const std::string& name) {
  std::unique_ptr<Nimb::ImageLib::Image> file(Nimb::ImageLib::GetImage(prize_folder + name + ".png", false));
  if (!file) return nullptr;
  auto image = std::make_unique<Nimb::MemoryImage>();
  image->Create(file->GetWidth(), file->GetHeight());
  image->SetBits(file->GetBits(), file->GetWidth(), file->GetHeight());
  return image;
}

TEST(PrizePictures, AreDrawnOnTheirPointsAndHitOnTheArtOnly) {
  if (!std::filesystem::exists(prize_folder + "gold_coin.png")) GTEST_SKIP() << "the data pipeline has not run";
  farmtest::CommonTree tree(
      "<dropped_items><dropped_item_folder dropped_items_folder=\"data/prize_items/\" />"
      "<gold_coin image=\"gold_coin\" value=\"5\" /><water_jug image=\"water_jug\" value=\"5\" />"
      "<exp_star image=\"exp_star\" value=\"10\" /></dropped_items>");
  hudtest::Pictures pictures;
  const char* names[] = {"gold_coin", "water_jug", "exp_star"};
  for (const char* name : names) pictures.add(std::string("data/prize_items/") + name, bundled(name));

  Nimb::MemoryImage field;
  field.Create(180, 70);
  std::vector<uint32_t> grass(180 * 70, 0xFF8CC858u);
  field.SetBits(grass.data(), 180, 70);
  Nimb::Graphics g(&field);
  std::vector<std::unique_ptr<DroppedItem>> prizes;
  for (int i = 0; i < 3; ++i) {
    prizes.push_back(std::make_unique<DroppedItem>());
    prizes.back()->load(names[i]);
    prizes.back()->move_to(Point2I(35 + 55 * i, 35));
    prizes.back()->draw(&g);
  }
  // The coin: its centre is art, its top-left corner is not, although it lies in the picture.
  DroppedItem& coin = *prizes[0];
  EXPECT_TRUE(coin.hit_test(Point2I(35, 35)));
  const int w = bundled("gold_coin")->GetWidth(), h = bundled("gold_coin")->GetHeight();
  EXPECT_FALSE(coin.hit_test(Point2I(35 - w / 2, 35 - h / 2)));
  EXPECT_FALSE(coin.hit_test(Point2I(35 - w / 2 + w, 35)));  // one past the right edge
  // The drawn centre shows the art, not the grass.
  EXPECT_NE(field.GetBits()[35 * 180 + 35], 0xFF8CC858u);

  Nimb::ImageLib::Image out(180, 70);
  std::memcpy(out.GetBits(), field.GetBits(), sizeof(uint32_t) * 180 * 70);
  EXPECT_TRUE(Nimb::ImageLib::WritePNGImage(
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "prize_pictures.png").string(), &out));
}

}  // namespace
