/*
 * Tests how property text becomes typed values, and the selecters that offer a fixed list of
 * choices for a property. One kind of updater writes to a variable through a pointer and can then
 * call a function; the other hands the converted value to a setter. Text that does not fit leaves
 * points, sizes and colours alone and skips the call, while plain values take what they can from
 * it. The first test binds an updater through a holder, so changes in the store drive it; the
 * others call update() directly. The font lookup and the selecter registry are shared by the whole
 * program, so the tests that set them also clear them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyValueSelecters.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/support/CoreTestEnv.h"
#include "core/lumora/properties/PropertyTestKit.h"

using namespace zorel;
using namespace zorel::properties;

TEST(ValueUpdaters, AVariableUpdaterSetsTheDefaultAndCallsBackOnceAtBinding) {
  proptest::GameManagers managers;
  lumora::LumoraPropertyHolder holder("r", true);
  int value = 0, calls = 0;
  // The record has no "n" yet, so the default of 5 passes through the updater at once, which
  // accounts for the first call. Later changes to the property take the same route.
  holder.get_int("n", 5, make_value_updater(&value, [&] { ++calls; }));
  EXPECT_EQ(value, 5);
  EXPECT_EQ(calls, 1);
  managers.common->find_properties("r")->find_own_property("n")->set_value("9");
  EXPECT_EQ(value, 9);
  EXPECT_EQ(calls, 2);
}

TEST(ValueUpdaters, PointsAndSizesTakeExactlyTwoIntegers) {
  struct Case {
    const char* text;
    bool applies;
  };
  // A separator has to stand between the numbers. In "3 4" the 4 is taken for it and no second
  // number is left, while "3 45" still leaves a 5. A third number makes the text invalid; it is
  // not cut off.
  const Case cases[] = {{"3; 4", true}, {"3", false}, {"3; 4; 5", false}, {"", false}, {"3 4", false}, {"3 45", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The targets start at 1, a value no accepted case produces, so an update that should have
    // been refused shows up.
    math::Point2I point(1, 1);
    math::Vector2I offset(1, 1);
    math::Dimensions2I size(1, 1);
    int calls = 0;
    make_value_updater(&point, [&] { ++calls; })->update(c.text);
    make_value_updater(&offset, [&] { ++calls; })->update(c.text);
    make_value_updater(&size, [&] { ++calls; })->update(c.text);
    std::vector<math::Point2I> set;
    make_property_value_updater<const math::Point2I&>([&](const math::Point2I& p) { set.push_back(p); })->update(c.text);
    // Three variable updaters share the counter, hence 3 for text that applies; the setter is
    // counted apart, in set.
    EXPECT_EQ(calls, c.applies ? 3 : 0);
    EXPECT_EQ(set.size(), c.applies ? 1u : 0u);
    if (!c.applies) {
      EXPECT_EQ(point, math::Point2I(1, 1));
      EXPECT_EQ(offset.x(), 1);
      EXPECT_EQ(size.width(), 1);
    }
  }
  math::Point2I point(0, 0);
  make_value_updater(&point)->update("3 45");  // a blank alone: the 4 is taken as the separator
  EXPECT_EQ(point, math::Point2I(3, 5));
}

TEST(ValueUpdaters, ColoursDifferBetweenSetterAndVariable) {
  struct Case {
    const char* text;
    bool setter_applies;
    Nimb::Color setter;
    bool variable_applies;
    Nimb::Color variable;
  };
  // Three numbers get an alpha of 255. With five, the setter uses the first four but the variable
  // is left alone. Values outside 0 to 255 keep their low eight bits: 300 - 256 = 44, -1 gives
  // 255, 256 gives 0 and 511 gives 255.
  const Case cases[] = {
      {"1; 2", false, {}, false, {}},
      {"1; 2; 3", true, {1, 2, 3, 255}, true, {1, 2, 3, 255}},
      {"1; 2; 3; 4", true, {1, 2, 3, 4}, true, {1, 2, 3, 4}},
      {"1; 2; 3; 4; 5", true, {1, 2, 3, 4}, false, {}},
      {"300; -1; 256; 511", true, {44, 255, 0, 255}, true, {44, 255, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<Nimb::Color> set;
    make_property_value_updater<const Nimb::Color&>([&](const Nimb::Color& v) { set.push_back(v); })->update(c.text);
    ASSERT_EQ(set.size(), c.setter_applies ? 1u : 0u);
    if (c.setter_applies) {
      EXPECT_EQ(set[0], c.setter);
    }
    // Four sevens match none of the cases, so they show that a refused text left the colour
    // untouched.
    Nimb::Color variable(7, 7, 7, 7);
    int calls = 0;
    make_value_updater(&variable, [&] { ++calls; })->update(c.text);
    EXPECT_EQ(calls, c.variable_applies ? 1 : 0);
    EXPECT_EQ(variable, c.variable_applies ? c.variable : Nimb::Color(7, 7, 7, 7));
  }
}

TEST(ValueUpdaters, PlainValuesAlwaysConvert) {
  int i = 1;
  float f = 1;
  bool b = true;
  std::string s = "x";
  // Numbers are read from the start of the text and the rest is ignored, giving 12 and 2.5. "True"
  // with a capital does not count as true, and b starts as true so that the change can be seen. A
  // string is taken whole, separator included.
  make_value_updater(&i)->update("12abc");
  make_value_updater(&f)->update("2.5x");
  make_value_updater(&b)->update("True");
  make_value_updater(&s)->update("text; 1");
  EXPECT_EQ(i, 12);
  EXPECT_FLOAT_EQ(f, 2.5f);
  EXPECT_FALSE(b);
  EXPECT_EQ(s, "text; 1");
  std::string seen;
  PropertyValueUpdater<const std::string&>([&](const std::string& t) { seen = t; }).update("abc");
  EXPECT_EQ(seen, "abc");
  int n = 0;
  make_property_value_updater<int>([&](int v) { n = v; })->update("-3");
  EXPECT_EQ(n, -3);
}

struct Spot {
  Nimb::Color color;
  void set_color(const Nimb::Color& c) { color = c; }
};

TEST(ValueUpdaters, ASpotsColourSetterCanBeBoundDirectly) {
  Spot spot;
  // The value type follows from the member function, so it need not be spelled out as it is for
  // the lambdas above.
  make_property_value_updater(&Spot::set_color, &spot)->update("4; 5; 6");
  EXPECT_EQ(spot.color, Nimb::Color(4, 5, 6, 255));
}

TEST(ValueUpdaters, FontsComeFromTheInstalledLookup) {
  Nimb::Font* font = reinterpret_cast<Nimb::Font*>(&font);  // only compared, never used
  // Starts as non-null, so the null seen after the first update proves that the setter was called.
  Nimb::Font* seen = font;
  PropertyValueUpdater<Nimb::Font*> updater([&](Nimb::Font* f) { seen = f; });
  updater.update("FONT_MAIN");
  EXPECT_EQ(seen, nullptr);  // no skin: every id is missing
  // The lambda refers to the local font, so the finder has to be removed before this test returns.
  // An id it does not know still reaches the setter, as null.
  set_font_finder([&](const std::string& id) { return id == "FONT_MAIN" ? font : nullptr; });
  updater.update("FONT_MAIN");
  EXPECT_EQ(seen, font);
  updater.update("FONT_OTHER");
  EXPECT_EQ(seen, nullptr);
  set_font_finder(nullptr);
}

TEST(ValueSelecters, ListTheirChoices) {
  BooleanPropertyValueSelecter boolean;
  HorAligmentPropertyValueSelecter hor;
  RectHorAligmentPropertyValueSelecter rect_hor;
  RectVerAligmentPropertyValueSelecter rect_ver;
  struct Case {
    const StringListPropertyValueSelecter* selecter;
    std::vector<std::string> names;
  };
  const Case cases[] = {{&boolean, {"true", "false"}},
                        {&hor, {"left", "center", "right"}},
                        {&rect_hor, {"left", "center", "right"}},
                        {&rect_ver, {"top", "center", "bottom"}}};
  for (const Case& c : cases) {
    ASSERT_EQ(c.selecter->count(), static_cast<int>(c.names.size()));
    for (int i = 0; i < c.selecter->count(); ++i) EXPECT_EQ(c.selecter->name(i), c.names[i]);
    // An index outside the list, at either end, gives null and not some other entry.
    EXPECT_EQ(c.selecter->name(c.selecter->count()), nullptr);
    EXPECT_EQ(c.selecter->name(-1), nullptr);
    EXPECT_FALSE(c.selecter->flag_1() || c.selecter->flag_2() || c.selecter->flag_3());
    EXPECT_TRUE(c.selecter->flag_4());
  }
  EXPECT_EQ(hor.name(3), nullptr);
}

TEST(ValueSelecters, TheRegistryExistsOnlyOnceCreated) {
  // Holds only if no earlier test left a registry behind, which is why this one clears it at the
  // end.
  EXPECT_EQ(lumora::property_value_selecters(), nullptr);
  lumora::create_property_value_selecters();
  auto* registry = lumora::property_value_selecters();
  ASSERT_TRUE(registry);
  auto first = std::make_shared<HorAligmentPropertyValueSelecter>();
  auto second = std::make_shared<BooleanPropertyValueSelecter>();
  registry->add("root/button", "align", first);
  EXPECT_EQ(registry->find("root/button", "align"), first);
  // A second add for the same record and property replaces the first selecter. As the two lookups
  // after it show, both parts of the key have to match.
  registry->add("root/button", "align", second);
  EXPECT_EQ(registry->find("root/button", "align"), second);
  EXPECT_EQ(registry->find("root/button", "other"), nullptr);
  EXPECT_EQ(registry->find("other", "align"), nullptr);
  lumora::clear_property_value_selecters();
  EXPECT_EQ(lumora::property_value_selecters(), nullptr);
}
