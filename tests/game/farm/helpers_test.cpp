// The float tween, directions and the pest modifiers written as name suffixes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/gui/AnimationSpot.h"
#include "engine/gfx/MemoryImage.h"
#include "game/pests/BugModifiers.h"
#include "game/pests/Directions.h"
#include "game/farm/FloatTween.h"
#include "tests/core/support/StreamBytes.h"
#include "tests/game/farm/FarmTestKit.h"

using namespace zorel::green_vale;
using streamtest::Bytes;

namespace {

// The tween runs from the value it holds at start() to the target: a quarter of the way through 2
// seconds, 10 to 20 gives 10 + 10 * 0.25 = 12.5. update() answers true for a step that moves the
// value, the arriving one included, and false while idle.
TEST(FloatTween, MovesLinearlyAndEndsExactlyOnTheTarget) {
  FloatTween tween(10.0f);
  EXPECT_FALSE(tween.update(0.1f));
  // A zero duration starts nothing: the value stays 10 instead of jumping to 20.
  tween.start(20.0f, 0.0f);
  EXPECT_FALSE(tween.is_active());
  EXPECT_FALSE(tween.update(0.1f));
  EXPECT_EQ(tween.get_value(), 10.0f);
  tween.start(20.0f, 2.0f);
  EXPECT_TRUE(tween.update(0.5f));
  EXPECT_FLOAT_EQ(tween.get_value(), 12.5f);
  EXPECT_TRUE(tween.update(1.5f));  // reaches the duration
  // Compared exactly, so arrival has to leave the target itself, with no rounding from the
  // interpolation.
  EXPECT_EQ(tween.get_value(), 20.0f);
  EXPECT_FALSE(tween.is_active());
  EXPECT_FALSE(tween.update(1.0f));
  tween.start(0.0f, 1.0f);
  tween.update(0.25f);
  // Finishing midway, at 15, jumps straight to the target 0.
  tween.finish();
  EXPECT_EQ(tween.get_value(), 0.0f);
  tween.set_value(3.0f);
  tween.finish();  // inactive: nothing
  EXPECT_EQ(tween.get_value(), 3.0f);
}

// The code tells where the second point lies as seen from the first, with y growing downwards: (5,
// 1) seen from (5, 5) is up. Equal points give 8, whose name is empty.
TEST(Directions, CodesAndNames) {
  struct Case {
    int x2, y2, code;
    const char* name;
  } cases[] = {
      {1, 5, 0, "left"},     {9, 5, 1, "right"},    {5, 1, 2, "up"},          {5, 9, 3, "down"},
      {1, 1, 4, "left_up"},  {9, 1, 5, "right_up"}, {1, 9, 6, "left_down"},   {9, 9, 7, "right_down"},
      {5, 5, 8, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(direction_code(5, 5, c.x2, c.y2), c.code) << c.x2 << "," << c.y2;
    EXPECT_STREQ(direction_name(c.code), c.name);
  }
  // The empty string is required here; EXPECT_STREQ would not accept a null pointer for it.
  EXPECT_STREQ(direction_name(-1), "");
}

// '@' carries the level, '*' life, '#' speed, '$' prizes and '+' attack, in any order. Without a
// level above 0 the other suffixes stay in the name and their factors stay at the defaults, as in
// "ant@0*2". A mark with no number or a negative one also stays, and whole-number fields drop the
// fraction: "@2.5$1.9" gives 2 and 1.
TEST(BugModifiers, SuffixesAreTakenOutOfTheName) {
  struct Case {
    const char* in;
    const char* out;
    bool result;
    int level;
    float life, speed;
    int prizes;
    float attack;
  } cases[] = {
      {"ant", "ant", false, 0, 1, 1, 0, 1},
      {"ant@", "ant@", false, 0, 1, 1, 0, 1},
      {"ant@0*2", "ant*2", false, 0, 1, 1, 0, 1},
      {"ant@2*1.5$3", "ant", true, 2, 1.5f, 1, 3, 1},
      {"ant*2@1", "ant", true, 1, 2, 1, 0, 1},
      {"ant@3#0.5+2.25", "ant", true, 3, 1, 0.5f, 0, 2.25f},
      {"ant@1*", "ant*", true, 1, 1, 1, 0, 1},
      {"ant@1*-2", "ant*-2", true, 1, 1, 1, 0, 1},
      {"ant@2.5$1.9", "ant", true, 2, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    BugModifiers m;
    m.life_k = 9;  // reset by every parse
    // parse() edits the string it is given, so each case works on a copy.
    std::string name = c.in;
    EXPECT_EQ(m.parse(name), c.result) << c.in;
    EXPECT_EQ(name, c.out) << c.in;
    EXPECT_EQ(m.level, c.level) << c.in;
    EXPECT_FLOAT_EQ(m.life_k, c.life) << c.in;
    EXPECT_FLOAT_EQ(m.speed_k, c.speed) << c.in;
    EXPECT_EQ(m.prize_count, c.prizes) << c.in;
    EXPECT_FLOAT_EQ(m.attack_k, c.attack) << c.in;
  }
}

TEST(BugModifiers, TheRecordHasItsBytes) {
  BugModifiers m;
  m.level = 2;
  m.life_k = 1.5f;
  m.speed_k = 0.5f;
  m.prize_count = 3;
  m.attack_k = 2.0f;
  m.aura_offset_x = 7;
  std::stringbuf buffer;
  zorel::io::OStream out(&buffer);
  m.save(out);
  std::string expected = Bytes().word(0).word(2).word(0x3FC00000).word(0x3F000000).word(3).word(0x40000000).data;
  EXPECT_EQ(buffer.str(), expected);
  // The first word is replaced by 5 and the rest kept: loading must give the same fields whatever
  // that word holds.
  std::stringbuf in_buffer(Bytes().word(5).data + expected.substr(4));
  zorel::io::IStream in(&in_buffer);
  BugModifiers back;
  back.load(in);
  EXPECT_TRUE(in.good());
  EXPECT_EQ(back.level, 2);
  EXPECT_FLOAT_EQ(back.life_k, 1.5f);
  EXPECT_FLOAT_EQ(back.speed_k, 0.5f);
  EXPECT_EQ(back.prize_count, 3);
  EXPECT_FLOAT_EQ(back.attack_k, 2.0f);
  // The offset of 7 is not part of the record, so a loaded object keeps 0.
  EXPECT_EQ(back.aura_offset_x, 0);
}

TEST(BugModifiers, AnAuraPlaysTheConfiguredPictureOfItsLevel) {
  farmtest::CommonTree tree(
      "<aura><aura_2 image=\"aura_red\" play_time=\"2\" rows=\"4\" offset=\"3; -5\"/>"
      "<aura_3 image=\"missing\"/></aura>");
  Nimb::MemoryImage picture;
  picture.Create(8, 32);
  std::vector<std::string> asked;
  // Records each request, so the test can check both the group and name asked for and that level 0
  // asks for nothing.
  auto lookup = [&](const std::string& group, const std::string& name) -> Nimb::Image* {
    asked.push_back(group + "/" + name);
    return name == "aura_red" ? &picture : nullptr;
  };
  BugModifiers m;
  EXPECT_EQ(m.make_aura(lookup), nullptr);  // level 0
  EXPECT_TRUE(asked.empty());
  m.level = 2;
  auto aura = m.make_aura(lookup);
  ASSERT_NE(aura, nullptr);
  EXPECT_EQ(asked, (std::vector<std::string>{"common/aura_red"}));
  EXPECT_EQ(aura->frame_count(), 4);
  EXPECT_FLOAT_EQ(aura->play_time(), 2.0f);
  EXPECT_TRUE(aura->loop());
  EXPECT_TRUE(aura->is_playing());
  // make_aura() also writes the offset pair "3; -5" into the modifiers.
  EXPECT_EQ(m.aura_offset_x, 3);
  EXPECT_EQ(m.aura_offset_y, -5);
  m.level = 3;
  // Level 3 is configured, but a picture the lookup cannot supply means no aura.
  EXPECT_EQ(m.make_aura(lookup), nullptr);
}

}  // namespace
