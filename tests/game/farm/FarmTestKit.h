/*
 * Writes the given XML to a temporary folder, loads it as the common property manager and installs
 * a registry that holds it, until the destructor withdraws the registry. Tests read and change
 * values in that same loaded tree, so an edit needs no new file.
 */
#pragma once
// The common property tree of a test, loaded from XML text, and edits of its values.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/Properties.h"
#include "tests/core/support/CoreTestEnv.h"

namespace farmtest {

struct CommonTree {
  coretest::TempFolder folder;
  zorel::lumora::PropertyManagers registry;
  std::shared_ptr<zorel::lumora::LumoraPropertyManager> common = std::make_shared<zorel::lumora::LumoraPropertyManager>();

  // The text is the content of the root element.
  explicit CommonTree(const std::string& content = "") {
    std::string path = folder / "properties.xml";
    // The prolog declares windows-1251, so letters outside ASCII in the content must be bytes of
    // that code page.
    coretest::write_file(path, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>" + content + "</root>\n");
    EXPECT_TRUE(common->load(path));
    common->set_read_only();
    registry.add(zorel::lumora::common_property_manager_id, common);
    zorel::lumora::set_property_managers(&registry);
  }
  // The registry was installed by address and is a member, so it is withdrawn before the members
  // are destroyed.
  ~CommonTree() { zorel::lumora::set_property_managers(nullptr); }

  // A missing record or value comes back as a marker text, so a failed comparison shows which of
  // the two was absent.
  std::string value(const std::string& record, const std::string& name) {
    auto found = common->find_properties(record);
    if (!found) return "<no record>";
    auto property = found->find_property(name);
    return property ? property->value() : "<no value>";
  }
  // A failed assertion leaves only this function; the calling test runs on with the value
  // unchanged.
  void edit(const std::string& record, const std::string& name, const std::string& text) {
    auto found = common->find_properties(record);
    ASSERT_TRUE(found) << record;
    auto property = found->find_property(name);
    ASSERT_TRUE(property) << record << "/@" << name;
    property->set_value(text);
  }
};

}  // namespace farmtest
