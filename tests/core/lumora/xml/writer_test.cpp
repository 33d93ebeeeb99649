/*
 * Drives the streaming writer, which builds the file's bytes from a sequence of calls without a
 * tree. An element is opened, given its attributes, then its content, and closed; a close ends the
 * innermost open element. The results are compared as exact bytes, and one of them is loaded back
 * as a document to show that writer and reader agree on layout and escaping.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/lumora/xml/Document.h"
#include "core/lumora/xml/Writer.h"
#include "core/support/CoreTestEnv.h"

using namespace zorel::lumora::xml;

TEST(XmlFileWriter, WritesASmallTreeInTheOneLayout) {
  Writer writer(encoding_ansi);
  writer.open("menu");
  writer.attribute("title", L"Tom & \"Jerry\"");
  writer.attribute("tip", L"<it's>\nnext");
  writer.open("item");
  writer.attribute("id", L"1");
  writer.close();
  writer.open("empty");
  writer.close();
  writer.open("group");
  writer.begin_content();  // children announced, none written: still an end tag
  writer.close();
  writer.open("label");
  writer.text(L"a < b");
  writer.close();
  writer.close();
  writer.open("second");
  writer.close();
  // The line break is written before each piece, not after it, so the output ends without one.
  // That also leaves an empty line between the two top elements. An element with no content closes
  // as "/>", on its own line if it has attributes.
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
      "\r\n<menu"
      "\r\n  title=\"Tom &amp; &quot;Jerry&quot;\""
      "\r\n  tip=\"&lt;it&apos;s&gt;&cr;next\""
      "\r\n>"
      "\r\n  <item"
      "\r\n    id=\"1\""
      "\r\n  />"
      "\r\n  <empty/>"
      "\r\n  <group>"
      "\r\n  </group>"
      "\r\n  <label>"
      "\r\n    a &lt; b"
      "\r\n  </label>"
      "\r\n</menu>"
      "\r\n"
      "\r\n<second/>";
  EXPECT_EQ(writer.bytes(), expected);

  // What it writes reads back as it was given.
  coretest::TempFolder folder;
  const std::string path = folder / "menu.xml";
  coretest::write_file(path, writer.bytes());
  Document document;
  ASSERT_TRUE(document.load(path));
  ASSERT_EQ(document.roots.size(), 2u);
  std::wstring value;
  ASSERT_TRUE(document.attribute_value("menu", "title", value));
  EXPECT_EQ(value, L"Tom & \"Jerry\"");
  ASSERT_TRUE(document.attribute_value("menu", "tip", value));
  EXPECT_EQ(value, L"<it's>\nnext");
  ASSERT_TRUE(document.attribute_value("menu/item", "id", value));
  EXPECT_EQ(value, L"1");
  ASSERT_TRUE(document.find_node("menu/label"));
  EXPECT_EQ(document.find_node("menu/label")->text, L"a < b");
  // The four are item, empty, group and label, so the announced but childless group is not lost on
  // reading.
  EXPECT_EQ(document.find_node("menu")->children.size(), 4u);
  EXPECT_EQ(document.roots.back()->name, "second");
}

// A wide value is converted for the file's encoding; a narrow one goes in as its bytes,
// escaped only; attributes keep the order they were given in.
TEST(XmlFileWriter, ConvertsWideValuesAndKeepsNarrowBytes) {
  struct Case {
    int encoding;
    std::string bytes;
  } cases[] = {
      {encoding_utf8,
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n\r\n<r\r\n  w=\"\xD0\x96\"\r\n  b=\"\xC6&amp;\"\r\n/>"},
      {encoding_ansi, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n\r\n<r\r\n  w=\"\xC6\"\r\n  b=\"\xC6&amp;\"\r\n/>"},
  };
  for (const Case& c : cases) {
    Writer writer(c.encoding);
    writer.open("r");
    writer.attribute("w", L"\u0416");
    writer.attribute_bytes("b", "\xC6&");
    writer.close();
    EXPECT_EQ(writer.bytes(), c.bytes) << c.encoding;
  }
}
