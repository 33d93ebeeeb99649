/*
 * Checks text layout against a fake font whose widths are simple enough to add up by hand. Each
 * test builds a fresh Context, passes text to a write or measure function, and compares the
 * returned width or height with the draws the font recorded. The font paints nothing, so the text,
 * position and colour of its calls are the evidence, not pixels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/Font.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/TextLayout.h"

using namespace Nimb;

namespace {

// Widths: 'i' 1, ' ' 5, '^' 6, everything else 10. Ascent 8, height 10, line spacing 12.
class FixedFont : public Font {
 public:
  struct Call {
    std::wstring text;
    int x, y;
    Color color;
  };
  FixedFont() {
    mAscent = 8;
    mHeight = 10;
    mLineSpacingOffset = 2;
  }
  int StringWidth(const std::wstring& text) override {
    int w = 0;
    // A caret is narrower than a letter so that sums tell them apart: "a^^b" is 10 + 6 + 10 = 26
    // with one caret, 32 if both counted.
    for (wchar_t c : text) w += c == L'i' ? 1 : c == L' ' ? 5 : c == L'^' ? 6 : 10;
    return w;
  }
  void DrawString(Graphics*, int x, int y, const std::wstring& text, const Color& color, const Rect&) override {
    calls.push_back({text, x, y, color});
  }
  Font* Duplicate() override { return new FixedFont(*this); }
  std::vector<Call> calls;
};

// Members are built in this order, so image and font must stay above g, which takes the image when
// constructed.
struct Context {
  MemoryImage image;
  FixedFont font;
  Graphics g;
  Context() : g(Prepared(&image)) {
    g.SetFont(&font);
    g.SetColor(Color(10, 20, 30, 200));
  }
  static Image* Prepared(MemoryImage* image) {
    image->Create(200, 100);
    return image;
  }
  std::vector<std::wstring> Texts() const {
    std::vector<std::wstring> out;
    // The layout also issues draws without text, such as the piece before an escape that opens the
    // string; those are skipped.
    for (const auto& c : font.calls)
      if (!c.text.empty()) out.push_back(c.text);
    return out;
  }
};

}  // namespace

TEST(TextLayout, CaretPairsAndColourEscapes) {
  Context c;
  EXPECT_EQ(WriteString(&c.g, L"a^^b", 0, 0, 0, -1, true), 26);
  EXPECT_EQ(c.Texts(), std::vector<std::wstring>{L"a^b"});

  Context d;
  EXPECT_EQ(WriteString(&d.g, L"ab^FF0000^cd", 5, 7, 0, -1, true), 40);
  ASSERT_EQ(d.font.calls.size(), 2u);
  EXPECT_EQ(d.font.calls[0].text, L"ab");
  EXPECT_EQ(d.font.calls[0].color, Color(10, 20, 30, 200));
  EXPECT_EQ(d.font.calls[1].text, L"cd");
  // "ab" starts at 5 and is 20 wide; the escape adds nothing. Its six digits carry no alpha, so
  // 200 stays from the colour set before.
  EXPECT_EQ(d.font.calls[1].x, 25);
  EXPECT_EQ(d.font.calls[1].color, Color(255, 0, 0, 200));
  EXPECT_EQ(d.g.GetColor(), Color(255, 0, 0, 200));  // stays set after the call
}

TEST(TextLayout, ShortEscapesAndOddDigits) {
  Context c;
  // Without its closing caret an escape swallows the rest of the text, which is neither drawn nor
  // measured.
  EXPECT_EQ(WriteString(&c.g, L"ab^FF00", 0, 0, 0, -1, true), 20);
  EXPECT_EQ(c.Texts(), std::vector<std::wstring>{L"ab"});

  Context d;
  WriteString(&d.g, L"^zz0000^x", 0, 0, 0, -1, true);
  EXPECT_EQ(d.font.calls.back().text, L"x");
  EXPECT_EQ(d.font.calls.back().color, Color(0, 0, 0, 200));

  Context e;
  WriteString(&e.g, L"^oldclr^x^olive1^y", 0, 0, 0, -1, true, 0, -1, 0x00123456);
  // The first of the three calls is the empty piece before the opening escape, so x is call 1 and
  // y call 2.
  ASSERT_EQ(e.font.calls.size(), 3u);
  EXPECT_EQ(e.font.calls[1].color, Color(0x12, 0x34, 0x56, 200));
  EXPECT_EQ(e.font.calls[2].color, Color(0, 0, 0, 200));  // an o that is not oldclr: black

  Context f;
  f.g.mWriteColoredString = false;
  EXPECT_EQ(WriteString(&f.g, L"^FF0000^", 0, 0, 0, -1, true), 6 + 60 + 6);
  EXPECT_EQ(f.Texts(), std::vector<std::wstring>{L"^FF0000^"});
}

TEST(TextLayout, ClampedAndJustified) {
  Context c;
  // The final 8 is an end index into the whole string, not a length: from offset 5 it leaves
  // characters 5 to 7.
  WriteStringClamped(&c.g, L"0123456789abcdef", 0, 0, 0, -1, true, 5, 10, -1, 8);
  EXPECT_EQ(c.Texts(), std::vector<std::wstring>{L"567"});
  EXPECT_EQ(WriteStringClamped(&c.g, L"0123456789abcdef", 0, 0, 0, -1, true, 5, 10, -1, 5), -1);

  Context d;
  // Centred, the spare 100 - 41 = 59 is halved and rounded down to 29; right-aligned, all 59 go in
  // front.
  WriteString(&d.g, L"wwwwi", 10, 0, 100, 0, true);  // 41 wide
  EXPECT_EQ(d.font.calls.back().x, 10 + 29);
  WriteString(&d.g, L"wwwwi", 10, 0, 100, 1, true);
  EXPECT_EQ(d.font.calls.back().x, 10 + 59);
}

TEST(TextLayout, LongWordsBreakBetweenCharacters) {
  Context c;
  int widest = 0;
  // A third w would reach 30 in a width of 25. Three lines make two steps of 12 plus the height
  // 10, so 34.
  EXPECT_EQ(WriteWordWrapped(&c.g, Rect(3, 4, 25, 0), L"wwwww", -1, -1, &widest), 34);
  EXPECT_EQ(c.Texts(), (std::vector<std::wstring>{L"ww", L"ww", L"w"}));
  EXPECT_EQ(c.font.calls[0].y, 4 + 8);
  EXPECT_EQ(c.font.calls[1].y, 4 + 20);
  EXPECT_EQ(c.font.calls[2].y, 4 + 32);
  EXPECT_EQ(c.font.calls[0].x, 3);
  EXPECT_EQ(widest, 20);
  // A single character wider than the rectangle still gets its own line.
  Context d;
  WriteWordWrapped(&d.g, Rect(0, 0, 5, 0), L"ww");
  EXPECT_EQ(d.Texts(), (std::vector<std::wstring>{L"w", L"w"}));
}

TEST(TextLayout, LineFeedsAndSpaces) {
  Context c;
  int last = 0;
  // The closing line feed opens an empty third line: it counts in the height, and its width 0 is
  // the last width.
  EXPECT_EQ(WriteWordWrapped(&c.g, Rect(0, 0, 25, 0), L"ab\ncd\n", -1, -1, nullptr, -1, &last), 34);
  EXPECT_EQ(c.Texts(), (std::vector<std::wstring>{L"ab", L"cd"}));
  EXPECT_EQ(last, 0);

  Context d;
  int widest = 0;
  WriteWordWrapped(&d.g, Rect(0, 0, 25, 0), L"ww   ww", -1, -1, &widest);
  EXPECT_EQ(d.Texts(), (std::vector<std::wstring>{L"ww ", L"ww"}));
  EXPECT_EQ(widest, 30);  // counts the character that overflowed
  EXPECT_EQ(d.g.GetColor(), Color(10, 20, 30, 200));

  Context e;
  WriteWordWrapped(&e.g, Rect(0, 0, 100, 0), L"a\n  b");
  EXPECT_EQ(e.Texts(), (std::vector<std::wstring>{L"a", L"  b"}));  // kept after a line feed
}

TEST(TextLayout, HeightWithoutDrawing) {
  Context c;
  int widest = 0;
  EXPECT_EQ(GetWordWrappedHeight(&c.g, 25, L"wwwww", -1, &widest), 34);
  EXPECT_EQ(widest, 20);
  EXPECT_TRUE(c.Texts().empty());
  EXPECT_EQ(GetWordWrappedHeight(&c.g, 100, L"one", 20), 10);  // 2 + 8 + 20 - 20
}
