/*
 * Checks how the attributes of an XML file become a flat map from path to text. Each table case
 * writes a small file, loads it and compares the whole map, so a surplus key fails as well as a
 * missing one. A key joins the element names below the root with slashes and ends in "/@" and the
 * attribute name; the root's name appears only for its own attributes. Names ending in a dot get a
 * five-digit number. The remaining tests cover a failed load over old contents and the copying of
 * one element's attributes.
 */
#include <gtest/gtest.h>

#include "core/lumora/app/XmlAttributeMap.h"
#include "core/support/CoreTestEnv.h"

using zorel::lumora::XmlAttributeMap;
using Values = XmlAttributeMap::Values;

namespace {

struct MapCase {
  const char* what;
  const char* xml;
  Values expected;
};

class XmlAttributeMapTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(XmlAttributeMapTest, Keys) {
  coretest::TempFolder folder;
  const std::string path = folder / "file.xml";
  coretest::write_file(path, GetParam().xml);
  XmlAttributeMap map;
  // A damaged file has to load with true as well: the case with the mismatched end tag passes the
  // same two checks.
  EXPECT_TRUE(map.load(path));
  EXPECT_TRUE(map.loaded());
  EXPECT_EQ(map.values(), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, XmlAttributeMapTest,
    ::testing::Values(
        MapCase{"root only", "<version ver=\"3\"/>", {{"version/@ver", "3"}}},
        MapCase{"child of the root", "<root><path folder=\"quests\"/></root>", {{"path/@folder", "quests"}}},
        MapCase{"deeper", "<r a=\"1\"><c><s b=\"2\"/></c></r>", {{"r/@a", "1"}, {"c/s/@b", "2"}}},
        MapCase{"numbered siblings",
                "<r><P. a=\"x\"/><P. a=\"y\"/><P. a=\"z\"/></r>",
                {{"P.00001/@a", "x"}, {"P.00002/@a", "y"}, {"P.00003/@a", "z"}}},
        MapCase{"numbers restart below each numbered parent",
                "<r><G. n=\"1\"><I. v=\"a\"/><I. v=\"b\"/></G.><G. n=\"2\"><I. v=\"c\"/><I. v=\"d\"/></G.></r>",
                {{"G.00001/@n", "1"},
                 {"G.00001/I.00001/@v", "a"},
                 {"G.00001/I.00002/@v", "b"},
                 {"G.00002/@n", "2"},
                 {"G.00002/I.00001/@v", "c"},
                 {"G.00002/I.00002/@v", "d"}}},
        MapCase{"a numbered element without attributes is not counted",
                "<r><P./><P. a=\"1\"/></r>",
                {{"P.00001/@a", "1"}}},
        // Closing an element restarts the numbers below it only, not those of a sibling
        // whose name merely begins the same way.
        MapCase{"sibling with a longer name keeps counting",
                "<r><GG. a=\"1\"/><G k=\"0\"/><GG. a=\"2\"/></r>",
                {{"GG.00001/@a", "1"}, {"G/@k", "0"}, {"GG.00002/@a", "2"}}},
        MapCase{"repeated key keeps the last", "<r><x a=\"1\"/><x a=\"2\"/></r>", {{"x/@a", "2"}}},
        MapCase{"broken file keeps what came before", "<r><a v=\"1\"/><b v=\"2\"></c></r>",
                {{"a/@v", "1"}, {"b/@v", "2"}}}));

TEST(XmlAttributeMap, MissingFileLeavesItEmpty) {
  coretest::TempFolder folder;
  coretest::write_file(folder / "a.xml", "<v ver=\"1\"/>");
  // The map is filled first, so the failed load below has old entries to clear.
  XmlAttributeMap map(folder / "a.xml");
  ASSERT_TRUE(map.has("v/@ver"));
  EXPECT_FALSE(map.load(folder / "missing.xml"));
  EXPECT_FALSE(map.loaded());
  EXPECT_TRUE(map.values().empty());
  // The cast makes the null a key of type const char*, which must simply count as absent.
  EXPECT_FALSE(map.has(static_cast<const char*>(nullptr)));
}

TEST(XmlAttributeMap, ExtractTakesOneElementsAttributes) {
  coretest::TempFolder folder;
  // Neither "site2", which only begins like the wanted name, nor the second "site", which has a
  // child but no attributes, may alter the result.
  coretest::write_file(folder / "p.xml",
                       "<publisher><site url=\"u\" name=\"n\"/><site2 url=\"other\"/><site><x y=\"1\"/></site></publisher>");
  XmlAttributeMap map(folder / "p.xml");
  // The stale entry shows that extract replaces the target's contents instead of adding to them.
  Values target{{"stale", "1"}};
  map.extract("site", target);
  EXPECT_EQ(target, (Values{{"url", "u"}, {"name", "n"}}));
  map.extract("nothing", target);
  EXPECT_TRUE(target.empty());
}

}  // namespace
