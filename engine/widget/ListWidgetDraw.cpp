// The look of ListWidget: background, visible lines with selection and hover, outline.
#include <algorithm>
#include <memory>

#include "engine/gfx/Font.h"
#include "engine/gfx/Graphics.h"
#include "engine/widget/ListWidget.h"

namespace Nimb {

void ListWidget::Draw(Graphics* g) {
  int w = width;
  int h = height;
  g->SetColor(GetColor(COLOR_BKG));
  g->FillRect(0, 0, w, h);

  if (font != nullptr) {
    int lineHeight = GetLineHeight();
    // Centres the text in a row taller than the font: a row of 20 with a font height of 14 shifts
    // it down by 3.
    int dy = itemHeight != -1 ? (itemHeight - font->GetHeight()) / 2 : 0;
    std::unique_ptr<Graphics> text(g->Create());
    text->ClipRect(4, 4, w - 8, h - 8);
    text->SetFont(font);
    // A second context, because the selection bar runs the full width while the text keeps a 4
    // pixel border at the sides as well.
    std::unique_ptr<Graphics> selection(g->Create());
    selection->ClipRect(0, 4, w, h - 8);

    int count = static_cast<int>(lines.size());
    int first = static_cast<int>(position);
    // One row beyond the page is included for a partly scrolled view. With position 2.5 and page
    // 6, rows 2 to 9 are drawn; at 15 pixels a line, row 2 starts at y -3 and the clip cuts its
    // top.
    int last = std::min(static_cast<int>(position) + static_cast<int>(pageSize) + 1, count - 1);
    for (int i = std::max(first, 0); i <= last; ++i) {
      int y = static_cast<int>((i - position) * lineHeight) + 4;
      if (i == selectIdx || (i == hiliteIdx && drawSelectWhenHilited)) {
        selection->SetColor(GetColor(COLOR_SELECT));
        selection->FillRect(0, y, w, lineHeight);
      }
      // Hover wins over selection, and selection over the line's own colour.
      if (i == hiliteIdx)
        text->SetColor(GetColor(COLOR_HILITE));
      else if (i == selectIdx && colors.size() > COLOR_SELECT_TEXT)
        text->SetColor(GetColor(COLOR_SELECT_TEXT));
      else if (i < static_cast<int>(lineColors.size()))
        text->SetColor(lineColors[i]);
      int x = 4;
      if (justify == JUSTIFY_CENTER)
        x = (w - font->StringWidth(lines[i])) / 2;
      else if (justify != JUSTIFY_LEFT)
        x = w - font->StringWidth(lines[i]) - 4;
      text->DrawString(lines[i], x, font->GetAscent() + y + dy);
    }
  }

  if (drawOutline) {
    g->SetColor(GetColor(COLOR_OUTLINE));
    g->DrawRect(0, 0, w - 1, h - 1);
  }
}

}  // namespace Nimb
