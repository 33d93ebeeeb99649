/*
 * Allocation and freeing go through whichever allocator currently heads one process-wide chain
 * linked by next_. Construction pushes an allocator and destruction makes its next_ current, so
 * allocators must be destroyed in reverse order of construction. A block must be freed while the
 * allocator that supplied it is current.
 */
#include "core/Allocator.h"

#include <new>

#include "core/Exception.h"

namespace zorel {

namespace {
Allocator* current_allocator = nullptr;
}

Allocator::Allocator(DefaultTag) : next_(this) { current_allocator = this; }

Allocator& Allocator::default_allocator() {
  // Never destroyed, so that blocks can still be freed while statics are torn down.
  static Allocator* allocator = new Allocator(DefaultTag());
  return *allocator;
}

Allocator::Allocator() {
  // Creating the default first makes it current, so next_ below is not null on first use.
  default_allocator();
  next_ = current_allocator;
  current_allocator = this;
}

Allocator::~Allocator() {
  default_allocator();
  if (next_ && next_ != this) current_allocator = next_;
}

Allocator& Allocator::current() {
  default_allocator();
  return *current_allocator;
}

void* Allocator::allocate(size_t size) {
  void* block = current().do_allocate(size);
  if (!block) {
    const char* message = "Allocator: Memory allocation failed.";
    SourceLocation where = ZOREL_HERE("zorel::Allocator::allocate");
    report_exception(where, Exception(message, where));
    throw Exception(message, where);
  }
  return block;
}

void Allocator::deallocate(void* block) { current().do_deallocate(block); }

void* Allocator::do_allocate(size_t size) { return ::operator new(size, std::nothrow); }

void Allocator::do_deallocate(void* block) { ::operator delete(block); }

}  // namespace zorel
