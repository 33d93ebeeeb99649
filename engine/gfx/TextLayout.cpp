/*
 * Lays out text in two layers: a single-line writer that splits its range into runs at colour
 * escapes, and a wrapping pass that finds line breaks and hands each line to that writer through a
 * character budget. Drawing and measuring share the same code, told apart by a flag. The
 * single-line writer leaves the context in the last escape's colour, so a colour carries on into
 * the next wrapped line; the wrapping pass puts the caller's colour back at the end.
 */
#include "engine/gfx/TextLayout.h"

#include <algorithm>

#include "engine/gfx/Font.h"
#include "engine/gfx/Graphics.h"

namespace Nimb {

namespace {

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  return 0;  // any other character counts as 0
}

// The colour an escape at text[at] (the caret) selects, with the alpha of current.
Color EscapeColor(const std::wstring& text, size_t at, int oldColor, const Color& current) {
  // The caller has made sure that eight characters are there from the caret on. Black is what
  // remains for a word that starts with 'o' but is not "oldclr".
  int rgb = 0;
  if (text[at + 1] == L'o') {
    if (text.compare(at + 1, 6, L"oldclr") == 0) rgb = oldColor & 0xFFFFFF;
  } else {
    // Each digit shifts the earlier ones up four bits: "FF8000" becomes 0xFF8000, that is red 255,
    // green 128, blue 0.
    for (int i = 1; i <= 6; ++i) rgb = (rgb << 4) | HexDigit(text[at + i]);
  }
  return Color((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, current.alpha);
}

int WriteStringImpl(Graphics* g, const std::wstring& text, int x, int y, int width, int justification, bool draw,
                    int offset, int length, int oldColor, bool escapes) {
  Font* font = g->GetFont();
  if (!font) return 0;
  // Settled before any escape changes the context's colour, so that "^oldclr^" returns to the
  // colour in force at the start.
  if (oldColor == -1) oldColor = g->GetColor().ToInt();
  if (draw && (justification == 0 || justification == 1)) {
    // The measuring call passes justification -1 and no drawing, so it does not recurse again. For
    // a width of 200 and text of 80, centring moves x by 60 and right alignment by 120.
    int measured = WriteStringImpl(g, text, x, y, width, -1, false, offset, length, oldColor, escapes);
    x += justification == 0 ? (width - measured) / 2 : width - measured;
  }
  const int size = static_cast<int>(text.size());
  const int end = (length < 0 || offset + length > size) ? size : offset + length;
  std::wstring run;
  int pen = 0;
  int i = std::max(offset, 0);
  while (i < end) {
    wchar_t c = text[i];
    if (c == L'^' && escapes) {
      if (i + 1 < end && text[i + 1] == L'^') {
        run += L'^';
        i += 2;
        continue;
      }
      // An escape is eight characters long, so the last place one can start is end - 8.
      if (i > end - 8) break;  // too short for an escape: the rest is dropped
      Color next = EscapeColor(text, static_cast<size_t>(i), oldColor, g->GetColor());
      if (draw) {
        // The run collected so far belongs to the old colour and has to be drawn before the
        // switch.
        g->DrawString(run, x + pen, y);
        g->SetColor(next);
      }
      // The pen advances even when nothing is drawn, which keeps the measured width equal to the
      // drawn one.
      pen += font->StringWidth(run);
      run.clear();
      i += 8;
      continue;
    }
    run += c;
    ++i;
  }
  if (draw) g->DrawString(run, x + pen, y);
  return pen + font->StringWidth(run);
}

int WriteStringClampedImpl(Graphics* g, const std::wstring& text, int x, int y, int width, int justification,
                           bool draw, int offset, int length, int oldColor, int maxChars, bool escapes) {
  // The budget counts positions from the start of the whole text, escapes included. With maxChars
  // 10, a range of 5 from offset 8 is cut to 2, and a range starting at 10 gives -1.
  if (maxChars >= 0 && offset + length > maxChars) {
    length = maxChars - offset;
    if (length <= 0) return -1;
  }
  return WriteStringImpl(g, text, x, y, width, justification, draw, offset, length, oldColor, escapes);
}

// Kept whole: one pass over the text carries the line's start, its last space, its width,
// the first line's indent and the baseline through every branch (escape, space, line feed,
// a line full with or without a space to break at); steps apart would pass all of it around.
int WriteWordWrappedImpl(Graphics* g, const Rect& rect, const std::wstring& text, int lineSpacing,
                         int justification, int* maxWidth, int maxChars, int* lastWidth, bool draw, bool escapes) {
  Font* font = g->GetFont();
  if (!font) return 0;
  const Color saved = g->GetColor();
  int oldColor = saved.ToInt();
  // Opaque white must not read as -1 (the "current colour" marker).
  if (saved.alpha == 255) oldColor &= 0x00FFFFFF;
  int lineY = font->GetAscent() - font->GetAscentPadding();
  if (lineSpacing == -1) lineSpacing = font->GetLineSpacing();

  const int size = static_cast<int>(text.size());
  int pos = 0, lineStart = 0, lineWidth = 0, spacePos = -1, widest = 0, indent = 0;
  wchar_t prev = 0, last = 0;
  // The first line starts after text already written, so that width counts as used and also shifts
  // where the line is drawn.
  if (lastWidth) indent = lineWidth = *lastWidth;
  while (pos < size) {
    wchar_t c = text[pos];
    last = c;
    if (c == L'^' && escapes && pos + 1 < size) {
      if (text[pos + 1] != L'^') {
        pos += 8;  // an escape takes no room
        continue;
      }
      ++pos;  // the pair is measured as one caret
    }
    bool lineFeed = false;
    if (c == L' ') {
      spacePos = pos;
    } else if (c == L'\n') {
      // A line feed is handled as an overfull line whose break point is the line feed itself, so
      // the code below ends the line there.
      lineWidth = rect.width + 1;
      spacePos = pos;
      ++pos;
      lineFeed = true;
    }
    lineWidth += font->CharWidthKern(c, prev);
    prev = c;
    if (lineWidth > rect.width) {
      int width;
      if (spacePos == -1) {
        // Without this step a rectangle narrower than one character would never advance.
        if (pos <= lineStart) ++pos;  // a line holds at least one character
        width = WriteStringClampedImpl(g, text, rect.x + indent, rect.y + lineY, rect.width, justification, draw,
                                       lineStart, pos - lineStart, oldColor, maxChars, escapes);
        // The budget is used up. lineStart stays put, so the closing call after the loop gets -1
        // as well and adds no height.
        if (width == -1) break;
        if (maxWidth) *maxWidth = std::max(*maxWidth, width);
        if (lastWidth) *lastWidth = width;
      } else {
        const int baseline = static_cast<int>(static_cast<float>(rect.y + lineY) + g->mTransY);
        const Rect& clip = g->mClipRect;
        // Lines outside the clip are not written but still count towards the height. The extra
        // lineSpacing keeps a line whose baseline is below the clip while its letters may reach
        // into it: clip top 100, height 50 and spacing 20 accept baselines 100 to 169.
        if (baseline >= clip.y && baseline < clip.y + clip.height + lineSpacing) {
          if (WriteStringClampedImpl(g, text, rect.x + indent, rect.y + lineY, rect.width, justification, draw,
                                     lineStart, spacePos - lineStart, oldColor, maxChars, escapes) == -1)
            break;
        }
        width = lineWidth + indent;
        pos = spacePos + 1;
        // Spaces after a wrapped break are swallowed; those after a line feed stay as the next
        // line's indent.
        if (!lineFeed)
          while (pos < size && text[pos] == L' ') ++pos;
      }
      widest = std::max(widest, width);
      lineStart = pos;
      spacePos = -1;
      lineWidth = 0;
      prev = 0;
      indent = 0;
      lineY += lineSpacing;
    } else if (!lineFeed) {
      ++pos;
    }
  }
  if (lineStart < size) {
    int width = WriteStringClampedImpl(g, text, rect.x + indent, rect.y + lineY, rect.width, justification, draw,
                                       lineStart, size - lineStart, oldColor, maxChars, escapes);
    if (width >= 0) {
      widest = std::max(widest, width);
      if (lastWidth) *lastWidth = width;
      lineY += lineSpacing;
    }
  } else if (last == L'\n') {
    lineY += lineSpacing;
    if (lastWidth) *lastWidth = 0;
  }
  g->SetColor(saved);
  if (maxWidth) *maxWidth = widest;
  // lineY is already one line past the last baseline. With a first baseline of 12, spacing 20 and
  // descent 4, one line gives 4 + 32 - 20 = 16.
  return font->GetDescent() + lineY - lineSpacing;
}

}  // namespace

int WriteString(Graphics* g, const std::wstring& text, int x, int y, int width, int justification, bool draw,
                int offset, int length, int oldColor) {
  return WriteStringImpl(g, text, x, y, width, justification, draw, offset, length, oldColor,
                         g->mWriteColoredString);
}

int WriteStringClamped(Graphics* g, const std::wstring& text, int x, int y, int width, int justification,
                       bool draw, int offset, int length, int oldColor, int maxChars) {
  return WriteStringClampedImpl(g, text, x, y, width, justification, draw, offset, length, oldColor, maxChars,
                                g->mWriteColoredString);
}

int WriteWordWrapped(Graphics* g, const Rect& rect, const std::wstring& text, int lineSpacing, int justification,
                     int* maxWidth, int maxChars, int* lastWidth) {
  return WriteWordWrappedImpl(g, rect, text, lineSpacing, justification, maxWidth, maxChars, lastWidth, true,
                              g->mWriteColoredString);
}

// The rectangle's height can be 0 because wrapping reads only its position and width.
int GetWordWrappedHeight(Graphics* g, int width, const std::wstring& text, int lineSpacing, int* maxWidth) {
  // Measured without drawing, escapes honoured whatever the context says.
  return WriteWordWrappedImpl(g, Rect(0, 0, width, 0), text, lineSpacing, -1, maxWidth, -1, nullptr, false, true);
}

}  // namespace Nimb
