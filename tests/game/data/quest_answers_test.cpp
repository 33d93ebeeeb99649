// Every answer of every quest stands whole on the talk's parchment: an answer is one line of
// words in the answers' style, centred on the buttons' line, so each must fit between the
// talker's picture and the parchment's inner frame; and the column of a question's answers,
// which ends on the line, stays below the talk's text. The sizes come from the fonts, pictures
// and layout values the build made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/lumora/properties/LumoraPropertyManager.h"
#include "engine/base/StringUtil.h"
#include "engine/gfx/ImageFont.h"
#include "engine/res/ImageLib.h"
#include "tests/engine/gfx/FontTestSupport.h"
#include "tests/game/data/GameDataKit.h"

namespace {

namespace fs = std::filesystem;
using gamedata::kData;

// "a; b" as two numbers; false when the text holds none.
bool answers_pair(const std::string& text, int& a, int& b) {
  char sep = 0;
  return static_cast<bool>(std::istringstream(text) >> a >> sep >> b);
}

std::string unescaped(std::string text) {
  const std::pair<const char*, const char*> entities[] = {
      {"&apos;", "'"}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
  for (const auto& e : entities)
    for (size_t at = text.find(e.first); at != std::string::npos; at = text.find(e.first, at + 1))
      text.replace(at, std::string(e.first).size(), e.second);
  return text;
}

struct QuestAnswers {
  std::vector<std::string> texts;  // every answer a player may see (automatic ones left out)
  int most_in_a_question = 0;
};

// The answers of a quest file, and the most any one question offers.
QuestAnswers answers_of(const fs::path& file) {
  QuestAnswers found;
  const std::string xml = gamedata::read_file(file);
  const std::regex token("<question\\b|</question>|<answer\\s+text=\"([^\"]*)\"");
  std::vector<int> open;
  for (std::sregex_iterator it(xml.begin(), xml.end(), token), end; it != end; ++it) {
    const std::string tag = it->str();
    if (tag.rfind("<question", 0) == 0) {
      open.push_back(0);
    } else if (tag == "</question>") {
      if (!open.empty()) found.most_in_a_question = std::max(found.most_in_a_question, open.back());
      if (!open.empty()) open.pop_back();
    } else {
      const std::string text = unescaped((*it)[1].str());
      if (text.find("%action") != std::string::npos) continue;
      found.texts.push_back(text);
      if (!open.empty()) ++open.back();
    }
  }
  return found;
}

int picture_width(const fs::path& file) {
  std::unique_ptr<Nimb::ImageLib::Image> picture(Nimb::ImageLib::GetImage(file.string(), true));
  return picture ? picture->mWidth : -1;
}

TEST(QuestAnswers, EveryAnswerFitsOnOneLineBesideTheTalkerAndTheColumnStaysUnderTheText) {
  const fs::path talkers = kData / "data" / "game" / "towns" / "quests" / "talkers";
  if (!fs::exists(kData / "data" / "fonts" / "sans_bold_20.txt") || !fs::exists(talkers))
    GTEST_SKIP() << "the data pipeline has not made the fonts and pictures";
  gamedata::LayoutAndTexts data;
  zorel::lumora::LumoraPropertyManager common;
  ASSERT_TRUE(common.load((kData / "xml" / "properties.xml").string()));

  int line_x = 0, line_y = 0, talker_x = 0, talker_y = 0, text_y = 0, text_h = 0, unused = 0;
  ASSERT_TRUE(answers_pair(gamedata::LayoutAndTexts::value(common, "root/quest_dialog", "buttons_down_line"), line_x, line_y));
  ASSERT_TRUE(answers_pair(gamedata::LayoutAndTexts::value(common, "root/quest_dialog/talker", "position"), talker_x, talker_y));
  ASSERT_TRUE(answers_pair(data.layout_value("root/quest_dialog/text", "position"), unused, text_y));
  ASSERT_TRUE(answers_pair(data.layout_value("root/quest_dialog/text", "dimensions"), unused, text_h));

  // The answers' style: the one the dialog's answer node names, else the normal buttons'.
  std::string style = data.layout_value("root/quest_dialog/answer", "button_style");
  if (style.empty()) style = "root/button_styles/normal";
  const std::string font_id = data.layout_value(style, "normal_font");
  const fs::path descriptor = data.font_file(font_id);
  ASSERT_TRUE(fs::exists(descriptor)) << style << " names font " << font_id;
  fonttest::TestHost host;
  Nimb::ImageFont font(&host, descriptor.string());
  ASSERT_TRUE(font.IsLoaded()) << descriptor;

  // Left: the widest talker's picture; right: the parchment's inner frame, which the roll's
  // picture draws at its column 595, the roll centred on the 800-pixel window.
  int talker_w = 0;
  for (const auto& entry : fs::directory_iterator(talkers))
    if (entry.path().extension() == ".png") talker_w = std::max(talker_w, picture_width(entry.path()));
  ASSERT_GT(talker_w, 0);
  const int roll_w = picture_width(kData / "data" / "main_menu" / "dialog_roll.png");
  ASSERT_GT(roll_w, 0);
  const int left = talker_x + talker_w, right = (800 - roll_w) / 2 + 595;

  int answers = 0, most = 0;
  for (int n = 1; n <= 5; ++n) {
    const std::string name = "location_" + std::to_string(n) + "_quests.xml";
    const QuestAnswers found = answers_of(kData / "xml" / "locations" / name);
    most = std::max(most, found.most_in_a_question);
    for (const std::string& text : found.texts) {
      ++answers;
      const int width = font.StringWidth(Nimb::StringToWString(text));
      const int x = line_x - width / 2;
      EXPECT_GE(x, left) << "\"" << text << "\" (" << name << ") is " << width << " pixels wide";
      EXPECT_LE(x + width, right) << "\"" << text << "\" (" << name << ") is " << width << " pixels wide";
    }
  }
  EXPECT_GT(answers, 0) << "no answers read";
  EXPECT_GE(line_y - most * font.GetHeight(), text_y + text_h)
      << most << " answers of " << font.GetHeight() << " pixels reach into the text";
}

}  // namespace
