// Holders made and dropped on two threads at once (the main thread's screens and a loading
// worker's bug) leave the manager's set of live holders whole: every holder is found while it
// lives and none is left behind, and a copy of the set can be taken meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/lumora/properties/PropertyHolder.h"
#include "core/lumora/properties/PropertyManager.h"

namespace props = zorel::properties;

TEST(PropertyHolders, MadeAndDroppedOnTwoThreadsTheSetStaysWhole) {
  props::PropertyManager manager;
  // Each thread reads a record of its own; only the manager's set is shared.
  manager.create_properties("root/main_menu");
  manager.create_properties("root/bugs/snail");
  std::atomic<bool> go{false};
  std::atomic<int> lost{0};
  auto churn = [&](const std::string& record) {
    while (!go.load()) std::this_thread::yield();
    for (int round = 0; round < 300; ++round) {
      std::vector<std::unique_ptr<props::PropertyHolder>> live;
      for (int i = 0; i < 8; ++i) live.push_back(std::make_unique<props::PropertyHolder>(&manager, record));
      const std::set<props::PropertyHolder*> seen = manager.holders();
      for (const auto& holder : live)
        if (!seen.count(holder.get())) ++lost;
    }
  };
  std::thread main_thread(churn, "root/main_menu");
  std::thread worker(churn, "root/bugs/snail");
  go = true;
  // A third reader copies the set throughout.
  for (int i = 0; i < 500; ++i) (void)manager.holders().size();
  main_thread.join();
  worker.join();
  EXPECT_EQ(lost.load(), 0);
  EXPECT_TRUE(manager.holders().empty());
}
