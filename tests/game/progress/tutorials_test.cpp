// Tutorial hints: queued per group, shown once per user, and their saved record.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "game/progress/TutorialManager.h"
#include "tests/core/support/StreamBytes.h"
#include "tests/game/support/GameTestKit.h"

using namespace zorel::green_vale;
using gametest::session_token;
using streamtest::Bytes;
using zorel::math::Point2I;

namespace {

// Queues hint ids by group in a TutorialManager and steps through them with show_next. A step
// drops the hint screen still held, passes over ids the user's flags mark as seen, then pushes a
// screen for the next one and sets its flag. The flags live in the recording services, not in the
// manager, so they last from one manager to the next. The last tests pin the saved record of
// queues, balloon positions and the on/off switch, and check that damaged records throw.
TEST(Tutorials, AnIdIsQueuedOncePerGroup) {
  gametest::RecordingServices services;
  TutorialManager tutorials;
  EXPECT_TRUE(tutorials.queue("farm_location_1", "water"));
  EXPECT_FALSE(tutorials.queue("farm_location_1", "water"));
  // The check for duplicates looks at one group only, so the same id may wait in two groups.
  EXPECT_TRUE(tutorials.queue("shop_location_1", "water"));
  EXPECT_TRUE(tutorials.queue("farm_location_1", "flower"));
  EXPECT_EQ(tutorials.queues().at("farm_location_1"), (std::list<std::string>{"water", "flower"}));
}

TEST(Tutorials, TheNextUnseenHintOpensWithItsBalloon) {
  gametest::RecordingServices services;
  // water counts as seen before the test starts, so the first step must pass over it and open
  // flower.
  services.flags = {"water"};
  TutorialManager tutorials;
  tutorials.queue("farm_location_1", "water");
  tutorials.queue("farm_location_1", "flower");
  tutorials.queue("farm_location_1", "prize");
  tutorials.set_position("farm_location_1", "flower", Point2I(1, 2));
  tutorials.set_position("farm_location_1", "flower", Point2I(30, 40));  // replaces

  EXPECT_TRUE(tutorials.show_next(session_token(), "farm_location_1"));
  // The balloon follows the tutorial screen, at the position stored last for this group and id.
  EXPECT_EQ(services.log, (std::vector<std::string>{"tutorial flower", "balloon 30,40"}));
  ASSERT_EQ(services.pushed.size(), 1u);
  EXPECT_EQ(services.pushed[0], tutorials.current());
  EXPECT_TRUE(services.flags.count("flower"));
  // While a hint screen is held nothing else shows; the next step drops it first.
  EXPECT_FALSE(tutorials.show(session_token(), "farm_location_1", "other"));
  EXPECT_TRUE(tutorials.show_next(session_token(), "farm_location_1"));
  EXPECT_EQ(services.log.back(), "tutorial prize");  // no balloon point stored for it
  // prize was the last id, and a group goes away together with its last id.
  EXPECT_FALSE(tutorials.queues().count("farm_location_1"));
  EXPECT_FALSE(tutorials.show_next(session_token(), "farm_location_1"));
  // A step with nothing left to show still drops the held screen, so current() ends up null.
  EXPECT_EQ(tutorials.current(), nullptr);
}

TEST(Tutorials, AGroupWhoseHintsWereAllSeenEmpties) {
  gametest::RecordingServices services;
  services.flags = {"water", "flower"};
  TutorialManager tutorials;
  tutorials.queue("global_map", "water");
  tutorials.queue("global_map", "flower");
  // One call walks through all the seen ids and removes them, so the group is gone although no
  // screen was pushed.
  EXPECT_FALSE(tutorials.show_next(session_token(), "global_map"));
  EXPECT_FALSE(tutorials.queues().count("global_map"));
  EXPECT_TRUE(services.pushed.empty());
  EXPECT_FALSE(tutorials.show_next(session_token(), "unknown"));
}

TEST(Tutorials, WithHintsOffEachStepConsumesOneUnseenIdSilently) {
  gametest::RecordingServices services;
  TutorialManager tutorials;
  tutorials.set_enabled(false);
  tutorials.queue("bouquets", "bouquets_1");
  tutorials.queue("bouquets", "bouquets_2");
  // With hints off a step still uses up one unseen id and flags it as seen, but returns false and
  // pushes nothing. Each later step takes the next one.
  EXPECT_FALSE(tutorials.show_next(session_token(), "bouquets"));
  EXPECT_EQ(services.flags, (std::set<std::string>{"bouquets_1"}));
  EXPECT_EQ(tutorials.queues().at("bouquets"), (std::list<std::string>{"bouquets_2"}));
  EXPECT_FALSE(tutorials.show_next(session_token(), "bouquets"));
  EXPECT_EQ(services.flags.size(), 2u);
  EXPECT_TRUE(services.pushed.empty());
}

// The user's flags outlive a game: a second game of the same user does not show the hint;
// cleared flags let it show again.
TEST(Tutorials, AHintShowsOncePerUserAcrossGames) {
  gametest::RecordingServices services;
  {
    // The inner block destroys the first manager, so only the flags in the services carry over to
    // the second.
    TutorialManager first_game;
    first_game.queue("town_location_1", "town_talker");
    EXPECT_TRUE(first_game.show_next(session_token(), "town_location_1"));
  }
  TutorialManager second_game;
  second_game.queue("town_location_1", "town_talker");
  EXPECT_FALSE(second_game.show_next(session_token(), "town_location_1"));
  services.flags.clear();
  // The step above removed the id because it was seen, so it has to be queued again before the
  // cleared flags can matter.
  second_game.queue("town_location_1", "town_talker");
  EXPECT_TRUE(second_game.show_next(session_token(), "town_location_1"));
  EXPECT_EQ(services.pushed.size(), 2u);
}

std::string saved(const TutorialManager& tutorials) {
  std::stringbuf buffer;
  zorel::io::OStream out(&buffer);
  tutorials.save(out);
  return buffer.str();
}

void load(TutorialManager& tutorials, const std::string& bytes) {
  std::stringbuf buffer(bytes);
  zorel::io::IStream in(&buffer);
  // With this mask a read past the end throws instead of leaving half-filled values unnoticed.
  in.set_state_and_mask(0, zorel::io::badbit | zorel::io::failbit);
  tutorials.load(in);
}

TEST(Tutorials, TheRecordHoldsQueuesPositionsAndTheSwitch) {
  TutorialManager tutorials;
  tutorials.queue("farm_location_1", "water");
  tutorials.queue("farm_location_1", "flower");
  tutorials.set_position("global_map", "first_town", Point2I(-5, 7));
  tutorials.set_enabled(false);
  // The leading 1 is the record's version. Then come the queues by group with their ids in order,
  // the positions by group and id as two signed words (0xFFFFFFFB is -5), and one byte for the
  // switch.
  const std::string expected = Bytes()
                                   .word(1)
                                   .word(1).str("farm_location_1").word(2).str("water").str("flower")
                                   .word(1).str("global_map").word(1).str("first_town").word(0xFFFFFFFBu).word(7)
                                   .byte(0)
                                   .data;
  EXPECT_EQ(saved(tutorials), expected);

  TutorialManager read;
  // This group must be gone after loading: the record replaces the queues and is not merged into
  // them.
  read.queue("old", "gone");
  load(read, expected);
  EXPECT_FALSE(read.is_enabled());
  EXPECT_EQ(read.queues().size(), 1u);
  EXPECT_EQ(read.queues().at("farm_location_1"), (std::list<std::string>{"water", "flower"}));
  Point2I point(0, 0);
  ASSERT_TRUE(read.find_position("global_map", "first_town", point));
  EXPECT_EQ(point.x(), -5);
  EXPECT_EQ(point.y(), 7);
  EXPECT_FALSE(read.find_position("global_map", "other", point));
}

TEST(Tutorials, AVersionZeroRecordKeepsTheSwitchAndAMarkerCountReads) {
  TutorialManager tutorials;
  tutorials.set_enabled(false);
  // A record of version 0 ends after the positions and has no switch byte, so the switch keeps the
  // value set before loading. The word 0xFFFFFFFE, or -2, announces that the real count of ids
  // follows.
  load(tutorials, Bytes().word(0).word(1).str("g").word(0xFFFFFFFEu).word(1).str("id").word(0).data);
  EXPECT_FALSE(tutorials.is_enabled());
  EXPECT_EQ(tutorials.queues().at("g"), (std::list<std::string>{"id"}));
}

TEST(Tutorials, ShortAndHugeRecordsFail) {
  TutorialManager source;
  source.queue("farm_location_1", "water");
  source.set_position("farm_location_1", "water", Point2I(1, 1));
  const std::string bytes = saved(source);
  // Tries each proper prefix of the record, from no bytes up to one short of the whole; wherever
  // the cut falls, loading must throw.
  for (size_t n = 0; n < bytes.size(); ++n) {
    TutorialManager tutorials;
    EXPECT_ANY_THROW(load(tutorials, bytes.substr(0, n))) << n;
  }
  TutorialManager tutorials;
  // A count of 2147483647 groups cannot be met by the bytes that follow, and 0xFFFFFFFD, or -3, is
  // negative but not the marker.
  EXPECT_ANY_THROW(load(tutorials, Bytes().word(1).word(0x7FFFFFFF).data));
  EXPECT_ANY_THROW(load(tutorials, Bytes().word(1).word(0xFFFFFFFDu).data));
}

}  // namespace
