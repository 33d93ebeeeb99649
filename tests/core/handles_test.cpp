/*
 * Tests counted handles and scoped allocators. Counted tallies live and destroyed objects in
 * static members, so the handle tests can see when the shared count block disposes of an object,
 * while use_count and weak_count show how many handles hold it. In the allocator tests,
 * constructing an allocator object makes it the one that serves Allocator::allocate and
 * deallocate, and destroying it brings back the one before. The live tally is not reset between
 * tests, so each must release the objects it makes.
 */
#include <gtest/gtest.h>

#include <new>

#include "core/Allocator.h"
#include "core/Exception.h"
#include "core/RefsPtr.h"
#include "core/support/CoreTestEnv.h"

using namespace zorel;

namespace {

struct Counted {
  static int alive;
  static int destroyed;
  Counted() { ++alive; }
  virtual ~Counted() {
    --alive;
    ++destroyed;
  }
};
int Counted::alive = 0;
int Counted::destroyed = 0;

struct DerivedCounted : Counted {};

}  // namespace

TEST(RefsPtr, CopiesShareOneBlockAndTheLastReleaseDisposes) {
  Counted::destroyed = 0;
  {
    RefsPtr<Counted> a(new Counted);
    EXPECT_EQ(a.refs()->use_count, 1);
    EXPECT_EQ(a.refs()->weak_count, 1);
    RefsPtr<Counted> b(a);
    RefsPtr<Counted> c;
    c = b;
    EXPECT_EQ(a.refs(), c.refs());
    // Each handle raises both counts, so a, b and c make 3 and 3; the two resets below bring
    // use_count back to 1 with the object still alive.
    EXPECT_EQ(a.refs()->use_count, 3);
    EXPECT_EQ(a.refs()->weak_count, 3);
    b.reset();
    c.reset();
    EXPECT_EQ(a.use_count(), 1);
    EXPECT_EQ(Counted::destroyed, 0);
  }
  EXPECT_EQ(Counted::destroyed, 1);
  EXPECT_EQ(Counted::alive, 0);
}

TEST(RefsPtr, ResettingToTheHeldObjectChangesNothing) {
  RefsPtr<Counted> a(new Counted);
  PtrRefs* block = a.refs();
  // A reset that released first would drop the only count, delete the object and then keep its
  // pointer.
  a.reset(a.get());
  EXPECT_EQ(a.refs(), block);
  EXPECT_EQ(block->use_count, 1);
}

TEST(RefsPtr, ResetWithAGivenBlockRaisesItsCounts) {
  Counted* object = new Counted;
  auto* block = new PtrRefsImpl<Counted*, CheckedDeleter<Counted>>(object, 0);
  RefsPtr<Counted> a;
  // The block was made with no handle counted, so this reset takes use_count from 0 to 1, and b's
  // takes it to 2.
  a.reset(object, block);
  EXPECT_EQ(block->use_count, 1);
  RefsPtr<Counted> b;
  b.reset(object, block);
  EXPECT_EQ(block->use_count, 2);
  EXPECT_EQ(PtrRefs::from_use_count(block->use_count_address()), block);
}

TEST(RefsPtr, EmptyHandlesReleaseNothing) {
  RefsPtr<Counted> empty;
  empty.reset();
  RefsPtr<Counted> copy(empty);
  EXPECT_EQ(copy.refs(), nullptr);
  EXPECT_FALSE(copy);
  RefsPtr<Counted> from_null(static_cast<Counted*>(nullptr));
  EXPECT_EQ(from_null.refs(), nullptr);
}

TEST(RefsPtr, ADerivedHandleConvertsToItsBase) {
  RefsPtr<DerivedCounted> derived(new DerivedCounted);
  RefsPtr<Counted> base(derived);
  EXPECT_EQ(base.refs(), derived.refs());
  EXPECT_EQ(base.use_count(), 2);
}

// ---- allocators ----

namespace {

struct CountingAllocator : Allocator {
  int allocations = 0;
  int deallocations = 0;
  void* do_allocate(size_t size) override {
    ++allocations;
    return Allocator::do_allocate(size);
  }
  void do_deallocate(void* block) override {
    ++deallocations;
    Allocator::do_deallocate(block);
  }
};

struct FailingAllocator : Allocator {
  void* do_allocate(size_t) override { return nullptr; }
};

}  // namespace

TEST(Allocator, AScopedAllocatorServesExactlyItsScope) {
  // Allocated before the scoped allocators exist and freed after they are gone, so both calls go
  // to the same allocator.
  void* outside = Allocator::allocate(16);
  {
    CountingAllocator counting;
    EXPECT_EQ(&Allocator::current(), &counting);
    void* inside = Allocator::allocate(8);
    Allocator::deallocate(inside);
    EXPECT_EQ(counting.allocations, 1);
    EXPECT_EQ(counting.deallocations, 1);
    {
      CountingAllocator nested;
      Allocator::deallocate(Allocator::allocate(4));
      EXPECT_EQ(nested.allocations, 1);
    }
    // With nested gone, counting is current again and goes from 1 to 2; nested's own pair never
    // reached it.
    Allocator::deallocate(Allocator::allocate(4));
    EXPECT_EQ(counting.allocations, 2);
  }
  EXPECT_NE(outside, nullptr);
  Allocator::deallocate(outside);
}

TEST(Allocator, AFailedAllocationIsReportedThenThrown) {
  coretest::LogTail tail;
  FailingAllocator failing;
  try {
    Allocator::allocate(64);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Allocator: Memory allocation failed.");
    EXPECT_STREQ(e.location().function, "zorel::Allocator::allocate");
  }
  std::string log = tail.text();
  // Searching backwards from position 0 can match only at the start, so this line must open the
  // log.
  EXPECT_EQ(log.rfind("[exception] error: zorel::Exception\n", 0), 0u) << log;
  EXPECT_NE(log.find("Allocator.cpp("), std::string::npos);
  EXPECT_NE(log.find(") : zorel::Allocator::allocate : \n"), std::string::npos);
  EXPECT_NE(log.find("    Allocator: Memory allocation failed.\n"), std::string::npos);
}
