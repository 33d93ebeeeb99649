/*
 * Checks how a parsed XML document is flattened into a map of wide strings keyed by path. Each
 * test passes its text through listed(), which parses it from memory and returns the filled map
 * for comparison. Element names are joined by slashes and attributes follow as /@name, so equal
 * paths share one entry.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/lumora/skins/ListXmlPaths.h"
#include "engine/base/XMLParser.h"

using zorel::lumora::list_xml_paths;
using SkinDocument = std::map<std::string, std::wstring>;

namespace {

// Takes the map by value, so a test can pass starting entries and get back a merged copy.
SkinDocument listed(const std::string& xml, SkinDocument document = SkinDocument()) {
  Nimb::XMLParser parser;
  EXPECT_TRUE(parser.OpenMemory(xml.data(), xml.size(), "skin.xml"));
  list_xml_paths(document, parser);
  return document;
}

struct ListCase {
  const char* what;
  const char* xml;
  SkinDocument expected;
};

class SkinValuesTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(SkinValuesTest, Entries) { EXPECT_EQ(listed(GetParam().xml), GetParam().expected) << GetParam().what; }

// In the last case the wrong closing tag stops the parser at </c>: a and b have been listed by
// then, d is never reached.
INSTANTIATE_TEST_SUITE_P(
    Table, SkinValuesTest,
    ::testing::Values(
        ListCase{"attributes of a child", "<root><app title=\"T\" w=\"5\"/></root>",
                 {{"root/app/@title", L"T"}, {"root/app/@w", L"5"}}},
        ListCase{"the top-level element's attributes start with a slash", "<root version=\"2\"/>",
                 {{"/root/@version", L"2"}}},
        ListCase{"siblings share keys, the later wins", "<root><item a=\"1\"/><item a=\"2\"/></root>",
                 {{"root/item/@a", L"2"}}},
        ListCase{"text runs: the second stays", "<root><app>first<b/>second</app></root>",
                 {{"root/app", L"second"}}},
        ListCase{"nothing for bare elements", "<root><app></app><b/></root>", {}},
        ListCase{"a parse error keeps what came before", "<root><a v=\"1\"/><b v=\"2\"></c><d v=\"3\"/></root>",
                 {{"root/a/@v", L"1"}, {"root/b/@v", L"2"}}}));

TEST(SkinValues, WideValuesStayWideAndKeysAreNarrowed) {
  // After the byte order mark, each two-byte UTF-8 pair must come back as one wide character.
  SkinDocument doc = listed("\xEF\xBB\xBF<root><app title=\"\xD0\x96\xC3\xA9\"/></root>");
  ASSERT_EQ(doc.count("root/app/@title"), 1u);
  EXPECT_EQ(doc["root/app/@title"], std::wstring(L"\u0416\u00E9"));
}

TEST(SkinValues, AddsToTheDocumentWithoutClearingIt) {
  // The entry with the same key is overwritten and the unrelated one stays.
  SkinDocument doc = listed("<root><app w=\"7\"/></root>", SkinDocument{{"kept", L"k"}, {"root/app/@w", L"old"}});
  EXPECT_EQ(doc, (SkinDocument{{"kept", L"k"}, {"root/app/@w", L"7"}}));
}

TEST(SkinValues, UnopenedParserListsNothing) {
  Nimb::XMLParser parser;
  EXPECT_FALSE(parser.OpenFile("/nonexistent/skin.xml"));
  SkinDocument doc;
  list_xml_paths(doc, parser);
  EXPECT_TRUE(doc.empty());
}

}  // namespace
