/*
 * Reads values through LumoraPropertyHolder over a pair of managers, common and language, and
 * checks both what the holder returns and what text is left in each store. A test first builds
 * GameManagers, because holders look their manager up and are detached when none is registered.
 * Records are seeded with put, read through a holder and inspected with text_of, which goes past
 * the holder so that the check itself moves or creates nothing. The flag given to a holder picks
 * its manager: true for common, false for language.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyView.h"
#include "core/lumora/properties/ValueText.h"
#include "core/support/CoreTestEnv.h"
#include "core/lumora/properties/PropertyTestKit.h"

using namespace zorel;
using namespace zorel::lumora;
using properties::Property;
using proptest::Calls;
using proptest::recorder;

namespace {

// Adding a name the record already holds keeps the first value, so put can seed a value but not
// replace one. Tests that reuse a name remove the record in between.
void put(LumoraPropertyManager& m, const std::string& record, const std::string& name, const std::string& value) {
  auto r = m.find_properties(record);
  if (!r) r = m.create_properties(record);
  r->add_property(std::make_shared<Property>(name, value));
}

std::string text_of(LumoraPropertyManager& m, const std::string& record, const std::string& name) {
  auto r = m.find_properties(record);
  auto p = r ? r->find_own_property(name) : nullptr;
  return p ? p->value() : "<none>";
}

}  // namespace

TEST(LumoraHolder, HoldersFindTheirManagerById) {
  proptest::GameManagers managers;
  EXPECT_EQ(common_property_manager(), managers.common.get());
  EXPECT_EQ(lang_property_manager(), managers.lang.get());
  EXPECT_EQ(property_manager(true), managers.common.get());
  EXPECT_EQ(property_manager(false), managers.lang.get());
  EXPECT_EQ(property_manager("lang_property_manager_id"), managers.lang.get());
  EXPECT_EQ(property_manager("other"), nullptr);
  // A string literal converts to bool more readily than to std::string, and as true it would
  // select the common manager. Getting the language manager here shows that the literal is taken
  // as an id.
  LumoraPropertyHolder by_literal("r", "lang_property_manager_id");
  EXPECT_EQ(by_literal.manager(), managers.lang.get());
  LumoraPropertyHolder unknown("r", std::string("other"));
  EXPECT_TRUE(unknown.is_detached());
  EXPECT_EQ(unknown.get_int("v", 4), 4);
}

TEST(LumoraHolder, NoRegistryMeansNoManagers) {
  EXPECT_EQ(property_managers(), nullptr);
  EXPECT_EQ(common_property_manager(), nullptr);
  LumoraPropertyHolder holder("r", true);
  EXPECT_TRUE(holder.is_detached());
  EXPECT_EQ(holder.get_position("p", math::Point2I(1, 2)), math::Point2I(1, 2));
}

TEST(LumoraHolder, AValueOfTheOtherManagerMovesOnFirstRead) {
  proptest::GameManagers managers;
  put(*managers.lang, "root/screen", "caption", "Hello");
  LumoraPropertyHolder holder("root/screen", true);
  EXPECT_EQ(holder.get_value("caption", "default"), "Hello");
  EXPECT_EQ(text_of(*managers.common, "root/screen", "caption"), "Hello");
  EXPECT_FALSE(managers.lang->find_properties("root/screen"));  // emptied, so removed
}

TEST(LumoraHolder, WhenBothManagersHoldTheValueTheOwnOneStays) {
  proptest::GameManagers managers;
  put(*managers.lang, "r", "v", "lang");
  // w keeps the language record from being emptied by the read of v; without it the whole record
  // would go, as in the test above.
  put(*managers.lang, "r", "w", "other");
  put(*managers.common, "r", "v", "common");
  LumoraPropertyHolder holder("r", true);
  EXPECT_EQ(holder.get_value("v", "d"), "common");
  EXPECT_EQ(text_of(*managers.lang, "r", "v"), "<none>");
  EXPECT_EQ(text_of(*managers.lang, "r", "w"), "other");  // the record keeps its other values
}

TEST(LumoraHolder, LanguageHoldersPullValuesFromTheCommonManager) {
  proptest::GameManagers managers;
  put(*managers.common, "r", "v", "text");
  LumoraPropertyHolder holder("r", false);
  EXPECT_EQ(holder.get_value("v", "d"), "text");
  EXPECT_EQ(text_of(*managers.lang, "r", "v"), "text");
  EXPECT_FALSE(managers.common->find_properties("r"));
}

TEST(LumoraHolder, ScanningIntegersFollowsTheStreamRules) {
  struct Case {
    const char* text;
    std::vector<int> numbers;
  };
  // The scan reads a number, skips blanks, eats one character as separator and goes on until no
  // number can be read. That is why "10 20" gives 10 and 0: the 2 is eaten as the separator and
  // only the 0 is left. An out-of-range number ends the scan and is not stored, so "2147483648;1"
  // gives nothing, while "1;99999999999" keeps the 1.
  const Case cases[] = {
      {"10; 20", {10, 20}},       {"10;20", {10, 20}},       {"10 , 20", {10, 20}},
      {"10 20", {10, 0}},         {"-4; +3", {-4, 3}},       {"1;2;3;4;5", {1, 2, 3, 4, 5}},
      {"", {}},                   {"x", {}},                 {"7", {7}},
      {"7;", {7}},                {"7;x", {7}},              {"  5 ;  6  ", {5, 6}},
      {"2147483647;1", {2147483647, 1}}, {"2147483648;1", {}}, {"1;99999999999", {1}},
      // The int range's low end, one past it, and far past any 64-bit value.
      {"-2147483648;1", {-2147483648, 1}}, {"-2147483649;1", {}}, {"1;99999999999999999999999", {1}},
      // Decimal only: the x of "0x10" and the point of "1.5" are separators.
      {"0x10", {0, 10}},          {"1.5;2", {1, 5, 2}},      {"007;-0", {7, 0}},
      // A sign needs a digit right after it; a second separator is not a number.
      {"+-5", {}},                {"- 5", {}},               {"1;;2", {1}},
      // Every blank of the classic locale is skipped.
      {"\t3\n;\v4\r", {3, 4}},    {"\f8\f,\f9", {8, 9}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(properties::scan_integers(c.text), c.numbers) << c.text;
  }
}

TEST(LumoraHolder, PointsSizesAndOffsetsReadTheirTextForms) {
  proptest::GameManagers managers;
  struct Case {
    const char* text;
    math::Point2I expected;
  };
  // Two numbers are needed and further ones are ignored. "5" is one short, so the caller's (-1,
  // -1) comes back whole rather than a point with x = 5.
  const Case cases[] = {
      {"10;20", {10, 20}}, {"10 20", {10, 0}}, {"1; 2; 3", {1, 2}}, {"5", {-1, -1}}, {"", {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    put(*managers.common, "r", "p", c.text);
    LumoraPropertyHolder holder("r", true);
    math::Point2I fallback(-1, -1);
    EXPECT_EQ(holder.get_position("p", fallback), c.expected);
    math::Dimensions2I size = holder.get_dimensions("p", math::Dimensions2I(-1, -1));
    EXPECT_EQ(size.width(), c.expected.x());
    EXPECT_EQ(size.height(), c.expected.y());
    math::Vector2I offset = holder.get_offset("p", math::Vector2I(-1, -1));
    EXPECT_EQ(offset.x(), c.expected.x());
    EXPECT_EQ(offset.y(), c.expected.y());
    // put would keep the first case's text, so the record has to go before the next round. That
    // detaches the holder, which is destroyed just after.
    managers.common->remove_properties("r");
  }
  LumoraPropertyHolder holder("fresh", true);
  // A missing value is stored with its default in the form the scan reads back: (10, 20) becomes
  // "10; 20".
  holder.get_position("position", math::Point2I(10, 20));
  holder.get_dimensions("dimensions", math::Dimensions2I(50, 50));
  holder.get_offset("offset", math::Vector2I(-4, 3));
  EXPECT_EQ(text_of(*managers.common, "fresh", "position"), "10; 20");
  EXPECT_EQ(text_of(*managers.common, "fresh", "dimensions"), "50; 50");
  EXPECT_EQ(text_of(*managers.common, "fresh", "offset"), "-4; 3");
}

TEST(LumoraHolder, ColoursReadThreeOrFourIntegers) {
  proptest::GameManagers managers;
  struct Case {
    const char* text;
    Nimb::Color expected;
  };
  // Three numbers get an alpha of 255, and numbers after the fourth are dropped. Stored text with
  // fewer than three gives 0, 0, 0, 255 and not the caller's default, unlike points. Components
  // are not clamped: 300 and -1 pass through.
  const Case cases[] = {
      {"1; 2; 3", {1, 2, 3, 255}},     {"1; 2; 3; 4", {1, 2, 3, 4}}, {"1; 2; 3; 4; 5", {1, 2, 3, 4}},
      {"1; 2", {0, 0, 0, 255}},        {"", {0, 0, 0, 255}},         {"300; -1; 2", {300, -1, 2, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    put(*managers.common, "r", "c", c.text);
    LumoraPropertyHolder holder("r", true);
    EXPECT_EQ(holder.get_color("c", Nimb::Color(9, 9, 9, 9)), c.expected);
    managers.common->remove_properties("r");
  }
  LumoraPropertyHolder holder("fresh", true);
  EXPECT_EQ(holder.get_color("c", Nimb::Color(10, 20, 30, 255)), Nimb::Color(10, 20, 30, 255));
  EXPECT_EQ(text_of(*managers.common, "fresh", "c"), "10; 20; 30; 255");
}

TEST(LumoraHolder, TypedReadsBindTheirUpdaterAndRecordTheirViews) {
  proptest::GameManagers managers;
  properties::PropertyViews views;
  // The registry is reached through one shared pointer, so it is taken out again before views goes
  // out of scope.
  properties::set_property_views(&views);
  LumoraPropertyHolder holder("r", true);
  Calls calls;
  holder.get_position("p", math::Point2I(1, 2), recorder(calls, "p"));
  holder.get_color("c", Nimb::Color(1, 2, 3, 4), recorder(calls, "c"));
  holder.get_dimensions("d", math::Dimensions2I(1, 2));
  holder.get_offset("o", math::Vector2I(1, 2));
  properties::set_property_views(nullptr);
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"p=1; 2", "c=1; 2; 3; 4"}));
  EXPECT_EQ(views.find("r", "p")->type(), "position");
  EXPECT_EQ(views.find("r", "c")->type(), "color");
  EXPECT_EQ(views.find("r", "d")->type(), "string");  // sizes and offsets add no view of their own
  EXPECT_EQ(views.find("r", "o")->type(), "string");
}

TEST(LumoraHolder, AChildHolderReadsTheStyleAndBindsUnderItsOwner) {
  proptest::GameManagers managers;
  put(*managers.common, "styles/big", "font", "large");
  put(*managers.common, "styles/small", "font", "tiny");
  Calls calls;
  auto owner = std::make_unique<LumoraPropertyHolder>("root/button", true);
  {
    // The call stores the link styles/big in root/button's own button_style and makes that style a
    // base of root/button. The holder it returns reads the style, but its bindings go to the
    // owner.
    std::shared_ptr<LumoraPropertyHolder> style = owner->child_holder("button_style", "styles/big");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->name(), "styles/big");
    EXPECT_EQ(style->owner(), owner.get());
    EXPECT_EQ(style->get_value("font", "none", recorder(calls, "font")), "large");
    // A value the style lacks is made in the style; the owner finds it there through its base.
    EXPECT_EQ(style->get_value("sound", "click"), "click");
    EXPECT_EQ(text_of(*managers.common, "styles/big", "sound"), "click");
    EXPECT_EQ(text_of(*managers.common, "root/button", "sound"), "<none>");
    EXPECT_EQ(owner->get_value("sound", "other"), "click");
  }
  // The style holder is gone; its binding lives with the owner.
  managers.common->find_properties("styles/big")->find_own_property("font")->set_value("huge");
  // Moving the link swaps the base from styles/big to styles/small. The font seen from root/button
  // goes from huge to tiny, so the binding made through the old style fires again.
  managers.common->find_properties("root/button")->find_own_property("button_style")->set_value("styles/small");
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"font=large", "font=huge", "font=tiny"}));
  owner.reset();
  calls.seen.clear();
  managers.common->find_properties("styles/small")->find_own_property("font")->set_value("gone");
  EXPECT_TRUE(calls.seen.empty());
}

TEST(LumoraHolder, AChildHolderOnAMissingStyleCreatesIt) {
  proptest::GameManagers managers;
  LumoraPropertyHolder holder("root/button", true);
  auto style = holder.child_holder("button_style", "styles/new");
  ASSERT_TRUE(style);
  EXPECT_TRUE(managers.common->find_properties("styles/new"));
  managers.common->remove_properties("root/button");
  // Removing the record detached the holder, so there is nothing to hang a link on and the result
  // is null.
  EXPECT_FALSE(holder.child_holder("button_style", "x"));
}
