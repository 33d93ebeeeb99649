// Skill events: rule lists counted per pest or plant kind, rewards booked and collected.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/xml/Document.h"
#include "game/progress/CharacterSkills.h"
#include "game/progress/SkillEvents.h"
#include "tests/core/support/CoreTestEnv.h"
#include "tests/core/support/StreamBytes.h"

using namespace zorel::green_vale;
using streamtest::Bytes;
using zorel::lumora::xml::Document;

namespace {

// Drives SkillEvents with kills and gatherings and checks the rewards it books. load_config stores
// a template list of rules under each event's name; count() works on a copy of that list under the
// key it is given, lowers the front rule's remaining count, and books the rule's effects as
// pending when it runs out. CharacterSkills is passed along so that a key already at its limit
// starts no new copy. take_pending hands the booked amounts over, and save and load carry both the
// half-counted lists and the pending amounts.
struct SkillsFile {
  // Declared before the document, so the folder exists first and is destroyed last.
  coretest::TempFolder folder;
  Document document;
  explicit SkillsFile(const std::string& content) {
    std::string path = folder / "skills.xml";
    coretest::write_file(path, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" + content + "\n");
    // An ASSERT cannot be used in a constructor, so a failed load is recorded and the test goes
    // on.
    EXPECT_TRUE(document.load(path));
  }
};

// The value of each rule counts from the end of the one before: 5 kills, then 10 more.
// gather_product appears twice, and its second rule has no value.
const char* events_xml =
    "<character><skill_limits attack_specific=\"0.3\" new_product_specific=\"0.3\"/><events>"
    "<kill_bugs_specific><rule value=\"5\"><bonus k=\"0.1\"/></rule><rule value=\"10\"><bonus k=\"0.2\"/></rule>"
    "</kill_bugs_specific>"
    "<gather_product><rule value=\"2\"><a k=\"0.05\"/><b k=\"0.05\"/><no_k/></rule></gather_product>"
    "<gather_product><rule><c k=\"0.01\"/></rule></gather_product>"
    "</events></character>";

// Members are built in the order declared, and skills reads file.document, so file must stay above
// it.
struct Fixture {
  SkillsFile file{events_xml};
  CharacterSkills skills{file.document};
  SkillEvents events;
  Fixture() { events.load_config(file.document); }
  float booked(const std::string& key) {
    // A key with nothing booked reads as 0, where at() would throw.
    auto found = events.pending().find(key);
    return found == events.pending().end() ? 0.0f : found->second;
  }
  void kill(const std::string& kind, int n) {
    // The first name is the key that is counted, booked and limited; the second picks the template
    // list.
    for (int i = 0; i < n; ++i) events.count("attack_specific_" + kind, "kill_bugs_specific", skills);
  }
};

// Deaths 5 and 15 are rewarded; the 20th starts from a fresh copy of the template.
TEST(SkillEvents, RulesAreCountedInTurnAndStartAgain) {
  Fixture f;
  f.kill("ant", 4);
  EXPECT_EQ(f.booked("attack_specific_ant"), 0.0f);
  f.kill("ant", 1);
  EXPECT_FLOAT_EQ(f.booked("attack_specific_ant"), 0.1f);
  // The second rule needs 10 kills of its own, so 9 are not enough. The next one adds 0.2 to the
  // 0.1 already booked.
  f.kill("ant", 9);
  EXPECT_FLOAT_EQ(f.booked("attack_specific_ant"), 0.1f);
  f.kill("ant", 1);
  EXPECT_FLOAT_EQ(f.booked("attack_specific_ant"), 0.3f);
  // A list counted to its end is removed, which is why the next kill copies the template again.
  EXPECT_FALSE(f.events.rules().count("attack_specific_ant"));
  f.kill("ant", 4);
  EXPECT_FLOAT_EQ(f.booked("attack_specific_ant"), 0.3f);
  f.kill("ant", 1);
  EXPECT_FLOAT_EQ(f.booked("attack_specific_ant"), 0.4f);
  EXPECT_EQ(f.booked("attack_specific_snail"), 0.0f);  // kinds count apart
}

// Every effect of a rule books under the event's own key; lists of one key append; a rule
// without a value is rewarded by the first event.
TEST(SkillEvents, AllEffectsOfARuleBookUnderTheEventsKey) {
  Fixture f;
  ASSERT_EQ(f.events.rules().at("gather_product").size(), 2u);
  f.events.count("new_product_specific_tulip", "gather_product", f.skills);
  EXPECT_EQ(f.booked("new_product_specific_tulip"), 0.0f);
  f.events.count("new_product_specific_tulip", "gather_product", f.skills);
  // The two effects of 0.05 add up under the one key, and the element without k adds nothing.
  EXPECT_FLOAT_EQ(f.booked("new_product_specific_tulip"), 0.1f);
  f.events.count("new_product_specific_tulip", "gather_product", f.skills);
  // The rule without a value pays on the third event: 0.1 + 0.01.
  EXPECT_FLOAT_EQ(f.booked("new_product_specific_tulip"), 0.11f);
  // The effect names a, b and c get no entries of their own.
  EXPECT_EQ(f.events.pending().size(), 1u);
}

TEST(SkillEvents, AtItsLimitAKindStopsCountingAfterItsCopiedList) {
  Fixture f;
  f.kill("ant", 5);  // a list copied before the limit
  // The limit is reached by the skill itself, not by the booked amounts, which only wait to be
  // collected.
  f.skills.raise("attack_specific_ant", 0.3f);
  ASSERT_TRUE(f.skills.is_at_limit("attack_specific_ant"));
  // The copied list still holds its rule of 10, so these kills finish it and add 0.2 to the 0.1.
  f.kill("ant", 10);
  EXPECT_FLOAT_EQ(f.booked("attack_specific_ant"), 0.3f);  // counted to its end
  // Now there is no copied list and the kind is at its limit, so 20 kills neither copy the
  // template nor book anything.
  f.kill("ant", 20);
  EXPECT_FLOAT_EQ(f.booked("attack_specific_ant"), 0.3f);
  EXPECT_FALSE(f.events.rules().count("attack_specific_ant"));
}

TEST(SkillEvents, WithoutATemplateNothingCounts) {
  SkillsFile file("<character><events><kill_bugs_specific><rule value=\"1\"><k k=\"1\"/></rule>"
                  "</kill_bugs_specific></events></character>");
  CharacterSkills skills(file.document);
  SkillEvents events;
  events.load_config(file.document);
  events.count("new_product_specific_tulip", "gather_product", skills);
  EXPECT_TRUE(events.pending().empty());
  // An event without a template must not leave an empty list behind under its key.
  EXPECT_FALSE(events.rules().count("new_product_specific_tulip"));
}

TEST(SkillEvents, PendingAmountsAreTakenOnce) {
  Fixture f;
  std::map<std::string, float> out{{"kept", 1.0f}};
  // With nothing pending the caller's map is left as it was.
  EXPECT_FALSE(f.events.take_pending(out));
  EXPECT_EQ(out.size(), 1u);
  f.kill("ant", 5);
  EXPECT_TRUE(f.events.take_pending(out));
  // A successful take replaces the whole map, so the earlier entry is gone; it also empties the
  // pending amounts, so the next take fails.
  EXPECT_EQ(out, (std::map<std::string, float>{{"attack_specific_ant", 0.1f}}));
  EXPECT_FALSE(f.events.take_pending(out));
}

std::string saved(const SkillEvents& events) {
  std::stringbuf buffer;
  zorel::io::OStream out(&buffer);
  events.save(out);
  return buffer.str();
}

void load(SkillEvents& events, const std::string& bytes) {
  std::stringbuf buffer(bytes);
  zorel::io::IStream in(&buffer);
  // The mask makes a failed read throw, which the tests of bad counts rely on.
  in.set_state_and_mask(0, zorel::io::badbit | zorel::io::failbit);
  events.load(in);
}

TEST(SkillEvents, TheRecordKeepsRulesCountsAndPendingAmounts) {
  SkillsFile file("<character><events><gather_product><rule value=\"3\"><x k=\"0.5\"/></rule></gather_product>"
                  "</events></character>");
  SkillEvents events;
  events.load_config(file.document);
  CharacterSkills skills(file.document);
  const float half = 0.5f;
  uint32_t half_bits;
  // Copies the bits of the float, since the record stores it as a 32-bit word.
  std::memcpy(&half_bits, &half, 4);
  const float three = 3.0f;
  uint32_t three_bits;
  std::memcpy(&three_bits, &three, 4);
  // The rule lists come after two words: the number of lists, then for each its name, its number
  // of rules, and per rule a word, the remaining count as a float and the effects.
  EXPECT_EQ(saved(events), Bytes()
                               .word(0)
                               .word(0)
                               .word(1).str("gather_product").word(1).word(0).word(three_bits).word(1).str("x").word(half_bits)
                               .data);

  events.count("new_product_specific_tulip", "gather_product", skills);
  SkillEvents read;
  load(read, saved(events));
  // One of three events was counted before saving, so 2 remain after loading.
  EXPECT_EQ(read.rules().at("new_product_specific_tulip").front().remaining, 2.0f);
  // This object never loaded a config: the list it counts on came from the record, and two more
  // events complete the rule.
  read.count("new_product_specific_tulip", "gather_product", skills);
  read.count("new_product_specific_tulip", "gather_product", skills);
  EXPECT_FLOAT_EQ(read.pending().at("new_product_specific_tulip"), 0.5f);

  SkillEvents again;
  load(again, saved(read));
  EXPECT_FLOAT_EQ(again.pending().at("new_product_specific_tulip"), 0.5f);
}

TEST(SkillEvents, AMarkerRuleCountReadsAndBadCountsFail) {
  SkillEvents events;
  // 0xFFFFFFFE is -2 as a signed int. In place of a count it marks that the real count, here 1,
  // follows in the next word.
  load(events, Bytes().word(0).word(0).word(1).str("k").word(0xFFFFFFFEu).word(1).word(0).word(0).word(0).data);
  EXPECT_EQ(events.rules().at("k").size(), 1u);
  // As signed values these are -1, -3 and 2147483647: negative numbers other than the marker, and
  // a count the record has no bytes for.
  for (uint32_t bad : {0xFFFFFFFFu, 0xFFFFFFFDu, 0x7FFFFFFFu}) {
    SkillEvents broken;
    EXPECT_ANY_THROW(load(broken, Bytes().word(0).word(0).word(1).str("k").word(bad).data)) << bad;
  }
}

}  // namespace
