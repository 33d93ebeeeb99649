/*
 * Maintains the widget tree and walks it to update, draw, hit test and mark widgets dirty. Update
 * and draw passes carry one ModalFlags object down the tree: a node changes its flag words for its
 * own subtree and restores them on leaving, while reaching the base modal widget sets isOver for
 * the rest of the pass. Dirty marks climb from a node to the root, which spreads them to
 * overlapping top-level widgets. The changed area is noted separately, at the node where the mark
 * began, in the manager's coordinates.
 */
#include "engine/widget/WidgetContainer.h"

#include <algorithm>
#include <iterator>

#include "engine/gfx/Graphics.h"
#include "engine/widget/Widget.h"
#include "engine/widget/WidgetManager.h"

namespace Nimb {

namespace {

// Restores a pass's flag words when the node's own modification goes out of scope,
// also when a widget's handler throws.
class FlagsScope {
public:
  FlagsScope(ModalFlags* theFlags, const FlagsMod& theMod)
      : mFlags(theFlags), mOver(theFlags->overFlags), mUnder(theFlags->underFlags) {
    theFlags->overFlags = GetModFlags(mOver, theMod);
    theFlags->underFlags = GetModFlags(mUnder, theMod);
  }
  // isOver is left as it is: once the modal widget has been reached, however deep in the tree, the
  // switch must last for the nodes visited afterwards.
  ~FlagsScope() {
    mFlags->overFlags = mOver;
    mFlags->underFlags = mUnder;
  }
  FlagsScope(const FlagsScope&) = delete;
  FlagsScope& operator=(const FlagsScope&) = delete;

private:
  ModalFlags* mFlags;
  int mOver;
  int mUnder;
};

// Whether a node would draw nothing at all where it is drawn: it clips to its own rectangle,
// and that lies wholly outside the clip it is drawn into (a changed part elsewhere on the
// screen). Its drawing, and its children's, is skipped then; what it would have drawn is cut
// away to the last pixel anyway.
bool ClipsAwayWhole(const WidgetContainer& node, int nodeFlags, const Graphics& g) {
  // A node that does not clip may draw outside its rectangle, so its position alone is no reason
  // to skip it.
  if (!node.clip || !(nodeFlags & WidgetFlags::Clip)) return false;
  // Where the node's own clip would begin: its origin as the drawing context places it.
  const Rect own(static_cast<int>(g.mTransX), static_cast<int>(g.mTransY), node.width, node.height);
  // With a clip covering x 0 to 79, a node placed at 100 is skipped. If either rectangle is empty,
  // the node goes through the normal draw instead.
  return !own.IsEmpty() && !g.mClipRect.IsEmpty() && !own.Intersects(g.mClipRect);
}

// Leaves a node and its shown subtree as a draw pass leaves what it drew: not dirty.
void MarkDrawnAll(WidgetContainer& node) {
  node.dirty = false;
  // Hidden children keep their mark, just as DrawAll leaves them untouched.
  for (Widget* child : node.widgets)
    if (child->visible) MarkDrawnAll(*child);
}

bool IsOpaque(const Widget* theWidget) {
  return !theWidget->hasTransparencies && !theWidget->hasAlpha;
}

// A mark passed up from a child carries only the mark: the area that changed is the one of the
// node where the mark began, noted once there.
int gMarkPassDepth = 0;

// Counts rather than sets a flag, because marks nest as they climb and spread to siblings; noting
// resumes only when the outermost pass has ended.
class MarkPass {
public:
  MarkPass() { ++gMarkPassDepth; }
  ~MarkPass() { --gMarkPassDepth; }
  MarkPass(const MarkPass&) = delete;
  MarkPass& operator=(const MarkPass&) = delete;
};

}  // namespace

// The end position means that no child is being updated, so EraseChild cannot mistake an erased
// child for the current one before the first pass.
WidgetContainer::WidgetContainer() : updateIterator(widgets.end()) {}

WidgetContainer::~WidgetContainer() = default;

Rect WidgetContainer::GetRect() { return Rect(x, y, width, height); }

bool WidgetContainer::Intersects(WidgetContainer* theWidget) {
  return GetRect().Intersects(theWidget->GetRect());
}

WidgetList::iterator WidgetContainer::FindChild(Widget* theWidget) {
  return std::find(widgets.begin(), widgets.end(), theWidget);
}

// Erasing from a std::list invalidates only the iterator of the erased element, so the update
// position needs care only when it is that element. The flag then tells the running loop that it
// already stands on the successor. The iterator passed in must not be end().
void WidgetContainer::EraseChild(WidgetList::iterator theIt) {
  if (theIt == updateIterator) {
    updateIterator = widgets.erase(theIt);
    updateIteratorModified = true;
  } else {
    widgets.erase(theIt);
  }
}

// Keeps the list in ascending zOrder; the start position only decides the place among equals. With
// orders 0, 0, 5 and a new 0, starting at end() walks back past 5 and inserts after both zeros,
// while starting at begin() inserts before them. The list must already be sorted.
void WidgetContainer::InsertByZOrder(WidgetList::iterator theStart, Widget* theWidget) {
  auto it = theStart;
  while (it != widgets.end()) {
    if ((*it)->zOrder >= theWidget->zOrder) {
      if (it == widgets.begin() || (*it)->zOrder == theWidget->zOrder) {
        widgets.insert(it, theWidget);
        return;
      }
      break;
    }
    ++it;
  }
  // Reached from the end of the list or from an entry with a higher zOrder: walk back to the
  // nearest entry that is not above the widget.
  while (it != widgets.begin()) {
    auto prev = std::prev(it);
    if ((*prev)->zOrder <= theWidget->zOrder) {
      widgets.insert(it, theWidget);
      return;
    }
    it = prev;
  }
  widgets.push_front(theWidget);
}

// Adding a child twice does nothing. Only this list is checked, so the widget must have left any
// former parent first. The manager and parent links are set before AddedToManager and the full
// mark, since noting the area climbs through them.
void WidgetContainer::AddWidget(Widget* theWidget) {
  if (FindChild(theWidget) != widgets.end()) return;
  InsertByZOrder(widgets.end(), theWidget);
  theWidget->widgetManager = widgetManager;
  theWidget->parent = this;
  if (widgetManager != nullptr) {
    theWidget->AddedToManager(widgetManager);
    theWidget->MarkDirtyFull();
    widgetManager->RehupMouse();
  }
  MarkDirty();
}

void WidgetContainer::RemoveWidget(Widget* theWidget) {
  if (FindChild(theWidget) == widgets.end()) return;
  // Detaching comes before the parent link is cleared, because it needs that link to note the
  // vacated area and to mark what lay behind. The widget itself is not deleted.
  theWidget->DetachFromManager();
  theWidget->parent = nullptr;
  // Found again: the detach notifications may have changed the list.
  auto it = FindChild(theWidget);
  if (it != widgets.end()) EraseChild(it);
}

bool WidgetContainer::HasWidget(Widget* theWidget) { return FindChild(theWidget) != widgets.end(); }

void WidgetContainer::DisableWidget(WidgetContainer*) {}

// Detaches the subtree from the bottom up and does nothing without a manager. The base
// RemovedFromManager also walks the children, so a nested widget can get that call more than once
// for one removal; overrides must tolerate the repeat.
void WidgetContainer::DetachFromManager() {
  if (widgetManager == nullptr) return;
  // What it showed is drawn over by what lies under it: its place is noted while it still
  // hangs in the tree (a hidden one showed nothing and notes nothing).
  if (parent != nullptr) NoteChangedArea(Rect(0, 0, width, height), false);
  WidgetManager* manager = widgetManager;
  for (auto it = widgets.begin(); it != widgets.end();) {
    // The iterator moves on before the call, so a handler that removes this very child does not
    // invalidate it.
    Widget* child = *it++;
    child->DetachFromManager();
  }
  manager->DisableWidget(this);
  // Modal records may still point to this widget; the pointers are cleared because the caller may
  // delete it right after removal.
  for (ModalLayerRecord& record : manager->modalStack) {
    if (record.prevBaseModalWidget == this) record.prevBaseModalWidget = nullptr;
    if (record.prevFocusWidget == this) record.prevFocusWidget = nullptr;
  }
  RemovedFromManager(manager);
  if (parent != nullptr) parent->MarkDirtyFull(this);
  widgetManager = nullptr;
}

// Takes the front child each time instead of iterating, so the loop survives handlers that change
// the list. The recursion must come before the delete, while the child still exists. With doDelete
// but not recursive, only direct children are deleted here.
void WidgetContainer::RemoveAllWidgets(bool doDelete, bool recursive) {
  while (!widgets.empty()) {
    Widget* child = widgets.front();
    RemoveWidget(child);
    if (recursive) child->RemoveAllWidgets(doDelete, recursive);
    if (doDelete) delete child;
  }
}

void WidgetContainer::SetFocus(Widget*) {}

// Searches depth first, back to front, which is the drawing order; whichever of the two is met
// first is the lower one, so a parent counts as below its descendants. found tells a real "not
// below" from neither being in this subtree.
bool WidgetContainer::IsBelowSearch(WidgetContainer* theWidget1, WidgetContainer* theWidget2,
                                    bool& found) {
  for (Widget* child : widgets) {
    if (child == theWidget1) {
      found = true;
      return true;
    }
    if (child == theWidget2) {
      found = true;
      return false;
    }
    bool below = child->IsBelowSearch(theWidget1, theWidget2, found);
    if (found) return below;
  }
  return false;
}

bool WidgetContainer::IsBelow(WidgetContainer* theWidget1, WidgetContainer* theWidget2) {
  bool found = false;
  return IsBelowSearch(theWidget1, theWidget2, found);
}

void WidgetContainer::MarkAllDirty() {
  MarkDirty();
  for (auto it = widgets.begin(); it != widgets.end();) {
    Widget* child = *it++;
    // Set beforehand so that the child's own MarkDirty notes its area but stops at the parent's
    // early return, instead of climbing to the root for every child.
    child->dirty = true;
    child->MarkAllDirty();
  }
}

// Moves the widget in front of its equals only; siblings with a higher zOrder stay above it.
void WidgetContainer::BringToFront(Widget* theWidget) {
  auto it = FindChild(theWidget);
  if (it == widgets.end()) return;
  EraseChild(it);
  InsertByZOrder(widgets.end(), theWidget);
  theWidget->OrderChanged();
}

void WidgetContainer::BringToBack(Widget* theWidget) {
  auto it = FindChild(theWidget);
  if (it == widgets.end()) return;
  EraseChild(it);
  InsertByZOrder(widgets.begin(), theWidget);
  theWidget->OrderChanged();
}

// zOrder still wins over the reference: only among equals does the widget land directly behind it.
// The reference is looked up after the erase, and if it is not a child, the search starts at the
// end, as in BringToFront.
void WidgetContainer::PutBehind(Widget* theWidget, Widget* theRefWidget) {
  auto it = FindChild(theWidget);
  if (it == widgets.end()) return;
  EraseChild(it);
  InsertByZOrder(FindChild(theRefWidget), theWidget);
  theWidget->OrderChanged();
}

void WidgetContainer::PutInfront(Widget* theWidget, Widget* theRefWidget) {
  auto it = FindChild(theWidget);
  if (it == widgets.end()) return;
  EraseChild(it);
  auto start = FindChild(theRefWidget);
  // Starting one past the reference puts a widget of equal zOrder directly in front of it.
  if (start != widgets.end()) ++start;
  InsertByZOrder(start, theWidget);
  theWidget->OrderChanged();
}

Point WidgetContainer::GetAbsPos() {
  if (parent == nullptr) return Point(x, y);
  Point p = parent->GetAbsPos();
  return Point(p.x + x, p.y + y);
}

void WidgetContainer::MarkDirty(WidgetContainer* theWidget) {
  // A dirty child has already passed its mark up. This return also ends the mutual marking of
  // overlapping widgets, which could otherwise go round without end.
  if (theWidget->dirty) return;
  MarkPass pass;
  MarkDirty();
  theWidget->dirty = true;
  if (parent != nullptr) return;

  // Only the root tracks overlaps: redrawing a top-level widget redraws what lies in
  // front of it, and, for a see-through one, what lies behind it too.
  if (theWidget->hasAlpha) {
    MarkDirtyFull(theWidget);
    return;
  }
  auto it = std::find(widgets.begin(), widgets.end(), theWidget);
  if (it == widgets.end()) return;
  for (++it; it != widgets.end(); ++it) {
    Widget* w = *it;
    if (w->visible && w->Intersects(theWidget)) MarkDirty(w);
  }
}

void WidgetContainer::MarkDirty() {
  // Noted before the climb, since the parent returns at once for a node that is already dirty and
  // a new area would be lost.
  NoteChangedArea(Rect(0, 0, width, height), false);
  if (parent != nullptr)
    parent->MarkDirty(this);
  else
    dirty = true;
}

// Has no early return for a dirty widget: one that was just hidden or is about to move needs what
// lies behind it redrawn, even if it was marked before.
void WidgetContainer::MarkDirtyFull(WidgetContainer* theWidget) {
  MarkPass pass;
  MarkDirtyFull();
  theWidget->dirty = true;
  if (parent != nullptr) return;

  auto found = std::find(widgets.begin(), widgets.end(), theWidget);
  if (found == widgets.end()) return;

  // Cut to the root's bounds so that the cover test asks only about the part on screen. A widget
  // at x -20 with width 100 leaves x 0 and width 80, so right is 79, the last column inside, as
  // Contains excludes the far edge.
  Rect area = theWidget->GetRect().Intersection(Rect(0, 0, width, height));
  int right = area.x + area.width - 1;
  int bottom = area.y + area.height - 1;

  // Behind the widget: stop at the first opaque widget that covers its whole area.
  for (auto it = found; it != widgets.begin();) {
    --it;
    Widget* w = *it;
    if (!w->visible) continue;
    // Two opposite corners are enough to prove that one rectangle covers another. Nothing further
    // back can show through an opaque cover, so the walk ends here.
    if (IsOpaque(w) && w->Contains(area.x, area.y) && w->Contains(right, bottom)) {
      w->MarkDirty();
      break;
    }
    if (w->Intersects(theWidget)) MarkDirty(w);
  }
  for (auto it = found; it != widgets.end(); ++it) {
    Widget* w = *it;
    if (w->visible && w->Intersects(theWidget)) MarkDirty(w);
  }
}

void WidgetContainer::MarkDirtyFull() {
  NoteChangedArea(Rect(0, 0, width, height), true);
  if (parent != nullptr)
    parent->MarkDirtyFull(this);
  else
    dirty = true;
}

void WidgetContainer::MarkDirtyArea(const Rect& theArea) {
  // The order matters: the part is noted before the pass begins, and the pass then keeps MarkDirty
  // from noting the whole node as well.
  NoteChangedArea(theArea, false);
  MarkPass pass;
  MarkDirty();
}

// Adds up the offsets on the way to the root, without the root's own. An area at 5,5 in a node at
// 10,20 whose parent sits at 100,0 under the manager becomes 115,25. A hidden ancestor drops the
// area, and so does a tree whose root is not the manager.
void WidgetContainer::NoteChangedArea(const Rect& theArea, bool evenIfHidden) {
  if (gMarkPassDepth > 0 || widgetManager == nullptr) return;
  Rect area = theArea;
  WidgetContainer* node = this;
  for (; node->parent != nullptr; node = node->parent) {
    // A hidden widget has nothing on screen to change, unless it is the one just hidden,
    // whose old place must be drawn again.
    auto* widget = dynamic_cast<Widget*>(node);
    if (widget != nullptr && !widget->visible && !(node == this && evenIfHidden)) return;
    area.x += node->x;
    area.y += node->y;
  }
  if (node == widgetManager) widgetManager->AddChangedArea(area);
}

// Each child gets its manager pointer before its own AddedToManager runs, so an override can
// already use it.
void WidgetContainer::AddedToManager(WidgetManager* theManager) {
  for (auto it = widgets.begin(); it != widgets.end();) {
    Widget* child = *it++;
    child->widgetManager = theManager;
    child->AddedToManager(theManager);
    MarkDirty();
  }
}

void WidgetContainer::RemovedFromManager(WidgetManager* theManager) {
  for (auto it = widgets.begin(); it != widgets.end();) {
    Widget* child = *it++;
    theManager->DisableWidget(child);
    child->RemovedFromManager(theManager);
    child->widgetManager = nullptr;
  }
  if (theManager->popupCommandWidget == this) theManager->popupCommandWidget = nullptr;
}

void WidgetContainer::Update() { ++updateCount; }

void WidgetContainer::UpdateAll(ModalFlags* theFlags) {
  FlagsScope scope(theFlags, flagsMod);
  // Read after the scope is set up, so the flags include this node's own modification.
  int flags = theFlags->GetFlags();
  if (flags & WidgetFlags::MarkDirty) MarkDirty();
  if (widgetManager == nullptr) return;

  // Runs Update at most once for each manager count, even if the widget is met again because it
  // was brought to the front during the pass.
  if ((flags & WidgetFlags::Update) &&
      lastManagerUpdateCount != static_cast<unsigned int>(widgetManager->updateCount)) {
    lastManagerUpdateCount = static_cast<unsigned int>(widgetManager->updateCount);
    Update();
  }
  // The update position is a member so that removing or reordering the child being
  // updated (from inside its own update) neither skips its successor nor visits it.
  updateIterator = widgets.begin();
  while (updateIterator != widgets.end()) {
    updateIteratorModified = false;
    Widget* child = *updateIterator;
    // Set before the child is updated, so the modal widget itself counts as over. The manager is
    // tested again because an update may have detached this container.
    if (widgetManager != nullptr && child == widgetManager->baseModalWidget) theFlags->isOver = true;
    child->UpdateAll(theFlags);
    if (!updateIteratorModified) ++updateIterator;
  }
  updateIteratorModified = true;
}

void WidgetContainer::UpdateF(float) {}

// Unlike UpdateAll, this has no check against the manager's count, so UpdateF runs on every visit.
// Both passes use the same update position and must not be nested on one container.
void WidgetContainer::UpdateFAll(ModalFlags* theFlags, float theFrac) {
  FlagsScope scope(theFlags, flagsMod);
  int flags = theFlags->GetFlags();
  if (flags & WidgetFlags::Update) UpdateF(theFrac);

  updateIterator = widgets.begin();
  while (updateIterator != widgets.end()) {
    updateIteratorModified = false;
    Widget* child = *updateIterator;
    if (widgetManager != nullptr && child == widgetManager->baseModalWidget) theFlags->isOver = true;
    child->UpdateFAll(theFlags, theFrac);
    if (!updateIteratorModified) ++updateIterator;
  }
  updateIteratorModified = true;
}

void WidgetContainer::Draw(Graphics*) {}

// Needs no FlagsScope, as it never reads the flag words; only isOver has to come out as it would
// after a real draw.
void WidgetContainer::PassOverAll(ModalFlags* theFlags) {
  dirty = false;
  for (Widget* child : widgets) {
    if (!child->visible) continue;
    if (widgetManager != nullptr && child == widgetManager->baseModalWidget) theFlags->isOver = true;
    child->PassOverAll(theFlags);
  }
}

void WidgetContainer::DrawAll(ModalFlags* theFlags, Graphics* g) {
  // Overlays waiting with a lower priority are flushed before this node draws, so that it lands on
  // top of them.
  if (widgetManager != nullptr && widgetManager->minDeferredOverlayPriority < priority)
    widgetManager->FlushDeferredOverlayWidgets(priority);

  FlagsScope scope(theFlags, flagsMod);
  int flags = theFlags->GetFlags();
  if (clip && (flags & WidgetFlags::Clip)) g->ClipRect(0, 0, width, height);

  if (widgets.empty()) {
    if (flags & WidgetFlags::Draw) Draw(g);
    return;
  }
  if (flags & WidgetFlags::Draw) {
    // Keeps state changed by this node's Draw from leaking into the contexts copied for the
    // children. A node without children returns above and needs no such guard.
    g->PushState();
    Draw(g);
    g->PopState();
  }
  for (Widget* child : widgets) {
    if (!child->visible) continue;
    if (widgetManager != nullptr && child == widgetManager->baseModalWidget) theFlags->isOver = true;
    Graphics childGraphics(*g);
    childGraphics.Translate(child->x, child->y);
    // The child's flags are worked out here the way its own scope would do it, since that scope
    // does not exist yet.
    if (ClipsAwayWhole(*child, GetModFlags(theFlags->GetFlags(), child->flagsMod), childGraphics)) {
      MarkDrawnAll(*child);
      continue;
    }
    child->DrawAll(theFlags, &childGraphics);
    child->dirty = false;
  }
}

void WidgetContainer::SysColorChangedAll() {
  SysColorChanged();
  for (auto it = widgets.begin(); it != widgets.end();) {
    Widget* child = *it++;
    child->SysColorChangedAll();
  }
}

void WidgetContainer::SysColorChanged() {}

// Looks from front to back and asks a child's subtree before the child itself, so the frontmost,
// deepest widget wins. The descent does not test the child's rectangle, so a grandchild lying
// outside its parent can still be hit. With a child at 100,30, the point 130,40 is searched and
// reported as 30,10.
Widget* WidgetContainer::FindWidgetAt(int theX, int theY, int theFlags, bool& found,
                                      int* theWidgetX, int* theWidgetY) {
  int flags = GetModFlags(theFlags, flagsMod);
  bool belowModal = false;
  for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
    Widget* child = *it;
    int childFlags = GetModFlags(flags, child->flagsMod);
    // belowModal is set only when a manager exists, so the pointer needs no test here.
    if (belowModal) childFlags = GetModFlags(childFlags, widgetManager->belowModalFlagsMod);

    if ((childFlags & WidgetFlags::AllowMouse) && child->visible) {
      int childX = theX - child->x;
      int childY = theY - child->y;
      Widget* hit =
          child->FindWidgetAt(childX, childY, childFlags, found, theWidgetX, theWidgetY);
      if (hit != nullptr) {
        found = true;
        return hit;
      }
      if (child->mouseVisible) {
        Rect r = child->GetInsetRect();
        if (theX >= r.x && theY >= r.y && theX < r.x + r.width && theY < r.y + r.height &&
            child->IsPointVisible(childX, childY)) {
          if (theWidgetX != nullptr) *theWidgetX = childX;
          if (theWidgetY != nullptr) *theWidgetY = childY;
          found = true;
          return child;
        }
      }
    }
    // Set after the modal widget has been tested, so only the siblings behind it get the extra
    // modification.
    if (widgetManager != nullptr && child == widgetManager->baseModalWidget) belowModal = true;
  }
  found = false;
  return nullptr;
}

}  // namespace Nimb
