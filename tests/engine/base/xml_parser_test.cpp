/*
 * Feeds XML text to the pull parser from memory and from files and compares what comes out node by
 * node. ParseBytes opens a byte string, ParseAll drains the parser, and Describe flattens each
 * node to one line of text, so whole documents compare as lists. The encoding helpers put a
 * byte-order mark before the same text, which lets one expected list serve several readers. Other
 * tests cover malformed input, where the nodes delivered before the error, its text and its line
 * number all count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/XMLParser.h"
#include "platform/Text.h"
#include "temp_folder.h"

using Nimb::XMLElement;
using Nimb::XMLParser;

namespace {

// One node as text: kind|section|value[|attributes][|instruction].
std::wstring Describe(const XMLElement& e) {
  std::wstring s;
  switch (e.type) {
    case XMLElement::Start: s = L"S"; break;
    case XMLElement::End: s = L"E"; break;
    case XMLElement::Text: s = L"T"; break;
    case XMLElement::Instruction: s = L"I"; break;
    default: s = L"?"; break;
  }
  s += L"|" + e.section + L"|" + e.value;
  // A node without attributes leaves this part out altogether, so a bare start tag reads "S||a"
  // with no third bar.
  if (!e.attributes.empty()) {
    s += L"|";
    // The attributes follow the container's order, by name and not by place in the document, so
    // expected texts have crop before id although the farm document writes id first.
    for (const auto& a : e.attributes) s += a.first + L"=" + a.second + L";";
  }
  // Written even when the instruction has no further text, which is why "<?go?>" gives "I||go|"
  // with a closing bar.
  if (e.type == XMLElement::Instruction) s += L"|" + e.instruction;
  return s;
}

// What one complete run delivered, together with the parser's state after its last call.
struct Outcome {
  std::vector<std::wstring> nodes;
  bool failed = false;
  std::wstring error;
  int line = 0;
};

Outcome ParseAll(XMLParser& parser) {
  Outcome out;
  XMLElement e;
  // One element serves all calls, so attributes left over from an earlier node would show up in
  // the expected texts. The guard makes a parser that never ends fail the comparison instead of
  // hanging the test.
  for (int guard = 0; guard < 1000 && parser.NextElement(&e); ++guard) out.nodes.push_back(Describe(e));
  out.failed = parser.HasFailed();
  out.error = parser.GetErrorText();
  out.line = parser.GetCurrentLine();
  return out;
}

Outcome ParseBytes(const std::string& bytes) {
  XMLParser parser;
  // The size is passed along, so the zero bytes of UTF-16 text do not end the input early.
  EXPECT_TRUE(parser.OpenMemory(bytes.data(), bytes.size(), "memory.xml"));
  return ParseAll(parser);
}

std::string Utf16Le(const std::wstring& text) { return "\xFF\xFE" + platform::WideToUtf16LeBytes(text); }

std::string Utf16Be(const std::wstring& text) {
  std::string le = platform::WideToUtf16LeBytes(text);
  // Each pair of bytes changes places, so '<' goes from 3C 00 to 00 3C. The mark is added
  // afterwards, already in its own order.
  for (size_t i = 0; i + 1 < le.size(); i += 2) std::swap(le[i], le[i + 1]);
  return "\xFE\xFF" + le;
}

std::string Utf8Bom(const std::wstring& text) { return "\xEF\xBB\xBF" + platform::WideToUtf8(text); }

// Contains ASCII only, since one run reads it without a mark, byte by byte. It mixes quoted and
// unquoted values, an entity, a comment, text over two lines and both ways of closing an element.
const wchar_t kFarmDocument[] =
    L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    L"<!-- farm settings -->\n"
    L"<farm name=\"Green &amp; Vale\" size=12>\n"
    L"  <field id=\"1\" crop=\"tomato\"/>\n"
    L"  <note>  Water   the\n"
    L"     plants  </note>\n"
    L"  <empty />\n"
    L"</farm>\n";

// The section is the path of open elements. A start node carries its parent's path, while text and
// end nodes carry the path with the element itself included. A self-closing tag yields a start and
// an end, and the comment yields nothing.
const std::vector<std::wstring> kFarmNodes = {
    L"I||xml| version=\"1.0\" encoding=\"utf-8\"",
    L"S||farm|name=Green & Vale;size=12;",
    L"S|farm|field|crop=tomato;id=1;",
    L"E|farm/field|field",
    L"S|farm|note",
    L"T|farm/note|Water the plants",
    L"E|farm/note|note",
    L"S|farm|empty",
    L"E|farm/empty|empty",
    L"E|farm|farm",
};

}  // namespace

TEST(XMLParser, ReadsADocumentInEveryEncodingAlike) {
  std::wstring doc = kFarmDocument;
  struct Encoding {
    const char* name;
    std::string bytes;
  } encodings[] = {
      {"8-bit", platform::WideToUtf8(doc)},  // ASCII only, so UTF-8 without a mark reads the same
      {"UTF-8 with mark", Utf8Bom(doc)},
      {"UTF-16 little-endian", Utf16Le(doc)},
      {"UTF-16 big-endian", Utf16Be(doc)},
  };
  testutil::TempFolder folder;
  for (const Encoding& enc : encodings) {
    Outcome fromMemory = ParseBytes(enc.bytes);
    EXPECT_EQ(fromMemory.nodes, kFarmNodes) << enc.name;
    EXPECT_FALSE(fromMemory.failed) << enc.name;
    EXPECT_EQ(fromMemory.line, 9) << enc.name;

    // The same through the file layer, which detects the mark by reading and giving back.
    std::string path = folder / "farm.xml";
    testutil::WriteFile(path, enc.bytes);
    XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(path)) << enc.name;
    EXPECT_EQ(parser.GetFileName(), path);
    // Looking for the mark must not move the line count.
    EXPECT_EQ(parser.GetCurrentLine(), 1);
    Outcome fromFile = ParseAll(parser);
    EXPECT_EQ(fromFile.nodes, kFarmNodes) << enc.name;
    EXPECT_FALSE(fromFile.failed) << enc.name << " " << platform::WideToUtf8(fromFile.error);
  }
}

TEST(XMLParser, NonAsciiTextPerEncoding) {
  // "Жук é": the marked encodings decode it; without a mark every byte is one character.
  std::wstring doc = L"<a t=\"\u0416\">\u0416\u0443\u043a \u00e9</a>";
  std::vector<std::wstring> expected = {L"S||a|t=\u0416;", L"T|a|\u0416\u0443\u043a \u00e9", L"E|a|a"};
  EXPECT_EQ(ParseBytes(Utf8Bom(doc)).nodes, expected);
  EXPECT_EQ(ParseBytes(Utf16Le(doc)).nodes, expected);
  EXPECT_EQ(ParseBytes(Utf16Be(doc)).nodes, expected);

  // The same two bytes that form one character after a UTF-8 mark count as two characters here.
  Outcome bare = ParseBytes("<a>\xC3\xA9</a>");
  EXPECT_EQ(bare.nodes, (std::vector<std::wstring>{L"S||a", L"T|a|\u00c3\u00a9", L"E|a|a"}));
  EXPECT_EQ(ParseBytes("<a>\xE9</a>").nodes[1], L"T|a|\u00e9");  // 8-bit: byte value, no code page
}

TEST(XMLParser, NodesAndQuirks) {
  // A slash right before '>' closes the element after the element name, after white space, or at
  // the end of a value, and there it is taken off even inside quotes. Only directly after an
  // attribute name does it become part of that name, and the element stays open.
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::wstring> nodes;
  } cases[] = {
      {"self-closing after quoted value", "<a b=\"x\"/>", {L"S||a|b=x;", L"E|a|a"}},
      {"self-closing after space", "<a b=\"x\" />", {L"S||a|b=x;", L"E|a|a"}},
      {"self-closing bare", "<a/>", {L"S||a", L"E|a|a"}},
      {"self-closing bare with space", "<a />", {L"S||a", L"E|a|a"}},
      {"self-closing nested", "<r><a/></r>", {L"S||r", L"S|r|a", L"E|r/a|a", L"E|r|r"}},
      {"unquoted value ending in slash", "<a b=x/>", {L"S||a|b=x;", L"E|a|a"}},
      {"quoted value ending in slash loses it", "<a b=\"x/\">", {L"S||a|b=x;", L"E|a|a"}},
      {"name followed by slash stays open", "<a b/></a>", {L"S||a|b/=;", L"E|a|a"}},
      {"spaces around equals, quoted spaces, no value",
       "<a b = \"x  y\" c=z d></a>",
       {L"S||a|b=x  y;c=z;d=;", L"E|a|a"}},
      {"empty attribute name dropped", "<a =x></a>", {L"S||a", L"E|a|a"}},
      {"repeated attribute keeps the last", "<a x=1 x=2/>", {L"S||a|x=2;", L"E|a|a"}},
      {"text trimmed and runs collapsed",
       "<a>  one \t two\r\n\n three  </a>",
       {L"S||a", L"T|a|one two three", L"E|a|a"}},
      {"quoted run in text keeps brackets and spaces",
       "<a>say \"<b>  >\" now</a>",
       {L"S||a", L"T|a|say \"<b>  >\" now", L"E|a|a"}},
      {"declaration", "<?xml version=\"1.0\"?>", {L"I||xml| version=\"1.0\""}},
      {"instruction without rest", "<?go?>", {L"I||go|"}},
      {"instruction not decoded", "<?p a=\"&lt;\"?>", {L"I||p| a=\"&lt;\""}},
      {"comment skipped", "<!-- a <b> -- c --><a/>", {L"S||a", L"E|a|a"}},
      {"entities",
       "<a t=\"&quot;&apos;\">&lt;b&gt; &foo; x&nbsp;y&cr;z &amp; &</a>",
       {L"S||a|t=\"';", L"T|a|<b> & x y\nz & &", L"E|a|a"}},
      // The path keeps names as written; only the delivered value is decoded.
      {"entities in names", "<a&amp;b/>", {L"S||a&b", L"E|a&amp;b|a&b"}},
      {"control character inside quotes", "<a>\"\x01\"</a>", {L"S||a", L"T|a|\"\x01\"", L"E|a|a"}},
      {"white space inside end tag", "<a></a >", {L"S||a", L"E|a|a"}},
  };
  for (const Case& c : cases) {
    Outcome out = ParseBytes(c.input);
    EXPECT_EQ(out.nodes, c.nodes) << c.name;
    // The nodes alone would not reveal an error raised after the last of them, so the state is
    // checked as well.
    EXPECT_FALSE(out.failed) << c.name << ": " << platform::WideToUtf8(out.error);
  }
}

// With no white space after the dashes the text is read as an ordinary tag whose name is "!--x--".
// The matching end tag then closes it, and the document counts as complete.
TEST(XMLParser, CommentNeedsWhiteSpaceAfterItsOpening) {
  Outcome out = ParseBytes("<!--x--></!--x-->");
  EXPECT_EQ(out.nodes, (std::vector<std::wstring>{L"S||!--x--", L"E|!--x--|!--x--"}));
  EXPECT_FALSE(out.failed);
}

TEST(XMLParser, ErrorsWithLineNumbers) {
  struct Case {
    const char* name;
    std::string input;
    // Counts the nodes handed out before the error. The node being read when it occurs is not
    // among them: in "<a>\ntext" the text never reaches its end, so only the start of a is
    // delivered.
    size_t nodesBefore;
    std::wstring error;
    int line;
  } cases[] = {
      {"end does not match", "<a>\n<b>\n</a>", 2, L"End 'a' Doesn't Match Start 'b'", 3},
      {"end at top level", "\n</a>", 0, L"Unexpected End", 2},
      {"text to the end of the file", "<a>\ntext", 1, L"Unexpected End of File", 2},
      {"tag to the end of the file", "<a", 0, L"Unexpected End of File", 1},
      {"comment to the end of the file", "<!-- open\n", 0, L"Unexpected End of File", 2},
      {"control character", "<a>\n\x01</a>", 1, L"Illegal Character", 2},
      {"less-than inside a tag", "<a <b>", 0, L"Unexpected '<'", 1},
      {"less-than inside an end tag", "<a></a<", 1, L"Unexpected '<'", 1},
      {"greater-than in text", "<a>x > y</a>", 1, L"Unexpected '>'", 1},
      {"greater-than at top level", ">", 0, L"Unexpected '>'", 1},
      // A file cut short between nodes is not a complete document.
      {"unclosed element", "<a><b/>\n", 3, L"Unexpected End of File", 2},
      {"unclosed nested elements", "<a>\n<b>\n", 2, L"Unexpected End of File", 3},
  };
  for (const Case& c : cases) {
    Outcome out = ParseBytes(c.input);
    EXPECT_EQ(out.nodes.size(), c.nodesBefore) << c.name;
    EXPECT_TRUE(out.failed) << c.name;
    EXPECT_EQ(out.error, c.error) << c.name;
    EXPECT_EQ(out.line, c.line) << c.name;
  }
}

// A start tag broken off (cut, or a byte that may not stand there) holds the attributes that
// were read whole: each one followed by the next one's first character.
TEST(XMLParser, ABrokenStartTagHoldsTheAttributesReadWhole) {
  const std::string whole = "<root>\n  <options\n    a=\"1\"\n    b=\"22\"\n    c=\"3\"\n  />\n</root>\n";
  const size_t b_at = whole.find("b=");
  const size_t c_at = whole.find("c=");
  const size_t close_at = whole.find("/>");
  // The cut is the number of bytes handed over. The shortest input ends just before "<options" and
  // already fails because root is open; from there each round adds one byte, up to the last one
  // before "/>".
  for (size_t cut = whole.find("<options"); cut < close_at; ++cut) {
    XMLParser parser;
    ASSERT_TRUE(parser.OpenMemory(whole.data(), cut, "cut.xml"));
    XMLElement e;
    // The root tag lies wholly before every cut, so the first node must always arrive.
    ASSERT_TRUE(parser.NextElement(&e));
    while (parser.NextElement(&e)) {
    }
    ASSERT_TRUE(parser.HasFailed()) << cut;
    std::wstring held;
    // After the failing call the element still holds what was read of the broken tag, and that is
    // what this collects.
    for (const auto& a : e.attributes) held += a.first + L"=" + a.second + L";";
    // Past the first character of the next name, the one before is whole.
    const std::wstring expected = cut > c_at ? L"a=1;b=22;" : cut > b_at ? L"a=1;" : L"";
    EXPECT_EQ(held, expected) << cut;
  }
  // A control byte inside the tag: the attributes before the one it follows are kept.
  XMLParser parser;
  const std::string bad = "<o a=\"1\" b=\"2\" \x01 c=\"3\"/>";
  ASSERT_TRUE(parser.OpenMemory(bad.data(), bad.size()));
  XMLElement e;
  EXPECT_FALSE(parser.NextElement(&e));
  EXPECT_TRUE(parser.HasFailed());
  // Although b="2" is complete, no further name has begun after it when the control byte arrives,
  // so only a is kept.
  ASSERT_EQ(e.attributes.size(), 1u);
  EXPECT_EQ(e.attributes.begin()->second, L"1");
}

TEST(XMLParser, EmptyInputAndClosedDocumentEndCleanly) {
  // None of these leaves an element open at the end, which is what separates a clean end from
  // "Unexpected End of File".
  for (const std::string& input : {std::string(), std::string("  \n"), std::string("<a></a>\n\n")}) {
    Outcome out = ParseBytes(input);
    EXPECT_FALSE(out.failed) << input;
    EXPECT_TRUE(out.error.empty());
  }
}

TEST(XMLParser, Utf8Sequences) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::wstring> nodes;
    // Empty where the input must be read to the end; the expected failure flag is derived from it
    // below.
    std::wstring error;
  } cases[] = {
      {"two-, three- and four-byte forms",
       bom + "<a>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</a>",
       {L"S||a", L"T|a|\u00e9\u20ac\uf600", L"E|a|a"},  // beyond U+FFFF the low 16 bits remain
       L""},
      {"a later mark is a character", bom + "<a>x\xEF\xBB\xBFy</a>", {L"S||a", L"T|a|x\ufeffy", L"E|a|a"}, L""},
      {"invalid between nodes", bom + "<a>\xFF</a>", {L"S||a"}, L"Illegal Character"},
      {"invalid inside a node", bom + "<a\xFF>", {}, L"Unexpected End of File"},
      {"stray continuation byte", bom + "\x80", {}, L"Illegal Character"},
      {"overlong two-byte form", bom + "\xC0\xAF", {}, L"Illegal Character"},
      {"overlong three-byte form", bom + "\xE0\x80\xAF", {}, L"Illegal Character"},
      {"overlong four-byte form", bom + "\xF0\x80\x80\xAF", {}, L"Illegal Character"},
      {"surrogate value", bom + "\xED\xA0\x80", {}, L"Illegal Character"},
      {"non-character FFFE", bom + "\xEF\xBF\xBE", {}, L"Illegal Character"},
      {"lead byte FE", bom + "\xFE", {}, L"Illegal Character"},
      {"truncated sequence", bom + "<a>\xE2\x82", {L"S||a"}, L"Illegal Character"},
  };
  // The place of a bad sequence decides the message. Between nodes it is reported as an illegal
  // character, while inside a tag it acts as the end of the input. A sequence cut off by the real
  // end counts as a bad one.
  for (const Case& c : cases) {
    Outcome out = ParseBytes(c.input);
    EXPECT_EQ(out.nodes, c.nodes) << c.name;
    EXPECT_EQ(out.error, c.error) << c.name;
    EXPECT_EQ(out.failed, !c.error.empty()) << c.name;
  }
}

// The literals contain zero bytes, so each string is built with an explicit length. The first body
// has 18 bytes, nine 16-bit units, two of which form the surrogate pair.
TEST(XMLParser, Utf16SurrogatePairsAndOddEnd) {
  // U+1F600 as a pair: the delivered character is its low 16 bits.
  std::string le = std::string("\xFF\xFE", 2) + std::string("<\0a\0>\0\x3D\xD8\x00\xDE<\0/\0a\0>\0", 18);
  Outcome out = ParseBytes(le);
  EXPECT_EQ(out.nodes, (std::vector<std::wstring>{L"S||a", L"T|a|\uf600", L"E|a|a"}));

  // A high surrogate without its partner ends the input; with an element open that is an error.
  std::string broken = std::string("\xFF\xFE", 2) + std::string("<\0a\0>\0\x3D\xD8x\0", 10);
  out = ParseBytes(broken);
  EXPECT_TRUE(out.failed);
  EXPECT_EQ(out.error, L"Unexpected End of File");

  // A trailing odd byte is the end of the input.
  out = ParseBytes(std::string("\xFF\xFE", 2) + std::string("<\0a\0/\0>\0x", 9));
  EXPECT_EQ(out.nodes, (std::vector<std::wstring>{L"S||a", L"E|a|a"}));
  EXPECT_FALSE(out.failed);
}

TEST(XMLParser, OpenFailure) {
  testutil::TempFolder folder;
  XMLParser parser;
  std::string missing = folder / "missing.xml";
  EXPECT_FALSE(parser.OpenFile(missing));
  EXPECT_TRUE(parser.HasFailed());
  // The error text names the file asked for, although the file name stays empty and the line stays
  // 0 because nothing was opened.
  EXPECT_EQ(parser.GetErrorText(), L"Unable to open file " + platform::Utf8ToWide(missing));
  EXPECT_EQ(parser.GetCurrentLine(), 0);
  EXPECT_EQ(parser.GetFileName(), "");
  XMLElement e;
  // Reading on after a failed open must simply deliver nothing.
  EXPECT_FALSE(parser.NextElement(&e));

  // A folder is not a file.
  EXPECT_FALSE(parser.OpenFile(folder.path));
}

TEST(XMLParser, FileNamesResolveWithBackslashesAndAnyCase) {
  testutil::TempFolder folder;
  testutil::WriteFile(folder / "Data.XML", "<a/>");
  XMLParser parser;
  // The file is stored as "Data.XML" under a slash path, so opening it takes both the separator
  // change and a search that ignores case.
  ASSERT_TRUE(parser.OpenFile(folder.path + "\\data.xml"));
  Outcome out = ParseAll(parser);
  // The self-closing tag counts as two nodes, its start and its end.
  EXPECT_EQ(out.nodes.size(), 2u);
}

TEST(XMLParser, TellsWhichReaderTheMarkChose) {
  struct Case {
    const char* name;
    std::string bytes;
    bool utf8, utf16;
  };
  const Case cases[] = {
      {"no mark", "<a/>", false, false},
      {"UTF-8 mark", "\xEF\xBB\xBF<a/>", true, false},
      {"UTF-16 LE mark", Utf16Le(L"<a/>"), false, true},
      {"UTF-16 BE mark", Utf16Be(L"<a/>"), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Nimb::XMLParser parser;
    ASSERT_TRUE(parser.OpenMemory(c.bytes.data(), c.bytes.size()));
    // Asked before any node is read, so opening alone must have settled the choice.
    EXPECT_EQ(parser.UsesUTF8Reader(), c.utf8);
    EXPECT_EQ(parser.UsesUTF16Reader(), c.utf16);
  }
}

TEST(XMLParser, AFileLargerThanAnyDataFileIsRefusedByName) {
  testutil::TempFolder folder;
  const long limit = Nimb::XMLParser::kMaxDataFileBytes;
  struct Case {
    long size;
    bool opens;
  } cases[] = {{limit - 1, true}, {limit, true}, {limit + 1, false}};
  for (const Case& c : cases) {
    const std::string name = folder / ("d" + std::to_string(c.size) + ".xml");
    const std::string head = "<a x='1'>", tail = "</a>";
    // Spaces inside the element fill the file up to exactly the wanted size. Only opening is
    // tested, so this long text is never parsed.
    testutil::WriteFile(name, head + std::string(static_cast<size_t>(c.size) - head.size() - tail.size(), ' ') + tail);
    Nimb::XMLParser parser;
    EXPECT_EQ(parser.OpenFile(name), c.opens) << c.size;
    if (!c.opens) {
      EXPECT_EQ(parser.GetErrorText(), L"File too large: " + platform::Utf8ToWide(name));
    }
  }
  // A kind of file with a smaller limit passes its own.
  Nimb::XMLParser parser;
  // Reopens the file of exactly the limit's size, which the loop left in the folder and could
  // open. With an allowance one byte smaller it is refused.
  EXPECT_FALSE(parser.OpenFile(folder / ("d" + std::to_string(limit) + ".xml"), limit - 1));
}

// Line ends counted inside a quoted value, a comment and the white space between elements, up
// to an error at the end; non-ASCII bytes amid plain text, read as their own characters
// without a byte-order mark and as UTF-8 sequences after one.
TEST(XMLParser, LinesAndCharactersThroughLongRunsOfText) {
  Outcome out = ParseBytes("<a k=\"x\ny\">t\xE9xt</a>\n<!-- c\nd -->\n  <b>");
  EXPECT_EQ(out.nodes, (std::vector<std::wstring>{L"S||a|k=x\ny;", L"T|a|t\xE9xt", L"E|a|a", L"S||b"}));
  EXPECT_TRUE(out.failed);
  EXPECT_EQ(out.error, L"Unexpected End of File");
  // The count goes up inside the quoted value, after the end tag, inside the comment and after it,
  // which makes 5. The unclosed b then fails there.
  EXPECT_EQ(out.line, 5);

  out = ParseBytes("\xEF\xBB\xBF<a n=\"\xC3\xA9t\xC3\xA9 x\">caf\xC3\xA9  au lait</a>");
  // The two spaces shrink to one even though a multi-byte character stands right before them.
  EXPECT_EQ(out.nodes, (std::vector<std::wstring>{L"S||a|n=\xE9t\xE9 x;", L"T|a|caf\xE9 au lait", L"E|a|a"}));
  EXPECT_FALSE(out.failed);
  EXPECT_EQ(out.line, 1);

  out = ParseBytes("<a x&amp;y=\"1&lt;2\"/>");
  // Names are decoded like values, and a decoded '<' is not taken for markup.
  EXPECT_EQ(out.nodes, (std::vector<std::wstring>{L"S||a|x&y=1<2;", L"E|a|a"}));
  EXPECT_FALSE(out.failed);
}
