#include <gtest/gtest.h>

#include <sys/stat.h>

#include <stdexcept>
#include <string>

#include "core/lumora/config/Config.h"
#include "core/support/CoreTestEnv.h"

using zorel::lumora::Config;

namespace {

const char kHeader[] = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<root>\r\n";

}  // namespace

TEST(ConfigStore, SplitsKeysAtTheLastAt) {
  std::string element, attribute;
  zorel::lumora::split_config_key("app/@dt", element, attribute);
  EXPECT_EQ(element, "app");
  EXPECT_EQ(attribute, "dt");
  // The character before the last '@' is dropped, whatever it is.
  zorel::lumora::split_config_key("a/b/@c@d", element, attribute);
  EXPECT_EQ(element, "a/b/@");
  EXPECT_EQ(attribute, "d");
  zorel::lumora::split_config_key("plain", element, attribute);
  EXPECT_EQ(element, "plain");
  EXPECT_EQ(attribute, "");
}

TEST(ConfigStore, LoadsAttributesByElementPathInNameOrderFirstOneWins) {
  coretest::TempFolder folder;
  const std::string path = folder / "c.cfg.xml";
  coretest::write_file(path,
                       "<?xml version=\"1.0\"?>\n<top flag=\"1\">\n  <opts z=\"26\" a=\"1\"/>\n  <empty/>\n"
                       "  <app><inner x=\"5\"/></app>\n  <opts a=\"2\" m=\"13\"/>\n</top>\n");
  Config store;
  ASSERT_TRUE(store.load(path));
  EXPECT_TRUE(store.get("top/@flag", false));  // the root element's own attributes
  EXPECT_EQ(store.get("opts/@a", 0), 1);       // the first of a repeated name wins
  EXPECT_EQ(store.get("app/inner/@x", 0), 5);
  EXPECT_FALSE(store.has("empty/@anything"));
  EXPECT_EQ(store.elements().count("empty"), 0u);
  EXPECT_EQ(store.elements().count("app"), 0u);  // no attributes of its own

  const auto& opts = store.elements().at("opts");
  ASSERT_EQ(opts.size(), 4u);
  EXPECT_EQ(opts[0].first, "a");  // the parser yields each element's attributes by name
  EXPECT_EQ(opts[1].first, "z");
  EXPECT_EQ(opts[2].first, "a");
  EXPECT_EQ(opts[3].first, "m");
}

TEST(ConfigStore, MissingFileGivesFalseAndAnEmptyStore) {
  coretest::TempFolder folder;
  Config store;
  store.set("app/@x", 1);
  EXPECT_FALSE(store.load(folder / "none.xml"));
  EXPECT_TRUE(store.elements().empty());
  EXPECT_EQ(store.get("app/@x", 7), 7);
}

TEST(ConfigStore, SaveWritesTheFormatWithCrLfInPathOrderAndAddsKeysAtTheEnd) {
  coretest::TempFolder folder;
  const std::string path = folder / "out.cfg.xml";
  Config store;
  store.set("options/@music_volume", 50);
  store.set("app/@dt", 0.032f);
  store.set("app/@dt_fixed", true);
  store.set("debug/@use_patches", false);
  store.set("app/@mouse_hover_time", -1);
  store.set("app/@dt", 0.5f);  // replaces in place
  ASSERT_TRUE(store.save(path));
  EXPECT_EQ(coretest::read_file(path), std::string(kHeader) +
                                           "  <app\r\n"
                                           "    dt=\"0.5\"\r\n"
                                           "    dt_fixed=\"true\"\r\n"
                                           "    mouse_hover_time=\"-1\"/>\r\n"
                                           "  <debug\r\n"
                                           "    use_patches=\"false\"/>\r\n"
                                           "  <options\r\n"
                                           "    music_volume=\"50\"/>\r\n"
                                           "</root>\r\n");
  EXPECT_FALSE(coretest::fs::exists(path + ".tmp"));
}

TEST(ConfigStore, AValueWithQuotesAndMarkupSurvivesARoundTrip) {
  coretest::TempFolder folder;
  const std::string path = folder / "q.cfg.xml";
  coretest::write_file(path, "<root><app name=\"a &quot;b&quot; &lt;c&gt; &amp; d\"/></root>");
  Config store;
  ASSERT_TRUE(store.load(path));
  ASSERT_TRUE(store.save(path));
  Config again;
  ASSERT_TRUE(again.load(path));
  EXPECT_EQ(again.elements().at("app")[0].second.text(), "a \"b\" <c> & d");
}

TEST(ConfigStore, SaveReportsAFailureAndLeavesTheOldFile) {
  coretest::TempFolder folder;
  const std::string sub = folder / "locked";
  coretest::fs::create_directory(sub);
  const std::string path = sub + "/c.cfg.xml";
  coretest::write_file(path, "old");
  Config store;
  store.set("app/@x", 1);
  EXPECT_FALSE(store.save(folder / "no/such/folder/c.cfg.xml"));
  // A folder standing where the file should go cannot be replaced.
  coretest::fs::create_directory(folder / "taken");
  EXPECT_FALSE(store.save(folder / "taken"));
  EXPECT_TRUE(coretest::fs::is_directory(folder / "taken"));
  chmod(sub.c_str(), 0500);
  bool saved = store.save(path);
  chmod(sub.c_str(), 0700);
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  EXPECT_FALSE(saved);
  EXPECT_EQ(coretest::read_file(path), "old");
}

TEST(ConfigStore, ADamagedFileKeepsTheKeysBeforeTheDamageAndIsSetAside) {
  coretest::TempFolder folder;
  const std::string path = folder / "bad.cfg.xml";
  const std::string damaged = "<root>\n<app a=\"1\"/>\n<debug b=\"2\"></wrong>\n<options c=\"3\"/>\n</root>\n";
  coretest::write_file(path, damaged);
  Config store;
  ASSERT_TRUE(store.load(path));
  EXPECT_EQ(store.get("app/@a", 0), 1);
  EXPECT_FALSE(store.has("options/@c"));
  EXPECT_FALSE(coretest::fs::exists(path));
  EXPECT_EQ(coretest::read_file(path + ".bad"), damaged);
}

TEST(ConfigStore, GetRaisesForATextOfTheWrongTypeAndBoolNeverFails) {
  Config store;
  store.set("app/@x", true);
  EXPECT_THROW(store.get("app/@x", 0), std::domain_error);
  EXPECT_THROW(store.get("app/@x", 0.0f), std::domain_error);
  store.set("app/@y", 3);
  EXPECT_FALSE(store.get("app/@y", true));
  EXPECT_EQ(store.get("app/@missing", 12), 12);
  EXPECT_FLOAT_EQ(store.get("app/@missing", 1.5f), 1.5f);
}
