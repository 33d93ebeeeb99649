// Arbitrary bytes read as an object stream with a few saved classes registered: nothing may
// crash, hang, leak or allocate more than the input could hold.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/io/Factory.h"
#include "core/Log.h"
#include "fuzz/FuzzPipe.h"
#include "fuzz/FuzzQuiet.h"
#include "core/io/IStream.h"
#include "core/io/RefsIo.h"

using namespace zorel;
using namespace zorel::io;

namespace {

struct Leaf : Object {
  int32_t number = 0;
  float weight = 0;
  std::string name;
  std::wstring label;
  void write(OStream&) const override {}
  void read(IStream& in) override {
    read_int32(in, number);
    read_int32(in, weight);
    in.read_string(name);
    in.read_wstring(label);
  }
};

struct Holder : Object {
  RefsPtr<Leaf> leaf;
  RefsPtr<Holder> child;
  std::shared_ptr<Leaf> shared;
  Object* plain = nullptr;
  std::unique_ptr<Object> plain_owned;  // when the record made it, this holder owns it
  std::vector<std::string> tags;
  std::set<std::string> keys;
  std::list<std::string> notes;
  void write(OStream&) const override {}
  void read(IStream& in) override {
    read_refs_ptr(in, leaf);
    read_refs_ptr(in, child);
    read_ref(in, shared);
    bool made_now = false;
    plain = in.read_object(nullptr, &made_now);
    if (made_now) plain_owned.reset(plain);
    read_string_vector(in, tags);
    read_string_set(in, keys);
    read_string_list(in, notes);
  }
};

Factory<Leaf> leaf_factory("class zorel::fuzz::Leaf");
Factory<Holder> holder_factory("class zorel::fuzz::Holder");

using fuzzing::PipeBuf;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  if (size < 1) return 0;
  uint8_t mode = data[0];
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::unique_ptr<std::stringbuf> buffer(mode & 1 ? new PipeBuf(bytes) : new std::stringbuf(bytes));
  // Everything read stays alive until the stream is gone, as a loaded game keeps its graph.
  std::vector<std::unique_ptr<Object>> owned;
  std::vector<RefsPtr<Holder>> handles;
  try {
    IStream in(buffer.get());
    if (mode & 2) in.set_state_and_mask(0, badbit | failbit | skippedbit);
    in.open_stream();
    for (int i = 0; i < 64 && in.good(); ++i) {
      if (mode & 4) {
        handles.emplace_back();
        read_refs_ptr(in, handles.back());
      } else {
        bool made_now = false;
        Object* object = in.read_object(nullptr, &made_now);
        if (made_now) owned.emplace_back(object);
      }
    }
  } catch (const std::exception&) {
  }
  return 0;
}
