#include <gtest/gtest.h>

#include <sys/stat.h>

#include <stdexcept>
#include <string>

#include "core/lumora/config/Config.h"
#include "core/support/CoreTestEnv.h"

using zorel::lumora::Config;

namespace {

const char kHeader[] = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<root>";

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

  // The parser yields each element's attributes by name; a name met again is not kept, so
  // that a save never writes an attribute twice.
  const auto& opts = store.elements().at("opts");
  ASSERT_EQ(opts.size(), 3u);
  EXPECT_EQ(opts[0].first, "a");
  EXPECT_EQ(opts[1].first, "z");
  EXPECT_EQ(opts[2].first, "m");
  ASSERT_TRUE(store.save(path));
  const std::string saved = coretest::read_file(path);
  EXPECT_EQ(saved.find("a=\"2\""), std::string::npos) << saved;
  EXPECT_EQ(saved.find(" a=", saved.find(" a=") + 1), std::string::npos) << saved;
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
                                           "\r\n  <app"
                                           "\r\n    dt=\"0.5\""
                                           "\r\n    dt_fixed=\"true\""
                                           "\r\n    mouse_hover_time=\"-1\"/>"
                                           "\r\n  <debug"
                                           "\r\n    use_patches=\"false\"/>"
                                           "\r\n  <options"
                                           "\r\n    music_volume=\"50\"/>"
                                           "\r\n</root>\r\n");
  EXPECT_FALSE(coretest::fs::exists(path + ".tmp"));
}

// The layout of the common XML writer, which configuration files had for a while: an empty
// line, each tag closed on a line of its own, no line break at the end.
TEST(ConfigStore, FilesOfTheCommonXmlLayoutStillLoad) {
  coretest::TempFolder folder;
  const std::string path = folder / "config_user.cfg.xml";
  coretest::write_file(path,
                       "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n\r\n<root>\r\n"
                       "  <app\r\n    dt=\"0.5\"\r\n    dt_fixed=\"true\"\r\n  />\r\n"
                       "  <options\r\n    music_volume=\"50\"\r\n  />\r\n</root>");
  Config store;
  ASSERT_TRUE(store.load(path));
  EXPECT_FLOAT_EQ(store.get("app/@dt", 0.0f), 0.5f);
  EXPECT_TRUE(store.get("app/@dt_fixed", false));
  EXPECT_EQ(store.get("options/@music_volume", 0), 50);
  EXPECT_FALSE(coretest::fs::exists(path + ".bad"));
}

// An element inside another is saved inside it again: saved as one element named by its
// path ("app/inner"), the next load stopped at its end tag and set the file aside.
TEST(ConfigStore, NestedElementsAreSavedNestedAndReadBack) {
  coretest::TempFolder folder;
  const std::string path = folder / "nested.cfg.xml";
  coretest::write_file(path, "<root><app a=\"1\"><inner x=\"5\"/></app><apps y=\"2\"/><debug z=\"3\"/></root>");
  Config store;
  ASSERT_TRUE(store.load(path));
  ASSERT_TRUE(store.save(path));
  EXPECT_EQ(coretest::read_file(path), std::string(kHeader) +
                                           "\r\n  <app"
                                           "\r\n    a=\"1\">"
                                           "\r\n    <inner"
                                           "\r\n      x=\"5\"/>"
                                           "\r\n  </app>"
                                           "\r\n  <apps"
                                           "\r\n    y=\"2\"/>"
                                           "\r\n  <debug"
                                           "\r\n    z=\"3\"/>"
                                           "\r\n</root>\r\n");
  Config again;
  ASSERT_TRUE(again.load(path));
  EXPECT_EQ(again.get("app/@a", 0), 1);
  EXPECT_EQ(again.get("app/inner/@x", 0), 5);
  EXPECT_EQ(again.get("apps/@y", 0), 2);
  EXPECT_EQ(again.get("debug/@z", 0), 3);
  EXPECT_FALSE(coretest::fs::exists(path + ".bad"));
}

// Every character the parser decodes is written as its entity again (an apostrophe and a line
// feed too, as every XML file of the program writes them), so a value survives a round trip.
TEST(ConfigStore, AValueWithQuotesAndMarkupSurvivesARoundTrip) {
  struct Case {
    const char* written;
    const char* value;
    const char* saved;  // empty: not checked
  } cases[] = {
      {"a &quot;b&quot; &lt;c&gt; &amp; d", "a \"b\" <c> & d", ""},
      {"it&apos;s&cr;two", "it's\ntwo", "name=\"it&apos;s&cr;two\""},
  };
  for (const Case& c : cases) {
    coretest::TempFolder folder;
    const std::string path = folder / "q.cfg.xml";
    coretest::write_file(path, std::string("<root><app name=\"") + c.written + "\"/></root>");
    Config store;
    ASSERT_TRUE(store.load(path));
    ASSERT_TRUE(store.save(path));
    if (*c.saved) {
      EXPECT_NE(coretest::read_file(path).find(c.saved), std::string::npos);
    }
    Config again;
    ASSERT_TRUE(again.load(path));
    EXPECT_EQ(again.elements().at("app")[0].second.text(), c.value) << c.written;
  }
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

TEST(ConfigStore, EveryDamagedFileGetsANameOfItsOwnAndNothingIsSavedOverOneThatCannotMove) {
  coretest::TempFolder folder;
  const std::string path = folder / "config_user.cfg.xml";
  const std::string first = "<root><app a=\"1\"></oops></root>";
  const std::string second = "<root><app a=\"2\"></oops></root>";
  // ".bad" is taken by a folder: the file goes to the next free name, the folder stays.
  coretest::fs::create_directory(path + ".bad");
  coretest::write_file(path, first);
  Config store;
  ASSERT_TRUE(store.load(path));
  EXPECT_EQ(coretest::read_file(path + ".bad2"), first);
  EXPECT_TRUE(coretest::fs::is_directory(path + ".bad"));
  ASSERT_TRUE(store.save(path));
  // A second damaged file never replaces the first one set aside.
  coretest::write_file(path, second);
  ASSERT_TRUE(store.load(path));
  EXPECT_EQ(coretest::read_file(path + ".bad2"), first);
  EXPECT_EQ(coretest::read_file(path + ".bad3"), second);
  // Every name taken (the last numbered one is .bad1000): the file stays and is not saved over.
  for (int i = 4; i <= 1000; ++i) coretest::write_file(path + ".bad" + std::to_string(i), "");
  coretest::write_file(path, first);
  ASSERT_TRUE(store.load(path));
  EXPECT_EQ(coretest::read_file(path), first);
  EXPECT_FALSE(store.save(path));
  EXPECT_EQ(coretest::read_file(path), first);
  // Another file is still saved; no file at all (no user folder) is refused.
  EXPECT_TRUE(store.save(folder / "other.cfg.xml"));
  EXPECT_FALSE(store.save(""));
}

TEST(ConfigStore, AFileLargerThanAConfigurationCanBeIsNotReadAndSetAside) {
  coretest::TempFolder folder;
  const std::string head = "<root><app a=\"7\"/>";
  const std::string tail = "</root>";
  const size_t limit = static_cast<size_t>(Config::kMaxFileBytes);
  for (size_t size : {limit - 1, limit, limit + 1}) {
    const std::string path = folder / ("c" + std::to_string(size) + ".cfg.xml");
    const std::string text = head + std::string(size - head.size() - tail.size(), ' ') + tail;
    ASSERT_EQ(text.size(), size);
    coretest::write_file(path, text);
    Config store;
    const bool loads = size <= limit;
    EXPECT_EQ(store.load(path), loads) << size;
    EXPECT_EQ(store.get("app/@a", 0), loads ? 7 : 0) << size;
    EXPECT_EQ(coretest::fs::exists(path + ".bad"), !loads) << size;
  }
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
