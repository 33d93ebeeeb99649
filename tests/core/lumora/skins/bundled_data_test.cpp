// The start-up sequence of the skins over the data the game ships.
#include <gtest/gtest.h>

#include <string>

#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinTestKit.h"
#include "core/support/InDataFolder.h"

namespace lumora = zorel::lumora;

using coretest::InDataFolder;

// Each setter comes before the create call that uses its value: the skin is built from the values
// in force at that moment. Both skins share one ResourceManager, so the font count, error text and
// resource count below describe the two creations together.
TEST(BundledData, TheStartUpSequenceBuildsBothSkins) {
  skintest::SkinWorld world;
  InDataFolder here;
  const std::string root = "xml", language = "en";
  lumora::set_skin_file(root + "/" + language + "/skin_" + language + ".xml");
  lumora::set_skin_language(language);
  lumora::set_text_file(root + "/" + language + "/" + language + ".xml");
  lumora::set_resource_manifest(root + "/resource.xml");
  lumora::set_screen_dimensions(800, 600);
  lumora::create_skin(&world.resources);  // "debug/@show_load_progress" is on by default
  lumora::set_common_skin_file(root + "/common_skin.xml");
  lumora::create_common_skin(&world.resources);

  ASSERT_NE(lumora::skin(), nullptr);
  ASSERT_NE(lumora::common_skin(), nullptr);
  EXPECT_EQ(lumora::skin()->text("root/app/@title"), L"Green Vale");
  EXPECT_TRUE(lumora::skin()->texts().find_node("root/app"));
  // The manifest declares the group "Common"; the optional language variant is absent.
  EXPECT_EQ(world.resources.GetFontMap().count("default"), 1u);
  // The variant's name is the manifest's with the language put before the extension:
  // xml/resource.xml with en gives xml/resource_en.xml. The whole text is compared, so a different
  // message fails here.
  EXPECT_EQ(world.resources.GetErrorText(), "Resource file not found: xml/resource_en.xml");
  EXPECT_GT(world.resources.GetNumResources("Common"), 0);
}

// Whole contents are compared, so a change to a shipped file, even in its spacing, needs the same
// change in the fixture.
TEST(BundledData, TheShippedConfigurationFilesHoldEveryKeyAtItsDefault) {
  const std::string fixtures = std::string(GV_TEST_FIXTURES) + "/config/";
  const std::string data = std::string(GV_SOURCE_DIR) + "/data/config/";
  EXPECT_EQ(coretest::read_file(data + "config.cfg.xml"), coretest::read_file(fixtures + "config.cfg.xml"));
  EXPECT_EQ(coretest::read_file(data + "config_user.cfg.xml"), coretest::read_file(fixtures + "config_user.cfg.xml"));
}
