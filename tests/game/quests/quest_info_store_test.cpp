// The quest journal entries: their record, its older forms, damaged records and the
// pruning of finished quests.
#include <gtest/gtest.h>

#include <sstream>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/quests/Quest.h"
#include "core/lumora/quests/QuestBook.h"
#include "game/session/QuestInfoStore.h"

using namespace zorel::green_vale;
using zorel::io::IStream;
using zorel::io::OStream;

namespace {

// Saves quest journals to memory and compares the bytes with records built by hand, then loads
// whole, shortened, older and oversized records to see which are accepted. The helper here turns a
// store into its bytes, while Bytes writes the same format without using the store's code, so a
// change of format cannot hide in both. The remaining tests look at the entries themselves: which
// finished quests an update removes, and which changes raise the changed flag.
std::string bytes_of(const QuestInfoStore& store) {
  std::stringbuf buffer;
  OStream out(&buffer);
  store.save(out);
  return buffer.str();
}

// Little-endian words and strings written by hand.
struct Bytes {
  std::string data;
  // The lowest byte goes first, so -2 becomes FE FF FF FF. The cast to unsigned keeps the shifts
  // well defined for negative values.
  Bytes& i32(int32_t v) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return *this;
  }
  Bytes& str(const std::string& s) {
    i32(static_cast<int32_t>(s.size()));
    data += s;
    return *this;
  }
  // The length counts characters, not bytes: "title" is written as 5 followed by ten bytes. Adding
  // a zero byte to each character is right only for plain ASCII.
  Bytes& wstr(const std::string& s) {
    i32(static_cast<int32_t>(s.size()));
    for (char c : s) data += std::string{c, '\0'};
    return *this;
  }
  Bytes& b(bool v) {
    data.push_back(v ? 1 : 0);
    return *this;
  }
};

// Covers a task with a count, a task without one, an entry with no tasks and an empty group, so
// the round trip meets each form.
QuestInfoStore sample() {
  QuestInfoStore store;
  store.add_quest("location_1/q1", "anna", "root/quests/location_1/quests/q1/@header", "q1", "location_1", "g");
  store.add_task_count("location_1/q1", "daisy", 6);
  store.add_task("location_1/q1", "shell");
  store.add_quest("location_2/q2", "bo", "t2", "q2", "location_2", "");
  return store;
}

TEST(QuestInfoStore, RecordIsTheDocumentedBytes) {
  QuestInfoStore store;
  store.add_quest("l/q", "p", "t", "q", "l", "g");
  store.add_task_count("l/q", "i", 2);
  Bytes expected;
  // The record opens with the store version 1, the number of entries and the first key; the entry
  // then starts with its own version, 3.
  expected.i32(1).i32(1).str("l/q").i32(3).str("p").i32(1).i32(0).i32(2).str("i").b(true);
  // The last byte is the store's changed flag, raised by adding the quest.
  expected.str("t").str("q").str("l").str("g").b(true);
  EXPECT_EQ(bytes_of(store), expected.data);
}

TEST(QuestInfoStore, RoundTripAndEveryCutFailsCleanly) {
  const QuestInfoStore store = sample();
  const std::string bytes = bytes_of(store);
  {
    std::stringbuf buffer(bytes);
    IStream in(&buffer);
    QuestInfoStore loaded;
    loaded.load(in);
    EXPECT_TRUE(in.good());
    EXPECT_EQ(loaded.entries(), store.entries());
    EXPECT_TRUE(loaded.changed());
  }
  // Runs from the empty record up to one byte short of the whole, so even the final flag byte has
  // to be missed.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    std::stringbuf buffer(bytes.substr(0, cut));
    IStream in(&buffer);
    QuestInfoStore loaded;
    loaded.load(in);
    EXPECT_FALSE(in.good()) << "cut at " << cut;
  }
}

TEST(QuestInfoStore, OlderRecordsReadTheirFields) {
  Bytes record;
  // Store version 0 (no changed flag), one entry of version 0 with a wide title, the task
  // list behind the -2 marker.
  record.i32(0).i32(1).str("k").i32(0).str("p").i32(-2).i32(1).i32(0).i32(3).str("i").b(false).wstr("title");
  std::stringbuf buffer(record.data);
  IStream in(&buffer);
  QuestInfoStore store;
  // Raised beforehand, so that finding it down afterwards proves the load cleared it and did not
  // merely leave it alone.
  store.set_changed(true);
  store.load(in);
  ASSERT_TRUE(in.good());
  const QuestInfo& info = store.entries().at("k");
  EXPECT_EQ(info.title, "title");
  EXPECT_EQ(info.tasks, (std::vector<QuestTask>{{"i", false, 3}}));
  EXPECT_TRUE(info.quest_name.empty() && info.location.empty() && info.group_id.empty());
  EXPECT_FALSE(store.changed());
}

TEST(QuestInfoStore, AHugeCountFailsWithoutReading) {
  Bytes record;
  // Promises 2147483647 entries but holds a single key.
  record.i32(1).i32(0x7FFFFFFF).str("k");
  std::stringbuf buffer(record.data);
  IStream in(&buffer);
  QuestInfoStore store;
  store.load(in);
  EXPECT_FALSE(in.good());
  EXPECT_TRUE(store.entries().empty());
}

TEST(QuestInfoStore, UpdateDropsOneFinishedQuestPerCall) {
  zorel::lumora::quests::QuestBook book;
  for (const char* name : {"q1", "q2", "q3"}) {
    auto quest = std::make_shared<zorel::lumora::quests::Quest>(&book, name);
    // Status 1 stands for finished here and 0 for unfinished, so only q3 has to survive the
    // updates.
    quest->set_status(std::string(name) == "q3" ? 0 : 1);
    book.add_quest(quest);
  }
  QuestInfoStore store;
  for (const char* name : {"q1", "q2", "q3"}) store.add_quest(std::string("l/") + name, "", "", name, "l", "");
  store.add_quest("m/q1", "", "", "q1", "m", "");
  // Adding the entries raised the flag; it is lowered so that the check below sees only the effect
  // of the update.
  store.set_changed(false);
  store.update(book, "l");
  EXPECT_EQ(store.entries().count("l/q1"), 0u);
  EXPECT_EQ(store.entries().count("l/q2"), 1u);
  EXPECT_TRUE(store.changed());
  // The second call removes q2 and the third finds nothing more to remove. The entry m/q1 stays
  // although its quest name is finished in this book, because it belongs to another location.
  store.update(book, "l");
  store.update(book, "l");
  EXPECT_EQ(store.entries().size(), 2u);  // the unfinished quest and the other location's
  EXPECT_EQ(store.entries().count("l/q3"), 1u);
}

TEST(QuestInfoStore, TitleAloneDoesNotBlink) {
  QuestInfoStore store;
  store.set_title("k", "t");
  EXPECT_FALSE(store.changed());
  store.set_person("k", "p");
  EXPECT_TRUE(store.changed());
}

}  // namespace
