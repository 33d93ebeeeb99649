/*
 * Tests rectangle holders, which keep a position and a size as "x; y" text in a property record,
 * and control holders, which also pass that rectangle on to a control. Each test builds holders
 * over its own managers and can read the record back with text_of, so the stored text is checked
 * apart from the holder's own getters. The fake control supplies starting values and takes the
 * changes, while the fake editor notes holders as they come and go. The editor is reached through
 * a shared pointer that has to be set before a holder is built and cleared before the editor goes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lumora/properties/LumoraVisualHoldersManager.h"
#include "core/lumora/properties/PropertyControlHolder.h"
#include "core/support/CoreTestEnv.h"
#include "core/lumora/properties/PropertyTestKit.h"

namespace rectangle_holder_test {

using namespace zorel;
using namespace zorel::lumora;

namespace {

// A control as the holder sees it, recording what it is told.
class FakeControl : public HolderControl {
 public:
  math::Point2I position() const override { return position_; }
  math::Dimensions2I dimensions() const override { return dimensions_; }
  // The offset keeps screen and local coordinates apart: a control at 1,2 must give the screen
  // position 101,202.
  math::Point2I absolute_position() const override { return position_ + math::Point2I(100, 200); }
  bool is_visible() const override { return visible; }
  bool is_on_top_screen() const override { return on_top; }
  void set_position(const math::Point2I& p) override {
    moves.push_back(p);
    position_ = p;
  }
  void set_dimensions(const math::Dimensions2I& d) override {
    sizes.push_back(d);
    dimensions_ = d;
  }

  // The starting size differs from the fallback of 50, so "70; 80" in a record can have come only
  // from the control.
  math::Point2I position_{5, 6};
  math::Dimensions2I dimensions_{70, 80};
  bool visible = true;
  bool on_top = true;
  std::vector<math::Point2I> moves;
  std::vector<math::Dimensions2I> sizes;
};

// Only notes the names and does not call the base class. The name must still be readable when
// remove_holder arrives during the holder's destruction.
class FakeEditor : public LumoraVisualHoldersManager {
 public:
  void add_holder(RectanglePropertyHolderBase* h) override { events.push_back("add " + h->name()); }
  void remove_holder(RectanglePropertyHolderBase* h) override { events.push_back("remove " + h->name()); }
  std::vector<std::string> events;
};

std::string text_of(LumoraPropertyManager& m, const std::string& record, const std::string& name) {
  auto r = m.find_properties(record);
  auto p = r ? r->find_own_property(name) : nullptr;
  return p ? p->value() : "<none>";
}

}  // namespace

TEST(RectangleHolder, DefaultsAndSizesBelowOneBecomeFifty) {
  proptest::GameManagers managers;
  struct Case {
    math::Dimensions2I given;
    const char* stored;
  };
  // Width and height are corrected separately: 0 x 20 becomes 50 x 20, while 1 x 1 is the smallest
  // size kept as given. The position has no such limit, so -1 is stored unchanged.
  const Case cases[] = {{{0, 20}, "50; 20"}, {{1, 1}, "1; 1"}, {{-3, 0}, "50; 50"}, {{2, 0}, "2; 50"}};
  int n = 0;
  for (const Case& c : cases) {
    // Each case needs a new record name, since values already stored under a name win over the
    // given ones.
    std::string name = "r" + std::to_string(n++);
    RectanglePropertyHolder holder(name, math::Point2I(-1, 2), c.given, true);
    EXPECT_EQ(text_of(*managers.common, name, "dimensions"), c.stored);
    EXPECT_EQ(text_of(*managers.common, name, "position"), "-1; 2");
  }
  RectanglePropertyHolder plain("plain", true);
  EXPECT_EQ(text_of(*managers.common, "plain", "position"), "0; 0");
  EXPECT_EQ(text_of(*managers.common, "plain", "dimensions"), "50; 50");
  EXPECT_EQ(plain.screen_position(), math::Point2I(0, 0));
  EXPECT_TRUE(plain.is_selectable());
}

TEST(RectangleHolder, AStoredPositionWinsOverTheGivenOne) {
  proptest::GameManagers managers;
  // Only the position is stored, so the choice is made for each property: the position comes from
  // the record and the width of 10 from the argument.
  managers.common->create_properties("r")->add_property(std::make_shared<properties::Property>("position", "7; 8"));
  RectanglePropertyHolder holder("r", math::Point2I(1, 1), math::Dimensions2I(10, 10), std::string("common_property_manager_id"));
  EXPECT_EQ(holder.get_position(), math::Point2I(7, 8));
  EXPECT_EQ(holder.get_dimensions().width(), 10);
}

TEST(RectangleHolder, SettingAPointStoresItsTextOnce) {
  proptest::GameManagers managers;
  proptest::RecordingListener listener;
  managers.common->add_listener(&listener);
  RectanglePropertyHolder holder("r", true);
  // Drops the events caused by building the holder, leaving only those of the three sets.
  listener.events.clear();
  holder.set_position(math::Point2I(10, 20));
  // The same text again is no change, so the listener hears of the position once.
  holder.set_position(math::Point2I(10, 20));
  holder.set_dimensions(math::Dimensions2I(3, 4));
  EXPECT_EQ(text_of(*managers.common, "r", "position"), "10; 20");
  EXPECT_EQ(listener.events, (std::vector<std::string>{"changed position=10; 20", "changed dimensions=3; 4"}));
  managers.common->remove_listener(&listener);
}

TEST(RectangleHolder, AGoneRecordAnswersTheDefaultsAndIgnoresSets) {
  proptest::GameManagers managers;
  RectanglePropertyHolder holder("r", math::Point2I(3, 4), math::Dimensions2I(5, 6), true);
  // Text that is not two integers makes the getter fall back to the values given at construction,
  // 3,4, and not to 0,0.
  managers.common->find_properties("r")->find_own_property("position")->set_value("bad");
  EXPECT_EQ(holder.get_position(), math::Point2I(3, 4));
  managers.common->remove_properties("r");
  EXPECT_EQ(holder.get_position(), math::Point2I(3, 4));
  EXPECT_EQ(holder.get_dimensions().height(), 6);
  holder.set_position(math::Point2I(1, 1));  // nothing to write
  // Setting a value does not bring a removed record back.
  EXPECT_FALSE(managers.common->find_properties("r"));
}

TEST(RectangleHolder, APublishedEditorHearsHoldersComeAndGo) {
  proptest::GameManagers managers;
  FakeEditor editor;
  set_visual_holders_manager(&editor);
  { RectanglePropertyHolder holder("r", true); }
  // With the pointer cleared, the second holder finds no editor, and neither its arrival nor its
  // end is noted.
  set_visual_holders_manager(nullptr);
  { RectanglePropertyHolder unseen("u", true); }
  EXPECT_EQ(editor.events, (std::vector<std::string>{"add r", "remove r"}));
}

TEST(ControlHolder, TheControlTakesTheStoredRectangleAndFollowsChanges) {
  proptest::GameManagers managers;
  auto record = managers.common->create_properties("root/screen/ok");
  // With only the position stored, the two values travel in opposite directions: 30,40 goes from
  // the record to the control, and the missing size goes from the control to the record.
  record->add_property(std::make_shared<properties::Property>("position", "30; 40"));
  FakeControl control;
  PropertyControlHolder holder(&control, "root/screen/ok", true);
  EXPECT_EQ(control.position(), math::Point2I(30, 40));
  EXPECT_EQ(text_of(*managers.common, "root/screen/ok", "dimensions"), "70; 80");  // from the control
  // A set through the holder has to reach the control as well as the record.
  holder.set_position(math::Point2I(1, 2));
  holder.set_dimensions(math::Dimensions2I(9, 9));
  EXPECT_EQ(control.position(), math::Point2I(1, 2));
  EXPECT_EQ(control.dimensions().width(), 9);
  record->find_own_property("position")->set_value("not a point");  // ignored by the control
  EXPECT_EQ(control.position(), math::Point2I(1, 2));
  EXPECT_EQ(holder.screen_position(), math::Point2I(101, 202));
}

TEST(ControlHolder, GivenDefaultsApplyToAMissingRecord) {
  proptest::GameManagers managers;
  FakeControl control;
  // Given defaults replace the control's own 5,6 and 70 x 80. The width of 0 first becomes 50, and
  // the corrected size goes to both the control and the language record.
  PropertyControlHolder holder(&control, "c", math::Point2I(4, 4), math::Dimensions2I(0, 12), std::string(lang_property_manager_id));
  EXPECT_EQ(control.position(), math::Point2I(4, 4));
  EXPECT_EQ(control.dimensions().width(), 50);
  EXPECT_EQ(control.dimensions().height(), 12);
  EXPECT_EQ(text_of(*managers.lang, "c", "dimensions"), "50; 12");
}

TEST(ControlHolder, SelectableOnlyWhenVisibleOnTheTopScreen) {
  proptest::GameManagers managers;
  FakeControl control;
  PropertyControlHolder holder(&control, "c", true);
  struct Case {
    bool visible, on_top, selectable;
  };
  // All four combinations of the two flags. They change after the holder is built, so it has to
  // ask the control on every call.
  const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
  for (const Case& c : cases) {
    control.visible = c.visible;
    control.on_top = c.on_top;
    EXPECT_EQ(holder.is_selectable(), c.selectable);
  }
}

}  // namespace rectangle_holder_test
