#pragma once
// A vertical list of single-line wide strings in one font, scrolled through a scroll bar,
// with a hover highlight, a selected line, per-line colours, alphabetical insertion and
// sorting. List widgets linked through parent and child act as the columns of one table:
// they hold the same number of lines and share hover, selection, colours, scrolling and
// sorting.
#include <string>
#include <vector>

#include "engine/widget/ScrollListener.h"
#include "engine/widget/Widget.h"

namespace Nimb {

class Font;
class ListListener;
class ScrollbarWidget;

class ListWidget : public Widget, public ScrollListener {
public:
  enum {
    COLOR_BKG,
    COLOR_OUTLINE,
    COLOR_TEXT,
    COLOR_HILITE,
    COLOR_SELECT,
    COLOR_SELECT_TEXT,
    NUM_COLORS
  };

  enum { JUSTIFY_LEFT, JUSTIFY_CENTER, JUSTIFY_RIGHT };

  int id;
  Font* font;  // not owned
  ScrollbarWidget* scrollbar = nullptr;
  int justify = JUSTIFY_LEFT;
  std::vector<std::wstring> lines;
  std::vector<Color> lineColors;
  double position = 0;
  double pageSize = 0;
  int hiliteIdx = -1;
  int selectIdx = -1;
  ListListener* listListener;
  // The neighbouring columns of a linked table (these hide the container's parent link).
  ListWidget* parent = nullptr;
  ListWidget* child = nullptr;
  bool sortFromChild = false;
  bool drawOutline = true;
  int maxNumericPlaces = 0;
  int itemHeight;  // -1: the font's height
  bool drawSelectWhenHilited = false;
  bool doFingerWhenHilited = true;

  ListWidget(int theId, Font* theFont, ListListener* theListListener);
  ~ListWidget() override;

  using Widget::MouseDown;
  using Widget::MouseUp;
  using Widget::Resize;

  virtual std::wstring GetSortKey(int theIdx);
  virtual void Sort(bool ascending);
  virtual std::wstring GetStringAt(int theIdx);
  virtual int AddLine(const std::wstring& theLine, bool alphabetical);
  virtual void SetLine(int theIdx, const std::wstring& theString);
  virtual int GetLineCount();
  virtual int GetLineIdx(const std::wstring& theLine);
  virtual void SetColor(const std::wstring& theLine, const Color& theColor);
  virtual void SetLineColor(int theIdx, const Color& theColor);
  virtual void RemoveLine(int theIdx);
  virtual void RemoveAll();
  virtual int GetOptimalWidth();
  virtual int GetOptimalHeight();
  virtual void SetSelect(int theSelectIdx);

  void SetHilite(int theHiliteIdx, bool notifyListener = false);
  // The line height: itemHeight, or the font's height when it is -1.
  int GetLineHeight();

  void RemovedFromManager(WidgetManager* theManager) override;
  void Draw(Graphics* g) override;
  void OrderChanged() override;
  void SetColor(int theIdx, const Color& theColor) override;
  void Resize(int theX, int theY, int theWidth, int theHeight) override;
  void MouseLeave() override;
  void MouseMove(int x, int y) override;
  void MouseDown(int x, int y, int theBtnNum, int theClickCount) override;
  void MouseWheel(int theDelta) override;

  void ScrollPosition(int theId, double thePosition) override;

protected:
  // Every column of the table, from the topmost parent down the child links.
  std::vector<ListWidget*> GetColumns();
  void SetCursor(int theCursor);
};

}  // namespace Nimb
