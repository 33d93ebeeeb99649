#pragma once
// The maker's counted handle. Its count block is a plain record with a use count in its
// first word, so that the object streams can save the block as raw memory and find the
// block again from the address of that word.
#include <cstdint>

namespace zorel {

struct PtrRefsData {
  int32_t use_count = 0;   // owning handles
  int32_t weak_count = 0;  // raised and lowered with the use count; the block lives while above 0
};

class PtrRefs : public PtrRefsData {
 public:
  virtual void dispose() = 0;  // deletes the object
  virtual void destroy() { delete this; }
  virtual ~PtrRefs() = default;

  // The block whose use count lies at this address.
  static PtrRefs* from_use_count(void* address) {
    return static_cast<PtrRefs*>(static_cast<PtrRefsData*>(address));
  }
  void* use_count_address() { return &static_cast<PtrRefsData*>(this)->use_count; }

  void add_ref() {
    ++use_count;
    ++weak_count;
  }
  // Lowers both counts: disposes of the object at 0 uses and frees the block at 0.
  void release() {
    if (--use_count <= 0) dispose();
    if (--weak_count <= 0) destroy();
  }
};

template <typename T>
struct CheckedDeleter {
  void operator()(T* p) const {
    static_assert(sizeof(T) > 0, "deleting an incomplete type");
    delete p;
  }
};

template <typename P, typename D>
class PtrRefsImpl;

template <typename T, typename D>
class PtrRefsImpl<T*, D> : public PtrRefs {
 public:
  explicit PtrRefsImpl(T* object, int32_t counts = 1) : object_(object) {
    use_count = counts;
    weak_count = counts;
  }
  void dispose() override {
    D()(object_);
    object_ = nullptr;
  }
  T* object() const { return object_; }

 private:
  T* object_;
};

template <typename T>
class RefsPtr {
 public:
  RefsPtr() = default;
  explicit RefsPtr(T* object) { reset(object); }
  RefsPtr(T* object, PtrRefs* refs) { reset(object, refs); }
  RefsPtr(const RefsPtr& other) : object_(other.object_), refs_(other.refs_) {
    if (refs_) refs_->add_ref();
  }
  template <typename U>
  RefsPtr(const RefsPtr<U>& other) : object_(other.get()), refs_(other.refs()) {
    if (refs_) refs_->add_ref();
  }
  RefsPtr& operator=(const RefsPtr& other) {
    RefsPtr copy(other);
    swap(copy);
    return *this;
  }
  ~RefsPtr() { reset(); }

  // Releases this handle's share; an empty handle releases nothing.
  void reset() {
    PtrRefs* refs = refs_;
    object_ = nullptr;
    refs_ = nullptr;
    if (refs) refs->release();
  }

  // Holds object with the given count block (both counts go up), or with a new block of
  // counts 1 and 1 when none is given. Holding the object already held changes nothing.
  void reset(T* object, PtrRefs* refs = nullptr) {
    if (object == object_ && (object || refs == refs_)) return;
    reset();
    if (refs) {
      refs->add_ref();
    } else if (object) {
      refs = new PtrRefsImpl<T*, CheckedDeleter<T>>(object);
    }
    object_ = object;
    refs_ = refs;
  }

  void swap(RefsPtr& other) {
    T* o = object_;
    object_ = other.object_;
    other.object_ = o;
    PtrRefs* r = refs_;
    refs_ = other.refs_;
    other.refs_ = r;
  }

  T* get() const { return object_; }
  PtrRefs* refs() const { return refs_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  int32_t use_count() const { return refs_ ? refs_->use_count : 0; }

 private:
  T* object_ = nullptr;
  PtrRefs* refs_ = nullptr;
};

}  // namespace zorel
