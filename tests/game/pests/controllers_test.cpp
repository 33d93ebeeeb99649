// The field's animation controllers: the list update and draw, and lists of controllers in
// the saved game with their shared identity.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/io/Factory.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/io/RefsIo.h"
#include "engine/gfx/Graphics.h"
#include "game/pests/Controller.h"
#include "game/state/SavedContainers.h"
#include "tests/core/support/StreamBytes.h"

using namespace zorel::green_vale;
using streamtest::Bytes;

namespace {

// Finishes after the given number of updates and logs what it is asked to do.
class CountingController : public Controller {
 public:
  // Leaves the log pointer null, which is why update and draw test it first. A controller coming
  // out of a saved list has no log either, as the record does not hold one.
  CountingController() = default;
  CountingController(std::vector<std::string>* log, std::string name, int frames)
      : log_(log), name_(std::move(name)), frames_(frames) {}
  // The record is this class's version, the base part and the frames left. read() takes them in
  // the same order; the name and the log are not saved.
  void write(zorel::io::OStream& out) const override {
    zorel::io::write_int32(out, 0);
    Controller::write(out);
    zorel::io::write_int32(out, frames_);
  }
  void read(zorel::io::IStream& in) override {
    int32_t version = 0;
    zorel::io::read_int32(in, version);
    Controller::read(in);
    zorel::io::read_int32(in, frames_);
  }
  void update(float) override {
    if (log_) log_->push_back("update " + name_);
    // Counts down before testing, so a controller made with 1 frame finishes in its first update,
    // and one with 0 does too.
    if (--frames_ <= 0) finish();
  }
  void draw(Nimb::Graphics&) override {
    if (log_) log_->push_back("draw " + name_);
  }
  int frames() const { return frames_; }

 private:
  std::vector<std::string>* log_ = nullptr;
  std::string name_;
  int32_t frames_ = 0;
};

// One constant serves both the registration and the expected bytes, so the two cannot drift apart.
// The factory is a global object, so the class is registered before any test runs.
constexpr const char* controller_class = "class CountingController";
zorel::Factory<CountingController> controller_factory(controller_class);

TEST(Controllers, ADoneControllerIsErasedAndTheOthersUpdated) {
  std::vector<std::string> log;
  auto done = std::make_shared<CountingController>(&log, "a", 1);
  auto running = std::make_shared<CountingController>(&log, "b", 2);
  // Finished before the list sees it. The log must then hold neither a draw nor an update for "a":
  // it is skipped in the first and erased without being updated in the second.
  done->finish();
  ControllerList list{done, running};
  Nimb::Graphics g;
  draw_controllers(list, g);
  update_controllers(list, 0.032f);
  EXPECT_EQ(log, (std::vector<std::string>{"draw b", "update b"}));
  EXPECT_EQ(list, (ControllerList{running}));
}

TEST(Controllers, OneThatFinishesStaysUntilTheNextUpdateButIsNotDrawn) {
  std::vector<std::string> log;
  auto last = std::make_shared<CountingController>(&log, "a", 1);
  auto longer = std::make_shared<CountingController>(&log, "b", 3);
  ControllerList list{last, longer};
  // "a" uses up its only frame here and is done, yet it keeps its place. It is erased by the
  // following update, while "b" goes from 3 to 2 and then to 1.
  update_controllers(list, 0.032f);
  EXPECT_TRUE(last->is_done());
  EXPECT_EQ(list.size(), 2u);
  log.clear();
  Nimb::Graphics g;
  draw_controllers(list, g);
  EXPECT_EQ(log, (std::vector<std::string>{"draw b"}));
  update_controllers(list, 0.032f);
  EXPECT_EQ(list, (ControllerList{longer}));
  EXPECT_EQ(longer->frames(), 1);
}

TEST(Controllers, AControllerWatchedElsewhereOutlivesTheList) {
  auto watched = std::make_shared<CountingController>(nullptr, "a", 1);
  ControllerList list{watched};
  watched->finish();
  update_controllers(list, 0.032f);
  EXPECT_TRUE(list.empty());
  // The list held the second share of the controller. A count of 1 shows that erasing it released
  // that share and left the object alive.
  EXPECT_EQ(watched.use_count(), 1);
}

// --- saved lists ---------------------------------------------------------------------------

struct Writer {
  // The buffer has to be declared before the stream: members are built in the order of
  // declaration, and the stream takes the buffer's address. open_stream then puts the header in
  // front of whatever a test writes.
  std::stringbuf buffer;
  zorel::io::OStream out{&buffer};
  Writer() { out.open_stream(); }
};

struct Reader {
  std::stringbuf buffer;
  zorel::io::IStream in{&buffer};
  // open_stream has to take the header off before the first value is read, so the bytes given here
  // must start with one.
  explicit Reader(const std::string& bytes) : buffer(bytes) { in.open_stream(); }
};

// Builds the expected bytes of one controller. Each uses two ids, its own and id + 1, so
// controllers in a row have ids 2, 4 and 6. A class name is spelled out at its first use; later
// records give its number, 1 for the controller and 2 for "long".
Bytes& controller_record(Bytes& b, uint32_t id, bool first, bool done, int frames) {
  b.record(id);
  if (first)
    b.new_name(controller_class);
  else
    b.word(1);
  // 13 is the size of what follows: the version (4), the base part's version (4), the done flag
  // (1) and the frames (4).
  b.word(13).word(0).word(0).byte(done ? 1 : 0).word(static_cast<uint32_t>(frames));
  b.record(id + 1);
  if (first)
    b.new_name("long");
  else
    b.word(2);
  return b.word(4).word(0);
}

TEST(ControllerLists, AListIsWrittenAsZeroCountAndReferences) {
  Writer empty;
  zorel::io::write_ref_list(empty.out, ControllerList());
  EXPECT_EQ(empty.buffer.str(), Bytes().header().word(0).word(0).data);

  auto a = std::make_shared<CountingController>(nullptr, "a", 5), b = std::make_shared<CountingController>(nullptr, "b", 7);
  b->finish();
  Writer two;
  zorel::io::write_ref_list(two.out, ControllerList{a, b});
  Bytes expected;
  expected.header().word(0).word(2);
  controller_record(expected, 2, true, false, 5);
  controller_record(expected, 4, false, true, 7);
  EXPECT_EQ(two.buffer.str(), expected.data);
}

TEST(ControllerLists, AnEmptyListReadsBackEmpty) {
  Reader r(Bytes().header().word(0).word(0).data);
  // Starts with one element, so the test also shows that reading replaces the old content instead
  // of adding to it.
  ControllerList list{std::make_shared<CountingController>()};
  zorel::io::read_ref_list(r.in, list);
  EXPECT_TRUE(r.in.good());
  EXPECT_TRUE(list.empty());
}

TEST(ControllerLists, TheMarkedCountIsFollowedByTheRealOne) {
  Bytes b;
  // 0xFFFFFFFE is -2 as a signed number. It is not a count itself but announces that the count
  // comes in the next word, here 3.
  b.header().word(0).word(0xFFFFFFFE).word(3);
  controller_record(b, 2, true, false, 1);
  controller_record(b, 4, false, true, 2);
  controller_record(b, 6, false, false, 3);
  Reader r(b.data);
  ControllerList list;
  zorel::io::read_ref_list(r.in, list);
  ASSERT_TRUE(r.in.good());
  ASSERT_EQ(list.size(), 3u);
  std::vector<int> frames;
  std::vector<bool> done;
  for (const auto& c : list) {
    frames.push_back(static_cast<CountingController&>(*c).frames());
    done.push_back(c->is_done());
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(done, (std::vector<bool>{false, true, false}));
}

TEST(ControllerLists, AControllerHeldTwiceComesBackAsOne) {
  auto shared = std::make_shared<CountingController>(nullptr, "a", 4);
  auto other = std::make_shared<CountingController>(nullptr, "b", 9);
  Writer w;
  zorel::io::write_ref_list(w.out, ControllerList{other, shared});
  // Written to the same stream as the list, because the identity of an object is kept for one
  // stream. Reading must likewise use one reader for both, list first.
  zorel::io::write_ref(w.out, std::shared_ptr<Controller>(shared));  // a flying product's copy
  Reader r(w.buffer.str());
  ControllerList list;
  std::shared_ptr<Controller> watcher;
  zorel::io::read_ref_list(r.in, list);
  zorel::io::read_ref(r.in, watcher);
  ASSERT_TRUE(r.in.good());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.back(), watcher);
  EXPECT_NE(list.front(), watcher);
  EXPECT_EQ(static_cast<CountingController&>(*watcher).frames(), 4);
}

TEST(ControllerLists, BadCountsAndEmptyReferencesFailWithoutExhaustingMemory) {
  Bytes one;
  one.header().word(0).word(1);
  controller_record(one, 2, true, false, 1);
  // The field kept is the number of controllers still in the list after the read, including a read
  // that failed partway.
  struct Case {
    const char* what;
    std::string bytes;
    size_t kept;
    bool good;
  } cases[] = {
      {"exact", one.data, 1, true},
      {"one past", Bytes().header().word(0).word(2).text(one.data.substr(Bytes().header().data.size() + 8)).data, 1,
       false},
      {"huge", Bytes().header().word(0).word(0x7FFFFFFF).data, 0, false},
      {"negative", Bytes().header().word(0).word(0xFFFFFFFD).word(1).data, 0, false},
      {"marker then negative", Bytes().header().word(0).word(0xFFFFFFFE).word(0xFFFFFFFE).data, 0, false},
      {"empty reference", Bytes().header().word(0).word(1).record(0).record(0).data, 0, false},
  };
  // In "one past" the old header and the two words after it are cut off and a count of 2 is put in
  // front of one record: that record is kept and the stream fails. The huge count, 2147483647, has
  // no records behind it, so memory must not be reserved by the count. 0xFFFFFFFD is -3, which is
  // no marker, and a second marker is not taken as a count.
  for (const Case& c : cases) {
    Reader r(c.bytes);
    ControllerList list;
    zorel::io::read_ref_list(r.in, list);
    EXPECT_EQ(r.in.good(), c.good) << c.what;
    EXPECT_EQ(list.size(), c.kept) << c.what;
    // A reference to nothing must fail the read and must not leave a null in the list, since users
    // of the list call its elements without a check.
    for (const auto& controller : list) EXPECT_TRUE(controller) << c.what;
  }
}

}  // namespace
