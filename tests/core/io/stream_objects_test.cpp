/*
 * Checks the record format of object streams from both sides: the exact bytes a write produces,
 * and what a read makes of whole, legacy, skipped and damaged records. An object's first record
 * carries its id, its factory name or index, a body length if the stream has them, and the body; a
 * later one is the id alone. Registered factories turn names back into objects, and counted
 * handles add a second record for their count block. The caller owns what read_object returns only
 * the first time an object appears, so repeats stay raw pointers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "core/io/Factory.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/io/RefsIo.h"
#include "core/support/StreamBytes.h"
#include "core/support/CoreTestEnv.h"

using namespace zorel;
using namespace zorel::io;
using streamtest::Bytes;

namespace {

struct Seed : Object {
  int32_t kind = 0;
  std::string name;
  // Raised by the two constructors written out here but not by the implicit copy constructor,
  // while every destructor call lowers it.
  static int alive;
  Seed() { ++alive; }
  Seed(int32_t k, std::string n) : kind(k), name(std::move(n)) { ++alive; }
  ~Seed() override { --alive; }
  void write(OStream& out) const override {
    write_int32(out, kind);
    write_string(out, name);
  }
  void read(IStream& in) override {
    read_int32(in, kind);
    in.read_string(name);
  }
};
int Seed::alive = 0;

// Writes two fields and reads back as many as it is told.
struct Uneven : Object {
  // Set by a test to read less or more than the 8 bytes that write produces. The tests share it,
  // so whoever changes it puts 2 back.
  static int fields_read;
  void write(OStream& out) const override {
    write_int32(out, 1);
    write_int32(out, 2);
  }
  void read(IStream& in) override {
    int32_t v;
    for (int i = 0; i < fields_read; ++i) read_int32(in, v);
  }
};
int Uneven::fields_read = 2;

// A bed holding a counted handle and a plain reference to its own seed.
struct Bed : Object {
  RefsPtr<Seed> seed;
  Seed* favourite = nullptr;
  // seed goes first, so favourite, which must point at the same object, is written as nothing but
  // the id already used. On reading, read_object then returns the object seed holds, and the bed
  // must not delete it through favourite.
  void write(OStream& out) const override {
    write_refs_ptr(out, seed);
    out.write_object(favourite, "class zorel::test::Seed");
  }
  void read(IStream& in) override {
    read_refs_ptr(in, seed);
    favourite = dynamic_cast<Seed*>(in.read_object());
  }
};

struct Unregistered : Object {
  void write(OStream& out) const override { write_int32(out, 99); }
  void read(IStream&) override {}
};

// The string is the name a stream looks up, so it has to match the one written with the object.
// Being globals, these factories are registered before the tests run.
Factory<Seed> seed_factory("class zorel::test::Seed");
Factory<Uneven> uneven_factory("class zorel::test::Uneven");
Factory<Bed> bed_factory("struct zorel::test::Bed");

const std::string seed_name = "class zorel::test::Seed";

// Builds the first record of a Seed. The body length is 4 bytes of kind, 4 of the string's count
// and then the characters, so "ab" gives 10.
std::string seed_record_first(uint32_t id, int32_t kind, const std::string& name) {
  return Bytes().record(id).new_name(seed_name).word(static_cast<uint32_t>(8 + name.size())).word(static_cast<uint32_t>(kind)).str(name).data;
}

}  // namespace

// The first write puts a out whole under id 2, the second as that id alone. b is a new object, id
// 3, but its class is known by now, so index 1 stands in for the name; its body is 8 bytes, the
// kind and an empty string's count. The null pointer is id 0 and needs no name.
TEST(StreamObjects, FactoryNameFirstThenIndexAndReferences) {
  Seed a(7, "ab"), b(3, "");
  std::stringbuf buffer;
  OStream out(&buffer);
  out.open_stream();
  out.write_object(&a, factory_name_of(a));
  out.write_object(&a, factory_name_of(a));
  out.write_object(&b, factory_name_of(b));
  out.write_object(nullptr, "");
  std::string expected = Bytes()
                             .header()
                             .text(seed_record_first(2, 7, "ab"))
                             .record(2)
                             .record(3).word(1).word(8).word(3).word(0)
                             .record(0)
                             .data;
  EXPECT_EQ(buffer.str(), expected);

  std::stringbuf source(expected);
  IStream in(&source);
  in.open_stream();
  std::unique_ptr<Object> first(in.read_object());
  // A reference returns the object already made, which first owns; a second unique_ptr here would
  // delete it twice.
  Object* again = in.read_object();
  std::unique_ptr<Object> second(in.read_object());
  Object* none = in.read_object();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(again, first.get());
  EXPECT_EQ(none, nullptr);
  auto* seed = dynamic_cast<Seed*>(first.get());
  ASSERT_NE(seed, nullptr);
  EXPECT_EQ(seed->kind, 7);
  EXPECT_EQ(seed->name, "ab");
  EXPECT_EQ(dynamic_cast<Seed*>(second.get())->kind, 3);
  EXPECT_EQ(in.state(), 0u);
}

// The buffer refuses to tell its position, so the stream cannot go back and fill in a length. It
// writes the header as header(0), and the kind follows the name with no length word between.
TEST(StreamObjects, WithoutLengthPrefixTheBodyFollowsAtOnce) {
  struct UnseekableBuf : std::stringbuf {
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override { return pos_type(-1); }
  };
  Seed a(1, "x");
  UnseekableBuf buffer;
  OStream out(&buffer);
  out.open_stream();
  out.write_object(&a, seed_name);
  EXPECT_EQ(buffer.str(), Bytes().header(0).record(2).new_name(seed_name).word(1).str("x").data);
}

// In a legacy record the factory field begins with the name's length, and a length of 0 means an
// index follows; in the current form 0 announces a new name and another value is the index itself.
// Ids need not count up from 2: 0x1234 is a Seed by name, then a reference to it, and 0x99 is a
// second Seed through index 1.
TEST(StreamObjects, LegacyRecordsHaveNoHeaderWordsAndNoLengths) {
  std::string legacy = Bytes().word(0x1234).str(seed_name).word(5).str("pea").word(0x1234)
                           .word(0x99).word(0).word(1).word(6).str("bean").data;
  std::stringbuf source(legacy);
  IStream in(&source);
  in.open_stream();
  std::unique_ptr<Object> object(in.read_object());
  auto* seed = dynamic_cast<Seed*>(object.get());
  ASSERT_NE(seed, nullptr);
  EXPECT_EQ(seed->kind, 5);
  EXPECT_EQ(seed->name, "pea");
  EXPECT_EQ(in.read_object(), object.get()) << "the same id without header word";
  std::unique_ptr<Object> second(in.read_object());
  ASSERT_NE(dynamic_cast<Seed*>(second.get()), nullptr) << "a known name by its legacy index";
  EXPECT_EQ(dynamic_cast<Seed*>(second.get())->name, "bean");
  EXPECT_EQ(in.state(), 0u);
}

// The block is written as a 4-byte "long" holding 0, not the 2 that h1 and h2 make, because each
// handle read back raises the count itself: 1 for r1, 2 for r2. A stored 2 would end at 4, and the
// object would outlive its last handle. The second handle is two bare ids, the empty one two
// zeros.
TEST(StreamObjects, SharedHandlesAreWrittenOnceAndComeBackSharing) {
  RefsPtr<Seed> h1(new Seed(4, "t"));
  RefsPtr<Seed> h2(h1);
  RefsPtr<Seed> empty;
  std::stringbuf buffer;
  OStream out(&buffer);
  out.open_stream();
  write_refs_ptr(out, h1);
  write_refs_ptr(out, h2);
  write_refs_ptr(out, empty);
  EXPECT_EQ(h1.use_count(), 2) << "the count is restored after writing";
  std::string expected = Bytes()
                             .header()
                             .text(seed_record_first(2, 4, "t"))
                             .record(3).new_name("long").word(4).word(0)
                             .record(2)
                             .record(3)
                             .record(0)
                             .record(0)
                             .data;
  EXPECT_EQ(buffer.str(), expected);

  int before = Seed::alive;
  {
    std::stringbuf source(expected);
    IStream in(&source);
    in.open_stream();
    RefsPtr<Seed> r1, r2, r3;
    read_refs_ptr(in, r1);
    read_refs_ptr(in, r2);
    read_refs_ptr(in, r3);
    EXPECT_EQ(in.state(), 0u);
    ASSERT_TRUE(r1);
    EXPECT_EQ(r1.get(), r2.get());
    EXPECT_EQ(r1.refs(), r2.refs());
    EXPECT_EQ(r1.refs()->use_count, 2);
    EXPECT_EQ(r1.refs()->weak_count, 2);
    EXPECT_EQ(r1->name, "t");
    EXPECT_FALSE(r3);
    EXPECT_EQ(Seed::alive, before + 1);
  }
  EXPECT_EQ(Seed::alive, before) << "deleted once with the last handle";
}

// Ids belong to the stream, not to one body: the seed is first read inside the bed's record, and
// favourite, later in the same body, finds it by id.
TEST(StreamObjects, NestedObjectsResolveReferencesInsideTheirBodies) {
  Bed bed;
  bed.seed.reset(new Seed(2, "rose"));
  bed.favourite = bed.seed.get();
  std::stringbuf buffer;
  OStream out(&buffer);
  out.open_stream();
  out.write_object(&bed, factory_name_of(bed));
  IStream in(&buffer);
  in.open_stream();
  std::unique_ptr<Object> read(in.read_object());
  auto* copy = dynamic_cast<Bed*>(read.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(in.state(), 0u);
  EXPECT_EQ(copy->seed->name, "rose");
  EXPECT_EQ(copy->favourite, copy->seed.get());
}

// Skipping relies on the length word: 4 bytes are passed over and the stream stands at the next
// record. The lost object keeps its id, so its second record reads as null, and skippedbit alone
// does not stop later reads.
TEST(StreamObjects, AnUnknownFactoryIsSkippedAndTheNextObjectReads) {
  coretest::LogTail tail;
  Unregistered lost;
  Seed next(9, "n");
  std::stringbuf buffer;
  OStream out(&buffer);
  out.open_stream();
  out.write_object(&lost, "class zorel::test::Gone");
  out.write_object(&lost, "class zorel::test::Gone");
  out.write_object(&next, seed_name);
  EXPECT_EQ(buffer.str(), Bytes()
                              .header()
                              .record(2).new_name("class zorel::test::Gone").word(4).word(99)
                              .record(2)
                              .text(Bytes().record(3).new_name(seed_name).word(9).word(9).str("n").data)
                              .data);
  IStream in(&buffer);
  in.open_stream();
  EXPECT_EQ(in.read_object(), nullptr);
  EXPECT_EQ(in.state(), skippedbit);
  EXPECT_EQ(in.read_object(), nullptr) << "later references to it read as null";
  std::unique_ptr<Object> object(in.read_object());
  ASSERT_NE(dynamic_cast<Seed*>(object.get()), nullptr);
  EXPECT_EQ(dynamic_cast<Seed*>(object.get())->name, "n");
  std::string log = tail.text();
  EXPECT_NE(log.find("[zorel.io] warning: `class zorel::test::Gone' factory not found.\n"), std::string::npos) << log;
  EXPECT_NE(log.find("[zorel.io] warning: Object skipped.\n"), std::string::npos) << log;
}

// The body length is 0, so there is nothing to seek past, and it is skippedbit that makes the mask
// throw.
TEST(StreamObjects, SkippingUnderTheFileMaskThrows) {
  std::string bytes = Bytes().header().record(2).new_name("class zorel::test::Gone").word(0).data;
  std::stringbuf buffer(bytes);
  IStream in(&buffer);
  in.set_state_and_mask(0, badbit | failbit | skippedbit);
  in.open_stream();
  EXPECT_THROW(in.read_object(), Failure);
}

// Skipping needs a usable length. 0xFFFFFFFF counts as no length at all; 100 runs past the 4 bytes
// that remain; 0xFFFFFFF0 is 4294967280 unsigned or -16 signed, and neither may move the stream;
// after header(0) there are no length words, so the 4 is already body. Each must end in failure,
// not in reading on from a wrong place.
TEST(StreamObjects, SkipFailures) {
  struct Case {
    std::string bytes;
    const char* log;
  } cases[] = {
      {Bytes().header().record(2).new_name("class Gone").word(0xFFFFFFFF).data,
       "Data length is not available for skipping."},
      {Bytes().header().record(2).new_name("class Gone").word(100).word(1).data, "Seek failed while skipping data."},
      {Bytes().header().record(2).new_name("class Gone").word(0xFFFFFFF0).data, "Seek failed while skipping data."},
      {Bytes().header(0).record(2).new_name("class Gone").word(4).data, "Failed to skip object."},
  };
  for (const Case& c : cases) {
    coretest::LogTail tail;
    std::stringbuf buffer(c.bytes);
    IStream in(&buffer);
    in.open_stream();
    EXPECT_EQ(in.read_object(), nullptr);
    EXPECT_TRUE(in.failed());
    EXPECT_NE(tail.text().find(std::string("[zorel.io] error: ") + c.log), std::string::npos) << tail.text();
  }
}

// The body is 8 bytes long. Reading one field uses 4 of them and reading three uses 12, and either
// difference from the length word sets both badbit and failbit.
TEST(StreamObjects, LengthCheckCatchesBodiesReadShortOrLong) {
  struct Case {
    int fields;
    const char* words;
  } cases[] = {{1, "loaded less than must"}, {3, "loaded more than must"}};
  for (const Case& c : cases) {
    Uneven object;
    std::stringbuf buffer;
    OStream out(&buffer);
    out.open_stream();
    out.write_object(&object, "class zorel::test::Uneven");
    write_int32(out, 5);  // something after the object for the long read to find
    Uneven::fields_read = c.fields;
    coretest::LogTail tail;
    IStream in(&buffer);
    in.open_stream();
    std::unique_ptr<Object> read(in.read_object());
    EXPECT_EQ(in.state() & (badbit | failbit), badbit | failbit);
    EXPECT_EQ(tail.text(), std::string("[] error: Object: class zorel::test::Uneven - ") + c.words + "\n");
    Uneven::fields_read = 2;
  }
}

// The length is checked after the body has been read, so when the mask throws, the object exists
// but its pointer never reaches the caller; read_object has to delete it.
TEST(StreamObjects, ALengthCheckUnderTheMaskDeletesTheObject) {
  Uneven object;
  std::stringbuf buffer;
  OStream out(&buffer);
  out.open_stream();
  out.write_object(&object, "class zorel::test::Uneven");
  Uneven::fields_read = 1;
  IStream in(&buffer);
  in.set_state_and_mask(0, failbit);
  in.open_stream();
  EXPECT_THROW(in.read_object(), Failure);  // under ASan a leak of the half-read object would show
  Uneven::fields_read = 2;
}

// A name must have 1 to 4096 bytes, and an index must be one already given out. "class A" and
// "class B" have no factory and are skipped, yet they take indexes 1 and 2, so 7 is out of range.
TEST(StreamObjects, FactoryIndexAndNameLengthLimits) {
  struct Case {
    std::string bytes;
    bool fails;
    const char* message;
  } cases[] = {
      {Bytes().header().record(2).new_name("class A").word(0).record(3).new_name("class B").word(0)
           .record(4).word(7).word(0).data,
       true,
       "Invalid factory id (7) while loading object. There are 2 factories loaded at this time."},
      {Bytes().header().record(2).word(0).word(4097).data, true, "Invalid factory name length (4097)."},
      {Bytes().header().record(2).word(0).word(0).data, true, "Invalid factory name length (0)."},
      {Bytes().header().record(2).word(0).word(4096).text(std::string(4096, 'n')).word(0).data, false, ""},
  };
  for (const Case& c : cases) {
    std::stringbuf buffer(c.bytes);
    IStream in(&buffer);
    // skippedbit is left out of the mask, so the skipped objects in the first and last cases do
    // not throw and the loop can go on.
    in.set_state_and_mask(0, failbit);
    in.open_stream();
    try {
      while (in.good() && in.bytes_left() > 0) in.read_object();
      EXPECT_FALSE(c.fails);
      EXPECT_EQ(in.state(), skippedbit) << "the 4096-byte name is read, and its object skipped";
    } catch (const Failure& f) {
      EXPECT_TRUE(c.fails);
      // A stream over a buffer that is not a file buffer adds the buffer's class name.
      EXPECT_EQ(std::string(f.what()).rfind(std::string(c.message) + " ('std::", 0), 0u) << f.what();
    }
  }
}

// A null object may come with an empty name, since its record is id 0 alone, but a real one could
// not be found again without a name. The throw needs no mask: none is set here.
TEST(StreamObjects, AnEmptyFactoryNameAlwaysThrows) {
  Seed a;
  std::stringbuf buffer;
  OStream out(&buffer);
  EXPECT_THROW(out.write_object(&a, ""), Exception);
}

TEST(StreamObjects, AWriteThatThrowsLeavesTheStreamBad) {
  struct Throwing : Object {
    void write(OStream&) const override { throw std::runtime_error("no"); }
    void read(IStream&) override {}
  } object;
  std::stringbuf buffer;
  OStream out(&buffer);
  out.open_stream();
  // The exception reaches the caller unchanged. The record is left without a complete body, so the
  // stream marks itself with both bits.
  EXPECT_THROW(out.write_object(&object, "class T"), std::runtime_error);
  EXPECT_EQ(out.state() & (badbit | failbit), badbit | failbit);
}

// These pairs would leave an object with no owner or two, or a count block of the wrong size; a
// block's body must be exactly 4 bytes. In the third case the first handle is well formed, but the
// second brings object 2 with a new block 4, and two blocks would each delete the object.
TEST(StreamObjects, DamagedHandlePairsFailInsteadOfSharingOwnership) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"an object without its block",
       Bytes().header().text(seed_record_first(2, 1, "a")).record(0).data},
      {"a block id that names an object",
       Bytes().header().text(seed_record_first(2, 1, "a")).record(2).data},
      {"a second block for the same object",
       Bytes().header().text(seed_record_first(2, 1, "a")).record(3).new_name("long").word(4).word(0)
           .record(2).record(4).word(1).word(4).word(0).data},
      {"a block of another size",
       Bytes().header().text(seed_record_first(2, 1, "a")).record(3).new_name("long").word(400).data},
      {"a count block one byte short",
       Bytes().header().text(seed_record_first(2, 1, "a")).record(3).new_name("long").word(3).byte(0).byte(0).byte(0).data},
      {"a count block one byte long",
       Bytes().header().text(seed_record_first(2, 1, "a")).record(3).new_name("long").word(5).word(0).byte(0).data},
      {"an empty count block",
       Bytes().header().text(seed_record_first(2, 1, "a")).record(3).new_name("long").word(0).data},
  };
  int before = Seed::alive;
  for (const Case& c : cases) {
    {
      std::stringbuf buffer(c.bytes);
      IStream in(&buffer);
      in.open_stream();
      RefsPtr<Seed> first, second;
      read_refs_ptr(in, first);
      // The third case fails only in this read. In the others the stream has failed already, and
      // this call must not clear that state.
      read_refs_ptr(in, second);
      EXPECT_TRUE(in.failed()) << c.what;
    }
    // Handles and stream are gone by now, so an object made before the failure must have been
    // deleted, whether a handle took it or not.
    EXPECT_EQ(Seed::alive, before) << c.what;
  }
}

// The second write and read refer to the object of the first. Both streams end before the counts
// are checked, so a share held by a stream cannot blur them. seed lives through the whole test and
// is part of before, so the object read back makes before + 1.
TEST(StreamObjects, SharedPointersShareOneObject) {
  auto seed = std::make_shared<Seed>(6, "s");
  std::stringbuf buffer;
  {
    OStream out(&buffer);
    out.open_stream();
    write_ref(out, seed);
    write_ref(out, seed);
  }
  EXPECT_EQ(seed.use_count(), 1);
  int before = Seed::alive;
  std::shared_ptr<Seed> a, b;
  {
    IStream in(&buffer);
    in.open_stream();
    read_ref(in, a);
    read_ref(in, b);
    EXPECT_EQ(in.state(), 0u);
  }
  ASSERT_TRUE(a);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a->name, "s");
  EXPECT_EQ(Seed::alive, before + 1);
  a.reset();
  b.reset();
  EXPECT_EQ(Seed::alive, before);
}

// ---- factories ----

namespace {
struct Plain : Object {
  void write(OStream&) const override {}
  void read(IStream&) override {}
};
}  // namespace

// Factories of one name stack up: construction puts one on top and destruction uncovers the one
// below. Here find goes from null to first, second, first and null again.
TEST(Factories, TheNewestOfANameWinsUntilItGoes) {
  const char* name = "class zorel::test::Shadowed";
  EXPECT_EQ(AbstractFactory::find(name), nullptr);
  {
    Factory<Plain> first(name);
    EXPECT_EQ(AbstractFactory::find(name), &first);
    {
      Factory<Plain> second(name);
      EXPECT_EQ(AbstractFactory::find(name), &second);
    }
    EXPECT_EQ(AbstractFactory::find(name), &first);
  }
  EXPECT_EQ(AbstractFactory::find(name), nullptr);
}

// The name looked up is shortened, graphics to g and windows to win, but a registered name is kept
// as given. A factory under a short name is therefore found by the long one, while a factory under
// a long name is not found by the short one.
TEST(Factories, OlderLongNamesFindTheShortOnes) {
  Factory<Plain> factory("class zorel::g::win::Thing");
  EXPECT_EQ(AbstractFactory::find("class zorel::graphics::windows::Thing"), &factory);
  Factory<Plain> long_one("class zorel::graphics::Other");
  EXPECT_EQ(AbstractFactory::find("class zorel::g::Other"), nullptr);
  std::string both = "windows::graphics::x graphics::y";
  EXPECT_TRUE(abbreviate_type_name(both));
  EXPECT_EQ(both, "win::g::x g::y");
  // sg is already a short form, so the text stays as it is and the false result says that nothing
  // was replaced.
  std::string none = "class zorel::sg::Node";
  EXPECT_FALSE(abbreviate_type_name(none));
  std::string all = "mathematics::scene_graph::direct3d::";
  abbreviate_type_name(all);
  EXPECT_EQ(all, "math::sg::d3d::");
}

TEST(Factories, FactoryExceptionMessage) {
  coretest::LogTail tail;
  try {
    throw_factory_exception("class zorel::test::Missing");
  } catch (const FactoryExc& e) {
    EXPECT_STREQ(e.what(), "Factory<class zorel::test::Missing> not found");
  }
  EXPECT_NE(tail.text().find("[exception] error: zorel::FactoryExc\n"), std::string::npos);
  RefsIoFactory<Seed> refs(nullptr);
  EXPECT_THROW(refs.uninitialized_copy(nullptr, nullptr), FactoryExc);
}

TEST(Factories, CreateCopyAndDelete) {
  Factory<Seed> factory("class zorel::test::Seed2");
  int before = Seed::alive;
  void* made = factory.create_obj();
  EXPECT_EQ(Seed::alive, before + 1);
  Seed source(5, "c");
  // allocate gives raw memory and uninitialized_copy builds a Seed in it, so destroying the object
  // and releasing its memory are two separate steps below.
  void* memory = factory.allocate();
  factory.uninitialized_copy(memory, static_cast<const Object*>(&source));
  Seed* copy = static_cast<Seed*>(memory);
  EXPECT_EQ(copy->name, "c");
  copy->~Seed();
  ::operator delete(memory);
  factory.delete_obj(made);
  factory.delete_obj(nullptr);
  // source is still alive here. made and source each added 1, the copy added nothing when it was
  // built, and the destructors of the copy and of made each took 1 away, which comes back to
  // before.
  EXPECT_EQ(Seed::alive, before);
  EXPECT_EQ(factory_name_of(source), "class zorel::test::Seed") << "a class is written under its first name";
}

// With a Registry1 the factory field takes the legacy form, a name with its length first and later
// 0 and the index, while record words and body lengths stay. open_stream is not called, so no
// header comes first.
TEST(StreamObjects, LegacyFactoryRecordsWhenWritingWithRegistry1) {
  Registry1 legacy;
  Seed a(1, ""), b(2, "");
  std::stringbuf buffer;
  OStream out(&buffer, &legacy);
  out.write_object(&a, seed_name);
  out.write_object(&b, seed_name);
  EXPECT_EQ(buffer.str(), Bytes()
                              .record(2).str(seed_name).word(8).word(1).word(0)
                              .record(3).word(0).word(1).word(8).word(2).word(0)
                              .data);
  Registry1 empty;
  OStream other(&buffer, &empty);
  // A name length of 0 would be read as an index to follow, so an empty name has no legacy form
  // and the write throws.
  EXPECT_THROW(other.write_object(&a, ""), Failure);
}
