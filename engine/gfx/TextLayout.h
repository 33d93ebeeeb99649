#pragma once
// Laying out text with a drawing context's font: one line with justification and inline
// colour escapes, the same within a character budget, and blocks wrapped into a rectangle.
//
// Escapes (while the context's mWriteColoredString is on): "^RRGGBB^" switches to that
// colour (the eighth character is consumed whatever it is; the alpha stays), "^oldclr^"
// back to the caller's old colour, "^^" is one caret.
#include <string>

#include "engine/gfx/Rect.h"

namespace Nimb {

class Graphics;

// Lays out characters offset .. offset + length - 1 (a negative length, or one past the
// end, means to the end) on one line at (x, y), y the baseline. Justification 0 centres in
// width, 1 aligns right, anything else left. Draws only when draw is set; returns the
// width. oldColor is 0xAARRGGBB, -1 for the context's colour.
int WriteString(Graphics* g, const std::wstring& text, int x, int y, int width, int justification, bool draw,
                int offset = 0, int length = -1, int oldColor = -1);
// The same within a budget of maxChars characters: -1 (and nothing done) when no character
// of the range is left.
int WriteStringClamped(Graphics* g, const std::wstring& text, int x, int y, int width, int justification,
                       bool draw, int offset, int length, int oldColor, int maxChars);
// Draws the text wrapped into rect's width from its top; returns the block's height.
// lineSpacing -1 is the font's; maxChars below 0 the whole text; lastWidth gives the width
// already used on the first line and receives the last line's width.
int WriteWordWrapped(Graphics* g, const Rect& rect, const std::wstring& text, int lineSpacing = -1,
                     int justification = -1, int* maxWidth = nullptr, int maxChars = -1, int* lastWidth = nullptr);
// The height WriteWordWrapped would return for that width, drawing nothing.
int GetWordWrappedHeight(Graphics* g, int width, const std::wstring& text, int lineSpacing = -1,
                         int* maxWidth = nullptr);

}  // namespace Nimb
