/*
 * Runs the text helpers and the system information helpers over tables of inputs with their
 * expected results. Parsers that write through an output parameter are given 99 beforehand, so
 * that a failed parse has to show the zero it must write. Narrow and wide variants share one table
 * where both exist, which keeps their rules the same. The SystemInfo tests change process-wide
 * state, the data folder and the shared random generator, and leave it changed when they end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/app/SystemInfo.h"
#include "engine/base/MTRand.h"
#include "engine/base/StringUtil.h"

using namespace Nimb;

TEST(StringUtil, StringToInt) {
  struct Case {
    const char* text;
    // Says whether the whole text must parse. One wrong character anywhere, even a leading space
    // or plus sign, refuses all of it, and a hexadecimal number takes no minus sign.
    bool ok;
    int value;
  } cases[] = {
      {"0x1A", true, 26}, {"0XfF", true, 255}, {"-12", true, -12},  {"12", true, 12},
      {"0", true, 0},     {"12a", false, 0},   {"", false, 0},      {"-0x5", false, 0},
      {"1x2", false, 0},  {" 1", false, 0},    {"+1", false, 0},    {"1-", false, 0},
      {"2147483647", true, INT_MAX},           {"0xFFFFFFFF", true, -1},  // 32 bits wrap
  };
  for (const Case& c : cases) {
    // No row expects 99, so a parser that returned false without touching its output would fail
    // the value check below.
    int value = 99;
    EXPECT_EQ(StringToInt(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    // Each char is widened by itself, which is enough because the table holds ASCII only.
    std::wstring wide(c.text, c.text + std::char_traits<char>::length(c.text));
    value = 99;
    EXPECT_EQ(WStringToInt(wide, value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(StringUtil, WStringToDouble) {
  struct Case {
    const wchar_t* text;
    bool ok;
    double value;
  } cases[] = {
      {L"-2.25", true, -2.25}, {L"3", true, 3},       {L"0.5", true, 0.5}, {L"10.125", true, 10.125},
      {L"1e3", false, 0},      {L"+1", false, 0},     {L"", false, 0},     {L"1.2.3", false, 0},
      {L"1,5", false, 0},      {L"- 1", false, 0},
  };
  for (const Case& c : cases) {
    double value = 99;
    // The point is the only decimal separator taken, and neither exponents nor a second point are
    // accepted, so "1e3" and "1.2.3" both fail as a whole.
    EXPECT_EQ(WStringToDouble(c.text, value), c.ok);
    EXPECT_DOUBLE_EQ(value, c.value);
  }
}

TEST(StringUtil, FormatThousands) {
  struct Case {
    int value;
    const wchar_t* text;
  } cases[] = {
      {1234567, L"1,234,567"}, {999, L"999"}, {1000, L"1,000"}, {0, L"0"},
      {100000, L"100,000"},    {INT_MAX, L"2,147,483,647"},     {-5, L""}, {INT_MIN, L""},
  };
  // A negative number gives an empty text, so the missing positive counterpart of INT_MIN never
  // matters.
  for (const Case& c : cases) EXPECT_EQ(FormatThousands(c.value), c.text) << c.value;
}

// A '&' opens a name that ends at the next ';'. An unknown name is replaced, semicolon included,
// by a single '&', so "&foo;" shrinks to "&" and does not stay as written.
TEST(StringUtil, DecodeXMLEntities) {
  struct Case {
    const wchar_t* in;
    const wchar_t* out;
  } cases[] = {
      {L"a &lt;b&gt; &foo; &", L"a <b> & &"},
      {L"&amp;&quot;&apos;", L"&\"'"},
      {L"x&nbsp;y&cr;z", L"x y\nz"},
      {L"&#65;", L"&"},            // numeric references are not known
      {L"&LT;", L"&"},             // names are case-sensitive
      {L"& and more;", L"&"},      // the name runs to the next ';'
      {L"&amp;lt;", L"&lt;"},      // decoded once
      {L"plain", L"plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeXMLEntities(c.in), c.out);
}

TEST(StringUtil, EncodeXMLEntitiesIsUndoneByDecode) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a<b>&c", "a&lt;b&gt;&amp;c"},
      {"say \"hi\" it's", "say &quot;hi&quot; it&apos;s"},
      {"one\ntwo\r", "one&cr;two\r"},  // only the line feed has an entity
      {"&amp;", "&amp;amp;"},           // an entity in the text stays text
      {"\xC6plain", "\xC6plain"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeXMLEntities(std::string(c.in)), c.out);
    // Where char is signed, the byte 0xC6 widens to a negative value. Both sides of the round trip
    // start from this same string, so the comparison holds either way.
    const std::wstring wide(c.in, c.in + std::char_traits<char>::length(c.in));
    EXPECT_EQ(DecodeXMLEntities(EncodeXMLEntities(wide)), wide) << c.in;
  }
}

TEST(StringUtil, CaseAndTrim) {
  // Only the letters a to z change; the byte 0xE9 passes through whatever the code page would make
  // of it.
  EXPECT_EQ(StringToUpper("abC1\xe9"), "ABC1\xe9");
  EXPECT_EQ(StringToLower("ABc1"), "abc1");
  EXPECT_EQ(WStringToUpper(L"define x"), L"DEFINE X");
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  // With nothing but white space, trimming from both ends must meet at an empty text.
  EXPECT_EQ(Trim(" \t\n "), "");
  EXPECT_EQ(Trim(""), "");
}

TEST(StringUtil, NarrowAndWide) {
  // Widening keeps each byte's value; no code page.
  EXPECT_EQ(StringToWString("a\xe9\xff"), L"a\u00e9\u00ff");
  EXPECT_EQ(ToWideString(std::string("x")), L"x");
  EXPECT_EQ(ToWideString(std::wstring(L"y")), L"y");

  // Narrowing goes into the one code page; what it cannot hold becomes '?', never nothing.
  EXPECT_EQ(WStringToString(L"\u0416\u0443\u043a"), "\xc6\xf3\xea");
  EXPECT_EQ(WStringToString(L"a\u4e2db"), "a?b");
  EXPECT_EQ(ToNarrowString(L"path/file.png"), "path/file.png");
  // Narrow names widened byte by byte come back unchanged (UTF-8 paths on disk).
  const std::string utf8Path = "/home/\xd0\x98\xc3\x98/saves/\xe2\x82\xac.dat";
  EXPECT_EQ(WStringToString(StringToWString(utf8Path)), utf8Path);

  // Long texts are converted whole.
  std::wstring longText(40000, L'\u0416');
  std::string narrow = WStringToString(longText);
  // Each of these characters takes exactly one byte in the code page, so the narrow text is 40000
  // bytes long too.
  EXPECT_EQ(narrow, std::string(40000, '\xc6'));
}

TEST(StringUtil, FormatsTextsOfAnyLength) {
  EXPECT_EQ(StrFormat("%s=%d", "x", 5), "x=5");
  std::string exactly160(160, 'a');
  EXPECT_EQ(StrFormat("%s", exactly160.c_str()), exactly160);
  std::string longer(5000, 'b');
  EXPECT_EQ(StrFormat("<%s>", longer.c_str()), "<" + longer + ">");
  // The longest result is 1 310 720 characters; longer ones are cut.
  std::string cut = StrFormat("%1400000d", 7);
  // The format pads 7 on the left to 1,400,000 characters, so the digit would stand last. After
  // the cut at 1,310,720 only padding is left, which is why the last character is a space.
  EXPECT_EQ(cut.size(), kMaxFormattedLength);
  EXPECT_EQ(cut.back(), ' ');

  EXPECT_EQ(WStrFormat(L"%ls:%d", L"\u0416", 3), L"\u0416:3");
  std::wstring wideLong(1000, L'c');
  EXPECT_EQ(WStrFormat(L"[%ls]", wideLong.c_str()), L"[" + wideLong + L"]");
  std::wstring wideCut = WStrFormat(L"%1400000d", 7);
  EXPECT_EQ(wideCut.size(), kMaxFormattedLength);
}

TEST(SystemInfo, AppDataFolder) {
  EXPECT_FALSE(CheckOSVersion());
  EXPECT_TRUE(IsWindowsVistaOrLater());
  // A folder without a final separator gets a backslash, even when its path uses slashes. One that
  // already ends in either kind of slash is kept, and an empty one stays empty.
  SetCommonAppDataFolder("/home/u/.local/share/greenvale");
  EXPECT_EQ(GetAppDataFolder(), "/home/u/.local/share/greenvale\\");
  SetCommonAppDataFolder("/data/");
  EXPECT_EQ(GetAppDataFolder(), "/data/");
  SetCommonAppDataFolder("C:\\data\\");
  EXPECT_EQ(GetAppDataFolder(), "C:\\data\\");
  SetCommonAppDataFolder("");
  EXPECT_EQ(GetAppDataFolder(), "");
}

TEST(SystemInfo, SeedRandomReseedsTheSharedGenerator) {
  struct Case {
    // The first number goes to SeedRandom, the second seeds a separate generator that must then
    // give the same sequence. They differ only for 0, which stands for the default seed.
    uint32_t seed, same;
  } cases[] = {{12345, 12345}, {0, MTRand::kDefaultSeed}};
  for (const Case& c : cases) {
    MTRand reference(c.same);
    SeedRandom(c.seed);
    // The reference is new in each round, so equal numbers show that the shared generator started
    // over and did not just carry on.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(GlobalMTRand().Next(), reference.Next()) << c.seed;
  }
}
