/*
 * Tests the typed values that tie a C++ object to one key of a configuration store. A
 * ConfigValueReadOnly works on Config::app() and holds zero until sync(), which reads the stored
 * text or, if the key is absent, stores the default and returns true. A UserConfigValue works on
 * Config::user() and looks there at every get(). The stores are shared by the whole process, so
 * each test empties them before use. Read-only values stay registered with their store while they
 * live, which is how sync_values() reaches them.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Log.h"
#include "core/lumora/config/Config.h"
#include "core/lumora/config/ConfigValues.h"
#include "core/support/CoreTestEnv.h"

using zorel::lumora::Config;
using zorel::lumora::ConfigValueReadOnly;
using zorel::lumora::UserConfigValue;

namespace {

// Empties both stores (a load that fails clears them).
void clear_stores() {
  Config::app().load("/nonexistent/app.cfg.xml");
  Config::user().load("/nonexistent/user.cfg.xml");
}

}  // namespace

TEST(ConfigValues, ReadOnlyValueIsZeroUntilSyncThenAddsItsDefaultOnce) {
  clear_stores();
  ConfigValueReadOnly<float> dt("app/@dt", 0.032f);
  EXPECT_EQ(dt.get(), 0.0f);
  EXPECT_TRUE(dt.sync());
  // The default is stored as nine-digit text, so the store holds 0.0320000015 and not 0.032.
  EXPECT_EQ(Config::app().elements().at("app")[0].second.text(), "0.0320000015");
  EXPECT_FLOAT_EQ(dt.get(), 0.032f);
  EXPECT_FALSE(dt.sync());  // found now
}

TEST(ConfigValues, TwoDeclarationsOfOneKeyShareWhatTheFirstSyncWrote) {
  clear_stores();
  ConfigValueReadOnly<bool> first("debug/@debug_quests", true);
  ConfigValueReadOnly<bool> second("debug/@debug_quests", false);
  EXPECT_TRUE(first.sync());
  // The key exists by now, so the second declaration's default of false is neither stored nor
  // used.
  EXPECT_FALSE(second.sync());
  EXPECT_TRUE(second.get());
  EXPECT_EQ(Config::app().elements().at("debug").size(), 1u);
}

TEST(ConfigValues, ReadOnlyBoolReadsOnlyTrueAndOneAsTrueAndATextThatIsNoSwitchAsItsDefault) {
  coretest::TempFolder folder;
  struct Case {
    const char* text;
    bool value;
    bool reported;
  } cases[] = {
      {"1", true, false},     {"true", true, false},   {"True", false, false}, {"TRUE", false, false},
      {"", false, false},     {"0", false, false},     {"false", false, false}, {"FALSE", false, false},
      // Not a switch value at all: the default (true here) stands, and the key is named.
      {"nan", true, true},    {"yes", true, true},     {"2", true, true},      {" true", true, true},
  };
  for (const Case& c : cases) {
    clear_stores();
    // With a default of true, a result of false shows that the text was recognised as "off" and
    // not replaced by the default.
    ConfigValueReadOnly<bool> flag("app/@flag", true);
    // The raw text comes in through a file, as a player would write it.
    coretest::write_file(folder / "a.xml", std::string("<root><app flag=\"") + c.text + "\"/></root>");
    ASSERT_TRUE(Config::app().load(folder / "a.xml"));
    // Created anew in each round and before the sync, whose message it has to show.
    coretest::LogTail log;
    EXPECT_FALSE(flag.sync());
    EXPECT_EQ(flag.get(), c.value) << c.text;
    // Some cases expect no message, so buffered log text has to be written out first; otherwise a
    // late message could pass for none.
    zorel::default_log().flush();
    EXPECT_EQ(log.text().find("key 'app/@flag'") != std::string::npos, c.reported) << c.text << ": " << log.text();
    // The stored text is kept as the player wrote it.
    EXPECT_EQ(Config::app().elements().at("app")[0].second.text(), c.text);
  }
}

TEST(ConfigValues, ABadStoredTextIsReportedWithKeyAndFileAndTheDefaultIsUsed) {
  clear_stores();
  coretest::TempFolder folder;
  const std::string path = folder / "config.cfg.xml";
  // A decimal comma and a number with a unit are refused as a whole: "12ms" gives the default -1,
  // not 12.
  coretest::write_file(path, "<root><app dt=\"0,032\" hover=\"12ms\"/></root>");
  ASSERT_TRUE(Config::app().load(path));
  ConfigValueReadOnly<float> dt("app/@dt", 0.032f);
  ConfigValueReadOnly<int> hover("app/@hover", -1);
  coretest::LogTail log;
  // False means that nothing was added: the key is present, even though its text cannot be used.
  EXPECT_NO_THROW(EXPECT_FALSE(dt.sync()));
  EXPECT_NO_THROW(EXPECT_FALSE(hover.sync()));
  EXPECT_FLOAT_EQ(dt.get(), 0.032f);
  EXPECT_EQ(hover.get(), -1);
  const std::string text = log.text();
  EXPECT_NE(text.find("app/@dt"), std::string::npos) << text;
  EXPECT_NE(text.find("app/@hover"), std::string::npos) << text;
  EXPECT_NE(text.find(path), std::string::npos) << text;
  EXPECT_NE(text.find("Cannot convert value to float"), std::string::npos) << text;
  // The player's text stays for them to correct.
  EXPECT_EQ(Config::app().elements().at("app")[0].second.text(), "0,032");
}

TEST(ConfigValues, UserValueLivesInTheUserStoreOnly) {
  clear_stores();
  UserConfigValue<int> volume("options/@music_volume", 50);
  EXPECT_EQ(volume.get(), 0);  // before the start-up sync
  EXPECT_TRUE(volume.sync());
  EXPECT_EQ(volume.get(), 50);
  EXPECT_TRUE(volume.sync());  // always true
  volume.set(70);
  EXPECT_EQ(Config::user().get("options/@music_volume", 0), 70);
  EXPECT_FALSE(Config::app().has("options/@music_volume"));
  Config::user().set("options/@music_volume", 20);
  EXPECT_EQ(volume.get(), 20);  // read at every use
}

TEST(ConfigValues, SyncValuesCallsEveryValueAndOrsTheResults) {
  clear_stores();
  ConfigValueReadOnly<int> a("app/@a", 1);
  ConfigValueReadOnly<int> b("app/@b", 2);
  // With "app/@a" stored already, a's sync returns false and b's returns true, so the combined
  // result is true. In the second round both keys exist and it turns false.
  Config::app().set("app/@a", 5);
  // Counts are compared with this one, so values registered elsewhere in the process do not
  // matter.
  size_t before = Config::app().registered_values().size();
  EXPECT_TRUE(Config::app().sync_values());
  EXPECT_EQ(a.get(), 5);
  EXPECT_EQ(b.get(), 2);
  EXPECT_FALSE(Config::app().sync_values());
  {
    // The constructor registers the value and the destructor at the closing brace removes it; an
    // entry left behind would make a later sync_values() call a dead object.
    ConfigValueReadOnly<int> gone("app/@gone", 3);
    EXPECT_EQ(Config::app().registered_values().size(), before + 1);
  }
  EXPECT_EQ(Config::app().registered_values().size(), before);  // no dangling entry
}
