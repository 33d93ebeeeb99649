#pragma once
// The node type of the widget tree: an ordered list of children (back to front, in
// ascending zOrder), a rectangle in the parent's coordinates, dirty marking, hit search
// and the recursive update and draw passes. The tree holds plain pointers: a container
// deletes its children only when RemoveAllWidgets is asked to.
#include <list>

#include "engine/gfx/Rect.h"
#include "engine/widget/WidgetFlags.h"

namespace Nimb {

class Graphics;
class Widget;
class WidgetManager;

using WidgetList = std::list<Widget*>;

class WidgetContainer {
public:
  WidgetList widgets;                      // back to front
  WidgetManager* widgetManager = nullptr;  // the manager points to itself
  WidgetContainer* parent = nullptr;
  bool updateIteratorModified = false;
  WidgetList::iterator updateIterator;
  unsigned int lastManagerUpdateCount = 0;
  int updateCount = 0;
  bool dirty = false;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  bool clip = true;
  FlagsMod flagsMod;
  int priority = 0;
  int zOrder = 0;

  WidgetContainer();
  WidgetContainer(const WidgetContainer&) = delete;
  WidgetContainer& operator=(const WidgetContainer&) = delete;
  virtual ~WidgetContainer();

  virtual Rect GetRect();
  virtual bool Intersects(WidgetContainer* theWidget);
  virtual void AddWidget(Widget* theWidget);
  virtual void RemoveWidget(Widget* theWidget);
  virtual bool HasWidget(Widget* theWidget);
  virtual void DisableWidget(WidgetContainer* theWidget);
  virtual void RemoveAllWidgets(bool doDelete = false, bool recursive = false);
  virtual void SetFocus(Widget* theWidget);
  virtual bool IsBelow(WidgetContainer* theWidget1, WidgetContainer* theWidget2);
  virtual void MarkAllDirty();
  virtual void BringToFront(Widget* theWidget);
  virtual void BringToBack(Widget* theWidget);
  virtual void PutBehind(Widget* theWidget, Widget* theRefWidget);
  virtual void PutInfront(Widget* theWidget, Widget* theRefWidget);
  virtual Point GetAbsPos();
  virtual void MarkDirty(WidgetContainer* theWidget);
  virtual void MarkDirty();
  virtual void MarkDirtyFull(WidgetContainer* theWidget);
  virtual void MarkDirtyFull();
  virtual void AddedToManager(WidgetManager* theManager);
  virtual void RemovedFromManager(WidgetManager* theManager);
  virtual void Update();
  virtual void UpdateAll(ModalFlags* theFlags);
  virtual void UpdateF(float theFrac);
  virtual void UpdateFAll(ModalFlags* theFlags, float theFrac);
  virtual void Draw(Graphics* g);
  virtual void DrawAll(ModalFlags* theFlags, Graphics* g);
  // Leaves the node and its shown subtree as a draw pass leaves them, drawing nothing: not
  // dirty, and the pass's flags over the modal widget when that lies within.
  void PassOverAll(ModalFlags* theFlags);
  virtual void SysColorChangedAll();
  virtual void SysColorChanged();

  // Hit search in this node's coordinates; widgetX/widgetY receive the point relative
  // to the widget found.
  Widget* FindWidgetAt(int theX, int theY, int theFlags, bool& found, int* theWidgetX = nullptr,
                       int* theWidgetY = nullptr);
  void InsertByZOrder(WidgetList::iterator theStart, Widget* theWidget);
  bool IsBelowSearch(WidgetContainer* theWidget1, WidgetContainer* theWidget2, bool& found);
  void DetachFromManager();
  // Marks the node dirty where only a part of it changed (an area in its own coordinates):
  // the draw pass draws that part again, not the whole node.
  void MarkDirtyArea(const Rect& theArea);
  // Notes an area of this node (in its own coordinates) as changed for the next draw pass, in
  // the manager's coordinates, when the node hangs under a manager and is shown (or,
  // evenIfHidden, has just hidden).
  void NoteChangedArea(const Rect& theArea, bool evenIfHidden);

protected:
  WidgetList::iterator FindChild(Widget* theWidget);
  // Takes a child out of the list, moving the update position past it when it is there.
  void EraseChild(WidgetList::iterator theIt);
};

}  // namespace Nimb
