// Layout and drawing of the multi-line text spot against a fixed-width font (10 pixels a
// character, 12 high, ascent 9, line spacing offset 3).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lumora/gui/TextSpot.h"
#include "engine/gfx/Graphics.h"
#include "text_test_font.h"

namespace {

using namespace zorel::lumora;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

std::vector<std::wstring> lines(TextSpot& spot) {
  std::vector<std::wstring> out;
  for (int i = 0; i < spot.line_count(); ++i) out.push_back(spot.line_text(i));
  return out;
}

struct Fixture {
  gui_test::FixedFont font;
  TextSpot spot;
  Nimb::Graphics g;
  Fixture(int width, const std::wstring& text) {
    spot.set_font(&font);
    spot.set_rect(Nimb::Rect(0, 0, width, 100));
    spot.set_text(text);
  }
};

TEST(TextSpotTest, LayoutTable) {
  using Lines = std::vector<std::wstring>;
  struct Case {
    const wchar_t* text;
    int width;
    bool break_words;
    Lines expected;
  } cases[] = {
      {L"ab\\ncd", 100, true, {L"ab", L"cd"}},                   // the escape is a line end
      {L"a\\tb", 100, true, {L"a    b"}},                        // a tab is four spaces
      {L"say &quot;hi&quot;", 200, true, {L"say \"hi\""}},       // a quote entity
      {L"abc def", 70, true, {L"abc def"}},                      // exactly the width fits
      {L"abc def", 69, true, {L"abc", L"def"}},                  // one short: breaks at the space
      {L"abcdefgh", 50, true, {L"abcde", L"fgh"}},               // split where it overflows
      {L"abcdefgh", 50, false, {L"abcdefgh"}},                   // or runs past the edge
      {L"ab\n", 100, true, {L"ab"}},                             // a trailing line end adds nothing
      {L"ab\n\ncd", 100, true, {L"ab", L"", L"cd"}},             // two in a row: an empty line
      {L"aaaa bbbb cccc", 90, true, {L"aaaa bbbb", L"cccc"}},    // the breaking space is on no line
      // A path wider than the line breaks after a folder separator, which stays on its line.
      {L"ab/cdef/gh", 50, true, {L"ab/", L"cdef/", L"gh"}},
      {L"ab\\cdef\\gh", 50, true, {L"ab\\", L"cdef\\", L"gh"}},
      {L"abcd/efghi", 50, true, {L"abcd/", L"efghi"}},            // the separator exactly at the edge
      {L"abc/defghi", 50, true, {L"abc/", L"defgh", L"i"}},       // a part wider than the line splits
      {L"/abcdefgh", 50, true, {L"/abcd", L"efgh"}},              // a lone leading separator is no break
      {L"a b/cdef", 50, true, {L"a", L"b/", L"cdef"}},            // a space first, then the separator
      {L"ab/cdefgh", 50, false, {L"ab/cdefgh"}},                  // without word breaks it runs on
      {L"see /home/ann/autosave.game", 100, true, {L"see", L"/home/ann/", L"autosave.g", L"ame"}},
  };
  for (const Case& c : cases) {
    Fixture f(c.width, c.text);
    f.spot.set_word_wrap(c.break_words);
    EXPECT_EQ(lines(f.spot), c.expected) << std::string(c.text, c.text + wcslen(c.text)) << " in " << c.width;
  }
}

TEST(TextSpotTest, BlockSizeAndLineQueries) {
  Fixture f(69, L"abc def");
  EXPECT_EQ(f.spot.text_size(), Dimensions2I(30, 27)) << "two lines: 2 x (12 + 3) - 3";
  EXPECT_EQ(f.spot.line_text(2), L"");
  EXPECT_EQ(f.spot.line_offset(5), Point2I(0, 0));
  f.spot.adjust_dimensions();
  EXPECT_EQ(f.spot.dimensions(), Dimensions2I(30, 27));
  EXPECT_EQ(lines(f.spot), (std::vector<std::wstring>{L"abc", L"def"}));
}

TEST(TextSpotTest, ParagraphOffsetIndentsParagraphsButNotWrappedLines) {
  Fixture f(100, L"a\nb");
  f.spot.set_first_line_offset(Point2I(20, 8));
  f.spot.set_rect(Nimb::Rect(0, 0, 101, 100));  // a new size lays out again
  EXPECT_EQ(f.spot.line_offset(0), Point2I(20, 0));
  EXPECT_EQ(f.spot.line_offset(1), Point2I(20, 8));
  f.spot.draw(&f.g);
  ASSERT_EQ(f.font.drawn.size(), 2u);
  EXPECT_EQ(f.font.drawn[0].x, 20);
  EXPECT_EQ(f.font.drawn[0].y, 9);
  EXPECT_EQ(f.font.drawn[1].x, 20);
  EXPECT_EQ(f.font.drawn[1].y, 9 + 15 + 8);

  Fixture wrap(60, L"aaaa bbbb");
  wrap.spot.set_first_line_offset(Point2I(20, 8));
  wrap.spot.set_rect(Nimb::Rect(0, 0, 60, 99));
  EXPECT_EQ(lines(wrap.spot), (std::vector<std::wstring>{L"aaaa", L"bbbb"}));
  EXPECT_EQ(wrap.spot.line_offset(1), Point2I(0, 0));

  // The offset alone does not lay out again; a new size does.
  wrap.spot.set_first_line_offset(Point2I(0, 0));
  EXPECT_EQ(wrap.spot.line_offset(0), Point2I(20, 0));
  wrap.spot.set_dimensions(Dimensions2I(200, 99));
  EXPECT_EQ(lines(wrap.spot), (std::vector<std::wstring>{L"aaaa bbbb"}));
}

TEST(TextSpotTest, VisibleAndFadingCharacters) {
  struct Case {
    int visible, fading;
    std::vector<std::wstring> full, faded;
  } cases[] = {
      {5, 3, {L"abcde"}, {L" fg"}},
      {0, 3, {}, {L"abc"}},
      {0, 0, {}, {}},
      {11, 4, {L"abcde fghij"}, {}},
      {7, 100, {L"abcde f"}, {L"ghij"}},
  };
  for (const Case& c : cases) {
    Fixture f(200, L"abcde fghij");
    f.spot.set_color(Nimb::Color(10, 20, 30, 255));
    f.spot.set_visible_chars(c.visible);
    f.spot.set_fading_chars(c.fading, 0.5f);
    f.spot.draw(&f.g);
    std::vector<std::wstring> full, faded;
    for (const gui_test::DrawnString& d : f.font.drawn) {
      if (d.color.alpha == 255) {
        full.push_back(d.text);
        EXPECT_EQ(d.x, 0);
      } else {
        EXPECT_EQ(d.color, Nimb::Color(10, 20, 30, 127));
        EXPECT_EQ(d.x, 10 * c.visible) << "the faded part follows the full one";
        faded.push_back(d.text);
      }
    }
    EXPECT_EQ(full, c.full) << c.visible << "/" << c.fading;
    EXPECT_EQ(faded, c.faded) << c.visible << "/" << c.fading;
  }
}

TEST(TextSpotTest, SettingTextShowsAllOfItAndTellsTheOwner) {
  Fixture f(200, L"");
  int told = 0;
  f.spot.set_on_text_changed([&] { ++told; });
  f.spot.draw(&f.g);
  EXPECT_TRUE(f.font.drawn.empty());
  f.spot.set_text(L"x\\ny");
  EXPECT_EQ(f.spot.visible_chars(), 4) << "the length before the escapes were replaced";
  f.spot.set_text(L"x\\ny");  // compared with the replaced text: set again
  f.spot.set_text(L"x\ny");   // equal to the stored text: nothing
  EXPECT_EQ(told, 2);
}

TEST(TextSpotTest, AlignmentsAndClip) {
  struct Case {
    int line, hor, ver;
    int x, y;
  } cases[] = {
      {0, 0, 0, 5, 7 + 9},
      {1, 0, 0, 5 + 35, 7 + 9},
      {2, 0, 0, 5 + 70, 7 + 9},
      {0, 1, 0, 5 + 35, 7 + 9},
      {0, 2, 0, 5 + 70, 7 + 9},
      {0, 0, 1, 5, 7 + 9 + (40 - 12) / 2},
      {0, 0, 2, 5, 7 + 9 + 40 - 12},
  };
  for (const Case& c : cases) {
    Fixture f(100, L"abc");
    f.spot.set_rect(Nimb::Rect(5, 7, 100, 40));
    f.spot.set_align(c.line);
    f.spot.set_rect_alignment_hor(c.hor);
    f.spot.set_rect_alignment_ver(c.ver);
    f.g.Translate(3, 4);
    f.spot.draw(&f.g);
    ASSERT_EQ(f.font.drawn.size(), 1u);
    EXPECT_EQ(f.font.drawn[0].x, c.x) << c.line << c.hor << c.ver;
    EXPECT_EQ(f.font.drawn[0].y, c.y) << c.line << c.hor << c.ver;
    EXPECT_EQ(f.font.drawn[0].clip, Nimb::Rect(8, 11, 101, 41));
  }
}

}  // namespace
