// Text and number drawing helpers of Widget.
#include <cstdlib>
#include <memory>

#include "engine/gfx/Font.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/TextLayout.h"
#include "engine/widget/Widget.h"

namespace Nimb {

namespace {

// Switches the context's colour escapes on for one call and restores its own setting.
class ColorEscapesOn {
public:
  // The old setting is saved before it is overwritten, and the destructor puts it back even when
  // the drawing call throws. The context must outlive this object.
  explicit ColorEscapesOn(Graphics* g) : mGraphics(g), mOld(g->mWriteColoredString) {
    g->mWriteColoredString = true;
  }
  ~ColorEscapesOn() { mGraphics->mWriteColoredString = mOld; }
  ColorEscapesOn(const ColorEscapesOn&) = delete;
  ColorEscapesOn& operator=(const ColorEscapesOn&) = delete;

private:
  Graphics* mGraphics;
  bool mOld;
};

}  // namespace

// anOffset is the baseline, and the result is the box of the text. With widget width 200, text
// width 80, baseline 50, ascent 12 and height 16, it returns 60, 38, 80, 16. A line wider than the
// widget starts at a negative x. Without a font the measures are 0.
Rect Widget::WriteCenteredLine(Graphics* g, int anOffset, const std::wstring& theLine) {
  Font* font = g->GetFont();
  int lineWidth = font != nullptr ? font->StringWidth(theLine) : 0;
  int left = (width - lineWidth) / 2;
  g->DrawString(theLine, left, anOffset);
  int ascent = font != nullptr ? font->GetAscent() : 0;
  int lineHeight = font != nullptr ? font->GetHeight() : 0;
  return Rect(left, anOffset - ascent, lineWidth, lineHeight);
}

Rect Widget::WriteCenteredLine(Graphics* g, int anOffset, const std::wstring& theLine,
                               const Color& theColor1, const Color& theColor2,
                               const Point& theShadowOffset) {
  Font* font = g->GetFont();
  int lineWidth = font != nullptr ? font->StringWidth(theLine) : 0;
  int left = (width - lineWidth) / 2;
  // The shadow goes first so that the text covers it. The context is left with theColor1 set.
  g->SetColor(theColor2);
  g->DrawString(theLine, left + theShadowOffset.x, anOffset + theShadowOffset.y);
  g->SetColor(theColor1);
  g->DrawString(theLine, left, anOffset);
  int ascent = font != nullptr ? font->GetAscent() : 0;
  int lineHeight = font != nullptr ? font->GetHeight() : 0;
  // The box takes in both text and shadow: an offset of -2,3 moves the left edge by -2, keeps the
  // top, and adds 2 to the width and 3 to the height.
  return Rect(left + std::min(theShadowOffset.x, 0), anOffset - ascent + std::min(theShadowOffset.y, 0),
              lineWidth + std::abs(theShadowOffset.x), lineHeight + std::abs(theShadowOffset.y));
}

int Widget::WriteString(Graphics* g, const std::wstring& theString, int theX, int theY,
                        int theWidth, int theJustification, bool drawString, int theOffset,
                        int theLength) {
  ColorEscapesOn escapes(g);
  // The namespace must be spelled out, as the plain name would find the member functions instead.
  return Nimb::WriteString(g, theString, theX, theY, theWidth, theJustification, drawString,
                           theOffset, theLength, -1);
}

int Widget::WriteWordWrapped(Graphics* g, const Rect& theRect, const std::wstring& theLine,
                             int theLineSpacing, int theJustification) {
  ColorEscapesOn escapes(g);
  return Nimb::WriteWordWrapped(g, theRect, theLine, theLineSpacing, theJustification, nullptr, -1,
                                nullptr);
}

int Widget::GetWordWrappedHeight(Graphics* g, int theWidth, const std::wstring& theLine,
                                 int aLineSpacing) {
  return Nimb::GetWordWrappedHeight(g, theWidth, theLine, aLineSpacing, nullptr);
}

// The strip holds ten equal cells, 0 to 9 from left to right. For 407 the divisor runs 100, 10, 1
// and yields 4, 0, 7. The number must not be negative.
void Widget::WriteNumberFromStrip(Graphics* g, int theNumber, int theX, int theY,
                                  Image* theNumberStrip, int aSpacing) {
  int cellWidth = theNumberStrip->GetWidth() / 10;
  int digits = GetNumDigits(theNumber);
  // A long long, because a ten-digit number takes it to 10,000,000,000 before the first division.
  long long divisor = 1;
  for (int i = 0; i < digits; ++i) divisor *= 10;
  for (int j = 0; j < digits; ++j) {
    divisor /= 10;
    int digit = static_cast<int>((theNumber / divisor) % 10);
    int cellX = theX + j * (aSpacing + cellWidth);
    // Each digit gets its own context, so that its clip does not limit the next one. With cells 20
    // wide, a 7 shifts the strip 140 to the left and the clip shows just that cell.
    std::unique_ptr<Graphics> clipped(g->Create());
    clipped->ClipRect(cellX, theY, cellWidth, theNumberStrip->GetHeight());
    clipped->DrawImage(theNumberStrip, cellX - cellWidth * digit, theY);
  }
}

}  // namespace Nimb
