// The experience table and the character's skills, from skills documents written here.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/xml/Document.h"
#include "game/progress/CharacterSkills.h"
#include "game/progress/ExpLevels.h"
#include "tests/core/support/CoreTestEnv.h"
#include "tests/core/support/StreamBytes.h"
#include "tests/game/support/RecordKit.h"

using namespace zorel::green_vale;
using zorel::lumora::xml::Document;
using streamtest::Bytes;

namespace {

using gametest::SkillsFile;

// Checks the experience table and the character's skills against small skills documents written as
// strings. steps() turns a blank-separated list into an exp_levels element, where "-" becomes an
// element that is no level; ExpLevels reads it with a factor and is then asked for totals and
// levels. The CharacterSkills tests raise effects or take levels and read back the factor, the
// stored amount and the progress towards the limit. Options are rebuilt before a level is taken
// from them. The last test pins the bytes of the saved record and loads one over existing values.
std::string steps(const std::string& ls) {
  std::string out = "<exp_levels>";
  std::istringstream in(ls);
  std::string l;
  while (in >> l) out += l == "-" ? "<skip/>" : "<level l=\"" + l + "\"/>";
  return out + "</exp_levels>";
}

TEST(ExpLevels, StepsScaledByTheDifficultyAddUp) {
  SkillsFile file(steps("100 - 150 200"));
  ExpLevels levels(file.document, 1.5f);
  // The steps 100, 150 and 200 become 150, 225 and 300, and the table holds their running sums.
  // The skipped element adds no entry.
  EXPECT_EQ(levels.thresholds(), (std::vector<int>{150, 375, 675}));
  struct Case {
    // Past the table each further level costs the last step again: 675 + 300 = 975 starts level 4,
    // so 974 is still level 3. A threshold belongs to the level it opens, and negative experience
    // is level 0.
    int experience, level;
  } cases[] = {{0, 0}, {149, 0}, {150, 1}, {374, 1}, {375, 2}, {674, 2}, {675, 3}, {974, 3}, {975, 4}, {-5, 0}};
  for (const Case& c : cases) EXPECT_EQ(levels.level_for(c.experience), c.level) << c.experience;
  // The reverse lookup: level 0 and below need nothing, levels 1 to 3 read the table, and later
  // ones add the last step, so level 5 is 675 + 2 * 300 = 1275.
  EXPECT_EQ(levels.threshold_of(-1), 0);
  EXPECT_EQ(levels.threshold_of(0), 0);
  EXPECT_EQ(levels.threshold_of(1), 150);
  EXPECT_EQ(levels.threshold_of(3), 675);
  EXPECT_EQ(levels.threshold_of(4), 975);
  EXPECT_EQ(levels.threshold_of(5), 1275);
}

TEST(ExpLevels, AFactorTruncatesEachStep) {
  SkillsFile file(steps("101 101"));
  ExpLevels levels(file.document, 1.5f);  // 151.5 each
  // Truncation comes before the summing: 151 + 151 = 302, while truncating the sum of 303.0 would
  // give 303.
  EXPECT_EQ(levels.thresholds(), (std::vector<int>{151, 302}));
}

TEST(ExpLevels, EmptyAndOneStepTables) {
  SkillsFile none("<character/>");
  ExpLevels empty(none.document, 1.0f);
  // With no steps there is no last step to go on with, so experience of any tested size stays at
  // level 0.
  for (int e : {0, 1, 1000000}) EXPECT_EQ(empty.level_for(e), 0);
  for (int l : {0, 1, 7}) EXPECT_EQ(empty.threshold_of(l), 0);

  SkillsFile one(steps("100"));
  ExpLevels single(one.document, 1.0f);
  EXPECT_EQ(single.level_for(99), 0);
  EXPECT_EQ(single.level_for(100), 1);
  // The only step is also the last one, so level 2 starts at 100 + 100 = 200.
  EXPECT_EQ(single.level_for(250), 2);
  EXPECT_EQ(single.threshold_of(1), 100);
  EXPECT_EQ(single.threshold_of(2), 0);
}

// A last step of 0 has no level past the table: every experience there is the table's end.
TEST(ExpLevels, AZeroLastStepDoesNotDivide) {
  SkillsFile flat(steps("100 0"));
  ExpLevels levels(flat.document, 1.0f);
  EXPECT_EQ(levels.level_for(99), 0);
  // The totals are 100 and 100, so reaching the first also reaches the second and level 1 is
  // passed over.
  EXPECT_EQ(levels.level_for(100), 2);
  EXPECT_EQ(levels.level_for(INT_MAX), 2);
  // Three levels past the table add 3 * 0 to the last total.
  EXPECT_EQ(levels.threshold_of(5), 100);

  SkillsFile zero(steps("0"));
  ExpLevels single(zero.document, 1.0f);
  // A total of 0 is already reached by experience 0; it takes a negative value to be at level 0.
  EXPECT_EQ(single.level_for(0), 1);
  EXPECT_EQ(single.level_for(5000), 1);
  EXPECT_EQ(single.level_for(-1), 0);
}

TEST(ExpLevels, HugeConfiguredStepsStayInsideInt) {
  SkillsFile file(steps("2000000000 2000000000"));
  ExpLevels levels(file.document, 1.0f);
  // The second sum would be 4000000000, which an int cannot hold, so it is clamped to INT_MAX
  // instead of wrapping to a negative total.
  EXPECT_EQ(levels.thresholds(), (std::vector<int>{2000000000, INT_MAX}));
  EXPECT_EQ(levels.threshold_of(INT_MAX), INT_MAX);
  // The clamped total is reached by INT_MAX alone; one less is still level 1.
  EXPECT_EQ(levels.level_for(INT_MAX), 2);
  EXPECT_EQ(levels.level_for(INT_MAX - 1), 1);
}

// The k of buy_goods add up to 0.3 over three levels and those of sell_goods to 0.1. sell_goods
// has no entry in skill_limits, and attack_specific limits a whole family of effects. The elements
// without k or without levels must be passed over.
const char* skills_xml =
    "<character><skills>"
    "<trade><level><buy_goods k=\"0.1\"/><sell_goods k=\"0.1\"/></level><level><buy_goods k=\"0.1\"/></level>"
    "<level><buy_goods k=\"0.1\"/><no_k/></level></trade>"
    "<fighter><level><attack_specific_ant k=\"0.2\"/></level></fighter>"
    "<empty/>"
    "</skills><skill_limits buy_goods=\"0.3\" attack_specific=\"0.5\" zero=\"0\"/></character>";

TEST(CharacterSkills, RaisingBuyGoodsStopsAtItsLimit) {
  SkillsFile file(skills_xml);
  CharacterSkills skills(file.document);
  EXPECT_FLOAT_EQ(skills.get_factor("buy_goods"), 1.0f);
  EXPECT_FLOAT_EQ(skills.limit_of("buy_goods"), 0.3f);
  skills.raise("buy_goods", 0.1f);
  // buy_goods is an effect that lowers its factor: the factor is 1 minus the amount.
  EXPECT_FLOAT_EQ(skills.get_factor("buy_goods"), 0.9f);
  EXPECT_FALSE(skills.is_at_limit("buy_goods"));
  skills.raise("buy_goods", 0.1f);
  skills.raise("buy_goods", 0.1f);
  // Adding 0.1f several times gathers rounding error, so these values are compared with a
  // tolerance.
  EXPECT_NEAR(skills.get_factor("buy_goods"), 0.7f, 1e-6);
  EXPECT_NEAR(skills.amounts().at("buy_goods"), 0.3f, 1e-6);
  EXPECT_TRUE(skills.is_at_limit("buy_goods"));
  EXPECT_FLOAT_EQ(skills.progress("buy_goods"), 1.0f);
  // A raise at the limit changes neither the factor nor the amount.
  skills.raise("buy_goods", 0.1f);
  EXPECT_NEAR(skills.get_factor("buy_goods"), 0.7f, 1e-6);
  EXPECT_NEAR(skills.amounts().at("buy_goods"), 0.3f, 1e-6);
}

TEST(CharacterSkills, LimitsBySumByFamilyAndNone) {
  SkillsFile file(skills_xml);
  CharacterSkills skills(file.document);
  EXPECT_FLOAT_EQ(skills.limit_of("sell_goods"), 0.1f);            // the sum of its k
  EXPECT_FLOAT_EQ(skills.limit_of("attack_specific_beetle"), 0.5f);  // the family's limit
  EXPECT_FLOAT_EQ(skills.limit_of("hungry"), 0.0f);
  // 0.6 is cut to the family's 0.5. Unlike buy_goods this effect moves the factor up, to 1 + 0.5.
  skills.raise("attack_specific_ant", 0.6f);
  EXPECT_FLOAT_EQ(skills.get_factor("attack_specific_ant"), 1.5f);
  EXPECT_FLOAT_EQ(skills.progress("attack_specific_ant"), 1.0f);
  skills.raise("sell_goods", 0.05f);
  EXPECT_FLOAT_EQ(skills.get_factor("sell_goods"), 1.05f);
  // 0.05 of a limit of 0.1 is half the way.
  EXPECT_FLOAT_EQ(skills.progress("sell_goods"), 0.5f);
  // Without a limit an effect cannot move.
  skills.raise("hungry", 0.2f);
  EXPECT_FLOAT_EQ(skills.get_factor("hungry"), 1.0f);
  // The raise still leaves an entry with amount 0; without one, at() would throw.
  EXPECT_FLOAT_EQ(skills.amounts().at("hungry"), 0.0f);
  // new_product moves down.
  skills.raise("new_product_specific_rose", 0.0f);
  EXPECT_FLOAT_EQ(skills.get_factor("new_product_specific_rose"), 1.0f);
}

TEST(CharacterSkills, ProgressIsZeroWithoutAmountOrWithALimitOfZero) {
  SkillsFile file(skills_xml);
  CharacterSkills skills(file.document);
  EXPECT_EQ(skills.progress("buy_goods"), 0.0f);
  skills.raise("zero", 0.5f);
  EXPECT_EQ(skills.progress("zero"), 0.0f);  // amount 0 over limit 0
  // 0 / 0 in floating point is NaN, so a limit of 0 must give 0 without the division's result
  // showing.
  EXPECT_FALSE(std::isnan(skills.progress("zero")));
  EXPECT_FALSE(skills.is_at_limit("never"));
}

TEST(CharacterSkills, OptionsFollowTheLevelsTaken) {
  SkillsFile file(skills_xml);
  CharacterSkills skills(file.document);
  // The stale entry shows that build_options replaces what the map held: the size below counts
  // only the skills with levels.
  std::map<std::string, SkillOption> options{{"stale", {}}};
  skills.build_options(options);
  ASSERT_EQ(options.size(), 2u);  // "empty" has no levels
  const SkillOption& trade = options.at("trade");
  EXPECT_EQ(trade.taken, 0);
  EXPECT_EQ(trade.shown_level, 0);
  EXPECT_FLOAT_EQ(trade.taken_fraction, 0.0f);
  EXPECT_FLOAT_EQ(trade.next_fraction, 0.5f);  // 0.2 of 0.3 + 0.1
  EXPECT_EQ(trade.next_effects, (std::map<std::string, float>{{"buy_goods", 0.1f}, {"sell_goods", 0.1f}}));
  EXPECT_TRUE(skills.can_take_any());

  // An option describes the next level only, so it is rebuilt on each turn; three turns use up the
  // three levels of trade.
  for (int i = 0; i < 3; ++i) {
    skills.build_options(options);
    skills.take_level(options.at("trade"));
  }
  EXPECT_EQ(skills.taken_levels("trade"), 3);
  EXPECT_NEAR(skills.get_factor("buy_goods"), 0.7f, 1e-6);
  EXPECT_FLOAT_EQ(skills.get_factor("sell_goods"), 1.1f);
  skills.build_options(options);
  EXPECT_TRUE(options.at("trade").next_effects.empty());
  // With all three levels taken the shown level is 4, while it was 0 with none taken.
  EXPECT_EQ(options.at("trade").shown_level, 4);
  // fighter still has its one level; taking it leaves nothing to choose.
  EXPECT_TRUE(skills.can_take_any());
  skills.take_level(options.at("fighter"));
  EXPECT_FALSE(skills.can_take_any());
  EXPECT_EQ(skills.taken_levels("not a skill"), 0);
}

TEST(CharacterSkills, TheSavedRecordHasItsBytes) {
  SkillsFile file("<character><skills><trade><level><buy_goods k=\"0.1\"/></level></trade></skills></character>");
  CharacterSkills skills(file.document);
  skills.raise("buy_goods", 0.1f);
  std::stringbuf buffer;
  zorel::io::OStream out(&buffer);
  skills.save(out);
  // After a leading word come three maps, each a count followed by its pairs: factors, amounts and
  // levels taken. trade is written with 0 although no level of it was taken.
  std::string expected = Bytes()
                             .word(0)
                             .word(1).str("buy_goods").word(0x3F666666)  // 0.9f
                             .word(1).str("buy_goods").word(0x3DCCCCCD)  // 0.1f
                             .word(1).str("trade").word(0)
                             .data;
  EXPECT_EQ(buffer.str(), expected);

  // Loading replaces every saved map.
  SkillsFile same("<character><skills><trade><level><buy_goods k=\"0.1\"/></level></trade></skills></character>");
  CharacterSkills loaded(same.document);
  loaded.raise("sell_goods", 0.5f);
  // The leading word is 7 here where save wrote 0, and the record must still load.
  std::string record = Bytes()
                           .word(7)
                           .word(1).str("buy_goods").word(0x3F666666)
                           .word(1).str("buy_goods").word(0x3DCCCCCD)
                           .word(1).str("trade").word(1)
                           .data;
  std::stringbuf in_buffer(record);
  zorel::io::IStream in(&in_buffer);
  loaded.load(in);
  EXPECT_TRUE(in.good());
  EXPECT_FLOAT_EQ(loaded.get_factor("buy_goods"), 0.9f);
  EXPECT_FLOAT_EQ(loaded.get_factor("sell_goods"), 1.0f);
  EXPECT_EQ(loaded.taken_levels("trade"), 1);
  // The document gives trade a single level and the record says it is taken, so no choice is left.
  EXPECT_FALSE(loaded.can_take_any());
}

}  // namespace
