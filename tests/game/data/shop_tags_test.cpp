// The farm shop's tags over the next crate and barrel, read from the game's own data on every
// farm: at each place the farm's storage levels can offer (every level after the first, which
// stands from the start), the tag lies inside the window and clear of the shop's other buttons
// and panels (Buy water, Sell, Start day, To the village, the well and power-up panels, the
// bed buttons under any bed) and of the other storage's tags; the barrel's tag also keeps off
// every barrel, crate, well and pail of the farm and the day's signs. The label of every tag
// and price panel fits its button box with room at both ends and whole in its height, the box
// inside the tag's picture, and the farm's dearest price fits its price box. Sizes come from
// the pictures and fonts the build made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/Properties.h"
#include "core/lumora/properties/Property.h"
#include "engine/base/StringUtil.h"
#include "engine/gfx/ImageFont.h"
#include "engine/res/ImageLib.h"
#include "tests/engine/gfx/FontTestSupport.h"

namespace shop_tags_test {

namespace {

namespace fs = std::filesystem;
using Manager = zorel::lumora::LumoraPropertyManager;

const fs::path kData = fs::path(GV_SOURCE_DIR) / "data";
const int kWindowWidth = 800, kWindowHeight = 600;
// Clear pixels a label keeps at each end of its button box.
const int kLabelRoom = 5;

struct Rect {
  int x, y, w, h;
  bool overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
  bool inside(const Rect& o) const { return x >= o.x && y >= o.y && x + w <= o.x + o.w && y + h <= o.y + o.h; }
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.x << ", " << r.y << ") " << r.w << "x" << r.h;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// "x; y" as two numbers.
bool pair_of(const std::string& text, int& a, int& b) {
  return std::sscanf(text.c_str(), "%d; %d", &a, &b) == 2;
}

struct StorageLevel {
  int x, y, price;
};

// The levels of a storage ("product_storage", "water_storage") in a farm's file, in order.
std::vector<StorageLevel> storage_levels(const std::string& farm_file, const std::string& storage) {
  std::vector<StorageLevel> levels;
  const size_t begin = farm_file.find("<" + storage + ">");
  const size_t end = farm_file.find("</" + storage + ">");
  if (begin == std::string::npos || end == std::string::npos) return levels;
  const std::string part = farm_file.substr(begin, end - begin);
  const std::regex level("<level [^>]*position=\"(-?\\d+); (-?\\d+)\"[^>]*price=\"(\\d+)\"");
  for (std::sregex_iterator it(part.begin(), part.end(), level), none; it != none; ++it)
    levels.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3])});
  return levels;
}

class ShopTags : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    layout_ = std::make_unique<Manager>();
    farms_ = std::make_unique<Manager>();
    texts_ = std::make_unique<Manager>();
    layout_->load((kData / "xml" / "properties_en.xml").string());
    farms_->load((kData / "xml" / "properties.xml").string());
    texts_->load((kData / "xml" / "en" / "en.xml").string());
    manifest_ = read_file(kData / "xml" / "resource.xml");
  }
  static void TearDownTestSuite() {
    layout_.reset();
    farms_.reset();
    texts_.reset();
  }
  void SetUp() override {
    if (!fs::exists(kData / "data" / "shop" / "btn_buy_tag.png")) GTEST_SKIP() << "the data pipeline has not run";
    location_ = "location_" + std::to_string(GetParam());
    buttons_ = "root/locations/" + location_ + "/shop_control/click_obj_buttons";
  }

  static std::string value(const Manager& manager, const std::string& record, const std::string& attribute) {
    const auto properties = manager.find_properties(record);
    if (!properties) return "";
    const auto property = properties->find_property(attribute);
    return property ? property->value() : "";
  }
  static bool has(const Manager& manager, const std::string& record) { return manager.find_properties(record) != nullptr; }
  // The manifest's file for an id of the given kind ("Image", "Font").
  static fs::path manifest_file(const std::string& kind, const std::string& id) {
    std::smatch found;
    const std::regex entry("<" + kind + " id=\"" + id + "\" path=\"([^\"]+)\"");
    if (!std::regex_search(manifest_, found, entry)) return fs::path();
    return kData / found[1].str();
  }
  // Width and height of a picture of the build ("data/shop/btn_buy_tag"), 0 x 0 when missing.
  static Rect picture_at(const std::string& path, int x, int y) {
    std::unique_ptr<Nimb::ImageLib::Image> picture(Nimb::ImageLib::GetImage((kData / (path + ".png")).string(), true));
    if (!picture) return {x, y, 0, 0};
    return {x, y, picture->GetWidth(), picture->GetHeight()};
  }
  static Rect rect_of(const std::string& record, int dx = 0, int dy = 0) {
    int x = 0, y = 0, w = 0, h = 0;
    pair_of(value(*layout_, record, "position"), x, y);
    pair_of(value(*layout_, record, "dimensions"), w, h);
    return {x + dx, y + dy, w, h};
  }
  static std::string text(const std::string& record, const std::string& attribute) {
    return value(*texts_, record, attribute);
  }
  static int text_width(const std::string& font_id, const std::string& text) {
    fonttest::TestHost host;
    Nimb::ImageFont font(&host, manifest_file("Font", font_id).string());
    if (!font.IsLoaded()) return 1 << 20;
    return font.StringWidth(Nimb::StringToWString(text));
  }
  // From the tallest letter's top to the lowest one's foot ("y", "p" reach below the line).
  static int text_height(const std::string& font_id) {
    fonttest::TestHost host;
    Nimb::ImageFont font(&host, manifest_file("Font", font_id).string());
    return font.IsLoaded() ? font.GetHeight() : 1 << 20;
  }

  // Every panel and button of this farm's shop that a storage tag must keep clear of.
  std::vector<std::pair<std::string, Rect>> other_buttons() const {
    std::vector<std::pair<std::string, Rect>> out;
    for (const char* name : {"to_town", "start_day"}) out.push_back({name, rect_of(std::string("root/shop_screen_farm/") + name)});
    for (const char* panel : {"water_storage/buy_water", "product_storage/sell_prod", "well", "owl", "altar", "neptun",
                              "horn", "clock"}) {
      const std::string record = buttons_ + "/" + panel;
      if (!has(*layout_, record)) continue;
      const Rect at = rect_of(record);
      out.push_back({panel, picture_at(value(*layout_, record, "buy_img"), at.x, at.y)});
    }
    // A bed's button stands centred 20 pixels below the bed picture's centre (none under a
    // bed that holds its plant for good).
    const std::string ridges = buttons_ + "/ridges";
    int bed_w = 0, bed_h = 0;
    for (const char* back : {"buy_veg_img", "sell_veg_img", "buy_rig_img"}) {
      const Rect r = picture_at(value(*layout_, ridges, back), 0, 0);
      bed_w = std::max(bed_w, r.w);
      bed_h = std::max(bed_h, r.h);
    }
    for (const char* list : {"at_start", "not_installed"}) {
      const std::string holder = "root/locations/" + location_ + "/farm/ridges/" + list;
      const int count = std::atoi(value(*farms_, holder, "ridges_count").c_str());
      for (int n = 1; n <= count; ++n) {
        const std::string ridge = holder + "/ridge_" + std::to_string(n);
        if (!value(*farms_, ridge, "veg_name").empty()) continue;
        int x = 0, y = 0, ox = 0, oy = 0;
        pair_of(value(*farms_, ridge, "position"), x, y);
        pair_of(value(*farms_, ridge, "image_offset"), ox, oy);
        const fs::path image = manifest_file("Image", "root/obstacles/" + value(*farms_, ridge, "image"));
        const Rect bed = picture_at(fs::relative(image, kData).string(), x + ox, y + oy);
        EXPECT_GT(bed.w, 0) << ridge;
        out.push_back({ridge, {bed.x + bed.w / 2 - bed_w / 2, bed.y + bed.h / 2 + 20, bed_w, bed_h}});
      }
    }
    return out;
  }

  // The tag's rectangle at each offered level of the storage: at its own "position" when the
  // layout gives one, else at the offered level's place plus "offset".
  std::vector<Rect> tags_of(const std::string& storage, const std::string& tag) const {
    const std::string record = buttons_ + "/" + storage + "/" + tag;
    int dx = 0, dy = 0, x = 0, y = 0;
    pair_of(value(*layout_, record, "offset"), dx, dy);
    const bool placed = pair_of(value(*layout_, record, "position"), x, y);
    const Rect back = picture_at(value(*layout_, record, "buy_img"), 0, 0);
    std::vector<Rect> out;
    const std::vector<StorageLevel> levels =
        storage_levels(read_file(kData / "xml" / "locations" / (location_ + ".xml")), storage);
    for (size_t i = 1; i < levels.size(); ++i)
      out.push_back(placed ? Rect{x, y, back.w, back.h} : Rect{levels[i].x + dx, levels[i].y + dy, back.w, back.h});
    return out;
  }

  // Every storage place, well and pail of the farm as drawn (the "image" picture at the place
  // plus "image_offset", else the place's "dimensions"), bought or not, and the day's signs.
  std::vector<std::pair<std::string, Rect>> farm_pictures() const {
    std::vector<std::pair<std::string, Rect>> out;
    const std::string farm_file = read_file(kData / "xml" / "locations" / (location_ + ".xml"));
    const std::regex obstacle("<dynamic_obstacle name=\"([^\"]+)\"([^>]*)>");
    const std::regex attribute("(\\w+)=\"([^\"]*)\"");
    for (std::sregex_iterator it(farm_file.begin(), farm_file.end(), obstacle), none; it != none; ++it) {
      const std::string attributes = (*it)[2];
      std::string position, dimensions, image, image_offset = "0; 0";
      for (std::sregex_iterator a(attributes.begin(), attributes.end(), attribute); a != none; ++a) {
        const std::string key = (*a)[1], text = (*a)[2];
        if (key == "position") position = text;
        if (key == "dimensions") dimensions = text;
        if (key == "image") image = text;
        if (key == "image_offset") image_offset = text;
      }
      Rect r{0, 0, 0, 0};
      int ox = 0, oy = 0;
      pair_of(position, r.x, r.y);
      pair_of(image_offset, ox, oy);
      pair_of(dimensions, r.w, r.h);
      if (!image.empty()) {
        const fs::path file = manifest_file("Image", "root/obstacles/" + image);
        r = picture_at(fs::relative(file, kData).string(), r.x + ox, r.y + oy);
      }
      EXPECT_GT(r.w, 0) << (*it)[1];
      out.push_back({(*it)[1], r});
    }
    for (const char* sign : {"no_water_sign", "storage_full_sign"})
      out.push_back({sign, rect_of("root/locations/" + location_ + "/farm/" + sign)});
    return out;
  }

  // The label of a panel fits its button box with room at both ends, the box inside the picture;
  // the dearest price fits the price box.
  void expect_label_fits(const std::string& panel, const std::string& label, int dearest) const {
    const std::string record = buttons_ + "/" + panel;
    const Rect back = picture_at(value(*layout_, record, "buy_img"), 0, 0);
    ASSERT_GT(back.w, 0) << record;
    EXPECT_EQ(picture_at(value(*layout_, record, "cant_buy_img"), 0, 0).w, back.w) << record;
    const Rect button = rect_of(record + "/button");
    EXPECT_TRUE(button.inside(back)) << record << " button " << button << " on " << back;
    std::string style = value(*layout_, record + "/button", "button_style");
    if (style.empty()) style = "root/button_styles/shop";
    const int width = text_width(value(*layout_, style, "normal_font"), label);
    EXPECT_LE(width + 2 * kLabelRoom, button.w) << "\"" << label << "\" is " << width << " wide in " << record;
    // A button draws only inside its box: a taller font lost the foot of "Buy".
    const int height = text_height(value(*layout_, style, "normal_font"));
    EXPECT_LE(height, button.h) << "\"" << label << "\" is " << height << " high in " << record;
    if (dearest < 0) return;
    const Rect price = rect_of(record + "/price");
    EXPECT_TRUE(price.inside(back)) << record << " price " << price;
    std::string digits = std::to_string(dearest);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
    EXPECT_LE(text_width(value(*layout_, record + "/price", "font"), digits), price.w) << record << " " << digits;
  }

  int dearest(const std::string& storage) const {
    int most = 0;
    for (const StorageLevel& level :
         storage_levels(read_file(kData / "xml" / "locations" / (location_ + ".xml")), storage))
      most = std::max(most, level.price);
    return most;
  }

  static std::unique_ptr<Manager> layout_, farms_, texts_;
  static std::string manifest_;
  std::string location_, buttons_;
};

std::unique_ptr<Manager> ShopTags::layout_, ShopTags::farms_, ShopTags::texts_;
std::string ShopTags::manifest_;

TEST_P(ShopTags, EveryOfferedCratesAndBarrelsTagStandsInsideTheWindowClearOfTheOtherButtons) {
  const std::vector<Rect> crates = tags_of("product_storage", "buy_box");
  const std::vector<Rect> barrels = tags_of("water_storage", "buy_barrel");
  ASSERT_FALSE(crates.empty());
  ASSERT_FALSE(barrels.empty());
  const std::vector<std::pair<std::string, Rect>> others = other_buttons();
  const Rect window{0, 0, kWindowWidth, kWindowHeight};
  for (const auto* tags : {&crates, &barrels}) {
    for (const Rect& tag : *tags) {
      ASSERT_GT(tag.w, 0);
      EXPECT_TRUE(tag.inside(window)) << tag;
      for (const auto& other : others) EXPECT_FALSE(tag.overlaps(other.second)) << tag << " covers " << other.first << " " << other.second;
    }
  }
  for (const Rect& crate : crates)
    for (const Rect& barrel : barrels) EXPECT_FALSE(crate.overlaps(barrel)) << crate << " and " << barrel;
}

// Each power-up's price panel lies inside the window and clear of the shop's other buttons and
// panels, of the storages' tags and of every storage, well, pail and sign: at Amberhill, Gullhaven and Glimmerdeep the altar's covered
// the end of the last bed's "Build bed" button.
TEST_P(ShopTags, EveryPowerUpPanelStandsInsideTheWindowClearOfTheOtherButtons) {
  std::vector<std::pair<std::string, Rect>> others = other_buttons();
  for (const Rect& tag : tags_of("product_storage", "buy_box")) others.push_back({"crate tag", tag});
  for (const Rect& tag : tags_of("water_storage", "buy_barrel")) others.push_back({"barrel tag", tag});
  for (const auto& picture : farm_pictures()) others.push_back(picture);
  const Rect window{0, 0, kWindowWidth, kWindowHeight};
  for (const char* power : {"owl", "altar", "neptun", "horn", "clock"}) {
    const std::string record = buttons_ + "/" + power;
    if (!has(*layout_, record)) continue;
    const Rect at = rect_of(record);
    const Rect panel = picture_at(value(*layout_, record, "buy_img"), at.x, at.y);
    ASSERT_GT(panel.w, 0) << record;
    EXPECT_TRUE(panel.inside(window)) << power << " " << panel;
    for (const auto& other : others)
      if (other.first != power) EXPECT_FALSE(panel.overlaps(other.second)) << power << " " << panel << " covers " << other.first << " " << other.second;
  }
}

// The barrel's tag covers no barrel, crate, well, pail or sign of the farm at any offer: it
// stood over the barrels' tops and hid the neighbouring barrels.
TEST_P(ShopTags, TheBarrelsTagCoversNoStorageWellOrSign) {
  const std::vector<Rect> barrels = tags_of("water_storage", "buy_barrel");
  ASSERT_FALSE(barrels.empty());
  const std::vector<std::pair<std::string, Rect>> pictures = farm_pictures();
  ASSERT_GE(pictures.size(), 7u);  // two crates, two barrels and the two signs at the least
  for (const Rect& tag : barrels)
    for (const auto& picture : pictures)
      EXPECT_FALSE(tag.overlaps(picture.second)) << tag << " covers " << picture.first << " " << picture.second;
}

TEST_P(ShopTags, EveryLabelAndPriceFitsItsBox) {
  expect_label_fits("product_storage/buy_box", text("root/button/buy_box", "label"), dearest("product_storage"));
  expect_label_fits("water_storage/buy_barrel", text("root/button/buy_barrel", "label"), dearest("water_storage"));
  if (has(*layout_, buttons_ + "/well")) expect_label_fits("well", text("root/button/buy_well_1", "label"), -1);
  for (const char* power : {"owl", "altar", "neptun", "horn", "clock"})
    if (has(*layout_, buttons_ + "/" + power))
      expect_label_fits(power, text("root/button/buy_" + std::string(power), "label"), -1);
}

INSTANTIATE_TEST_SUITE_P(GameData, ShopTags, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) { return "location_" + std::to_string(info.param); });

}  // namespace

}  // namespace shop_tags_test
