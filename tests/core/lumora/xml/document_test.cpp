/*
 * Checks a document tree by driving it through real files and comparing exact bytes. One helper
 * writes bytes to a temporary file and loads them, another saves a document and returns the bytes
 * written, so encoding, escaping, line breaks and indentation are tested together. The other tests
 * build trees by path and cover lookup, conversion of values, failed loads, the nesting limit and
 * failed saves. A document remembers between load and save which encoding it was read in and
 * whether the read broke off, and several tests depend on that memory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lumora/xml/Document.h"
#include "core/support/CoreTestEnv.h"

using namespace zorel::lumora::xml;

namespace {

// Both prologs end with an empty line before the first element. The UTF-8 one also starts with the
// three-byte mark EF BB BF, and the loader needs that mark to tell the two encodings apart.
const std::string ansi_header = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n\r\n";
const std::string utf8_header = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n\r\n";

// Checks with EXPECT because gtest's ASSERT macros can only return from void functions. After a
// failed save the caller therefore still goes on to compare bytes.
std::string saved(const Document& document) {
  coretest::TempFolder folder;
  std::string path = folder / "out.xml";
  EXPECT_TRUE(document.save(path));
  return coretest::read_file(path);
}

// Pass false for input that must be refused. The document comes back either way, holding whatever
// the load left in it.
Document loaded(const std::string& bytes, bool expect_ok = true) {
  coretest::TempFolder folder;
  std::string path = folder / "in.xml";
  coretest::write_file(path, bytes);
  Document document;
  EXPECT_EQ(document.load(path), expect_ok);
  return document;
}

// nested(2) gives "<n><n></n></n>", so the level count includes the root element.
std::string nested(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "<n>";
  for (int i = 0; i < levels; ++i) text += "</n>";
  return text;
}

}  // namespace

// The attributes are set b first, then a, so the expected order can only come from sorting by
// name. With attributes present the closing '>' takes a line of its own, and nothing follows the
// last end tag, not even a line break.
TEST(XmlWriter, WritesAttributesInNameOrderEachOnItsLine) {
  Document document;
  document.set_attribute("root", "b", L"2");
  document.set_attribute("root", "a", L"1");
  document.find_node("root")->add_child("child");
  EXPECT_EQ(saved(document), ansi_header + "<root\r\n  a=\"1\"\r\n  b=\"2\"\r\n>\r\n  <child/>\r\n</root>");
}

TEST(XmlWriter, WritesTextsAndNestedElements) {
  Document document;
  NodePtr root = document.create_node("root");
  root->text = L"top";
  NodePtr item = root->add_child("item");
  item->attributes.insert(Attribute("id", L"7"));
  item->text = L"seven";
  root->add_child("");  // a nameless node writes nothing
  // An element's own text comes after its children, although root's text was set before item was
  // added. Text is indented one step deeper than its tag: four spaces for "seven", two for "top".
  EXPECT_EQ(saved(document), ansi_header +
                                 "<root>\r\n"
                                 "  <item\r\n    id=\"7\"\r\n  >\r\n    seven\r\n  </item>\r\n"
                                 "  top\r\n</root>");
}

TEST(XmlWriter, EscapesSoThatValuesReadBackUnchanged) {
  // The literal "&amp;" in the value is the hard case. Its '&' must be escaped again, to
  // "&amp;amp;", or the value would read back as a single '&'.
  const std::wstring value = L"say \"hi\"\nnow & then <x> 'q' &amp; \u0416";
  Document document;
  document.set_attribute("root", "v", value);
  document.find_node("root")->text = L"a & b";
  std::string bytes = saved(document);
  EXPECT_NE(bytes.find("v=\"say &quot;hi&quot;&cr;now &amp; then &lt;x&gt; &apos;q&apos; &amp;amp; \xC6\""),
            std::string::npos);
  Document back = loaded(bytes);
  std::wstring read;
  ASSERT_TRUE(back.attribute_value("root", "v", read));
  EXPECT_EQ(read, value);
  EXPECT_EQ(back.find_node("root")->text, L"a & b");
}

// Mode 0 converts to windows-1251, mode 1 to UTF-8, and mode 2 yields no bytes at all. A character
// the code page lacks, such as U+00E9, becomes '?'. A line feed is written as "&cr;", while a
// carriage return passes through unescaped.
TEST(XmlWriter, EscapeTable) {
  struct Case {
    std::wstring text;
    int mode;
    std::string bytes;
  };
  const Case cases[] = {
      {L"a\"b", 0, "a&quot;b"}, {L"<>", 0, "&lt;&gt;"},  {L"'", 0, "&apos;"},       {L"\n", 0, "&cr;"},
      {L"\r", 0, "\r"},         {L"&", 0, "&amp;"},      {L"\u0416", 0, "\xC6"},    {L"\u0416", 1, "\xD0\x96"},
      {L"\u00e9", 0, "?"},      {L"x", 2, ""},
  };
  for (const Case& c : cases) {
    // A fresh string for each case keeps the result independent of earlier ones.
    std::string out;
    write_escaped(out, c.text, c.mode);
    EXPECT_EQ(out, c.bytes);
  }
}

// A UTF-8 mark makes the next save UTF-8 with the mark restored. Without a mark the document
// counts as windows-1251. UTF-16 input is understood but not kept: it is saved in windows-1251.
TEST(XmlDocument, KeepsTheEncodingItWasReadIn) {
  Document utf8 = loaded("\xEF\xBB\xBF<root v=\"\xD0\x96\"/>");
  EXPECT_EQ(utf8.encoding, encoding_utf8);
  EXPECT_EQ(saved(utf8), utf8_header + "<root\r\n  v=\"\xD0\x96\"\r\n/>");
  Document plain = loaded("<root v=\"1\"/>");
  EXPECT_EQ(plain.encoding, encoding_ansi);
  std::string utf16 = std::string("\xFF\xFE", 2);
  // Builds little-endian UTF-16 by following each ASCII byte with a zero, so '<' becomes 3C 00.
  // The zero needs an explicit length, because appending the literal "\0" would add nothing.
  for (char c : std::string("<root/>")) utf16 += std::string(1, c) + std::string(1, '\0');
  Document wide = loaded(utf16);
  EXPECT_EQ(wide.encoding, encoding_ansi);
  EXPECT_EQ(saved(wide), ansi_header + "<root/>");
  Document odd;
  odd.encoding = 5;  // no name, no values
  odd.set_attribute("r", "a", L"x");
  // Element and attribute names survive an unknown encoding. Only the encoding name in the prolog
  // and the converted values come out empty.
  EXPECT_EQ(saved(odd), "<?xml version=\"1.0\" encoding=\"\"?>\r\n\r\n<r\r\n  a=\"\"\r\n/>");
}

// The loader strips the line breaks and indentation around text, so the body reads as three
// letters. The writer puts the same layout back, which is why a file already in that layout
// survives a load and save unchanged.
TEST(XmlDocument, ACodePageFileReadsAsItsTextAndSavesByteForByte) {
  const std::string bytes = ansi_header + "<root\r\n  name=\"\xC6\xF3\xEA\"\r\n>\r\n  \xE6\xF3\xEA\r\n</root>";
  Document document = loaded(bytes);
  std::wstring name;
  ASSERT_TRUE(document.attribute_value("root", "name", name));
  EXPECT_EQ(name, L"\u0416\u0443\u043a");
  EXPECT_EQ(document.find_node("root")->text, L"\u0436\u0443\u043a");
  EXPECT_EQ(saved(document), bytes);
}

TEST(XmlDocument, FindNodeTakesTheFirstOfEachName) {
  Document document = loaded("<root><item id=\"1\"/><item id=\"2\"/><item id=\"3\"/></root>");
  ASSERT_TRUE(document.find_node("root/item"));
  EXPECT_EQ(document.find_node("root/item")->attribute("id")->value(), L"1");
  EXPECT_TRUE(document.find_node("root\\item"));
  // A doubled, leading or trailing separator produces an empty step, and no node here has an empty
  // name, so such paths find nothing instead of being tidied up.
  const char* missing[] = {"root//item", "root/item/", "/root/item", "", "root/other", "other"};
  for (const char* path : missing) EXPECT_FALSE(document.find_node(path)) << path;
  std::wstring value;
  EXPECT_FALSE(document.attribute_value("root/item", "none", value));
  EXPECT_FALSE(document.attribute_value("root/none", "id", value));
}

// set_attribute creates the missing nodes along the path but never overwrites, so the second call
// leaves "old" in place. To change a value this way, remove the attribute first.
TEST(XmlDocument, SetAttributeKeepsAnExistingValue) {
  Document document;
  document.set_attribute("root/a", "v", L"old");
  document.set_attribute("root/a", "v", L"new");
  std::wstring value;
  ASSERT_TRUE(document.attribute_value("root/a", "v", value));
  EXPECT_EQ(value, L"old");
  document.remove_attribute("root/a", "v");
  EXPECT_FALSE(document.attribute_value("root/a", "v", value));
  // The node outlives its last attribute, and removing a name that is no longer there returns
  // false.
  EXPECT_FALSE(document.find_node("root/a")->remove_attribute("v"));
}

// Steps before the last reuse the first node of that name, while the last one is added even if its
// name exists. Two calls thus give one root with two "list" children.
TEST(XmlDocument, CreateNodeAlwaysAppendsTheLastStep) {
  Document document;
  NodePtr first = document.create_node("root/list");
  NodePtr second = document.create_node("root/list");
  EXPECT_NE(first, second);
  EXPECT_EQ(document.roots.size(), 1u);
  EXPECT_EQ(document.roots.front()->children.size(), 2u);
  // A trailing '/' makes the empty step the last one, so "list" is reused.
  EXPECT_EQ(document.create_node("root/list/"), first);
  // Every separator ends a step, even an empty one, so the four separators here give five steps.
  // An empty path is one empty step, not none.
  EXPECT_EQ(split_path("a\\b//c/"), (std::vector<std::string>{"a", "b", "", "c", ""}));
  EXPECT_EQ(split_path(""), (std::vector<std::string>{""}));
}

TEST(XmlDocument, AttributeConversions) {
  struct Case {
    std::wstring value;
    int as_int;
    float as_float;
    bool as_bool;
  };
  // Numbers are read from the front, past leading spaces, up to the first character that does not
  // fit: " -3x" gives -3 and "2.5" gives 2 as an integer. Text without a number gives 0, and a
  // value too large for int stops at 2147483647. The test for true is case-sensitive.
  const Case cases[] = {{L"42", 42, 42.0f, false},   {L" -3x", -3, -3.0f, false},     {L"2.5", 2, 2.5f, false},
                        {L"true", 0, 0.0f, true},    {L"TRUE", 0, 0.0f, false},       {L"", 0, 0.0f, false},
                        {L"99999999999", 2147483647, 99999999999.0f, false}};
  for (const Case& c : cases) {
    Attribute a("n", c.value);
    EXPECT_EQ(a.as_int(), c.as_int);
    EXPECT_FLOAT_EQ(a.as_float(), c.as_float);
    EXPECT_EQ(a.as_bool(), c.as_bool);
  }
}

TEST(XmlDocument, MissingFilesAndEmptyPathsLoadNothing) {
  coretest::TempFolder folder;
  Document document;
  // The stale node shows that a failed load still empties the tree first, so old content cannot
  // pass for the file's.
  document.create_node("stale");
  EXPECT_FALSE(document.load(""));
  EXPECT_TRUE(document.roots.empty());
  document.create_node("stale");
  EXPECT_FALSE(document.load(folder / "missing.xml"));
  EXPECT_TRUE(document.roots.empty());
  // A missing file makes load return false without setting this flag, which stands for a file that
  // was opened but only partly understood.
  EXPECT_FALSE(document.load_failed());
  Document constructed(folder / "missing.xml");
  EXPECT_TRUE(constructed.roots.empty());
}

// The end tag "</c>" does not match the open "<b>", so reading stops there. Saving over the same
// path is then refused, since it would replace the full file with the part that was read. Another
// path is accepted, and a later successful load clears the flag.
TEST(XmlDocument, APartlyReadFileIsAFailureAndIsNotSavedOver) {
  coretest::TempFolder folder;
  std::string path = folder / "broken.xml";
  const std::string bytes = "<root><a v=\"1\"/><b></c></root>";
  coretest::write_file(path, bytes);
  Document document;
  EXPECT_FALSE(document.load(path));
  EXPECT_TRUE(document.load_failed());
  EXPECT_TRUE(document.find_node("root/a"));  // what was read stays for a look
  EXPECT_FALSE(document.save(path));
  EXPECT_EQ(coretest::read_file(path), bytes);
  EXPECT_TRUE(document.save(folder / "elsewhere.xml"));
  EXPECT_TRUE(document.load(folder / "elsewhere.xml"));
  EXPECT_FALSE(document.load_failed());
}

// The limit is inclusive: exactly max_depth levels load, one more fails.
TEST(XmlDocument, NestingLimit) {
  struct Case {
    int levels;
    bool ok;
  };
  const Case cases[] = {{Document::max_depth - 1, true}, {Document::max_depth, true}, {Document::max_depth + 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    Document document = loaded(nested(c.levels), c.ok);
    if (c.ok) {
      std::string bytes = saved(document);
      // The innermost element has no content, so it is saved in the short form. Finding it shows
      // that saving reached the deepest level.
      EXPECT_NE(bytes.find("<n/>"), std::string::npos);
    }
  }
}

TEST(XmlDocument, ASaveThatCannotBeWrittenFailsAndKeepsTheOldFile) {
  coretest::TempFolder folder;
  std::string path = folder / "doc.xml";
  // The inner folder makes the target non-empty, so a rename cannot replace it.
  coretest::fs::create_directories(path + "/inside");  // a folder in the way of the rename
  Document document;
  document.create_node("root");
  EXPECT_FALSE(document.save(path));
  EXPECT_TRUE(coretest::fs::is_directory(path));
  // The new content goes to a ".tmp" file beside the target before the rename. A failed save must
  // remove that file as well as leave the target alone.
  EXPECT_FALSE(coretest::fs::exists(path + ".tmp"));
  std::string file = folder / "ok/deeper/doc.xml";  // missing folders are made
  EXPECT_TRUE(document.save(file));
  EXPECT_FALSE(coretest::fs::exists(file + ".tmp"));
}

// Files saved before the writer was shared: top elements back to back, and an empty line
// where a nameless node stood.
TEST(XmlDocument, FilesOfTheEarlierLayoutStillLoad) {
  // "</a><c" touch without a line break, and the empty line stands just before "</a>". Neither may
  // end the read early or add a node.
  Document document = loaded(ansi_header + "<a\r\n  v=\"1\"\r\n>\r\n  <b/>\r\n\r\n</a><c\r\n  w=\"2\"\r\n/>");
  ASSERT_EQ(document.roots.size(), 2u);
  std::wstring value;
  ASSERT_TRUE(document.attribute_value("a", "v", value));
  EXPECT_EQ(value, L"1");
  EXPECT_TRUE(document.find_node("a/b"));
  ASSERT_TRUE(document.attribute_value("c", "w", value));
  EXPECT_EQ(value, L"2");
}
