// The farm shop screen's buttons along the window's foot ("To the village", "Start day") lie
// over the field: on every farm, each power-up's picture as it stands there (its spot moved by
// its picture offset, one frame of its standing picture) keeps clear of them, so that a person
// sees the power-up bought or on offer. At Amberhill, Gullhaven and Glimmerdeep "Start day"
// hid the altar. The bed buttons (centred 20 pixels below a bed picture's centre) keep clear of
// them too: the last beds' "Build bed" reached 2 pixels into "Start day". No power-up's Buy
// panel covers a plant that the farm sells, or what it grows into, on any bed: at Gullhaven
// and Glimmerdeep the clock's covered the first bed's plant tops.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/res/ImageLib.h"
#include "tests/game/data/GameDataKit.h"

namespace shop_buttons_test {

namespace {

using gamedata::kData;
using Manager = zorel::lumora::LumoraPropertyManager;

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool meets(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.x << "," << b.y << ") " << b.w << "x" << b.h;
}

// "a; b" as two numbers.
void pair_of(const std::string& text, int& a, int& b) {
  char sep = 0;
  std::istringstream(text) >> a >> sep >> b;
}

struct ShopButtons : ::testing::TestWithParam<int> {
  static void SetUpTestSuite() {
    farms_ = std::make_unique<Manager>();
    farms_->load((kData / "xml" / "properties.xml").string());
    data_ = std::make_unique<gamedata::LayoutAndTexts>();
  }
  static void TearDownTestSuite() {
    farms_.reset();
    data_.reset();
  }
  static Box button(const std::string& name) {
    Box b;
    const std::string record = "root/shop_screen_farm/" + name;
    pair_of(data_->layout_value(record, "position"), b.x, b.y);
    pair_of(data_->layout_value(record, "dimensions"), b.w, b.h);
    return b;
  }
  static std::string farm_value(const std::string& record, const std::string& attribute) {
    return gamedata::LayoutAndTexts::value(*farms_, record, attribute);
  }
  // A picture of the manifest ("root/obstacles/ridge_bed") standing at x, y; 0 x 0 when missing.
  static Box picture_at(const std::string& id, int x, int y) {
    std::smatch found;
    const std::regex entry("<Image id=\"" + id + "\" path=\"([^\"]+)\"");
    if (!std::regex_search(data_->manifest, found, entry)) return {x, y, 0, 0};
    std::unique_ptr<Nimb::ImageLib::Image> picture(
        Nimb::ImageLib::GetImage((kData / (found[1].str() + ".png")).string(), true));
    return picture ? Box{x, y, picture->GetWidth(), picture->GetHeight()} : Box{x, y, 0, 0};
  }
  struct Bed {
    std::string record, plant;  // the plant it holds for good, else ""
    Box picture;
    int centre_x = 0, centre_y = 0;  // of the bed's ground, where its plant stands
  };
  static std::vector<Bed> beds(int farm) {
    std::vector<Bed> out;
    for (const char* list : {"at_start", "not_installed"}) {
      const std::string holder = "root/locations/location_" + std::to_string(farm) + "/farm/ridges/" + list;
      const int count = std::atoi(farm_value(holder, "ridges_count").c_str());
      for (int n = 1; n <= count; ++n) {
        Bed bed;
        bed.record = holder + "/ridge_" + std::to_string(n);
        bed.plant = farm_value(bed.record, "veg_name");
        int x = 0, y = 0, ox = 0, oy = 0, w = 0, h = 0;
        pair_of(farm_value(bed.record, "position"), x, y);
        pair_of(farm_value(bed.record, "image_offset"), ox, oy);
        pair_of(farm_value(bed.record, "dimensions"), w, h);
        bed.picture = picture_at("root/obstacles/" + farm_value(bed.record, "image"), x + ox, y + oy);
        bed.centre_x = x + w / 2;
        bed.centre_y = y + h / 2;
        out.push_back(bed);
      }
    }
    return out;
  }
  // The plants the farm sells and all they grow into.
  static std::vector<std::string> plants(int farm) {
    const std::string file =
        gamedata::read_file(kData / "xml" / "locations" / ("location_" + std::to_string(farm) + ".xml"));
    std::smatch found;
    std::regex_search(file, found, std::regex("<buy_vegetation_set vegetations=\"([^\"]*)\""));
    std::vector<std::string> out;
    std::istringstream sold(found[1].str());
    for (std::string plant; std::getline(sold, plant, ';');)
      for (; !plant.empty(); plant = farm_value("root/vegetations/" + plant, "upgrade_to_vegetation"))
        out.push_back(plant);
    return out;
  }
  // Where a plant stands on a bed: its picture at the bed's centre plus the plant's offset.
  static Box plant_on(const Bed& bed, const std::string& plant) {
    int dx = 0, dy = 0;
    pair_of(farm_value("root/vegetations/" + plant, "image_offset"), dx, dy);
    return picture_at("root/vegetations/" + plant, bed.centre_x + dx, bed.centre_y + dy);
  }
  static std::unique_ptr<Manager> farms_;
  static std::unique_ptr<gamedata::LayoutAndTexts> data_;
};

std::unique_ptr<Manager> ShopButtons::farms_;
std::unique_ptr<gamedata::LayoutAndTexts> ShopButtons::data_;

TEST_P(ShopButtons, NoPowerUpStandsUnderTheScreensButtons) {
  const std::string farm = "root/shop/location_" + std::to_string(GetParam());
  const Box buttons[] = {button("to_town"), button("start_day")};
  ASSERT_GT(buttons[1].w, 0) << "no Start day in the layout";
  int seen = 0;
  for (const char* kind : {"owl", "altar", "neptun", "horn", "clock"}) {
    const std::string record = farm + "/" + kind;
    if (farm_value(record, "position").empty()) continue;
    SCOPED_TRACE(kind);
    ++seen;
    const std::string stand = record + "/levels/level_1/animations/stand";
    const std::string path = farm_value(stand, "anim_image");
    std::unique_ptr<Nimb::ImageLib::Image> picture(Nimb::ImageLib::GetImage((kData / (path + ".png")).string(), true));
    if (!picture) GTEST_SKIP() << "the data pipeline has not made " << path;
    const int cols = std::stoi(farm_value(stand, "cols")), rows = std::stoi(farm_value(stand, "rows"));
    int dx = 0, dy = 0;
    Box at;
    pair_of(farm_value(record, "position"), at.x, at.y);
    pair_of(farm_value(stand, "image_offset"), dx, dy);
    at = {at.x + dx, at.y + dy, picture->GetWidth() / cols, picture->GetHeight() / rows};
    for (const Box& b : buttons) EXPECT_FALSE(at.meets(b)) << kind << " at " << at << " under the button at " << b;
  }
  // Amberhill sells the owl and the altar, the coast and the cave all five.
  EXPECT_EQ(seen, GetParam() < 3 ? 0 : GetParam() == 3 ? 2 : 5);
}

// The largest of the bed buttons' backs (Plant, Sell plant, Build bed); 0 x 0 before the data
// pipeline made them.
void bed_button_size(const gamedata::LayoutAndTexts& data, int farm, int& w, int& h) {
  const std::string bed_buttons =
      "root/locations/location_" + std::to_string(farm) + "/shop_control/click_obj_buttons/ridges";
  w = h = 0;
  for (const char* back : {"buy_veg_img", "sell_veg_img", "buy_rig_img"}) {
    std::unique_ptr<Nimb::ImageLib::Image> picture(
        Nimb::ImageLib::GetImage((kData / (data.layout_value(bed_buttons, back) + ".png")).string(), true));
    if (!picture) {
      w = h = 0;
      return;
    }
    w = std::max(w, picture->GetWidth());
    h = std::max(h, picture->GetHeight());
  }
}

TEST_P(ShopButtons, NoBedButtonMeetsTheScreensButtons) {
  const Box buttons[] = {button("to_town"), button("start_day")};
  int w = 0, h = 0;
  bed_button_size(*data_, GetParam(), w, h);
  if (w == 0) GTEST_SKIP() << "the data pipeline has not made the bed buttons";
  for (const Bed& bed : beds(GetParam())) {
    ASSERT_GT(bed.picture.w, 0) << bed.record;
    if (!bed.plant.empty()) continue;  // its plant stays for good: no button under it
    const Box under{bed.picture.x + bed.picture.w / 2 - w / 2, bed.picture.y + bed.picture.h / 2 + 20, w, h};
    for (const Box& b : buttons)
      EXPECT_FALSE(under.meets(b)) << bed.record << "'s button at " << under << " meets " << b;
  }
}

// Each bed's button (Plant, Sell plant or Build bed) stands under its bed at the same time as
// its neighbours' do: two of them never overlap, so none covers another's label or price.
TEST_P(ShopButtons, NoTwoBedButtonsOverlap) {
  int w = 0, h = 0;
  bed_button_size(*data_, GetParam(), w, h);
  if (w == 0) GTEST_SKIP() << "the data pipeline has not made the bed buttons";
  std::vector<std::pair<std::string, Box>> unders;
  for (const Bed& bed : beds(GetParam())) {
    if (!bed.plant.empty()) continue;
    unders.push_back({bed.record, Box{bed.picture.x + bed.picture.w / 2 - w / 2,
                                      bed.picture.y + bed.picture.h / 2 + 20, w, h}});
  }
  for (size_t i = 0; i < unders.size(); ++i)
    for (size_t j = i + 1; j < unders.size(); ++j)
      EXPECT_FALSE(unders[i].second.meets(unders[j].second))
          << unders[i].first << "'s button at " << unders[i].second << " meets " << unders[j].first << "'s at "
          << unders[j].second;
}

TEST_P(ShopButtons, NoPowerUpPanelCoversAPlant) {
  const std::string panels =
      "root/locations/location_" + std::to_string(GetParam()) + "/shop_control/click_obj_buttons/";
  const std::vector<std::string> sold = plants(GetParam());
  ASSERT_FALSE(sold.empty());
  std::vector<std::pair<std::string, Box>> grown;  // "plant on bed", where it stands
  for (const Bed& bed : beds(GetParam()))
    for (const std::string& plant : bed.plant.empty() ? sold : std::vector<std::string>{bed.plant}) {
      grown.push_back({plant + " on " + bed.record, plant_on(bed, plant)});
      ASSERT_GT(grown.back().second.w, 0) << grown.back().first;
    }
  for (const char* kind : {"owl", "altar", "neptun", "horn", "clock"}) {
    const std::string at = data_->layout_value(panels + kind, "position");
    if (at.empty()) continue;
    Box panel;
    pair_of(at, panel.x, panel.y);
    pair_of(data_->layout_value(panels + kind, "dimensions"), panel.w, panel.h);
    for (const auto& plant : grown)
      EXPECT_FALSE(panel.meets(plant.second)) << kind << "'s panel at " << panel << " covers " << plant.first << " at "
                                              << plant.second;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFarm, ShopButtons, ::testing::Values(1, 2, 3, 4, 5));

}  // namespace

}  // namespace shop_buttons_test
