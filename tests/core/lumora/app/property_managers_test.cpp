/*
 * Checks the registry that keeps property managers by id and hands out holders cached by name and
 * id. A manager comes in ready made or is loaded from a file path, and it goes when its id is
 * removed or given to another manager, taking its holders along in the latter case. The tests that
 * ask for holders install their registry process-wide through a guard; the others use a plain
 * local one.
 */
#include <gtest/gtest.h>

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/support/CoreTestEnv.h"

using namespace zorel::lumora;

namespace {

// Installs its own registry for as long as the object lives. The destructor body runs before the
// member is destroyed, so the process-wide pointer is cleared while the registry still stands,
// also when an ASSERT leaves the test early.
struct InstalledRegistry {
  PropertyManagers registry;
  InstalledRegistry() { set_property_managers(&registry); }
  ~InstalledRegistry() { set_property_managers(nullptr); }
};

TEST(PropertyManagers, FindGivesNullForUnknownAndRemovedIds) {
  PropertyManagers registry;
  EXPECT_EQ(registry.find("never"), nullptr);
  registry.add("a", std::make_shared<LumoraPropertyManager>());
  EXPECT_NE(registry.find("a"), nullptr);
  registry.remove("a");
  EXPECT_EQ(registry.find("a"), nullptr);
  registry.remove("never");  // nothing happens
}

TEST(PropertyManagers, AddLoadsTheFileAndRemembersItsPath) {
  coretest::TempFolder folder;
  const std::string path = folder / "properties.xml";
  coretest::write_file(path,
                       "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root><farm plots=\"6\"/></root>\n");
  PropertyManagers registry;
  registry.add(common_property_manager_id, path);
  LumoraPropertyManager* manager = registry.find(common_property_manager_id);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->file_path(), path);
  auto record = manager->find_properties("root/farm");
  // The asserts stop the test before the dereferences that follow, since a lookup that finds
  // nothing gives an empty pointer.
  ASSERT_TRUE(record);
  ASSERT_TRUE(record->find_property("plots"));
  EXPECT_EQ(record->find_property("plots")->value(), "6");
}

TEST(PropertyManagers, AddingAnIdAgainReplacesTheManagerAndItsHolders) {
  InstalledRegistry installed;
  PropertyManagers& registry = installed.registry;
  // Weak pointers watch the first manager and its holder without keeping them alive. The inner
  // block drops the test's own shared pointer, so that the replacement can really end the manager.
  std::weak_ptr<LumoraPropertyManager> first;
  {
    auto made = std::make_shared<LumoraPropertyManager>();
    first = made;
    registry.add("m", made);
  }
  std::weak_ptr<LumoraPropertyHolder> old_holder = registry.holder("root/x", "m");
  ASSERT_FALSE(old_holder.expired());
  auto second = std::make_shared<LumoraPropertyManager>();
  registry.add("m", second);
  EXPECT_EQ(registry.find("m"), second.get());
  // The first manager is gone, and so is the holder that read it: a holder never outlives
  // its manager.
  EXPECT_TRUE(first.expired());
  EXPECT_TRUE(old_holder.expired());
  // This is a reference to the registry's own slot, not a copy. The last checks compare its
  // address, so adding the same manager again must leave both the slot and its content in place.
  PropertyManagers::HolderPtr& fresh = registry.holder("root/x", "m");
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->manager(), second.get());
  // Registering the same manager again keeps its holders.
  registry.add("m", second);
  EXPECT_EQ(&registry.holder("root/x", "m"), &fresh);
  EXPECT_TRUE(registry.holder("root/x", "m"));
}

// Read-only is a lasting state of the registry and not just one pass over the managers it has: add
// applies it to a manager that arrives later.
TEST(PropertyManagers, ReadOnlyReachesManagersAddedLater) {
  PropertyManagers registry;
  auto before = std::make_shared<LumoraPropertyManager>();
  registry.add("before", before);
  EXPECT_FALSE(before->is_read_only());
  registry.set_all_read_only();
  EXPECT_TRUE(before->is_read_only());
  auto after = std::make_shared<LumoraPropertyManager>();
  registry.add("after", after);
  EXPECT_TRUE(after->is_read_only());
}

TEST(PropertyManagers, HolderIsCachedPerNameAndIdOnly) {
  InstalledRegistry installed;
  PropertyManagers& registry = installed.registry;
  registry.add(lang_property_manager_id, std::make_shared<LumoraPropertyManager>());
  PropertyManagers::HolderPtr& a = registry.holder("root/farm", lang_property_manager_id);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->manager_id(), lang_property_manager_id);
  // Comparing addresses shows that the same slot comes back, where comparing pointers would also
  // accept a copy.
  EXPECT_EQ(&registry.holder("root/farm", lang_property_manager_id), &a);
  EXPECT_NE(registry.holder("root/shop", lang_property_manager_id).get(), a.get());
  // An unknown id gives the shared empty pointer and makes nothing, even after a caller
  // wrote into it.
  PropertyManagers::HolderPtr& none = registry.holder("root/farm", "unknown");
  EXPECT_FALSE(none);
  none = a;
  EXPECT_FALSE(registry.holder("root/other", "unknown"));
  EXPECT_EQ(registry.find("unknown"), nullptr);
}

}  // namespace
