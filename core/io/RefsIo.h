#pragma once
// Counted handles and shared pointers in object streams: the object once per pass, then its
// count block as a shared block, so that N handles to one object come back as N handles
// sharing one object and one count block.
#include <map>
#include <memory>

#include "core/io/Factory.h"
#include "core/RefsPtr.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"

namespace zorel {

// The count blocks made while reading hold the object through its io::Object base.
class ObjectRefs : public PtrRefs {
 public:
  ObjectRefs(io::Object* object, int32_t counts) : object_(object) {
    use_count = counts;
    weak_count = counts;
  }
  void dispose() override {
    delete object_;
    object_ = nullptr;
  }
  io::Object* object() const { return object_; }
  // Frees the block alone, leaving the object to its other owner.
  void destroy_without_object() {
    object_ = nullptr;
    destroy();
  }

 private:
  io::Object* object_;
};

// The factory a counted handle's reader passes for its count block; never registered.
template <typename T>
class RefsIoFactory : public AbstractFactory {
 public:
  explicit RefsIoFactory(T* object) : object_(object) {}

  void* allocate() override { return ::operator new(sizeof(ObjectRefs), std::nothrow); }
  // Frees a count block made here that could not be read. The object is left alone: the
  // handle's reader decides whether anybody owns it.
  void delete_obj(void* use_count) override {
    if (use_count) static_cast<ObjectRefs*>(PtrRefs::from_use_count(use_count))->destroy_without_object();
  }
  // A block for the object just read, with counts 0; the address of its use count.
  void* create_obj() override {
    made_ = new ObjectRefs(static_cast<io::Object*>(object_), 0);
    return made_->use_count_address();
  }
  void uninitialized_copy(void*, const void*) override {
    throw_factory_exception("z::Factory::uninitialized_copy(): The factory does not support this method.");
  }
  int block_size() const override { return static_cast<int>(sizeof(int32_t)); }

  ObjectRefs* made() const { return made_; }

 private:
  T* object_;
  ObjectRefs* made_ = nullptr;
};

namespace io {

template <typename T>
void write_refs_ptr(OStream& out, const RefsPtr<T>& handle) {
  const Object* object = handle.get();
  out.write_object(object, object ? factory_name_of(*object) : std::string(), false);
  PtrRefs* refs = handle.refs();
  if (!refs || !object) {
    out.write_shared_block(nullptr, 4, "long", false);
    return;
  }
  // The use count is stored as 0: the reader counts the handles it makes again.
  int32_t uses = refs->use_count;
  refs->use_count = 0;
  out.write_shared_block(refs->use_count_address(), 4, "long", false);
  refs->use_count = uses;
}

// Reads what write_refs_ptr wrote. A damaged pairing of object and count block (a block
// that holds another object, an object without its block) fails the stream instead of
// giving one object two owners.
template <typename T>
void read_refs_ptr(IStream& in, RefsPtr<T>& handle) {
  handle.reset();
  bool made_now = false;
  Object* object = in.read_object(nullptr, &made_now);
  T* typed = object ? dynamic_cast<T*>(object) : nullptr;
  if (object && !typed) {
    if (made_now) delete object;
    in.fail_damaged_("Object of an unexpected class for its handle.");
    return;
  }
  RefsIoFactory<T> factory(typed);
  void* address = nullptr;
  try {
    address = in.read_shared_block(&factory, EntryKind::count_block);
  } catch (...) {
    if (made_now) delete object;  // nobody owns it yet
    throw;
  }
  ObjectRefs* block = address ? static_cast<ObjectRefs*>(PtrRefs::from_use_count(address)) : nullptr;
  bool block_made_now = block && block == factory.made();
  bool paired = block ? (typed && block->object() == static_cast<Object*>(typed) && (made_now || !block_made_now))
                      : (object == nullptr);
  if (!paired) {
    // Whatever this record made and nobody owns yet is freed, and nothing else.
    if (block_made_now) block->destroy_without_object();
    if (made_now) delete object;
    in.fail_damaged_("Counted handle does not match its count block.");
    return;
  }
  if (!block) return;
  if (block_made_now) block->use_count = 0;  // the stored count means nothing to the reader
  handle.reset(typed, block);
}

namespace stream {

// Pairs the shared pointers of one pass with the counted handles that stand for the same
// objects in the stream. A shared pointer made for an object read through a counted handle
// keeps that handle alive, so the object is deleted once, after its last owner of either
// kind lets go.
class BoostRegistry {
 public:
  void insert(const std::shared_ptr<Object>& shared, const RefsPtr<Object>& refs) {
    entries_[shared ? shared.get() : refs.get()] = Entry{shared, refs};
  }
  std::shared_ptr<Object> find_shared(const RefsPtr<Object>& refs) const {
    auto it = entries_.find(refs.get());
    return it == entries_.end() ? std::shared_ptr<Object>() : it->second.shared;
  }
  RefsPtr<Object> find_refs(const std::shared_ptr<Object>& shared) const {
    auto it = entries_.find(shared.get());
    return it == entries_.end() ? RefsPtr<Object>() : it->second.refs;
  }

 private:
  struct Entry {
    std::shared_ptr<Object> shared;
    RefsPtr<Object> refs;
  };
  std::map<const Object*, Entry> entries_;
};

}  // namespace stream

namespace detail {
// A count block that never deletes: the shared pointers own the object being written.
struct NoDelete {
  void operator()(Object*) const {}
};
}  // namespace detail

template <typename T>
void write_ref(OStream& out, const std::shared_ptr<T>& pointer) {
  std::shared_ptr<Object> shared = pointer;
  stream::BoostRegistry& table = out.boost_registry();
  RefsPtr<Object> refs = table.find_refs(shared);
  if (!refs && shared) {
    refs.reset(shared.get(), new PtrRefsImpl<Object*, detail::NoDelete>(shared.get(), 0));
    table.insert(shared, refs);
  }
  write_refs_ptr(out, refs);
}

template <typename T>
void read_ref(IStream& in, std::shared_ptr<T>& pointer) {
  RefsPtr<Object> refs;
  read_refs_ptr(in, refs);
  if (!refs) {
    pointer.reset();
    return;
  }
  stream::BoostRegistry& table = in.boost_registry();
  std::shared_ptr<Object> shared = table.find_shared(refs);
  if (!shared) {
    RefsPtr<Object> keeper = refs;
    shared = std::shared_ptr<Object>(refs.get(), [keeper](Object*) mutable { keeper.reset(); });
    table.insert(shared, refs);
  }
  pointer = std::dynamic_pointer_cast<T>(shared);
  if (!pointer) in.fail_damaged_("Object of an unexpected class for its pointer.");
}

}  // namespace io
}  // namespace zorel
