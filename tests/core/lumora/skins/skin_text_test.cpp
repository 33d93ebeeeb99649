/*
 * Checks the texts of a skin: looking them up by element or attribute path, filling placeholders,
 * creating and changing paths, borrowing from a fallback file and writing the file back. Tests
 * first set the switch for missing paths, then build a skin over a small text file and work
 * through its text functions. With the switch off, a failed look-up returns the path itself and
 * leaves the document alone; with it on, the look-up adds the path to the document.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/lumora/config/Config.h"
#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinTestKit.h"

namespace lumora = zorel::lumora;
using skintest::SkinWorld;

namespace {

// The body is wrapped in a root element, so paths into it begin with "root/". The text file is set
// before create_skin, which builds the skin's texts from it.
lumora::Skin* skin_with_texts(SkinWorld& world, const std::string& body) {
  lumora::set_text_file(world.write("xml/en/en.xml", "<root>" + body + "</root>"));
  lumora::create_skin(&world.resources);
  return lumora::skin();
}

// Sets the switch that creates missing text paths, as the start-up sync would read it.
void set_create_switch(bool on) {
  // Setting the configuration value is not enough: the key takes it over in sync. Each test in
  // this file sets the switch before creating its skin, so none depends on the order of the tests.
  zorel::lumora::Config::app().set("debug/@create_path_in_language_xml", on);
  lumora::config_keys::create_path_in_language_xml.sync();
}

}  // namespace

TEST(SkinText, TextsAreFoundByAttributeOrElementPathAndFallBackToThePath) {
  SkinWorld world;
  set_create_switch(false);
  lumora::Skin* skin = skin_with_texts(world, "<app title=\"Green Vale\"/><hint>Water the plants</hint><empty/>");
  EXPECT_EQ(skin->text("root/app/@title"), L"Green Vale");
  EXPECT_EQ(skin->text("root/hint"), L"Water the plants");
  // An element that exists without text is found and gives an empty text, not its path.
  EXPECT_EQ(skin->text("root/empty"), L"");
  EXPECT_EQ(skin->text("root/app/@missing"), L"root/app/@missing");
  EXPECT_EQ(skin->text("root/none"), L"root/none");
  EXPECT_FALSE(skin->text_exist("root/none"));
  EXPECT_TRUE(skin->attribute_text_exist("root/app", "title"));
}

TEST(SkinText, AMissingTextFileGivesPathsForEveryLookup) {
  SkinWorld world;
  set_create_switch(false);
  lumora::set_text_file(world.folder / "none.xml");
  lumora::create_skin(&world.resources);
  EXPECT_EQ(lumora::skin()->text("root/app/@title"), L"root/app/@title");
}

TEST(SkinText, PlaceholdersFillFoundTextsOnly) {
  SkinWorld world;
  set_create_switch(false);
  lumora::Skin* skin =
      skin_with_texts(world, "<shop price=\"%price% each, %price% total, %count% left\" p=\"100%\"/>");
  lumora::TextParams params{{L"%price%", L"5 (%price%)"}};
  // Both places are filled, and the %price% inside the inserted value is not replaced again. A
  // placeholder without a parameter, here %count%, stays visible.
  EXPECT_EQ(skin->format_text("root/shop/@price", params), L"5 (%price%) each, 5 (%price%) total, %count% left");
  EXPECT_EQ(skin->format_text("root/shop/@p", params), L"100%");
  EXPECT_EQ(skin->format_text("root/%price%", params), L"root/%price%");  // a path is returned as it is
  std::wstring text = L"%Price% %price%";
  lumora::replace_text_params({{L"%price%", L"1"}}, text);
  EXPECT_EQ(text, L"%Price% 1");  // case-sensitive
}

TEST(SkinText, TheSwitchCreatesMissingPaths) {
  SkinWorld world;
  set_create_switch(true);
  lumora::Skin* skin = skin_with_texts(world, "<app/>");
  // A created element is empty, so the caller gets an empty text instead of the path. A created
  // attribute takes its own name as its text, as "label" below.
  EXPECT_EQ(skin->text("root/menu/caption"), L"");
  EXPECT_TRUE(skin->texts().find_node("root/menu/caption"));
  EXPECT_EQ(skin->text("root/app/@label"), L"label");
  std::wstring value;
  EXPECT_TRUE(skin->texts().attribute_value("root/app", "label", value));
  EXPECT_EQ(value, L"label");
  lumora::TextParams params{{L"label", L"X"}};
  EXPECT_EQ(skin->format_text("root/app/@other", params), L"other");  // created, not replaced
  // Turned off again so that the setting does not carry over into code that runs later without
  // setting it.
  set_create_switch(false);
}

TEST(SkinText, SetTextCreatesPathsAndKeepsWideText) {
  SkinWorld world;
  set_create_switch(false);
  lumora::Skin* skin = skin_with_texts(world, "<app title=\"Old\"/>");
  skin->set_text("", L"ignored");
  skin->set_text("root/app/@title", L"Gr\u00fcn \u4e2d");  // outside windows-1251
  EXPECT_EQ(skin->text("root/app/@title"), L"Gr\u00fcn \u4e2d");
  skin->set_text("root/new/@name", L"");
  // An empty text for an attribute is replaced by the attribute's name.
  EXPECT_EQ(skin->text("root/new/@name"), L"name");
  skin->set_text("root/new/@", L"x");
  // A path that ends in "/@" names no attribute, so the call before changed nothing.
  EXPECT_FALSE(skin->text_exist("root/new/@"));
  skin->set_text("root/new/caption", L"Hello");
  EXPECT_EQ(skin->text("root/new/caption"), L"Hello");
  skin->remove_text_attribute("root/app", "title");
  EXPECT_FALSE(skin->text_exist("root/app/@title"));
}

TEST(SkinText, FallbackTextsAreCopiedPathByPath) {
  SkinWorld world;
  set_create_switch(false);
  lumora::Skin* skin = skin_with_texts(world, "<app title=\"Own\"/>");
  // The skin's own text file is refused as its fallback, and so is a file that does not exist.
  EXPECT_FALSE(skin->set_fallback_text_file(skin->text_file()));
  EXPECT_FALSE(skin->set_fallback_text_file(world.folder / "none.xml"));
  const std::string fallback =
      world.write("fallback.xml", "<root><app title=\"Other\" hint=\"Fallback\"/><menu><a>A</a><b>B</b></menu></root>");
  ASSERT_TRUE(skin->set_fallback_text_file(fallback));
  // An existence check also counts fallback texts but does not copy them, as the last line of this
  // test confirms for the same path.
  EXPECT_TRUE(skin->text_exist("root/menu/b"));
  EXPECT_EQ(skin->text("root/app/@title"), L"Own");
  EXPECT_EQ(skin->text("root/app/@hint"), L"Fallback");
  EXPECT_EQ(skin->text("root/menu/a"), L"A");
  // The look-up just before copied this text into the skin's own document.
  EXPECT_TRUE(skin->texts().find_node("root/menu/a"));
  EXPECT_FALSE(skin->texts().find_node("root/menu/b"));  // only the looked-up path
}

TEST(SkinText, TheTextFileIsWrittenBackOnlyWithPatchesOff) {
  SkinWorld world;
  set_create_switch(false);
  lumora::Skin* skin = skin_with_texts(world, "<app title=\"Old\"/>");
  const std::string before = coretest::read_file(skin->text_file());
  skin->set_text("root/app/@title", L"New");
  lumora::shut_down_skins(true);
  // With true the changed title stays out of the file. The call with false below then writes it,
  // with the argument as the only difference.
  EXPECT_EQ(coretest::read_file(skin->text_file()), before);
  lumora::shut_down_skins(false);
  EXPECT_NE(coretest::read_file(skin->text_file()).find("New"), std::string::npos);
}
