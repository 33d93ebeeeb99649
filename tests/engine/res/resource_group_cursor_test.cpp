// Step-by-step group loading keeps its place per thread: a loading screen's worker steps
// through its group while the main thread loads another group whole.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

#include "tests/engine/res/ResourceManagerKit.h"

namespace resource_group_cursor_test {

using namespace Nimb;
using restest::Fixture;
using restest::Manifest;
using restest::Tga;
using restest::WriteFile;

namespace {

// "Common" of three images, "Menu" of two, "Broken" whose first image has no file.
void DeclareGroups(Fixture& f) {
  // The files a, b, c, m and n are written, but none.tga is not, so the first step of "Broken" has
  // to fail.
  for (const char* name : {"a", "b", "c", "m", "n"}) WriteFile(std::string(name) + ".tga", Tga(1, 1, 0xFF000000));
  // The last image reuses c.tga under the id "late", since the manager finds images by id and "c"
  // already belongs to "Common". A failed assertion here returns only from this helper, not from
  // the test that called it.
  ASSERT_TRUE(f.Parse(Manifest("<Resources id=\"Common\"><Image path=\"a.tga\"/><Image path=\"b.tga\"/><Image path=\"c.tga\"/></Resources>"
                               "<Resources id=\"Menu\"><Image path=\"m.tga\"/><Image path=\"n.tga\"/></Resources>"
                               "<Resources id=\"Broken\"><Image path=\"none.tga\"/><Image path=\"c.tga\" id=\"late\"/></Resources>")));
}

bool Loaded(Fixture& f, const char* id) { return f.manager.GetImage(id).GetImage() != nullptr; }

// Runs `first` on a worker thread, then `between` on this thread, then `rest` on the worker.
template <typename First, typename Rest, typename Between>
void Interleave(First first, Between between, Rest rest) {
  // Each promise is a gate that opens once. Passing a gate also orders memory between the two
  // threads, so the lambdas may share plain locals by reference without a lock.
  std::promise<void> stepped, resume;
  std::thread worker([&] {
    // An exception that leaves this thread would end the whole test program.
    first();
    stepped.set_value();
    resume.get_future().wait();
    rest();
  });
  stepped.get_future().wait();
  between();
  resume.set_value();
  // The join comes before any check of what the worker wrote, and before the promises it uses are
  // destroyed.
  worker.join();
}

TEST(ResourceGroupCursor, AWorkerKeepsItsPlaceWhileTheMainThreadLoadsAnotherGroup) {
  Fixture f;
  DeclareGroups(f);
  int laterSteps = 0;
  std::string workerGroup;
  Interleave(
      [&] {
        // The start has to run on the worker too, because the place in the group belongs to the
        // thread that started it.
        f.manager.StartLoadResources("Common");
        EXPECT_TRUE(f.manager.LoadNextResource());
      },
      [&] { EXPECT_TRUE(f.manager.LoadResources("Menu")) << f.manager.GetErrorText(); },
      [&] {
        while (f.manager.LoadNextResource()) ++laterSteps;
        // Asked on the worker, since the main thread would get its own place instead.
        workerGroup = f.manager.GetLoadingGroup();
      });
  EXPECT_EQ(laterSteps, 2) << "the worker goes on with b and c of its own group";
  for (const char* id : {"a", "b", "c", "m", "n"}) EXPECT_TRUE(Loaded(f, id)) << id;
  EXPECT_EQ(workerGroup, "Common");
  EXPECT_TRUE(f.manager.HasLoadedGroup("Menu"));
  EXPECT_EQ(f.manager.GetLoadingGroup(), "") << "the main thread's whole load leaves no place behind";
}

TEST(ResourceGroupCursor, AWholeLoadLeavesTheSameThreadsStepByStepLoadInPlace) {
  Fixture f;
  DeclareGroups(f);
  f.manager.StartLoadResources("Common");
  ASSERT_TRUE(f.manager.LoadNextResource());
  ASSERT_TRUE(f.manager.LoadResources("Menu"));
  int laterSteps = 0;
  while (f.manager.LoadNextResource()) ++laterSteps;
  EXPECT_EQ(laterSteps, 2);
  EXPECT_EQ(f.manager.GetLoadingGroup(), "Common");
  EXPECT_TRUE(Loaded(f, "c"));
  // Stepping "Common" to its end counts as one load, though MarkGroupLoaded is not called here.
  EXPECT_EQ(f.manager.GetGroupLoadCount("Common"), 1);
  EXPECT_EQ(f.manager.GetGroupLoadCount("Menu"), 1);
}

TEST(ResourceGroupCursor, AWorkersFailureOutlivesAnotherThreadClearingTheError) {
  Fixture f;
  DeclareGroups(f);
  // Starts as true, so the check for false also shows that the worker's last part ran.
  bool stepAfter = true;
  std::string failure;
  Interleave(
      [&] {
        f.manager.StartLoadResources("Broken");
        EXPECT_FALSE(f.manager.LoadNextResource());
      },
      [&] {
        // Loading a group clears the manager's error text and flag.
        EXPECT_TRUE(f.manager.LoadResources("Menu"));
        EXPECT_FALSE(f.manager.HadError());
      },
      [&] {
        stepAfter = f.manager.LoadNextResource();
        // The worker's own error is still there after the manager's shared error was cleared.
        failure = f.manager.GetLoadingError();
      });
  EXPECT_FALSE(stepAfter) << "a failed load does not go on past its failure";
  EXPECT_EQ(failure, "Failed to load image: none.tga");
  // The file c.tga exists, so this image would be loaded if the steps had gone on past none.tga.
  EXPECT_FALSE(Loaded(f, "late"));
  EXPECT_FALSE(f.manager.HasLoadedGroup("Broken"));
}

TEST(ResourceGroupCursor, AnotherThreadsFailureDoesNotEndAWorkersLoadShort) {
  Fixture f;
  DeclareGroups(f);
  int laterSteps = 0;
  Interleave(
      [&] {
        f.manager.StartLoadResources("Common");
        EXPECT_TRUE(f.manager.LoadNextResource());
      },
      [&] { EXPECT_FALSE(f.manager.LoadResources("Broken")); },
      [&] {
        while (f.manager.LoadNextResource()) ++laterSteps;
        EXPECT_EQ(f.manager.GetLoadingError(), "");
      });
  // Step one loaded a, and steps two and three load b and c, whatever the other thread's failure
  // did to the shared flag.
  EXPECT_EQ(laterSteps, 2);
  EXPECT_TRUE(f.manager.HadError()) << "the manager still reports the main thread's failure";
  EXPECT_EQ(f.manager.GetErrorText(), "Failed to load image: none.tga");
}

}  // namespace

}  // namespace resource_group_cursor_test
