/*
 * Keeps the lines of a scrolling list, and of a table made from linked lists, in step. Methods
 * that add, remove, recolour, select or sort walk GetColumns() and apply the same row change to
 * each linked column, so a row index means the same row across the table. The scroll bar gets the
 * line count as its maximum and the visible line count as its page, and answers through
 * ScrollPosition. Mouse moves set hiliteIdx, which a later click reports to the listener.
 */
#include "engine/widget/ListWidget.h"

#include <algorithm>

#include "engine/gfx/Font.h"
#include "engine/widget/ListListener.h"
#include "engine/widget/ScrollbarWidget.h"
#include "engine/widget/WidgetHost.h"
#include "engine/widget/WidgetManager.h"

namespace Nimb {

// The row height is taken from the font once, here. Without a font it stays -1, and GetLineHeight
// then asks whatever font is set later.
ListWidget::ListWidget(int theId, Font* theFont, ListListener* theListListener)
    : id(theId),
      font(theFont),
      listListener(theListListener),
      itemHeight(theFont != nullptr ? theFont->GetHeight() : -1) {
  // The rows follow the order of the COLOR_ enum, so a new colour needs its row at the same place.
  static const int kColors[NUM_COLORS][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0},
                                             {0, 192, 0},     {0, 0, 128},     {255, 255, 255}};
  SetColors(kColors, NUM_COLORS);
}

ListWidget::~ListWidget() = default;

// Climbs the parent links to the top column, then collects columns down the child links. Both
// walks stop at a column already met, so links that form a ring cannot loop forever. Neighbours
// must point at each other: a column that its parent does not name as child is not reached on the
// way down.
std::vector<ListWidget*> ListWidget::GetColumns() {
  std::vector<ListWidget*> columns;
  ListWidget* top = this;
  std::vector<ListWidget*> seen{this};
  while (top->parent != nullptr &&
         std::find(seen.begin(), seen.end(), top->parent) == seen.end()) {
    top = top->parent;
    seen.push_back(top);
  }
  for (ListWidget* column = top;
       column != nullptr && std::find(columns.begin(), columns.end(), column) == columns.end();
       column = column->child)
    columns.push_back(column);
  return columns;
}

void ListWidget::SetCursor(int theCursor) {
  if (widgetManager != nullptr && widgetManager->app != nullptr)
    widgetManager->app->SetCursor(theCursor);
}

int ListWidget::GetLineHeight() {
  if (itemHeight != -1) return itemHeight;
  return font != nullptr ? font->GetHeight() : 0;
}

// Pads the text with leading zeros up to maxNumericPlaces, so numbers compare by size: with 4
// places "42" becomes "0042" and sorts before "0100", while plain "42" would sort after "100".
// Longer texts stay as they are. Keys of the columns below are joined on, in front when
// sortFromChild is set, and thus decide first.
std::wstring ListWidget::GetSortKey(int theIdx) {
  std::wstring key = GetStringAt(theIdx);
  if (static_cast<int>(key.size()) < maxNumericPlaces)
    key.insert(0, maxNumericPlaces - key.size(), L'0');
  if (child != nullptr) {
    std::wstring childKey = child->GetSortKey(theIdx);
    key = sortFromChild ? childKey + key : key + childKey;
  }
  return key;
}

// Sorts a list of row numbers by key and only then moves the rows. For the lines c, a, b in
// ascending order, the row numbers end as 1, 2, 0: each entry names the old row that belongs at
// that place.
void ListWidget::Sort(bool ascending) {
  int count = static_cast<int>(lines.size());
  std::vector<std::wstring> keys;
  std::vector<int> order;
  for (int i = 0; i < count; ++i) {
    keys.push_back(GetSortKey(i));
    order.push_back(i);
  }
  // A bubble sort: equal keys keep their order.
  for (int pass = 1; pass < count; ++pass) {
    for (int j = 0; j < count - pass; ++j) {
      int cmp = keys[j].compare(keys[j + 1]);
      if ((ascending && cmp > 0) || (!ascending && cmp < 0)) {
        std::swap(keys[j], keys[j + 1]);
        std::swap(order[j], order[j + 1]);
      }
    }
  }
  // The one order is applied to each column so that rows stay whole. A column with another number
  // of lines or colours is passed over, because the row numbers would not fit it.
  for (ListWidget* column : GetColumns()) {
    if (column->lines.size() != lines.size() || column->lineColors.size() != lines.size()) continue;
    std::vector<std::wstring> sortedLines;
    std::vector<Color> sortedColors;
    for (int index : order) {
      sortedLines.push_back(column->lines[index]);
      sortedColors.push_back(column->lineColors[index]);
    }
    column->lines.swap(sortedLines);
    column->lineColors.swap(sortedColors);
    column->MarkDirty();
  }
}

std::wstring ListWidget::GetStringAt(int theIdx) {
  if (theIdx < 0 || theIdx >= static_cast<int>(lines.size())) return std::wstring();
  return lines[theIdx];
}

// Returns the index of the new line. Alphabetical insertion goes before the first greater line, so
// "b" added to a, b, c lands at index 2, after its equal; with no greater line it is appended. The
// plain text is compared, not the sort key. The other columns get "-" to keep their line counts
// equal, to be filled in through SetLine.
int ListWidget::AddLine(const std::wstring& theLine, bool alphabetical) {
  Color lineColor = GetColor(COLOR_TEXT);
  int index = -1;
  if (alphabetical) {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (theLine.compare(lines[i]) < 0) {
        index = static_cast<int>(i);
        break;
      }
    }
  }
  if (index != -1) {
    for (ListWidget* column : GetColumns()) {
      size_t at = std::min<size_t>(index, column->lines.size());
      column->lines.insert(column->lines.begin() + at, column == this ? theLine : L"-");
      column->lineColors.insert(column->lineColors.begin() + std::min(at, column->lineColors.size()),
                                lineColor);
      column->MarkDirty();
    }
  } else {
    index = static_cast<int>(lines.size());
    for (ListWidget* column : GetColumns()) {
      column->lines.push_back(column == this ? theLine : L"-");
      column->lineColors.push_back(lineColor);
      column->MarkDirty();
    }
  }
  // The maximum is the line count, so one scroll unit is one line.
  if (scrollbar != nullptr) scrollbar->SetMaxValue(static_cast<double>(lines.size()));
  return index;
}

// Changes this column alone, unlike the methods that add or remove whole rows.
void ListWidget::SetLine(int theIdx, const std::wstring& theString) {
  if (theIdx < 0 || theIdx >= static_cast<int>(lines.size())) return;
  lines[theIdx] = theString;
  MarkDirty();
}

int ListWidget::GetLineCount() { return static_cast<int>(lines.size()); }

int ListWidget::GetLineIdx(const std::wstring& theLine) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == theLine) return static_cast<int>(i);
  return -1;
}

// Colours the first line with this text. An unknown text gives index -1, which SetLineColor
// ignores.
void ListWidget::SetColor(const std::wstring& theLine, const Color& theColor) {
  SetLineColor(GetLineIdx(theLine), theColor);
}

// Sets one of the COLOR_ entries, not a line's colour. Lines already added keep the text colour
// copied by AddLine.
void ListWidget::SetColor(int theIdx, const Color& theColor) { Widget::SetColor(theIdx, theColor); }

void ListWidget::SetLineColor(int theIdx, const Color& theColor) {
  if (theIdx < 0 || theIdx >= static_cast<int>(lines.size())) return;
  for (ListWidget* column : GetColumns()) {
    if (theIdx >= static_cast<int>(column->lineColors.size())) continue;
    column->lineColors[theIdx] = theColor;
    column->MarkDirty();
  }
}

void ListWidget::RemoveLine(int theIdx) {
  // Anything but an existing line is ignored.
  if (theIdx < 0 || theIdx >= static_cast<int>(lines.size())) return;
  for (ListWidget* column : GetColumns()) {
    if (theIdx < static_cast<int>(column->lines.size()))
      column->lines.erase(column->lines.begin() + theIdx);
    if (theIdx < static_cast<int>(column->lineColors.size()))
      column->lineColors.erase(column->lineColors.begin() + theIdx);
    column->MarkDirty();
  }
  // A smaller maximum can pull the scroll value back, which calls the bar's listener before this
  // returns.
  if (scrollbar != nullptr) scrollbar->SetMaxValue(static_cast<double>(lines.size()));
}

// Hover and selection are cleared too, since no row is left for them; ListHiliteChanged is not
// sent.
void ListWidget::RemoveAll() {
  for (ListWidget* column : GetColumns()) {
    column->lines.clear();
    column->lineColors.clear();
    column->selectIdx = -1;
    column->hiliteIdx = -1;
    column->MarkDirty();
  }
  if (scrollbar != nullptr) scrollbar->SetMaxValue(0);
}

int ListWidget::GetOptimalWidth() {
  int widest = 0;
  if (font != nullptr)
    for (const std::wstring& line : lines) widest = std::max(widest, font->StringWidth(line));
  return widest + 16;
}

// The 8 pixels are the 4 pixel borders above and below the lines: ten lines of 15 need 158.
int ListWidget::GetOptimalHeight() {
  return GetLineHeight() * static_cast<int>(lines.size()) + 8;
}

// The index is stored unchecked; -1 matches no row and so clears the selection.
void ListWidget::SetSelect(int theSelectIdx) {
  for (ListWidget* column : GetColumns()) {
    column->selectIdx = theSelectIdx;
    column->MarkDirty();
  }
}

// Affects this column only and does not mark it dirty; the mouse handlers do both for the whole
// table.
void ListWidget::SetHilite(int theHiliteIdx, bool notifyListener) {
  int oldIdx = hiliteIdx;
  hiliteIdx = theHiliteIdx;
  if (oldIdx != theHiliteIdx && notifyListener && listListener != nullptr)
    listListener->ListHiliteChanged(id, oldIdx, theHiliteIdx);
}

void ListWidget::Resize(int theX, int theY, int theWidth, int theHeight) {
  Widget::Resize(theX, theY, theWidth, theHeight);
  // The page counts whole lines between the borders, at least one: height 100 with 15 pixel lines
  // gives 92 / 15 = 6. The base class must resize first, as height is read here.
  int lineHeight = GetLineHeight();
  if (lineHeight > 0 && lineHeight + 8 < height)
    pageSize = (height - 8) / lineHeight;
  else
    pageSize = 1;
  if (scrollbar != nullptr) scrollbar->SetPageSize(pageSize);
}

void ListWidget::MouseMove(int, int y) {
  int lineHeight = GetLineHeight();
  int idx = -1;
  if (lineHeight > 0) {
    // Position may be fractional, so it is added before truncating: y 40, line height 15 and
    // position 3 give 2.4 + 3, row 5.
    idx = static_cast<int>((y - 4) / static_cast<double>(lineHeight) + position);
    if (idx < 0 || idx >= static_cast<int>(lines.size())) idx = -1;
  }
  if (idx == hiliteIdx) return;
  // Each column tells its own listener, under its own id.
  for (ListWidget* column : GetColumns()) {
    column->SetHilite(idx, true);
    column->MarkDirty();
  }
  SetCursor(hiliteIdx != -1 && doFingerWhenHilited ? 1 : 0);
}

void ListWidget::MouseLeave() {
  for (ListWidget* column : GetColumns()) {
    column->SetHilite(-1, true);
    column->MarkDirty();
  }
  SetCursor(0);
}

// The row comes from the last MouseMove, not from the click's coordinates.
void ListWidget::MouseDown(int, int, int, int theClickCount) {
  // Clicking does not select: the listener calls SetSelect itself.
  if (hiliteIdx != -1 && listListener != nullptr)
    listListener->ListClicked(id, hiliteIdx, theClickCount);
}

void ListWidget::MouseWheel(int theDelta) {
  if (scrollbar == nullptr) return;
  // Five lines per event, whatever the size of the turn.
  if (theDelta > 0)
    scrollbar->SetValue(scrollbar->value - 5);
  else if (theDelta < 0)
    scrollbar->SetValue(scrollbar->value + 5);
}

// Passes the position down the child links only, so the bar must report to the top column for the
// whole table to scroll.
void ListWidget::ScrollPosition(int theId, double thePosition) {
  if (child != nullptr) child->ScrollPosition(theId, thePosition);
  position = thePosition;
  MarkDirty();
}

void ListWidget::OrderChanged() {
  if (widgetManager == nullptr) return;
  if (child != nullptr) widgetManager->PutInfront(child, this);
  if (scrollbar != nullptr) widgetManager->PutInfront(scrollbar, this);
}

void ListWidget::RemovedFromManager(WidgetManager* theManager) {
  Widget::RemovedFromManager(theManager);
  // Told last, so nothing here touches the list after the listener has run.
  if (listListener != nullptr) listListener->ListClosed(id);
}

}  // namespace Nimb
