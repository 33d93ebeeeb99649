// The look of EditWidget: background, text, selection and cursor, outline.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/gfx/Font.h"
#include "engine/gfx/Graphics.h"
#include "engine/widget/EditWidget.h"

namespace Nimb {

// Draws the field in two passes over the same text: first all of it in the normal colour, then
// again clipped to the selection or the cursor in the highlight colours. This recolours part of a
// character without splitting the string. Each pass clips its own copy of the graphics, so the
// outline can still be drawn through g.
void EditWidget::Draw(Graphics* g) {
  Font* f = GetFont();
  int w = width;
  int h = height;
  const std::wstring& shown = GetDisplayString();
  g->SetColor(GetColor(COLOR_BKG));
  g->FillRect(0, 0, w, h);
  if (f == nullptr) return;

  int fontHeight = f->GetHeight();
  int textY = (h - fontHeight) / 2 + f->GetAscent();
  bool showSelection = hasFocus || drawSelOverride;
  std::wstring visibleText = shown.substr(std::min<size_t>(std::max(leftPos, 0), shown.size()));
  bool hasSelection = hilitePos != -1 && hilitePos != cursorPos;

  for (int pass = 0; pass < 2; ++pass) {
    std::unique_ptr<Graphics> copy(g->Create());
    copy->SetFont(f);
    if (pass == 0) {
      copy->ClipRect(4, 0, w - 8, h);
      copy->SetColor(GetColor(COLOR_TEXT));
    } else {
      int leftWidth = GetDisplayWidth(leftPos);
      int cursorX = GetDisplayWidth(cursorPos) - leftWidth;
      // Without a selection the second pass covers a cursor two pixels wide.
      int hiliteX = hasSelection ? GetDisplayWidth(hilitePos) - leftWidth : cursorX + 2;
      // A hidden cursor collapses to nothing; a selection stays shown.
      if (!showingCursor) cursorX += 2;
      // A selection end scrolled out of view stops at the edge of the text area.
      cursorX = std::clamp(cursorX, 0, std::max(w - 8, 0));
      hiliteX = std::clamp(hiliteX, 0, std::max(w - 8, 0));
      // A cursor at 30 gives a strip from 34 to 36, as the text starts 4 pixels in.
      copy->ClipRect(std::min(cursorX, hiliteX) + 4, (h - fontHeight) / 2,
                     std::abs(hiliteX - cursorX), fontHeight);
      if (showSelection) {
        copy->SetColor(GetColor(COLOR_HILITE));
        copy->FillRect(0, 0, w, h);
      }
      // Without focus or override this repeats the normal colour, so neither cursor nor selection
      // shows.
      copy->SetColor(GetColor(showSelection ? COLOR_HILITE_TEXT : COLOR_TEXT));
    }
    copy->DrawString(visibleText, 4, textY);
  }

  g->SetColor(GetColor(COLOR_OUTLINE));
  g->DrawRect(0, 0, w - 1, h - 1);
}

}  // namespace Nimb
