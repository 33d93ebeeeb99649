// Shared references, their containers and the saved class names, against bytes written by
// hand in fixtures/*.golden.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/io/Factory.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/io/RefsIo.h"
#include "game/state/GameHolder.h"
#include "game/state/SavedClasses.h"
#include "game/state/SavedContainers.h"
#include "tests/core/support/StreamBytes.h"

using namespace zorel;
using namespace zorel::io;
using zorel::green_vale::GameHolder;
using streamtest::Bytes;

namespace {

// Reads a golden file: hex words stored little-endian, "quoted text" stored as its bytes,
// "#" to the end of the line a comment.
std::string golden(const std::string& name) {
  std::ifstream in(std::string(GV_SOURCE_DIR) + "/tests/game/session/fixtures/" + name);
  // A fatal assertion cannot be used in a function that returns a value, so a missing file is
  // reported here and then gives empty bytes.
  EXPECT_TRUE(in.good()) << name;
  std::string bytes, line;
  while (std::getline(in, line)) {
    size_t i = 0;
    while (i < line.size()) {
      char c = line[i];
      if (c == '#') break;
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++i;
      } else if (c == '"') {
        size_t end = line.find('"', i + 1);
        // Adds the characters between the quotes with no length or terminator, so a fixture writes
        // those out itself. Spaces and "#" inside quotes are plain text, and the closing quote
        // must be on the same line.
        bytes += line.substr(i + 1, end - i - 1);
        i = end + 1;
      } else {
        // A word is exactly eight hex digits. For example 00000102 becomes the bytes 02 01 00 00,
        // lowest first, whatever the byte order of the machine.
        uint32_t word = static_cast<uint32_t>(std::stoul(line.substr(i, 8), nullptr, 16));
        for (int b = 0; b < 4; ++b) bytes += static_cast<char>((word >> (8 * b)) & 0xFF);
        i += 8;
      }
    }
  }
  return bytes;
}

// An open output stream over memory. The buffer is declared before the stream that points to it,
// so it is built first and destroyed last. Because the constructor opens the stream, bytes()
// begins with the header, which is why the expected bytes start with one too.
struct Writer {
  std::stringbuf buffer;
  OStream out{&buffer};
  Writer() {
    green_vale::register_saved_classes();
    out.open_stream();
  }
  std::string bytes() const { return buffer.str(); }
};

// A reader opened as the game opens its save files: bad data, failures and skipped objects
// all throw.
struct Reader {
  std::stringbuf buffer;
  IStream in{&buffer};
  explicit Reader(const std::string& bytes) : buffer(bytes) {
    green_vale::register_saved_classes();
    in.open_stream();
    // Set after the header has been read: the state starts clear, and from then on any of the
    // three bits throws a Failure, which the tests below expect from bad input.
    in.set_state_and_mask(0, badbit | failbit | skippedbit);
  }
};

TEST(SavedClasses, NamesAreTheLiteralTextsInRegistrationOrder) {
  // The leading "class " is part of each name, and the position in this list is checked as well as
  // the text.
  const char* expected[] = {
      "class zorel::green_vale::Vegetation",          "class zorel::green_vale::Product",
      "class zorel::green_vale::Weapon",              "class zorel::green_vale::Water",
      "class zorel::green_vale::WellItem",            "class zorel::green_vale::UpgradeFarmItem",
      "class zorel::green_vale::WaterStorageItem",    "class zorel::green_vale::ProductStorageItem",
      "class zorel::green_vale::QuestItem",           "class zorel::green_vale::DroppedItem",
      "class zorel::green_vale::OwlItem",             "class zorel::green_vale::AltarItem",
      "class zorel::green_vale::NeptunItem",          "class zorel::green_vale::HornItem",
      "class zorel::green_vale::ClockItem",           "class zorel::green_vale::DropProductController",
      "class zorel::green_vale::DropBugItemController", "class zorel::green_vale::DropBugPrizeController",
      "class zorel::green_vale::ProductBouquetItem",  "class zorel::green_vale::GameHolder",
      "class zorel::green_vale::FastReactionMedal",   "class zorel::green_vale::DontHitVegetationMedal",
      "class zorel::green_vale::DontDieVegetationMedal", "class zorel::green_vale::BugKillMedal",
      "class zorel::green_vale::TargetClicksMedal",   "class zorel::green_vale::GameCompleteMedal",
      "class zorel::green_vale::GameWinMedal",        "class zorel::green_vale::BouqetMedal",
      "class zorel::green_vale::TradeMedal",          "class zorel::green_vale::GatherProductMedal",
      "class zorel::green_vale::DragonMedal",
  };
  // Checked first and fatally, so the loop cannot run past the end of the shorter list.
  ASSERT_EQ(sizeof expected / sizeof expected[0], green_vale::saved_class_count);
  for (size_t i = 0; i < green_vale::saved_class_count; ++i)
    EXPECT_STREQ(green_vale::saved_class_names()[i], expected[i]) << i;
  EXPECT_STREQ(green_vale::saved_class_name(green_vale::SavedClass::GameHolder),
               "class zorel::green_vale::GameHolder");
}

// The program registers the factories itself (as its entry does); a second call makes no
// second factory that would shadow the first.
TEST(SavedClasses, RegisteringOnceMakesEveryBuiltClassFound) {
  // Other tests may have registered the classes already, so this first call can itself be a
  // repeat. The test compares the factory found before and after one more call.
  green_vale::register_saved_classes();
  AbstractFactory* first = AbstractFactory::find("class zorel::green_vale::GameHolder");
  ASSERT_NE(first, nullptr);
  green_vale::register_saved_classes();
  EXPECT_EQ(AbstractFactory::find("class zorel::green_vale::GameHolder"), first);
}

TEST(SavedClasses, TheHolderIsFoundByItsExactNameOnly) {
  green_vale::register_saved_classes();
  AbstractFactory* factory = AbstractFactory::find("class zorel::green_vale::GameHolder");
  ASSERT_NE(factory, nullptr);
  std::unique_ptr<Object> made(static_cast<Object*>(factory->create_obj()));
  EXPECT_NE(dynamic_cast<GameHolder*>(made.get()), nullptr);
  EXPECT_EQ(factory_name_of(*made), "class zorel::green_vale::GameHolder");
  // Near misses: the prefix left out, a letter added, a letter in the other case, and a class that
  // is not registered. None may fall back to a similar name.
  for (const char* wrong : {"zorel::green_vale::GameHolder", "class zorel::green_vale::GameHolders",
                            "class zorel::green_vale::Gameholder", "class zorel::green_vale::InventoryItem"})
    EXPECT_EQ(AbstractFactory::find(wrong), nullptr) << wrong;
}

TEST(SavedClasses, CopyingAHolderKeepsItsGame) {
  green_vale::register_saved_classes();
  AbstractFactory* factory = AbstractFactory::find("class zorel::green_vale::GameHolder");
  ASSERT_NE(factory, nullptr);
  // A made-up address that is compared but never followed. The source and the copy are both
  // destroyed with it, so a holder must not delete or use its game when it goes.
  auto* game = reinterpret_cast<green_vale::Game*>(0x1000);
  GameHolder source(game);
  void* memory = factory->allocate();
  factory->uninitialized_copy(memory, static_cast<const Object*>(&source));
  auto* copy = static_cast<GameHolder*>(static_cast<Object*>(memory));
  EXPECT_EQ(copy->get_game(), game);
  factory->delete_obj(memory);
}

TEST(SavedReferences, AHolderWrittenThreeTimesAndANullGiveTheGoldenBytes) {
  auto holder = std::make_shared<GameHolder>();
  {
    // The inner block ends the stream before the shares are counted, so a share held by the open
    // stream would have been let go by then.
    Writer w;
    // The same object three times: the golden file fixes how its first appearance differs from the
    // later ones, and how the null after them is written.
    for (int i = 0; i < 3; ++i) write_ref(w.out, holder);
    write_ref(w.out, std::shared_ptr<GameHolder>());
    EXPECT_TRUE(w.out.good());
    EXPECT_EQ(w.bytes(), golden("holder_refs.golden"));
  }
  // Closing the pass deleted nothing and kept no share.
  EXPECT_EQ(holder.use_count(), 1);
}

TEST(SavedReferences, TheGoldenBytesReadBackAsOneSharedHolder) {
  Reader r(golden("holder_refs.golden"));
  // The last pointer starts with an object, so reading a null has to clear it and not just leave
  // it alone.
  std::shared_ptr<GameHolder> a, b, c, none = std::make_shared<GameHolder>();
  read_ref(r.in, a);
  read_ref(r.in, b);
  read_ref(r.in, c);
  read_ref(r.in, none);
  ASSERT_TRUE(a);
  // Equal pointers, not equal contents: the three references must give one object.
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
  EXPECT_FALSE(none);
  EXPECT_TRUE(r.in.good());
}

// One object goes into two streams open at the same time. Equal bytes mean that its number depends
// on the stream it is in and not on a count shared by the program.
TEST(SavedReferences, IdentitiesStartAgainInEveryStream) {
  auto holder = std::make_shared<GameHolder>();
  Writer first, second;
  write_ref(first.out, holder);
  write_ref(second.out, holder);
  EXPECT_EQ(first.bytes(), second.bytes());
}

// The next test shows the usual order, an object's number followed by its class name. Here a
// second number stands where the name belongs.
TEST(SavedReferences, AReferenceToAnObjectNeverWrittenFails) {
  // Identity 2 appears without its name record: what follows is not a name.
  std::string bytes = Bytes().header().record(2).record(3).data;
  Reader r(bytes);
  std::shared_ptr<GameHolder> holder;
  EXPECT_THROW(read_ref(r.in, holder), Failure);
}

TEST(SavedReferences, AnUnknownClassFailsTheLoad) {
  // The layout is complete and one letter of the class name is in the wrong case, so the name
  // alone makes the load fail. It must throw and not hand back an empty pointer.
  std::string bytes = Bytes()
                          .header()
                          .record(2)
                          .new_name("class zorel::green_vale::Gameholder")
                          .word(4)
                          .word(0)
                          .record(3)
                          .new_name("long")
                          .word(4)
                          .word(0)
                          .data;
  Reader r(bytes);
  std::shared_ptr<GameHolder> holder;
  EXPECT_THROW(read_ref(r.in, holder), Failure);
}

TEST(SavedReferences, CountRecordsOfAnySizeButFourAreRefused) {
  for (uint32_t size : {0u, 3u, 5u, 8u}) {
    Bytes bytes;
    bytes.header().record(2).new_name("class zorel::green_vale::GameHolder").word(4).word(0);
    bytes.record(3).new_name("long").word(size);
    // Supplies as many bytes as the record claims, so the refusal is due to the size itself and
    // not to the data running out. A size of 8 is refused even though four of its bytes could be
    // read.
    for (uint32_t i = 0; i < size; ++i) bytes.byte(0);
    Reader r(bytes.data);
    std::shared_ptr<GameHolder> holder;
    EXPECT_THROW(read_ref(r.in, holder), Failure) << size;
  }
}

TEST(SavedContainers, ARefMapIsWrittenInKeyOrderWithSharedValues) {
  auto first = std::make_shared<GameHolder>(), second = std::make_shared<GameHolder>();
  // Given as 7, 2, 5 but written as 2, 5, 7, since the map sorts its keys. Keys 2 and 7 share one
  // holder, so the second of them is written as a reference to an object already in the stream.
  std::map<int32_t, std::shared_ptr<GameHolder>> map{{7, first}, {2, first}, {5, second}};
  Writer w;
  write_ref_map(w.out, map);
  EXPECT_EQ(w.bytes(), golden("ref_map.golden"));

  Reader r(golden("ref_map.golden"));
  // Starts with a key the file does not have: reading must replace the contents and not merge into
  // them.
  std::map<int32_t, std::shared_ptr<GameHolder>> back{{9, std::make_shared<GameHolder>()}};
  read_ref_map(r.in, back);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back.count(9), 0u);
  EXPECT_EQ(back[2], back[7]);
  EXPECT_NE(back[2], back[5]);
  EXPECT_TRUE(back[5]);
}

TEST(SavedContainers, AStringIntMapIsWrittenInByteOrder) {
  // The order on disk is "a", "ab", "b". The values -1 and 0x7FFFFFFF check that the sign and the
  // largest number survive the trip.
  std::map<std::string, int32_t> map{{"b", 0x7FFFFFFF}, {"ab", -1}, {"a", 1}};
  Writer w;
  write_string_int_map(w.out, map);
  EXPECT_EQ(w.bytes(), golden("string_int_map.golden"));

  Reader r(golden("string_int_map.golden"));
  std::map<std::string, int32_t> back{{"old", 3}};
  read_string_int_map(r.in, back);
  EXPECT_EQ(back, map);
}

// The count of 2 is the number of entries in the file, not of distinct names, so both are read and
// the map ends with one entry holding 2.
TEST(SavedContainers, ARepeatedNameKeepsItsLastValue) {
  std::string bytes = Bytes().header().word(2).str("k").word(1).str("k").word(2).data;
  Reader r(bytes);
  std::map<std::string, int32_t> back;
  read_string_int_map(r.in, back);
  EXPECT_EQ(back, (std::map<std::string, int32_t>{{"k", 2}}));
}

// Gives the integer calls the shape the record containers expect, a function taking the stream and
// one element.
void write_int(OStream& out, int32_t v) { write_int32(out, v); }
void read_int(IStream& in, int32_t& v) { read_int32(in, v); }

TEST(SavedContainers, RecordVectorsAndListsAcceptTheMarkerCount) {
  // The marker comes first and the real count of 3 follows it. Reading accepts this form, while
  // the writer's expected bytes at the end of the test have the plain count and no marker.
  std::string bytes = Bytes().header().word(0xFFFFFFFEu).word(3).word(10).word(20).word(30).data;
  {
    Reader r(bytes);
    // The 1 already in the vector must be gone after the read.
    std::vector<int32_t> v{1};
    read_record_vector(r.in, v, read_int);
    EXPECT_EQ(v, (std::vector<int32_t>{10, 20, 30}));
  }
  {
    Reader r(bytes);
    std::list<int32_t> l;
    read_record_list(r.in, l, read_int);
    EXPECT_EQ(l, (std::list<int32_t>{10, 20, 30}));
  }
  Writer w;
  write_record_vector(w.out, std::vector<int32_t>{10, 20, 30}, write_int);
  EXPECT_EQ(w.bytes(), Bytes().header().word(3).word(10).word(20).word(30).data);
}

// Counts from the file against the bytes that follow them: exactly enough, one element
// short of enough, and negative counts other than the marker.
TEST(SavedContainers, CountsAreBoundedByTheBytesLeft) {
  // The body is always the same two entries, so only the count decides the result. A count of 3
  // needs at least 24 bytes where two empty names with their values give 16, and is refused, while
  // 1 is accepted with bytes left over.
  struct Case {
    const char* what;
    int32_t count;
    bool fails;
  } cases[] = {
      {"fits exactly", 2, false}, {"one less", 1, false},        {"one past", 3, true},
      {"huge", 0x7FFFFFFF, true}, {"minus one", -1, true},       {"most negative", INT32_MIN, true},
      {"zero", 0, false},
  };
  for (const Case& c : cases) {
    // Two entries' worth of bytes: each string-map entry takes at least 8.
    std::string body = Bytes().str("").word(5).str("").word(6).data;
    std::string bytes = Bytes().header().word(static_cast<uint32_t>(c.count)).data + body;
    Reader r(bytes);
    std::map<std::string, int32_t> map;
    if (c.fails) {
      EXPECT_THROW(read_string_int_map(r.in, map), Failure) << c.what;
      // A failed read may leave an entry behind, but no more than one, because every entry in the
      // body has the same empty name.
      EXPECT_LE(map.size(), 1u) << c.what;
    } else {
      EXPECT_NO_THROW(read_string_int_map(r.in, map)) << c.what;
      EXPECT_EQ(map.size(), c.count > 0 ? 1u : 0u) << c.what;  // both entries share the name ""
    }
  }
  // The value -2 is left out because its bits, 0xFFFFFFFE, are the marker. One word follows each
  // count, so the largest count has to be refused for want of bytes rather than used to reserve
  // memory.
  for (int32_t count : {-1, -3, 0x7FFFFFFF}) {
    std::string bytes = Bytes().header().word(static_cast<uint32_t>(count)).word(1).data;
    // Each container gets its own reader, because a failed read leaves its stream used up and in a
    // failed state.
    Reader vr(bytes), lr(bytes), mr(bytes);
    std::vector<int32_t> v;
    std::list<int32_t> l;
    std::map<int32_t, std::shared_ptr<GameHolder>> m;
    EXPECT_THROW(read_record_vector(vr.in, v, read_int), Failure) << count;
    EXPECT_THROW(read_record_list(lr.in, l, read_int), Failure) << count;
    EXPECT_THROW(read_ref_map(mr.in, m), Failure) << count;
  }
}

TEST(SavedContainers, AMarkerFollowedByANegativeCountFails) {
  // The marker is honoured once. The second 0xFFFFFFFE is taken as the count -2 and refused, so a
  // run of markers cannot keep the reader going.
  std::string bytes = Bytes().header().word(0xFFFFFFFEu).word(0xFFFFFFFEu).data;
  Reader r(bytes);
  std::vector<int32_t> v;
  EXPECT_THROW(read_record_vector(r.in, v, read_int), Failure);
}

}  // namespace
