/*
 * Checks the conversions between wide strings and UTF-16, little-endian UTF-16 bytes, Windows-1251
 * and UTF-8, in both directions, including what malformed or unmappable input turns into.
 */
#include <gtest/gtest.h>

#include "platform/Text.h"

using namespace platform;

TEST(Text, Utf16RoundTripIncludingSurrogates) {
  std::wstring text = L"A\u00e9\u0416\U0001F600z";
  std::u16string units = WideToUtf16(text);
  ASSERT_EQ(units.size(), 6u);  // the emoji takes a surrogate pair
  // 0x1F600 less 0x10000 is 0xF600: its top ten bits, 0x3D, add to 0xD800, and its low ten, 0x200,
  // to 0xDC00.
  EXPECT_EQ(units[3], 0xD83D);
  EXPECT_EQ(units[4], 0xDE00);
  EXPECT_EQ(Utf16ToWide(units), text);
}

TEST(Text, LoneSurrogateIsKept) {
  std::u16string units = {0xD800, u'x'};
  std::wstring wide = Utf16ToWide(units);
  ASSERT_EQ(wide.size(), 2u);
  EXPECT_EQ(static_cast<uint32_t>(wide[0]), 0xD800u);
}

TEST(Text, Utf16LeBytes) {
  std::string bytes = WideToUtf16LeBytes(L"A\u0416");
  // The explicit length keeps the zero high byte of 'A', where a plain C string would end.
  EXPECT_EQ(bytes, std::string("A\0\x16\x04", 4));
  EXPECT_EQ(Utf16LeBytesToWide(bytes + "X"), L"A\u0416");  // odd tail byte ignored
}

TEST(Text, CodePageIsWindows1251) {
  struct Case {
    unsigned char byte;
    wchar_t wide;
  } cases[] = {{0x41, L'A'}, {0xC0, L'\u0410'}, {0xFF, L'\u044F'}, {0xA8, L'\u0401'},
               {0x88, L'\u20AC'}, {0xB9, L'\u2116'}};
  for (const Case& c : cases) {
    std::string narrow(1, static_cast<char>(c.byte));
    EXPECT_EQ(CodePageToWide(narrow), std::wstring(1, c.wide)) << int(c.byte);
    EXPECT_EQ(WideToCodePage(std::wstring(1, c.wide)), narrow) << int(c.byte);
  }
}

TEST(Text, CodePageUnmappableBecomesQuestionMark) {
  EXPECT_EQ(WideToCodePage(L"a\u00e9\u4e2db"), "a??b");
  // 0x98 is the one byte Windows-1251 leaves unassigned.
  EXPECT_EQ(CodePageToWide(std::string("\x98", 1)), L"?");
}

TEST(Text, Utf8) {
  std::wstring text = L"x\u00e9\u0416\U0001F600";
  std::string utf8 = WideToUtf8(text);
  EXPECT_EQ(utf8, "x\xC3\xA9\xD0\x96\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8ToWide(utf8), text);
  // Overlong, truncated and stray continuation bytes decode as U+FFFD.
  EXPECT_EQ(Utf8ToWide("\xC0\xAF"), L"\uFFFD\uFFFD");
  // E2 opens a three-byte sequence that ends early; each of its two bytes gives its own U+FFFD,
  // not one for the pair.
  EXPECT_EQ(Utf8ToWide("a\xE2\x82"), L"a\uFFFD\uFFFD");
  EXPECT_EQ(Utf8ToWide("\x80"), L"\uFFFD");
}
