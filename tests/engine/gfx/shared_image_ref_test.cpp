/*
 * Checks a handle that holds either a picture kept in a counted record or a plain picture outside
 * any record. Handles on a record raise its count while they live, and the drop to zero asks the
 * host for a clean-up. Plain pictures are not counted, and a handle deletes one on release when
 * its ownership flag is set. The counting host is created before the pictures, so that it sees
 * them registered and removed.
 */
#include <gtest/gtest.h>

#include <thread>

#include "CountingHost.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SharedImage.h"
#include "engine/gfx/SharedImageRef.h"

using Nimb::MemoryImage;
using Nimb::SharedImage;
using Nimb::SharedImageRef;

TEST(SharedImageRef, CountsAndTheLastReleaseAsksForCleanUp) {
  gfxtest::CountingHost host;
  MemoryImage image;
  SharedImage record;
  record.mImage = &image;
  record.mRefCount = 2;  // held elsewhere already
  {
    SharedImageRef a(&record);
    SharedImageRef b(a);
    SharedImageRef c(b);
    EXPECT_EQ(record.mRefCount, 5);
    EXPECT_EQ(c.GetImage(), &image);
    EXPECT_EQ(static_cast<Nimb::Image*>(c), &image);
    EXPECT_EQ(c.GetDDImage(), &image);
  }
  EXPECT_EQ(record.mRefCount, 2);
  EXPECT_EQ(host.cleanupRequests, 0);

  // From zero, one handle takes the count to 1 and back, which asks for one clean-up; the drop
  // from 5 to 2 above asked for none.
  record.mRefCount = 0;
  { SharedImageRef last(&record); }
  EXPECT_EQ(record.mRefCount, 0);
  EXPECT_EQ(host.cleanupRequests, 1);
}

// A loading thread takes and drops references to a picture the main thread holds too: no
// reference may be lost or counted twice, or the picture would be deleted while held (or never).
TEST(SharedImageRef, ReferencesTakenOnTwoThreadsAtOnceAreAllCounted) {
  gfxtest::CountingHost host;
  MemoryImage image;
  SharedImage record;
  record.mImage = &image;
  SharedImageRef held(&record);
  // Each pass takes two references and drops both at the end of the loop body. The handle held
  // outside keeps the count at 1 or more, so no clean-up may be asked for.
  auto take_and_drop = [&record] {
    for (int i = 0; i < 1000000; ++i) {
      SharedImageRef copy(&record);
      SharedImageRef other;
      other = copy;
    }
  };
  std::thread loader(take_and_drop);
  take_and_drop();
  loader.join();
  EXPECT_EQ(record.mRefCount, 1);
  EXPECT_EQ(host.cleanupRequests, 0);
}

TEST(SharedImageRef, AssignmentTakesOnlyTheSharedImage) {
  MemoryImage image;
  SharedImageRef holder;
  holder = &image;
  EXPECT_EQ(holder.GetImage(), &image);
  EXPECT_EQ(holder.GetDDImage(), nullptr);
  SharedImageRef target;
  // Assignment passes on the record and not a plain picture, so the target ends up empty.
  target = holder;
  EXPECT_EQ(target.GetImage(), nullptr);

  SharedImage record;
  SharedImageRef shared(&record);
  target = shared;
  SharedImageRef& alias = target;
  target = alias;  // self-assignment keeps the reference
  EXPECT_EQ(record.mRefCount, 2);
  // Assigning the record the handle already holds leaves the count at 2.
  target = static_cast<SharedImage*>(&record);
  EXPECT_EQ(record.mRefCount, 2);
  target.Release();
  EXPECT_EQ(record.mRefCount, 1);
  EXPECT_EQ(target.GetImage(), nullptr);
}

TEST(SharedImageRef, OwnedPrivateImagesAreDeletedOnRelease) {
  gfxtest::CountingHost host;
  SharedImageRef ref;
  ref = new MemoryImage;
  ref.mOwnsUnshared = true;
  EXPECT_EQ(host.registered.size(), 1u);
  ref.Release();
  EXPECT_TRUE(host.registered.empty());
  EXPECT_TRUE(ref.mOwnsUnshared);  // the flag itself stays

  MemoryImage borrowed;
  {
    SharedImageRef copy;
    copy = &borrowed;
    // Unlike assignment, copy construction does pass on a plain picture, but without ownership, so
    // the borrowed one outlives both handles.
    SharedImageRef second(copy);  // a copy never owns
    EXPECT_FALSE(second.mOwnsUnshared);
    EXPECT_EQ(second.GetImage(), &borrowed);
  }
  EXPECT_EQ(host.registered.count(&borrowed), 1u);
}
