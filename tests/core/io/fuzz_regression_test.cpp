// Inputs the object-stream fuzz target found, kept as hand-written streams.
#include <gtest/gtest.h>

#include <sstream>

#include "core/io/Factory.h"
#include "core/io/IStream.h"
#include "core/io/RefsIo.h"
#include "core/support/StreamBytes.h"
#include "core/support/CoreTestEnv.h"

using namespace zorel;
using namespace zorel::io;
using streamtest::Bytes;

namespace {

struct Nest : Object {
  static int alive;
  RefsPtr<Nest> child;
  Nest() { ++alive; }
  ~Nest() override { --alive; }
  void write(OStream& out) const override { write_refs_ptr(out, child); }
  void read(IStream& in) override { read_refs_ptr(in, child); }
};
int Nest::alive = 0;
Factory<Nest> nest_factory("class zorel::test::Nest");

}  // namespace

// A handle's object was read, then its count block record failed under the file mask: the
// object, owned by nobody yet, leaked.
TEST(FuzzRegression, AnObjectWhoseCountBlockFailsIsFreed) {
  std::string bytes = Bytes()
                          .word(0x10).str("class zorel::test::Nest")  // legacy record, new name
                          .word(0x11).word(0).word(1)                 // the child: a known name by index
                          .word(0).word(0)                            // its own child: null, null block
                          .word(0x12).word(0).word(0)                 // the child's block: index 0 is invalid
                          .data;
  int before = Nest::alive;
  std::stringbuf buffer(bytes);
  IStream in(&buffer);
  in.set_state_and_mask(0, badbit | failbit | skippedbit);
  in.open_stream();
  EXPECT_THROW(in.read_object(), Failure);
  EXPECT_EQ(Nest::alive, before);
}

TEST(FuzzRegression, DeepNestingFailsInsteadOfExhaustingTheStack) {
  Bytes bytes;
  bytes.header().record(2).new_name("class zorel::test::Nest").word(0xFFFFFFFF);
  for (uint32_t id = 3; id < 3 + 2 * IStream::max_depth; ++id) bytes.record(id).word(1).word(0xFFFFFFFF);
  int before = Nest::alive;
  {
    std::stringbuf buffer(bytes.data);
    IStream in(&buffer);
    in.open_stream();
    std::unique_ptr<Object> top(in.read_object());
    EXPECT_TRUE(in.failed());
  }
  EXPECT_EQ(Nest::alive, before);
}
