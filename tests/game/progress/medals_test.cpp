// The user's medals: kinds, levels, counters, their records and the list record.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "game/progress/Medal.h"
#include "tests/core/support/StreamBytes.h"

using namespace zorel::green_vale;
using streamtest::Bytes;
using zorel::io::IStream;
using zorel::io::OStream;

namespace {

// The order in which add_missing_medals() fills an empty list, spelled exactly as get_name() gives
// it. Tests below also index by it: 2 is target_clicks, 5 is bug_kill.
const char* kind_order[] = {"fast_reaction", "dont_hit_vegetation", "target_clicks", "game_complete",
                            "dont_die_vegetation", "bug_kill", "game_win", "bouqet_medal",
                            "trade_medal", "gather_product", "dragon_medal"};

std::string body_of(const Medal& medal) {
  std::stringbuf buffer;
  OStream out(&buffer);
  // The stream is not opened first, so these bytes carry no header and begin with the medal's own
  // record, unlike those of list_bytes().
  medal.write(out);
  return buffer.str();
}

std::string list_bytes(const MedalList& medals) {
  std::stringbuf buffer;
  OStream out(&buffer);
  out.open_stream();
  write_medals(out, medals);
  return buffer.str();
}

// Reads as the profile reader does: a failure or a skipped object throws.
void read_list(const std::string& bytes, MedalList& medals) {
  std::stringbuf buffer(bytes);
  IStream in(&buffer);
  in.open_stream();
  in.set_state_and_mask(0, zorel::io::badbit | zorel::io::failbit | zorel::io::skippedbit);
  // The caller's list is passed straight in, so after a throw a test still sees whatever the read
  // had put there.
  read_medals(in, medals);
}

TEST(Medals, ANewListHoldsEveryKindOnceInKindOrderAtLevelZero) {
  MedalList medals;
  add_missing_medals(medals);
  ASSERT_EQ(medals.size(), 11u);
  for (size_t i = 0; i < medals.size(); ++i) {
    EXPECT_EQ(medals[i]->get_name(), kind_order[i]);
    EXPECT_EQ(medals[i]->get_level(), 0u);
    // Kinds that keep no such counter fail the cast and are skipped; the fields of target_clicks
    // are checked after the loop.
    if (auto* counted = dynamic_cast<CountedMedal*>(medals[i].get())) {
      EXPECT_EQ(counted->get_count(), 0);
    }
  }
  auto target = std::dynamic_pointer_cast<TargetClicksMedal>(find_medal(medals, "target_clicks"));
  ASSERT_TRUE(target);
  EXPECT_EQ(target->get_clicks(), 0);
  EXPECT_FALSE(target->is_failed());
}

TEST(Medals, MissingKindsAreAppendedInKindOrderOnce) {
  // The two medals already present keep their places at the front, even out of kind order. The
  // nine other kinds follow them, and a second call finds nothing missing.
  MedalList medals{std::make_shared<DragonMedal>(), std::make_shared<BugKillMedal>()};
  add_missing_medals(medals);
  ASSERT_EQ(medals.size(), 11u);
  EXPECT_EQ(medals[0]->get_name(), "dragon_medal");
  EXPECT_EQ(medals[1]->get_name(), "bug_kill");
  const char* appended[] = {"fast_reaction", "dont_hit_vegetation", "target_clicks", "game_complete",
                            "dont_die_vegetation", "game_win", "bouqet_medal", "trade_medal", "gather_product"};
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(medals[2 + i]->get_name(), appended[i]);
  add_missing_medals(medals);
  EXPECT_EQ(medals.size(), 11u);
}

TEST(Medals, FindMatchesTheWholeNameExactly) {
  MedalList medals;
  add_missing_medals(medals);
  EXPECT_EQ(find_medal(medals, "bug_kill"), medals[5]);
  for (const char* wrong : {"bug_kil", "Bug_kill", "bug_kill ", ""}) EXPECT_FALSE(find_medal(medals, wrong)) << wrong;
}

// Each kind's last level, one short of it and its count; a gained level sets the new flag.
TEST(Medals, LevelsStopAtTheKindsCount) {
  MedalList medals;
  add_missing_medals(medals);
  for (const auto& medal : medals) {
    const unsigned count = (medal->get_name() == "game_win" || medal->get_name() == "target_clicks") ? 1u : 3u;
    EXPECT_EQ(medal->level_count(), count) << medal->get_name();
    while (medal->get_level() + 1 < count) medal->increase_level();
    // The loop stops at level count - 1: level 2 for a count of 3, and level 0 without a single
    // pass for a count of 1. One more increase is still allowed there, and it is the last.
    EXPECT_TRUE(medal->can_increase()) << medal->get_name();
    // Increases in the loop may have set the flag already; clearing it makes sure that the last
    // increase sets it.
    medal->clear_new();
    medal->increase_level();
    EXPECT_TRUE(medal->is_new());
    EXPECT_FALSE(medal->can_increase()) << medal->get_name();
  }
}

TEST(Medals, TheDescriptionKeyNamesKindAndLevel) {
  BugKillMedal medal;
  EXPECT_EQ(medal.description(), L"root/medals/@bug_kill_0");  // no skin: the key itself
  medal.increase_level();
  medal.increase_level();
  EXPECT_EQ(medal.description(), L"root/medals/@bug_kill_2");
}

TEST(Medals, TargetClicksCountOnlyUntilTheDayFails) {
  TargetClicksMedal medal;
  medal.count_click();
  medal.count_click();
  EXPECT_EQ(medal.get_clicks(), 2);
  medal.fail();
  // fail() drops the clicks so far and blocks later ones, so this click leaves the count at 0.
  // reset_day() lifts the block, and counting starts over.
  medal.count_click();
  EXPECT_EQ(medal.get_clicks(), 0);
  EXPECT_TRUE(medal.is_failed());
  medal.reset_day();
  medal.count_click();
  EXPECT_EQ(medal.get_clicks(), 1);
  EXPECT_FALSE(medal.is_failed());
}

TEST(Medals, RecordsEndWithTheKindsOwnFields) {
  TargetClicksMedal target;
  target.increase_level();
  target.count_click();
  target.count_click();
  target.fail();
  target.count_click();
  // The common fields come first: two words of 0, the name, the level and the new flag as a byte.
  // This kind adds its clicks and a failed byte. The clicks are 0 because fail() wiped two and the
  // third was refused.
  EXPECT_EQ(body_of(target), Bytes().word(0).word(0).str("target_clicks").word(1).byte(1).word(0).byte(1).data);

  TargetClicksMedal counting;
  counting.count_click();
  counting.count_click();
  counting.count_click();
  EXPECT_EQ(body_of(counting), Bytes().word(0).word(0).str("target_clicks").word(0).byte(0).word(3).byte(0).data);

  GameWinMedal win;
  EXPECT_EQ(body_of(win), Bytes().word(0).word(0).str("game_win").word(0).byte(0).data);

  TradeMedal trade;
  trade.add_count(-7);
  // The counter is signed and may go below zero: -7 is stored as 2^32 - 7 = 0xFFFFFFF9.
  EXPECT_EQ(body_of(trade), Bytes().word(0).word(0).str("trade_medal").word(0).byte(0).word(0xFFFFFFF9u).data);
}

TEST(Medals, AListComesBackWithLevelsCountersAndSharing) {
  MedalList medals;
  add_missing_medals(medals);
  auto bugs = std::dynamic_pointer_cast<BugKillMedal>(find_medal(medals, "bug_kill"));
  bugs->increase_level();
  for (int i = 0; i < 9; ++i) bugs->increase_count();
  auto target = std::dynamic_pointer_cast<TargetClicksMedal>(find_medal(medals, "target_clicks"));
  target->count_click();
  target->fail();
  medals.push_back(bugs);  // the same medal twice comes back as one object

  MedalList read;
  read_list(list_bytes(medals), read);
  ASSERT_EQ(read.size(), 12u);
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(read[i]->get_name(), kind_order[i]);
  auto read_bugs = std::dynamic_pointer_cast<BugKillMedal>(read[5]);
  ASSERT_TRUE(read_bugs);
  EXPECT_EQ(read_bugs->get_level(), 1u);
  EXPECT_TRUE(read_bugs->is_new());
  EXPECT_EQ(read_bugs->get_count(), 9);
  // This compares pointers, not contents: the repeated entry must lead to the object already read,
  // so that a later change shows in both places.
  EXPECT_EQ(read[11], read[5]);
  auto read_target = std::dynamic_pointer_cast<TargetClicksMedal>(read[2]);
  ASSERT_TRUE(read_target);
  EXPECT_TRUE(read_target->is_failed());
  EXPECT_EQ(read_target->get_clicks(), 0);
}

TEST(Medals, ACountMarkerIsFollowedByTheRealCount) {
  MedalList medals;
  add_missing_medals(medals);
  std::string bytes = list_bytes(medals);
  // Header, version, then the count: put the marker in front of it.
  const size_t count_at = Bytes().header().data.size() + 4;
  // The 4 steps over the version word. The real count of 11 now follows the marker, and the list
  // must read as it would without it.
  bytes.insert(count_at, Bytes().word(0xFFFFFFFEu).data);
  MedalList read;
  read_list(bytes, read);
  EXPECT_EQ(read.size(), 11u);
}

// Every shortened list record fails the read cleanly: a throw, and no half-read medal kept
// past the failing one.
TEST(Medals, EveryPrefixOfAListFailsCleanly) {
  MedalList medals;
  add_missing_medals(medals);
  const std::string bytes = list_bytes(medals);
  const size_t header = Bytes().header().data.size();
  for (size_t n = header; n < bytes.size(); ++n) {
    MedalList read;
    // The lengths run from the bare header to one byte short of the whole, so each field gets cut
    // at each of its bytes.
    EXPECT_ANY_THROW(read_list(bytes.substr(0, n), read)) << n;
    EXPECT_LT(read.size(), 12u);
  }
}

TEST(Medals, AHugeOrNegativeCountFailsBeforeAnythingIsMade) {
  // No data follows the count, so even 12 medals cannot fit and must be refused up front;
  // 0xFFFFFFFF is -1 when read as signed. A count of 0 needs no data and loads as an empty list.
  for (uint32_t count : {0x7FFFFFFFu, 0xFFFFFFFFu, 12u}) {
    std::string bytes = Bytes().header().word(0).word(count).data;
    MedalList read;
    EXPECT_ANY_THROW(read_list(bytes, read)) << count;
    EXPECT_TRUE(read.empty());
  }
  MedalList none;
  read_list(Bytes().header().word(0).word(0).data, none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
