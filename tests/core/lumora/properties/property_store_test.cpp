/*
 * Pins down the base property store: a PropertyManager keeps named records, a record holds values
 * and may have bases, and a PropertyHolder reads one record for its user. A read looks in the
 * record, then in its bases, and stores the caller's default when neither has the name, so reading
 * can change the store. An updater passed to an attached holder is called at once and again on
 * later changes, including those arriving through a base or a switched style link. The
 * PropertyStoreFile tests cover the binary file: its layout, when it is saved and what happens to
 * damaged input.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/io/FileStream.h"
#include "core/lumora/properties/PropertyHolder.h"
#include "core/lumora/properties/PropertyManager.h"
#include "core/lumora/properties/PropertyView.h"
#include "core/support/CoreTestEnv.h"
#include "core/support/StreamBytes.h"
#include "core/lumora/properties/PropertyTestKit.h"

using namespace zorel::properties;
using proptest::Calls;
using proptest::recorder;

namespace {

// Writes the record's own value, so both the record and the value must already exist; a value held
// only by a base is not found.
void set(PropertyManager& m, const std::string& record, const std::string& name, const std::string& value) {
  m.find_properties(record)->find_own_property(name)->set_value(value);
}

}  // namespace

TEST(PropertyStore, AMissingValueIsCreatedWithTheDefault) {
  PropertyManager manager;
  PropertyHolder holder(&manager, "root/screen");
  EXPECT_TRUE(manager.is_modified());  // the record itself was made
  EXPECT_EQ(holder.get_value("caption", "Hello"), "Hello");
  PropertyPtr p = manager.find_properties("root/screen")->find_own_property("caption");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->value(), "Hello");
  EXPECT_EQ(holder.get_value("caption", "Other"), "Hello");  // the stored text wins
}

TEST(PropertyStore, ReadingAMissingValueSetsModified) {
  coretest::TempFolder folder;
  PropertyManager manager;
  manager.load_file(folder / "store.dat");  // missing: empty, not modified
  EXPECT_FALSE(manager.is_modified());
  EXPECT_FALSE(manager.load_failed());
  // The holder makes the missing record, which alone marks the store changed, so one save is
  // needed to get back to clean before the read is tested.
  PropertyHolder holder(&manager, "r");
  manager.save_if_modified();
  EXPECT_FALSE(manager.is_modified());
  holder.get_value("present", "1");
  EXPECT_TRUE(manager.is_modified());
  manager.save_if_modified();
  holder.get_value("present", "2");  // found: nothing changes
  EXPECT_FALSE(manager.is_modified());
}

TEST(PropertyStore, TwoUpdatersOnOneValueAreBothCalledInBindingOrder) {
  PropertyManager manager;
  PropertyHolder holder(&manager, "r");
  Calls calls;
  holder.get_value("v", "1", recorder(calls, "a"));
  // The second read's default of 2 is ignored because v already holds 1, so b is first called with
  // 1.
  holder.get_value("v", "2", recorder(calls, "b"));
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"a=1", "b=1"}));
  set(manager, "r", "v", "7");
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"a=1", "b=1", "a=7", "b=7"}));
}

TEST(PropertyStore, SettingTheSameTextChangesNothing) {
  PropertyManager manager;
  proptest::RecordingListener listener;
  manager.add_listener(&listener);
  PropertyHolder holder(&manager, "r");
  Calls calls;
  holder.get_value("v", "same", recorder(calls, "u"));
  manager.load_file("");
  PropertyManager m2;
  m2.add_listener(&listener);
  PropertyHolder h2(&m2, "r");
  h2.get_value("v", "same", recorder(calls, "u"));
  listener.events.clear();
  calls.seen.clear();
  set(m2, "r", "v", "same");
  EXPECT_TRUE(listener.events.empty());
  EXPECT_TRUE(calls.seen.empty());
}

TEST(PropertyStore, TypedReadsConvertAsTheCLibraryDoes) {
  struct Case {
    std::string text;
    bool as_bool;
    int as_int;
    float as_float;
  };
  // Text that is present is converted even when it makes no sense as the type, and the default is
  // not used: get_bool gives false for "1" with true as default. Integers stop at the first
  // character that does not fit, so "1e3" is 1 as an int but 1000 as a float. A number past the
  // int range ends at 2147483647.
  const Case cases[] = {
      {"true", true, 0, 0.0f},      {"TRUE", false, 0, 0.0f},       {"True", false, 0, 0.0f},
      {"1", false, 1, 1.0f},        {"12abc", false, 12, 12.0f},    {"abc", false, 0, 0.0f},
      {"  -7", false, -7, -7.0f},   {"1,5", false, 1, 1.0f},        {"2.75", false, 2, 2.75f},
      {"+3", false, 3, 3.0f},       {"", false, 0, 0.0f},           {"1e3", false, 1, 1000.0f},
      {"99999999999", false, 2147483647, 99999999999.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PropertyManager manager;
    auto record = manager.create_properties("r");
    record->add_property(std::make_shared<Property>("v", c.text));
    PropertyHolder holder(&manager, "r");
    EXPECT_EQ(holder.get_bool("v", true), c.as_bool);
    EXPECT_EQ(holder.get_int("v", 5), c.as_int);
    EXPECT_FLOAT_EQ(holder.get_float("v", 5), c.as_float);
  }
}

TEST(PropertyStore, TypedDefaultsAreStoredAsText) {
  struct Case {
    float value;
    const char* text;
  };
  // Floats are stored with six significant digits, so precision can be lost: 1234567 becomes
  // 1.23457e+06, which reads back as 1234570. Below 0.0001 the text switches to an exponent.
  const Case floats[] = {{0.5f, "0.5"}, {0.032f, "0.032"}, {1.0f, "1"}, {1234567.0f, "1.23457e+06"},
                         {-2.25f, "-2.25"}, {0.0001f, "0.0001"}, {0.00001f, "1e-05"}};
  for (const Case& c : floats) {
    PropertyManager manager;
    PropertyHolder holder(&manager, "r");
    holder.get_float("f", c.value);
    EXPECT_EQ(manager.find_properties("r")->find_own_property("f")->value(), c.text);
  }
  PropertyManager manager;
  PropertyHolder holder(&manager, "r");
  holder.get_bool("b", true);
  holder.get_bool("c", false);
  holder.get_int("i", -42);
  auto record = manager.find_properties("r");
  EXPECT_EQ(record->find_own_property("b")->value(), "true");
  EXPECT_EQ(record->find_own_property("c")->value(), "false");
  EXPECT_EQ(record->find_own_property("i")->value(), "-42");
}

TEST(PropertyStore, ViewsAreRecordedOnlyWhenARegistryIsInstalled) {
  PropertyManager manager;
  PropertyHolder holder(&manager, "r");
  // Read without a registry first. The read repeated below then meets a value already stored,
  // which shows that recording a view does not depend on creating the value.
  holder.get_int("i", 1);
  PropertyViews views;
  set_property_views(&views);
  holder.get_int("i", 1);
  holder.get_value("s", "x");
  holder.get_bool("b", true);
  holder.get_float("f", 1);
  set_property_views(nullptr);
  ASSERT_TRUE(views.find("r", "i"));
  EXPECT_EQ(views.find("r", "i")->type(), "integer");
  EXPECT_EQ(views.find("r", "s")->type(), "string");
  EXPECT_EQ(views.find("r", "b")->type(), "bool");
  EXPECT_EQ(views.find("r", "f")->type(), "float");
}

TEST(PropertyStore, ABaseChangeReachesEveryDerivedRecordAndIsReportedPerRecord) {
  PropertyManager manager;
  proptest::RecordingListener listener;
  manager.add_listener(&listener);
  manager.create_properties("style")->add_property(std::make_shared<Property>("color", "red"));
  PropertyHolder a(&manager, "a");
  PropertyHolder b(&manager, "b");
  ASSERT_TRUE(a.properties()->add_base("style"));
  ASSERT_TRUE(b.properties()->add_base("style"));
  Calls calls;
  EXPECT_EQ(a.get_value("color", "none", recorder(calls, "a")), "red");
  EXPECT_EQ(b.get_value("color", "none", recorder(calls, "b")), "red");
  listener.events.clear();
  calls.seen.clear();
  set(manager, "style", "color", "blue");
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"a=blue", "b=blue"}));
  // Three reports for one set: one for style itself and one for each of the two records deriving
  // from it. A listener must not take the number of events for the number of edits.
  EXPECT_EQ(listener.events, (std::vector<std::string>{"changed color=blue", "changed color=blue", "changed color=blue"}));
}

TEST(PropertyStore, ADerivedBindingHearsTheBaseEvenOverItsOwnValue) {
  PropertyManager manager;
  manager.create_properties("style")->add_property(std::make_shared<Property>("size", "1"));
  PropertyHolder a(&manager, "a");
  a.properties()->add_property(std::make_shared<Property>("size", "own"));
  a.properties()->add_base("style");
  Calls calls;
  EXPECT_EQ(a.get_value("size", "x", recorder(calls, "a")), "own");
  set(manager, "style", "size", "2");
  // The updater is passed the base's new text although the record has a value of its own, so an
  // updater must not assume its argument is what a fresh read would return.
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"a=own", "a=2"}));
}

TEST(PropertyStore, RemovingARecordDetachesItsHolders) {
  PropertyManager manager;
  PropertyHolder holder(&manager, "r");
  holder.get_value("v", "stored");
  // A second record is based on r, so the removal also has to take r out of its bases; otherwise
  // it would go on pointing at a record the manager no longer has.
  manager.create_properties("derived")->add_base("r");
  manager.remove_properties("r");
  EXPECT_TRUE(holder.is_detached());
  EXPECT_EQ(holder.name(), "");
  Calls calls;
  // A detached holder returns the default but does not call the updater; even the call otherwise
  // made at binding is left out.
  EXPECT_EQ(holder.get_value("v", "default", recorder(calls, "u")), "default");
  EXPECT_EQ(holder.get_int("n", 3), 3);
  EXPECT_EQ(holder.child_properties("style", "s"), nullptr);
  EXPECT_TRUE(calls.seen.empty());
  EXPECT_TRUE(manager.find_properties("derived")->bases().empty());
  manager.remove_properties("missing");  // nothing happens
}

TEST(PropertyStore, RemovingAPropertyDropsItsBindingsAndLeavesBaseValues) {
  PropertyManager manager;
  manager.create_properties("style")->add_property(std::make_shared<Property>("v", "base"));
  PropertyHolder holder(&manager, "r");
  holder.properties()->add_base("style");
  Calls calls;
  holder.get_value("own", "1", recorder(calls, "own"));
  holder.properties()->remove_property("own");
  EXPECT_EQ(holder.properties()->binding_count("own"), 0u);
  // Removal works on own values alone. v is visible here through style, and removing it from this
  // record must not take it from others that use the style.
  holder.properties()->remove_property("v");  // only the base holds it
  EXPECT_TRUE(manager.find_properties("style")->find_own_property("v"));
}

TEST(PropertyStore, HolderDestructionDropsItsBindings) {
  PropertyManager manager;
  proptest::RecordingListener listener;
  manager.add_listener(&listener);
  Calls calls;
  auto keep = std::make_unique<PropertyHolder>(&manager, "r");
  {
    PropertyHolder holder(&manager, "r");
    holder.get_value("v", "1", recorder(calls, "gone"));
  }
  keep->get_value("v", "1", recorder(calls, "kept"));
  EXPECT_EQ(manager.find_properties("r")->binding_count("v"), 1u);
  calls.seen.clear();
  set(manager, "r", "v", "2");
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"kept=2"}));
  // The record is reported before the holder that caused it to be made. Both holders count as
  // added but only the inner one as dropped, since keep is still alive.
  EXPECT_EQ(listener.events[0], "added r");
  EXPECT_EQ(std::count(listener.events.begin(), listener.events.end(), "holder+"), 2);
  EXPECT_EQ(std::count(listener.events.begin(), listener.events.end(), "holder-"), 1);
  EXPECT_EQ(manager.holders().size(), 1u);
}

TEST(PropertyStore, ChildPropertiesLinkAStyleRecordAndFollowTheLink) {
  PropertyManager manager;
  manager.create_properties("styles/red")->add_property(std::make_shared<Property>("color", "red"));
  manager.create_properties("styles/blue")->add_property(std::make_shared<Property>("color", "blue"));
  PropertyHolder holder(&manager, "button");
  // Stores styles/red as the text of a link value named style in button, and makes the linked
  // record a base. From then on color is found through it.
  Properties* style = holder.child_properties("style", "styles/red");
  ASSERT_TRUE(style);
  EXPECT_EQ(style->name(), "styles/red");
  EXPECT_TRUE(holder.properties()->find_own_property("style")->is_link());
  Calls calls;
  EXPECT_EQ(holder.get_value("color", "none", recorder(calls, "c")), "red");
  // Changing the link's text swaps the base instead of adding one. The color seen through button
  // goes from red to blue, so the updater is called though neither style was edited.
  holder.properties()->find_own_property("style")->set_value("styles/blue");
  EXPECT_EQ(holder.properties()->bases().size(), 1u);
  EXPECT_EQ(holder.properties()->bases()[0]->name(), "styles/blue");
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"c=red", "c=blue"}));
}

TEST(PropertyStore, ChildPropertiesCreateAMissingStyle) {
  PropertyManager manager;
  PropertyHolder holder(&manager, "button");
  // The link names a record that does not exist yet. It is made and becomes the base, so null is
  // left for a refused link or a detached holder.
  Properties* style = holder.child_properties("style", "styles/new");
  ASSERT_TRUE(style);
  EXPECT_TRUE(manager.find_properties("styles/new"));
  EXPECT_EQ(holder.properties()->bases()[0], style);
}

TEST(PropertyStore, AddingANameTheRecordHoldsKeepsTheFirstValue) {
  PropertyManager manager;
  auto record = manager.create_properties("r");
  auto first = std::make_shared<Property>("v", "first");
  ASSERT_TRUE(record->add_property(first));
  auto second = std::make_shared<Property>("v", "second");
  // The refusal leaves the record as it was and second without an owner; code that adds a value
  // has to check the result to know whether its own object is in use.
  EXPECT_FALSE(record->add_property(second));
  EXPECT_EQ(record->find_own_property("v"), first);
  EXPECT_EQ(record->find_property("v")->value(), "first");
  EXPECT_EQ(record->property_list().size(), 1u);
  EXPECT_EQ(second->owner(), nullptr);
  // A name held only by a base is the record's to add.
  manager.create_properties("style")->add_property(std::make_shared<Property>("w", "base"));
  ASSERT_TRUE(record->add_base("style"));
  EXPECT_TRUE(record->add_property(std::make_shared<Property>("w", "own")));
  EXPECT_EQ(record->find_property("w")->value(), "own");
}

TEST(PropertyStore, ReadingTheSameChildLinkTwiceMakesOneBase) {
  PropertyManager manager;
  manager.create_properties("styles/red")->add_property(std::make_shared<Property>("color", "red"));
  PropertyHolder holder(&manager, "button");
  Properties* style = holder.child_properties("style", "styles/red");
  ASSERT_TRUE(style);
  // Repeating the link, or adding the base by hand, returns the base already there. A second entry
  // could have the updater called twice for one change, which the single c=pink below rules out.
  EXPECT_EQ(holder.child_properties("style", "styles/red"), style);
  EXPECT_EQ(holder.properties()->add_base("styles/red"), style);
  EXPECT_EQ(holder.properties()->bases(), (std::vector<Properties*>{style}));
  EXPECT_EQ(style->derived(), (std::vector<Properties*>{holder.properties()}));
  Calls calls;
  holder.get_value("color", "none", recorder(calls, "c"));
  calls.seen.clear();
  set(manager, "styles/red", "color", "pink");
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"c=pink"}));
}

TEST(PropertyStore, ALinkChangedInABaseSwitchesOnlyThatBasesStyle) {
  PropertyManager manager;
  manager.create_properties("styles/red")->add_property(std::make_shared<Property>("color", "red"));
  manager.create_properties("styles/blue")->add_property(std::make_shared<Property>("color", "blue"));
  PropertyHolder base(&manager, "base");
  ASSERT_TRUE(base.child_properties("style", "styles/red"));
  PropertyHolder derived(&manager, "derived");
  ASSERT_TRUE(derived.properties()->add_base("base"));
  Calls calls;
  EXPECT_EQ(derived.get_value("color", "none", recorder(calls, "c")), "red");
  set(manager, "base", "style", "styles/blue");
  EXPECT_EQ(base.properties()->bases(), (std::vector<Properties*>{manager.find_properties("styles/blue").get()}));
  // derived can see base's link but must not act on it: with styles/blue as a base of its own it
  // would keep that style when base's link moves on.
  EXPECT_EQ(derived.properties()->bases(), (std::vector<Properties*>{base.properties()}));
  // The derived record sees the new style through its base.
  EXPECT_EQ(derived.get_value("color", "none"), "blue");
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"c=red", "c=blue"}));
}

TEST(PropertyStore, BaseCyclesAreRefused) {
  PropertyManager manager;
  auto a = manager.create_properties("a");
  auto b = manager.create_properties("b");
  auto c = manager.create_properties("c");
  // Lookups follow bases of bases, so a loop could keep the search for a missing name from ending.
  // A base that would close one is refused with null.
  EXPECT_TRUE(a->add_base("b"));
  EXPECT_TRUE(b->add_base("c"));
  EXPECT_EQ(c->add_base("a"), nullptr);  // would close a -> b -> c -> a
  EXPECT_EQ(a->add_base("a"), nullptr);  // itself
  EXPECT_EQ(c->find_property("missing"), nullptr);  // the lookup ends
  // A record whose style names itself gets no style, and nothing loops.
  PropertyHolder holder(&manager, "self");
  EXPECT_EQ(holder.child_properties("style", "self"), nullptr);
  EXPECT_TRUE(holder.properties()->bases().empty());
  // A link pointed at a record that derives from this one is refused as well.
  PropertyHolder top(&manager, "top");
  ASSERT_TRUE(top.child_properties("style", "a"));
  manager.find_properties("c")->add_property(std::make_shared<Property>("v", "1"));
  c->add_property(std::make_shared<Property>("style", "x"));
  // v is found three steps away: top has a as its style, a is based on b and b on c.
  EXPECT_EQ(manager.find_properties("top")->find_property("v")->value(), "1");
}

TEST(PropertyStore, ListenersHearRecordsAddedAndChangesButNotLoads) {
  PropertyManager manager;
  proptest::RecordingListener listener;
  manager.add_listener(&listener);
  manager.create_properties("r");
  manager.find_properties("r")->add_property(std::make_shared<Property>("v", "1"));
  set(manager, "r", "v", "2");
  manager.remove_listener(&listener);
  set(manager, "r", "v", "3");
  EXPECT_EQ(listener.events, (std::vector<std::string>{"added r", "changed v=2"}));
}

TEST(PropertyStore, AddingARecordOfAnotherManagerMovesIt) {
  PropertyManager first, second;
  auto record = first.create_properties("r");
  // A record belongs to one manager at a time. Adding it to the second takes it out of the first
  // and keeps the same object, so pointers to it stay good.
  second.add_properties(record);
  EXPECT_FALSE(first.find_properties("r"));
  EXPECT_EQ(second.find_properties("r"), record);
  EXPECT_EQ(record->manager(), &second);
}

TEST(PropertyStore, MakingAValueTransientSetsModified) {
  coretest::TempFolder folder;
  PropertyManager manager;
  manager.load_file(folder / "store.dat");
  PropertyHolder holder(&manager, "r");
  holder.get_value("v", "1");
  manager.save_if_modified();
  ASSERT_FALSE(manager.is_modified());
  manager.find_properties("r")->find_own_property("v")->set_transient(true);
  EXPECT_TRUE(manager.is_modified());
}

namespace {

// Spells out the expected bytes separately from the code that saves: a header, a zero word, the
// record count, then for each record its name, its number of values and the name and value pairs.
// Nothing is sorted here, so callers list records in the order they expect in the file.
std::string stream_file(const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>& records) {
  streamtest::Bytes bytes;
  bytes.header().word(0).word(static_cast<uint32_t>(records.size()));
  for (const auto& r : records) {
    bytes.str(r.first).word(static_cast<uint32_t>(r.second.size()));
    for (const auto& p : r.second) bytes.str(p.first).str(p.second);
  }
  return bytes.data;
}

}  // namespace

TEST(PropertyStoreFile, SavesRecordsInNameOrderAndValuesInListOrder) {
  coretest::TempFolder folder;
  std::string path = folder / "sub/store.dat";
  {
    PropertyManager manager;
    // Gives the manager its path; the sub folder does not exist yet and the save has to make it.
    manager.load_file(path);
    PropertyHolder b(&manager, "b");
    b.get_value("z", "1");
    b.get_value("a", "2");
    PropertyHolder a(&manager, "a");
    a.get_value("k", "v");
  }  // saved on destruction
  // Made in the order b, a, the records come out sorted, while the values of b keep their
  // insertion order z, a. The XML form differs: it sorts attributes too.
  EXPECT_EQ(coretest::read_file(path), stream_file({{"a", {{"k", "v"}}}, {"b", {{"z", "1"}, {"a", "2"}}}}));
  PropertyManager loaded;
  proptest::RecordingListener listener;
  loaded.add_listener(&listener);
  loaded.load_file(path);
  EXPECT_TRUE(listener.events.empty());
  EXPECT_FALSE(loaded.is_modified());
  ASSERT_TRUE(loaded.find_properties("b"));
  const auto& list = loaded.find_properties("b")->property_list();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.front()->name(), "z");
  EXPECT_EQ(list.back()->value(), "2");
}

TEST(PropertyStoreFile, AReadOnlyManagerNeverSaves) {
  coretest::TempFolder folder;
  std::string path = folder / "store.dat";
  {
    PropertyManager manager;
    manager.load_file(path);
    manager.set_read_only();
    PropertyHolder holder(&manager, "r");
    holder.get_value("v", "1");
    // Being read-only does not stop reads from creating values in memory or setting the changed
    // flag; it holds back both the explicit save and the one on destruction.
    EXPECT_TRUE(manager.is_modified());
    manager.save_if_modified();
  }
  EXPECT_FALSE(coretest::fs::exists(path));
}

TEST(PropertyStoreFile, ADamagedFileIsSetAsideAndTheStoreStartsEmpty) {
  std::string good = stream_file({{"a", {{"k", "v"}}}, {"b", {{"z", "1"}}}});
  // The cut points follow the layout of stream_file. The record count starts at byte 25 and takes
  // four bytes; the one-letter name with its length takes five more, so the property count starts
  // at 25 + 4 + 5 = 34.
  const std::string cases[] = {
      good.substr(0, good.size() - 1),           // ends inside the last value
      good.substr(0, 25) + "\xff\xff\xff\x7f",  // a record count far past the bytes left
      stream_file({{"a", {{"k", "v"}}}}).substr(0, 34) + "\xff\xff\xff\xff",  // negative property count
  };
  for (const std::string& bytes : cases) {
    coretest::TempFolder folder;
    std::string path = folder / "store.dat";
    coretest::write_file(path, bytes);
    coretest::LogTail tail;
    {
      PropertyManager manager;
      manager.load_file(path);
      EXPECT_TRUE(manager.records().empty());
      // The damaged file has been moved out of the way, so the store may save again. The XML
      // manager acts differently: a file that does not parse stays in place and saving is held
      // back.
      EXPECT_FALSE(manager.load_failed());
      PropertyHolder holder(&manager, "fresh");
      holder.get_value("v", "1");
    }
    EXPECT_EQ(coretest::read_file(path + ".bad"), bytes);
    EXPECT_NE(tail.text().find("cannot read property file '" + path + "'"), std::string::npos);
    EXPECT_EQ(coretest::read_file(path), stream_file({{"fresh", {{"v", "1"}}}}));
  }
}

// A copy set aside by an earlier run stays: the next damaged file takes the next free name.
TEST(PropertyStoreFile, ADamagedFileNeverReplacesAnEarlierSetAsideCopy) {
  coretest::TempFolder folder;
  std::string path = folder / "store.dat";
  coretest::write_file(path + ".bad", "first damaged copy");
  coretest::write_file(path + ".bad2", "second damaged copy");
  const std::string damaged = stream_file({{"a", {{"k", "v"}}}}).substr(0, 20);
  coretest::write_file(path, damaged);
  coretest::LogTail tail;
  PropertyManager manager;
  manager.load_file(path);
  EXPECT_TRUE(manager.records().empty());
  EXPECT_EQ(coretest::read_file(path + ".bad"), "first damaged copy");
  EXPECT_EQ(coretest::read_file(path + ".bad2"), "second damaged copy");
  EXPECT_EQ(coretest::read_file(path + ".bad3"), damaged);
  // The damaged file is moved, not copied, which leaves the path free for the next save.
  EXPECT_FALSE(coretest::fs::exists(path));
  EXPECT_NE(tail.text().find("kept as '" + path + ".bad3'"), std::string::npos);
}

TEST(PropertyStoreFile, AFolderInThePlaceOfTheFileIsLeftAlone) {
  coretest::TempFolder folder;
  std::string path = folder / "store.dat";
  // A folder is not treated as damaged content: it is neither renamed nor reported as a failed
  // load, and the store simply starts empty.
  coretest::fs::create_directories(path + "/inside");
  PropertyManager manager;
  manager.load_file(path);
  EXPECT_FALSE(manager.load_failed());
  EXPECT_TRUE(manager.records().empty());
  EXPECT_TRUE(coretest::fs::is_directory(path + "/inside"));
  EXPECT_FALSE(coretest::fs::exists(path + ".bad"));
  PropertyHolder holder(&manager, "r");
  holder.get_value("v", "1");
  EXPECT_FALSE(manager.save(path));  // cannot be put in place; the folder stays
  EXPECT_TRUE(coretest::fs::is_directory(path + "/inside"));
  // Keeps the destructor from trying the failed save once more.
  manager.set_read_only();
}
