// The farm day's two signs (no water, crates full) as the game's own data makes them. A sign
// draws only inside itself, so its caption must lie inside its picture, broken into lines that
// each fit the caption box, and read against what lies under it (a contrast of at least 4.5,
// the figure for small text). On every farm the two signs stand apart from each other and from
// the crates, barrels and well, inside the service column (x 0-200) and the 600-pixel window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/StringUtil.h"
#include "engine/gfx/ImageFont.h"
#include "engine/res/ImageLib.h"
#include "tests/engine/gfx/FontTestSupport.h"
#include "tests/game/data/GameDataKit.h"

namespace {

namespace fs = std::filesystem;

using gamedata::contrast;
using gamedata::kData;
using gamedata::luminance;

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool inside(const Box& outer) const { return x >= outer.x && y >= outer.y && x + w <= outer.x + outer.w && y + h <= outer.y + outer.h; }
  bool meets(const Box& other) const {
    return x < other.x + other.w && other.x < x + w && y < other.y + other.h && other.y < y + h;
  }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.x << "," << b.y << ") " << b.w << "x" << b.h;
}

// "x; y" and "w; h" as a box.
Box box_of(const std::string& position, const std::string& dimensions) {
  Box b;
  char sep = 0;
  std::istringstream(position) >> b.x >> sep >> b.y;
  std::istringstream(dimensions) >> b.w >> sep >> b.h;
  return b;
}

// The words broken into lines at spaces, each as long as fits `width`.
std::vector<std::wstring> lines_of(Nimb::ImageFont& font, const std::wstring& text, int width) {
  std::vector<std::wstring> lines;
  std::wistringstream words(text);
  std::wstring word;
  while (words >> word) {
    if (!lines.empty() && font.StringWidth(lines.back() + L" " + word) <= width)
      lines.back() += L" " + word;
    else
      lines.push_back(word);
  }
  return lines;
}

std::unique_ptr<Nimb::ImageLib::Image> picture_of(const gamedata::LayoutAndTexts& data, const std::string& node) {
  const std::string image = data.layout_value(node, "image");
  return std::unique_ptr<Nimb::ImageLib::Image>(Nimb::ImageLib::GetImage((kData / (image + ".png")).string(), true));
}

const char* const kSigns[] = {"no_water_sign", "storage_full_sign"};

class FarmSigns : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { data_ = std::make_unique<gamedata::LayoutAndTexts>(); }
  static void TearDownTestSuite() { data_.reset(); }
  void SetUp() override {
    if (!fs::exists(kData / "data" / "game" / "signs" / "no_water.png")) GTEST_SKIP() << "the data pipeline has not made the pictures";
  }
  static std::unique_ptr<gamedata::LayoutAndTexts> data_;
};

std::unique_ptr<gamedata::LayoutAndTexts> FarmSigns::data_;

class FarmSignCaption : public FarmSigns, public ::testing::WithParamInterface<const char*> {};

TEST_P(FarmSignCaption, LiesWholeInsideTheSignAndReadsAgainstWhatIsUnderIt) {
  const std::string sign = GetParam();
  const std::string caption_node = "root/locations/farm_signs/" + sign;
  const std::wstring caption = Nimb::StringToWString(data_->text("root/common/@" + sign));
  ASSERT_FALSE(caption.empty());
  std::unique_ptr<Nimb::ImageLib::Image> picture = picture_of(*data_, "root/locations/location_1/farm/" + sign);
  ASSERT_TRUE(picture);
  const Box sign_box{0, 0, picture->GetWidth(), picture->GetHeight()};
  const Box text_box = box_of(data_->layout_value(caption_node, "position"), data_->layout_value(caption_node, "dimensions"));
  EXPECT_TRUE(text_box.inside(sign_box)) << "caption box " << text_box << " on the " << sign_box << " sign";

  const std::string font_id = data_->layout_value(caption_node, "font");
  const fs::path descriptor = data_->font_file(font_id);
  ASSERT_TRUE(fs::exists(descriptor)) << font_id;
  fonttest::TestHost host;
  Nimb::ImageFont font(&host, descriptor.string());
  ASSERT_TRUE(font.IsLoaded()) << descriptor;

  // The lines centred both ways in the box, as the layout places them.
  const std::vector<std::wstring> lines = lines_of(font, caption, text_box.w);
  const int line_height = font.GetLineSpacing();
  const int block = static_cast<int>(lines.size()) * line_height;
  EXPECT_LE(block, text_box.h) << lines.size() << " lines";
  int r = 0, g = 0, b = 0;
  char sep = 0;
  std::istringstream(data_->layout_value(caption_node, "color")) >> r >> sep >> g >> sep >> b;
  const double text_luminance = luminance(r, g, b);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int width = font.StringWidth(lines[i]);
    EXPECT_LE(width, text_box.w) << "\"" << Nimb::WStringToString(lines[i]) << "\"";
    const Box line{text_box.x + (text_box.w - width) / 2, text_box.y + (text_box.h - block) / 2 + static_cast<int>(i) * line_height,
                   width, line_height};
    double lowest = 21.0;
    for (int y = std::max(line.y, 0); y < std::min(line.y + line.h, sign_box.h); ++y)
      for (int x = std::max(line.x, 0); x < std::min(line.x + line.w, sign_box.w); ++x) {
        const uint32_t p = picture->mBits[y * sign_box.w + x];
        lowest = std::min(lowest, contrast(text_luminance, luminance((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF)));
      }
    EXPECT_GE(lowest, 4.5) << "under \"" << Nimb::WStringToString(lines[i]) << "\" at " << line;
  }
}

INSTANTIATE_TEST_SUITE_P(GameData, FarmSignCaption, ::testing::ValuesIn(kSigns));

class FarmSignPlaces : public FarmSigns, public ::testing::WithParamInterface<int> {};

TEST_P(FarmSignPlaces, StandApartInTheServiceColumnClearOfTheFarmsObjects) {
  const std::string location = "location_" + std::to_string(GetParam());
  const Box column{0, 0, 200, 600};
  std::vector<Box> drawn;
  for (const char* sign : kSigns) {
    const std::string node = "root/locations/" + location + "/farm/" + sign;
    std::unique_ptr<Nimb::ImageLib::Image> picture = picture_of(*data_, node);
    ASSERT_TRUE(picture) << node;
    // The control takes its picture's size, and draws only inside it.
    const Box placed = box_of(data_->layout_value(node, "position"), data_->layout_value(node, "dimensions"));
    const Box box{placed.x, placed.y, picture->GetWidth(), picture->GetHeight()};
    EXPECT_EQ(placed.w, box.w) << node;
    EXPECT_EQ(placed.h, box.h) << node;
    EXPECT_TRUE(box.inside(column)) << sign << " at " << box;
    drawn.push_back(box);
  }
  EXPECT_FALSE(drawn[0].meets(drawn[1])) << drawn[0] << " and " << drawn[1];

  // The farm's storages (crates, barrels), well and scenery, by their ground boxes.
  const std::string farm = gamedata::read_file(kData / "xml" / "locations" / (location + ".xml"));
  const std::regex object("<(?:dynamic_)?obstacle [^>]*position=\"([^\"]+)\" dimensions=\"([^\"]+)\"");
  int objects = 0;
  for (std::sregex_iterator it(farm.begin(), farm.end(), object), end; it != end; ++it, ++objects) {
    const Box o = box_of((*it)[1].str(), (*it)[2].str());
    for (const Box& sign : drawn) EXPECT_FALSE(sign.meets(o)) << "sign " << sign << " over " << it->str();
  }
  EXPECT_GE(objects, 4) << location << " names too few objects: the pattern misses them";
}

INSTANTIATE_TEST_SUITE_P(GameData, FarmSignPlaces, ::testing::Values(1, 2, 3, 4, 5));

}  // namespace
