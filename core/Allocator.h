#pragma once
// A chain of allocators for the raw blocks the object streams read. Constructing one makes
// it current until it is destroyed; the default allocator over operator new lies at the
// bottom of the chain.
#include <cstddef>

namespace zorel {

class Allocator {
 public:
  Allocator();
  virtual ~Allocator();
  Allocator(const Allocator&) = delete;
  Allocator& operator=(const Allocator&) = delete;

  // From the current allocator; a failure is reported and thrown as zorel::Exception.
  static void* allocate(size_t size);
  static void deallocate(void* block);

  static Allocator& current();

 protected:
  virtual void* do_allocate(size_t size);
  virtual void do_deallocate(void* block);

 private:
  struct DefaultTag {};
  explicit Allocator(DefaultTag);
  static Allocator& default_allocator();

  Allocator* next_;
};

}  // namespace zorel
