/*
 * Checks how LumoraPropertyManager turns its records into an XML file and back. Record paths
 * become nested elements and values become attributes; a trailing number such as .00002 is cut to
 * a bare dot on saving and given again by position on loading. load_file also tells the manager
 * which path to save to, even when no file is there yet, so tests that rely on save_if_modified or
 * on the save in the destructor call it first. The last tests cover failed saves, broken files and
 * missing ones.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PaddedString.h"
#include "core/lumora/properties/PropertyHolder.h"
#include "core/support/CoreTestEnv.h"
#include "platform/MessageBox.h"

using namespace zorel;
using namespace zorel::lumora;
using properties::Property;

namespace {

const std::string header = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";

void put(properties::PropertyManager& m, const std::string& record, const std::string& name, const std::string& value) {
  auto r = m.find_properties(record);
  if (!r) r = m.create_properties(record);
  r->add_property(std::make_shared<Property>(name, value));
}

std::string value_of(const properties::PropertyManager& m, const std::string& record, const std::string& name) {
  auto r = m.find_properties(record);
  auto p = r ? r->find_own_property(name) : nullptr;
  return p ? p->value() : "<none>";
}

// A manager on a file in a fresh folder.
struct FileFixture : ::testing::Test {
  coretest::TempFolder folder;
  // Built from folder, so it has to be declared after it: members are initialised in declaration
  // order.
  std::string path = folder / "xml/properties.xml";
  FileFixture() { coretest::fs::create_directories(folder / "xml"); }
  std::string save_of(LumoraPropertyManager& m) {
    // An ASSERT cannot be used here, since it returns without a value and this function returns
    // the text.
    EXPECT_TRUE(m.save(path));
    return coretest::read_file(path);
  }
};

}  // namespace

TEST(PaddedString, FiveDigitsWithLeadingZeros) {
  struct Case {
    int number;
    const char* text;
  };
  // The width of five counts the sign, and zeros go in front of the whole text: "-7" is two
  // characters, so three zeros precede it. Longer numbers are not cut.
  const Case cases[] = {{7, "00007"}, {1, "00001"}, {9999, "09999"}, {99999, "99999"}, {123456, "123456"},
                        {0, "00000"}, {-7, "000-7"}, {-12345, "-12345"}};
  for (const Case& c : cases) EXPECT_EQ(to_padded_string(c.number), c.text);
}

TEST_F(FileFixture, WritesTheLayoutOfTheRecordTree) {
  LumoraPropertyManager manager;
  put(manager, "root/combo_set", "combos_count", "2");
  put(manager, "root/combo_set/combo.00002", "price", "20");
  put(manager, "root/combo_set/combo.00001", "price", "10");
  put(manager, "root/combo_set/combo.00001", "name", "rose");
  put(manager, "root/app", "title", "Green");
  manager.create_properties("root/empty");  // no values: no element
  // Elements and attributes come out sorted by name, whatever order they were added in:
  // combo.00001 precedes combo.00002, and name precedes price. root has no values of its own but
  // is still opened, because its children need a parent.
  EXPECT_EQ(save_of(manager), header +
                                  "\r\n<root>"
                                  "\r\n  <app\r\n    title=\"Green\"\r\n  />"
                                  "\r\n  <combo_set\r\n    combos_count=\"2\"\r\n  >"
                                  "\r\n    <combo.\r\n      name=\"rose\"\r\n      price=\"10\"\r\n    />"
                                  "\r\n    <combo.\r\n      price=\"20\"\r\n    />"
                                  "\r\n  </combo_set>"
                                  "\r\n</root>");
}

TEST_F(FileFixture, TopElementsAreSeparatedByALineBreak) {
  LumoraPropertyManager manager;
  put(manager, "b", "v", "2");
  put(manager, "a", "v", "1");
  EXPECT_EQ(save_of(manager), header + "\r\n<a\r\n  v=\"1\"\r\n/>\r\n\r\n<b\r\n  v=\"2\"\r\n/>");
}

TEST_F(FileFixture, LoadsTheLayoutBackWithNumberedRecords) {
  // Elements named combo. are numbered from 1 in file order, and the count starts afresh under
  // each parent path, so the one directly under root becomes combo.00001 again.
  coretest::write_file(path, header +
                                 "\r\n<root>"
                                 "\r\n  <combo_set\r\n    combos_count=\"2\"\r\n  >"
                                 "\r\n    <combo.\r\n      price=\"10\"\r\n    />"
                                 "\r\n    <combo.\r\n      price=\"20\"\r\n    />"
                                 "\r\n    <combo.00007 price=\"70\"/>"
                                 "\r\n  </combo_set>"
                                 "\r\n  <combo.\r\n    price=\"top\"\r\n  />"
                                 "\r\n</root>");
  LumoraPropertyManager manager;
  manager.load_file(path);
  EXPECT_FALSE(manager.load_failed());
  EXPECT_FALSE(manager.is_modified());
  EXPECT_EQ(value_of(manager, "root/combo_set", "combos_count"), "2");
  EXPECT_EQ(value_of(manager, "root/combo_set/combo.00001", "price"), "10");
  EXPECT_EQ(value_of(manager, "root/combo_set/combo.00002", "price"), "20");
  EXPECT_EQ(value_of(manager, "root/combo_set/combo.00007", "price"), "70");  // an explicit number stays
  EXPECT_EQ(value_of(manager, "root/combo.00001", "price"), "top");          // counted per path
  EXPECT_FALSE(manager.find_properties("root"));  // no attributes: no record
}

TEST_F(FileFixture, TwelveNumberedRecordsRoundTrip) {
  {
    LumoraPropertyManager manager;
    manager.load_file(path);
    // Twelve records reach two digits. The leading zeros keep name order equal to number order;
    // without them combo.10 would sort before combo.2 and the numbers given on loading would
    // shift.
    for (int i = 1; i <= 12; ++i)
      put(manager, "root/combo_set/combo." + to_padded_string(i), "price", std::to_string(i * 10));
  }  // saved when destroyed
  LumoraPropertyManager loaded;
  loaded.load_file(path);
  EXPECT_EQ(loaded.records().size(), 12u);
  for (int i = 1; i <= 12; ++i)
    EXPECT_EQ(value_of(loaded, "root/combo_set/combo." + to_padded_string(i), "price"), std::to_string(i * 10));
}

TEST_F(FileFixture, AnExplicitNumberIsSavedInTheNumberedForm) {
  coretest::write_file(path, header + "<root><item.00005 v=\"5\"/></root>");
  LumoraPropertyManager manager;
  manager.load_file(path);
  EXPECT_EQ(value_of(manager, "root/item.00005", "v"), "5");
  // The 5 is lost on saving, so a record cannot be relied on to keep its explicit number over a
  // save and load.
  EXPECT_NE(save_of(manager).find("<item.\r\n"), std::string::npos);
  LumoraPropertyManager again;
  again.load_file(path);
  EXPECT_EQ(value_of(again, "root/item.00001", "v"), "5");  // numbers are given by place
}

TEST_F(FileFixture, ARepeatedElementKeepsTheFirstAttributes) {
  // The second a is dropped whole: even w, which the first one lacks, is not merged in.
  coretest::write_file(path, "<root><a v=\"1\"/><a v=\"2\" w=\"3\"/></root>");
  LumoraPropertyManager manager;
  manager.load_file(path);
  EXPECT_EQ(value_of(manager, "root/a", "v"), "1");
  EXPECT_EQ(value_of(manager, "root/a", "w"), "<none>");
}

TEST_F(FileFixture, TransientValuesAndTrailingSlashesAreNotWritten) {
  LumoraPropertyManager manager;
  // A record whose values are all transient gets no element, just like one with no values at all.
  put(manager, "root/only_transient", "dimensions", "1; 2");
  manager.find_properties("root/only_transient")->find_own_property("dimensions")->set_transient(true);
  put(manager, "root/mixed", "kept", "1");
  put(manager, "root/mixed", "skipped", "2");
  manager.find_properties("root/mixed")->find_own_property("skipped")->set_transient(true);
  put(manager, "root/slash/", "lost", "3");
  EXPECT_EQ(save_of(manager), header +
                                  "\r\n<root>"
                                  "\r\n  <mixed\r\n    kept=\"1\"\r\n  />"
                                  "\r\n  <slash>\r\n  </slash>"
                                  "\r\n</root>");
}

TEST_F(FileFixture, ValuesAreEscapedAndReadBackUnchanged) {
  // The literal &amp; has to be written as &amp;amp; or it would come back as a lone ampersand.
  // The line break is written as &cr;, which plain XML does not define, so the loader has to know
  // it.
  const std::string value = "a \"quote\" & <tag> 'x' &amp;\nline \xC6";
  {
    LumoraPropertyManager manager;
    manager.load_file(path);
    put(manager, "root", "text", value);
  }
  std::string bytes = coretest::read_file(path);
  EXPECT_NE(bytes.find("text=\"a &quot;quote&quot; &amp; &lt;tag&gt; &apos;x&apos; &amp;amp;&cr;line \xC6\""),
            std::string::npos);
  LumoraPropertyManager loaded;
  loaded.load_file(path);
  EXPECT_EQ(value_of(loaded, "root", "text"), value);
}

TEST_F(FileFixture, SavingKeepsTheOldFileAsBackupAndReplacesAReadOnlyOne) {
  coretest::write_file(path, header + "\r\n<old\r\n  v=\"1\"\r\n/>");
  // Without write permission the file cannot simply be opened and rewritten by an ordinary user;
  // the save has to put a new file in its place.
  chmod(path.c_str(), 0444);
  LumoraPropertyManager manager;
  manager.load_file(path);
  manager.find_properties("old")->find_own_property("v")->set_value("2");
  manager.save_if_modified();
  EXPECT_FALSE(manager.is_modified());
  EXPECT_EQ(coretest::read_file(path), header + "\r\n<old\r\n  v=\"2\"\r\n/>");
  EXPECT_EQ(coretest::read_file(path + ".bak"), header + "\r\n<old\r\n  v=\"1\"\r\n/>");
  EXPECT_FALSE(coretest::fs::exists(path + ".tmp"));
}

TEST_F(FileFixture, AFailedSaveShowsABoxAndLeavesTheFile) {
  // A folder with something in it cannot be replaced by a file, which makes the save fail.
  coretest::fs::create_directories(path + "/in_the_way");
  std::vector<platform::MessageBoxRequest> boxes;
  platform::SetMessageBoxHandler([&](const platform::MessageBoxRequest& box) {
    boxes.push_back(box);
    return 1;
  });
  LumoraPropertyManager manager;
  put(manager, "r", "v", "1");
  EXPECT_FALSE(manager.save(path));
  // The handler refers to boxes, so it is removed before that goes out of scope.
  platform::SetMessageBoxHandler(nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Error");
  EXPECT_EQ(boxes[0].text, "Properties was not saved: " + path);
  EXPECT_EQ(boxes[0].flags, platform::MB_OK | platform::MB_ICONINFORMATION);
  EXPECT_TRUE(coretest::fs::is_directory(path + "/in_the_way"));
  EXPECT_FALSE(coretest::fs::exists(path + ".tmp"));
}

// The XML save at the end fails (a folder stands at the file's place); the player clears the
// way while the error box is up. Nothing may then be written there in another format.
TEST_F(FileFixture, AFailedSaveAtTheEndIsNotRetriedInTheBinaryForm) {
  int boxes = 0;
  platform::SetMessageBoxHandler([&](const platform::MessageBoxRequest&) {
    ++boxes;
    coretest::fs::remove_all(path);
    return 1;
  });
  {
    LumoraPropertyManager manager;
    manager.load_file(path);  // no file yet: an empty store on this path
    coretest::fs::create_directories(path + "/in_the_way");
    put(manager, "r", "v", "1");
    manager.save_if_modified();
    EXPECT_TRUE(manager.is_modified());  // a later attempt may still succeed
    // The handler cleared the folder during the first failure, so it is put back to make the
    // destructor's save fail as well. The handler then clears it again, and the path must stay
    // empty.
    coretest::fs::create_directories(path + "/in_the_way");
  }
  platform::SetMessageBoxHandler(nullptr);
  EXPECT_EQ(boxes, 2);  // the attempt above and the one at the end
  EXPECT_FALSE(coretest::fs::exists(path));
}

TEST_F(FileFixture, AFileThatDoesNotParseLoadsEmptyAndIsNeverSavedOver) {
  // The b element is closed by c. Nothing is kept from such a file, not even the a element before
  // the error.
  const std::string broken = "<root><a v=\"1\"/><b></c></root>";
  coretest::write_file(path, broken);
  {
    LumoraPropertyManager manager;
    manager.load_file(path);
    EXPECT_TRUE(manager.load_failed());
    EXPECT_TRUE(manager.records().empty());
    // Creating the default changes the store, which would normally bring on a save below and in
    // the destructor. The failed load holds both back, so the file keeps its bytes.
    properties::PropertyHolder holder(&manager, "root/a");
    EXPECT_EQ(holder.get_value("v", "default"), "default");
    manager.save_if_modified();
  }
  EXPECT_EQ(coretest::read_file(path), broken);
  EXPECT_FALSE(coretest::fs::exists(path + ".bak"));
}

TEST_F(FileFixture, AMissingFileIsAnEmptyStoreThatSaves) {
  {
    LumoraPropertyManager manager;
    manager.load_file(path);
    EXPECT_FALSE(manager.load_failed());
    properties::PropertyHolder holder(&manager, "root/app");
    holder.get_float("dt", 0.032f);
  }
  EXPECT_EQ(coretest::read_file(path), header + "\r\n<root>\r\n  <app\r\n    dt=\"0.032\"\r\n  />\r\n</root>");
}
