// The bridge to the developer's property window: inert without the library, loaded once, and
// the callback's records, holder counts, forwarded events, copy and remove.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lumora/properties/Properties.h"
#include "core/lumora/properties/Property.h"
#include "core/lumora/properties/PropertyHolder.h"
#include "core/lumora/properties/PropertyTestKit.h"
#include "core/lumora/properties/PropertyWnd.h"

using namespace zorel;
using namespace zorel::lumora;

namespace {

// Stands in for the property window and turns the calls it gets into short strings, so one list
// shows both what arrived and in which order. A record from the language manager is marked
// "(lang)" by comparing manager pointers, because the two managers can each hold a record of the
// same name.
struct RecordingWindow : prop_wnd::PropertyWndInterface {
  std::vector<std::string> calls;
  prop_wnd::RecordList selected;
  void set_callback(prop_wnd::PropertyWndCallback* c) override { calls.push_back(c ? "callback" : "no callback"); }
  void open(const prop_wnd::RecordList& r, int x, int y) override {
    std::string names;
    for (auto* p : r) names += " " + p->name() + (p->manager() == lang_property_manager() ? "(lang)" : "");
    calls.push_back("open" + names + " at " + std::to_string(x) + "," + std::to_string(y));
  }
  prop_wnd::RecordList* selection() override { return &selected; }
  void select(const prop_wnd::RecordList& r) override { selected = r; }
  void add(const prop_wnd::RecordList&) override {}
  void clear() override { calls.push_back("clear"); }
  void show() override { calls.push_back("show"); }
  void hide() override { calls.push_back("hide"); }
  void property_changed(properties::Property* p) override { calls.push_back("changed " + p->name() + "=" + p->value()); }
  void records_added(properties::Properties* r) override { calls.push_back("added " + r->name()); }
  void holder_added(properties::PropertyHolder*) override { calls.push_back("holder+"); }
  void holder_removed(properties::PropertyHolder*) override { calls.push_back("holder-"); }
};

// The entry function takes no arguments, so the window of the running test can reach it only
// through a global.
RecordingWindow* g_window = nullptr;
int g_loads = 0;
prop_wnd::PropertyWndInterface* entry() { return g_window; }

// TearDown runs before the members are destroyed, so the bridge lets go of the window while that
// window still exists.
struct Bridge : ::testing::Test {
  proptest::GameManagers managers;
  RecordingWindow window;
  void SetUp() override {
    g_window = &window;
    g_loads = 0;
    // Dropping any instance left by an earlier test, before the loader is set, makes the next
    // instance() start with nothing loaded.
    PropertyWnd::destroy();
    PropertyWnd::set_loader([] {
      // The count goes up when the loader runs, not when entry() is called, so it measures loads
      // of the library.
      ++g_loads;
      return &entry;
    });
  }
  void TearDown() override {
    PropertyWnd::destroy();
    PropertyWnd::set_loader(nullptr);
    g_window = nullptr;
  }
  // Names in the order the callback lists its records. The manager is not shown, so a name held by
  // both managers appears twice.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (auto* r : PropertyWnd::instance().callback().records) out.push_back(r->name());
    return out;
  }
};

}  // namespace

TEST(BridgeWithoutLibrary, EveryOperationDoesNothing) {
  proptest::GameManagers managers;
  PropertyWnd::destroy();
  // The real loader: no "property_wnd" library exists beside the test program.
  PropertyWnd& wnd = PropertyWnd::instance();
  wnd.show();
  EXPECT_FALSE(wnd.is_visible());
  // The record is real, so the calls below do nothing for want of a window and not for want of
  // data.
  auto record = managers.common->create_properties("r");
  wnd.select_holders(record.get());
  wnd.open_holder(record.get(), 1, 2);
  wnd.clear_selection();
  std::vector<properties::Properties*> out;
  EXPECT_FALSE(wnd.selected_holders(out));
  EXPECT_TRUE(out.empty());
  PropertyWnd::destroy();
}

TEST_F(Bridge, LoadsOnceAndShowsAfterARefresh) {
  // Created as b then a, so the expected order a, b can come only from sorting and not from the
  // order of creation.
  managers.common->create_properties("b");
  managers.common->create_properties("a");
  managers.lang->create_properties("a");
  PropertyWnd& wnd = PropertyWnd::instance();
  EXPECT_TRUE(window.calls.empty());  // nothing is loaded before the first operation
  wnd.show();
  wnd.hide();
  wnd.show();
  EXPECT_EQ(g_loads, 1);
  // The window is given its callback once, ahead of the first show; the later hide and show reuse
  // the loaded window.
  EXPECT_EQ(window.calls, (std::vector<std::string>{"callback", "show", "hide", "show"}));
  EXPECT_TRUE(wnd.is_visible());
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "a"}));  // common by name, then language
  PropertyWnd::destroy();
  // The bridge detaches its callback on the way out, so the window keeps no pointer to an instance
  // that is gone.
  EXPECT_EQ(window.calls.back(), "no callback");
}

TEST_F(Bridge, OpenNamesTheRecordAndItsCounterpart) {
  auto a = managers.common->create_properties("menu/button");
  managers.lang->create_properties("menu/button");
  auto lone = managers.lang->create_properties("menu/only");
  PropertyWnd::instance().open_holder(a.get(), 3, 4);
  PropertyWnd::instance().open_holder(lone.get(), 5, 6);
  // Index 0 is the "callback" entry from loading. Opening the common record also brings the
  // language record of that name; menu/only has no common counterpart and is opened alone.
  EXPECT_EQ(window.calls[1], "open menu/button menu/button(lang) at 3,4");
  EXPECT_EQ(window.calls[2], "open menu/only(lang) at 5,6");
}

TEST_F(Bridge, StoreEventsAreForwardedAndHoldersCounted) {
  PropertyWnd& wnd = PropertyWnd::instance();
  wnd.show();
  PropertyWndCallback& cb = wnd.callback();
  // Forgets "callback" and "show", so front() below is the first event that comes from the store.
  window.calls.clear();
  {
    properties::PropertyHolder h(managers.common.get(), "fresh");
    h.get_value("x", "1");
    ASSERT_NE(h.properties(), nullptr);
    EXPECT_TRUE(cb.has_holders(h.properties()));
    // Edits the value the way the window would, through the callback; the change then comes back
    // to the window as "changed x=2".
    cb.set_value(h.properties()->find_property("x").get(), "2");
  }
  EXPECT_EQ(window.calls.front(), "added fresh");
  EXPECT_NE(std::find(window.calls.begin(), window.calls.end(), "changed x=2"), window.calls.end());
  EXPECT_EQ(window.calls.back(), "holder-");
  EXPECT_EQ(cb.record_count(), 1);
  // The record outlives its holder: it is still listed, but its holder count is back to zero.
  EXPECT_FALSE(cb.has_holders(cb.record_at(0)));
  EXPECT_EQ(cb.record_at(1), nullptr);
  EXPECT_TRUE(cb.query("anything").empty());
}

TEST_F(Bridge, CopyTakesThePathAndItsChildrenOnly) {
  // A short-lived holder puts the value in the record as the default of a property not yet there;
  // the property stays after the holder is gone.
  auto set_value = [](std::shared_ptr<properties::Properties> r, const char* name, const char* value) {
    properties::PropertyHolder h(r->manager(), r->name());
    h.get_value(name, value);
  };
  set_value(managers.common->create_properties("shop"), "w", "1");
  set_value(managers.common->create_properties("shop/item"), "h", "2");
  // Begins with the letters "shop" but is not below that path. A plain prefix match would copy it
  // as "sto" + "ping", the name checked further down.
  set_value(managers.common->create_properties("shopping"), "z", "3");
  set_value(managers.lang->create_properties("shop"), "title", "Shop");
  // Begins with "sto", which is what lets the copy to that destination go ahead at all.
  managers.common->create_properties("store");
  PropertyWndCallback& cb = PropertyWnd::instance().callback();
  // The copy works from the callback's list, so the records made above must be listed first.
  cb.refresh();
  cb.copy_records("shop", "sto");
  auto copied = managers.common->find_properties("sto");
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->find_property("w")->value(), "1");
  ASSERT_TRUE(managers.common->find_properties("sto/item"));
  EXPECT_FALSE(managers.common->find_properties("stoping"));
  EXPECT_EQ(managers.lang->find_properties("sto")->find_property("title")->value(), "Shop");
  // No listed record outside the language manager begins with the destination: nothing.
  cb.refresh();
  cb.copy_records("shop", "nowhere");
  EXPECT_FALSE(managers.common->find_properties("nowhere"));
  EXPECT_FALSE(managers.lang->find_properties("nowhere"));
}

TEST_F(Bridge, RemoveDropsTheNameFromTheListAndBothManagers) {
  managers.common->create_properties("gone");
  managers.lang->create_properties("gone");
  managers.common->create_properties("kept");
  PropertyWndCallback& cb = PropertyWnd::instance().callback();
  cb.refresh();
  cb.remove_records("gone");
  // No refresh comes after the removal, so the list itself must have dropped both entries.
  EXPECT_EQ(names(), (std::vector<std::string>{"kept"}));
  EXPECT_FALSE(managers.common->find_properties("gone"));
  EXPECT_FALSE(managers.lang->find_properties("gone"));
}
