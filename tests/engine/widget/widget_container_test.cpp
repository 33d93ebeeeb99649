// The widget tree: z-order, adding and removing, safe removal during the update pass,
// the hit search and the dirty rules.
#include <climits>
#include <functional>

#include <gtest/gtest.h>

#include "engine/widget/Widget.h"
#include "engine/widget/WidgetManager.h"
#include "widget_test_util.h"

using namespace Nimb;
using widget_test::ClearDirty;
using widget_test::ManagerFixture;
using widget_test::Order;
using widget_test::RecordingWidget;

namespace {

// One row of the z-order table: op changes a fresh list of A, B and C, and expected is the
// resulting child order from back to front, joined with commas. The text in what is printed when
// the row fails.
struct ZOrderCase {
  const char* what;
  std::function<void(ManagerFixture&, RecordingWidget* a, RecordingWidget* b, RecordingWidget* c)> op;
  const char* expected;
};

// zOrder is set before AddWidget because the insertion picks its place from the value at that
// moment. The fixture owns the widget through f.owned, so the returned pointer stays valid for as
// long as the fixture keeps that entry. With add false the widget is owned but is not a child of
// the manager.
RecordingWidget* MakeZ(ManagerFixture& f, const std::string& name, int z, bool add = true) {
  f.owned.push_back(std::make_unique<RecordingWidget>(name, &f.log));
  RecordingWidget* w = f.owned.back().get();
  w->zOrder = z;
  if (add) f.manager.AddWidget(w);
  return w;
}

}  // namespace

TEST(WidgetContainerTest, InsertionKeepsAscendingZOrderAndPlacesByStartPosition) {
  // Children A, B, C with zOrder 0, 5, 5.
  const ZOrderCase cases[] = {
      {"a new 5 is added last", [](ManagerFixture& f, auto, auto, auto) { MakeZ(f, "D", 5); },
       "A,B,C,D"},
      {"a 5 brought to the back lands just after the 0",
       [](ManagerFixture& f, auto, auto, auto c) { f.manager.BringToBack(c); }, "A,C,B"},
      {"a new 1 lands between the 0 and the first 5",
       [](ManagerFixture& f, auto, auto, auto) { MakeZ(f, "D", 1); }, "A,D,B,C"},
      {"a 5 brought to the front goes last",
       [](ManagerFixture& f, auto, auto b, auto) { f.manager.BringToFront(b); }, "A,C,B"},
      {"a new 0 is the frontmost of the zeros",
       [](ManagerFixture& f, auto, auto, auto) { MakeZ(f, "D", 0); }, "A,D,B,C"},
      {"a new -1 goes to the front of the list",
       [](ManagerFixture& f, auto, auto, auto) { MakeZ(f, "D", -1); }, "D,A,B,C"},
      {"put behind a reference of the same zOrder",
       [](ManagerFixture& f, auto, auto b, auto c) { f.manager.PutBehind(c, b); }, "A,C,B"},
      {"put in front of a reference of the same zOrder",
       [](ManagerFixture& f, auto, auto b, auto) {
         // D first lands at the end, giving A,B,C,D, since it shares zOrder 5 with B and C.
         // PutInfront then moves it to the place right after B, ahead of C in the list.
         RecordingWidget* d = MakeZ(f, "D", 5);
         f.manager.PutInfront(d, b);
       },
       "A,B,D,C"},
      {"put behind a reference of larger zOrder keeps the zOrder",
       [](ManagerFixture& f, auto a, auto, auto c) {
         // With zOrder 0, D is inserted between A and B. Asking for a place behind C, whose zOrder
         // is 5, must not lift D past B, because that would break the ascending order; the list
         // stays A,D,B,C.
         RecordingWidget* d = MakeZ(f, "D", 0);
         (void)a;
         f.manager.PutBehind(d, c);
       },
       "A,D,B,C"},
      {"put in front of a widget that is no child starts from the end",
       [](ManagerFixture& f, auto a, auto, auto) {
         // The stranger gives no start position, so the search for A's place runs from the end,
         // passes the two widgets of zOrder 5 and puts A back where it was.
         RecordingWidget* stranger = MakeZ(f, "S", 0, false);
         f.manager.PutInfront(a, stranger);
       },
       "A,B,C"},
      {"reordering a widget that is no child does nothing",
       [](ManagerFixture& f, auto, auto, auto) {
         // A zOrder of 9 would place the stranger last if either call inserted it by mistake, so
         // an unchanged list shows that neither did.
         RecordingWidget* stranger = MakeZ(f, "S", 9, false);
         f.manager.BringToFront(stranger);
         f.manager.BringToBack(stranger);
       },
       "A,B,C"},
  };
  // Each row gets its own fixture, because op reorders the list and a shared one would make later
  // rows depend on earlier ones.
  for (const ZOrderCase& c : cases) {
    ManagerFixture f;
    RecordingWidget* a = MakeZ(f, "A", 0);
    RecordingWidget* b = MakeZ(f, "B", 5);
    RecordingWidget* cw = MakeZ(f, "C", 5);
    c.op(f, a, b, cw);
    EXPECT_EQ(Order(f.manager), c.expected) << c.what;
  }
}

TEST(WidgetContainerTest, ReorderingCallsOrderChangedButMarksNothing) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 10, 10);
  f.Make("B", 0, 0, 10, 10);
  ClearDirty(f.manager);
  // The log is emptied after the setup so that it holds just what BringToFront causes. The single
  // entry expected below also shows that B, which changes place only because A left, is not told.
  f.log.clear();
  f.manager.BringToFront(a);
  EXPECT_EQ(Order(f.manager), "B,A");
  EXPECT_EQ(f.log, std::vector<std::string>{"A.OrderChanged"});
  EXPECT_FALSE(a->dirty);
  EXPECT_FALSE(f.manager.dirty);
}

TEST(WidgetContainerTest, AddingTheSameWidgetTwiceLeavesOneEntryAndMarksNothing) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 10, 10);
  EXPECT_EQ(a->widgetManager, &f.manager);
  EXPECT_EQ(a->parent, &f.manager);
  ClearDirty(f.manager);
  // The second call has to leave the existing entry alone. The marks were cleared just before, so
  // a repeated insertion would show up as a dirty flag as well as a second entry.
  f.manager.AddWidget(a);
  EXPECT_EQ(f.manager.widgets.size(), 1u);
  EXPECT_FALSE(a->dirty);
  EXPECT_FALSE(f.manager.dirty);
}

TEST(WidgetContainerTest, AttachingASubtreeTellsEveryNodeItsManager) {
  ManagerFixture f;
  RecordingWidget parentWidget("P", &f.log);
  RecordingWidget child("C", &f.log);
  RecordingWidget grandChild("G", &f.log);
  parentWidget.AddWidget(&child);
  child.AddWidget(&grandChild);
  // Linking nodes below an unattached parent gives them no manager; they learn it when the top of
  // the subtree is added, and the call has to reach down through every level.
  EXPECT_EQ(grandChild.widgetManager, nullptr);
  f.manager.AddWidget(&parentWidget);
  EXPECT_EQ(child.widgetManager, &f.manager);
  EXPECT_EQ(grandChild.widgetManager, &f.manager);
  // The three nodes live on the stack and are destroyed before f, so taking P out here also keeps
  // the manager from holding a pointer to a dead widget. Removal only unlinks P and does not
  // delete it.
  f.manager.RemoveWidget(&parentWidget);
  EXPECT_EQ(parentWidget.widgetManager, nullptr);
  EXPECT_EQ(parentWidget.parent, nullptr);
  EXPECT_EQ(grandChild.widgetManager, nullptr);
  EXPECT_EQ(grandChild.parent, &child);  // the subtree stays together
}

TEST(WidgetContainerTest, RemovingTheChildBeingUpdatedNeitherSkipsNorRevisits) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 10, 10);
  RecordingWidget* b = f.Make("B", 0, 0, 10, 10);
  RecordingWidget* c = f.Make("C", 0, 0, 10, 10);
  // The callback runs inside the manager's walk over its children, so the removal takes away the
  // very entry the walk stands on. The walk must go on to B without skipping it and without
  // starting over at A.
  a->onUpdate = [&] { f.manager.RemoveWidget(a); };
  f.log.clear();
  f.manager.UpdateFrame();
  EXPECT_EQ(f.log, (std::vector<std::string>{"A.Update", "B.Update", "C.Update"}));
  EXPECT_EQ(Order(f.manager), "B,C");
  f.log.clear();
  f.manager.UpdateFrame();
  EXPECT_EQ(f.log, (std::vector<std::string>{"B.Update", "C.Update"}));
  (void)b;
  (void)c;
}

TEST(WidgetContainerTest, BringingTheChildBeingUpdatedToTheFrontVisitsEachOnce) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 10, 10);
  RecordingWidget* b = f.Make("B", 0, 0, 10, 10);
  RecordingWidget* c = f.Make("C", 0, 0, 10, 10);
  // Moving A to the end puts it ahead of the running walk, which will therefore meet it a second
  // time in the same frame.
  a->onUpdate = [&] { f.manager.BringToFront(a); };
  f.manager.UpdateFrame();
  EXPECT_EQ(Order(f.manager), "B,C,A");
  // B and C were not skipped; A, met again at the front, is updated once per frame.
  EXPECT_EQ(b->updates, 1);
  EXPECT_EQ(c->updates, 1);
  EXPECT_EQ(a->updates, 1);
  EXPECT_EQ(b->updateAlls, 1);
  EXPECT_EQ(c->updateAlls, 1);
}

TEST(WidgetContainerTest, RemovingTheNextChildDuringAnUpdateSkipsIt) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 10, 10);
  RecordingWidget* b = f.Make("B", 0, 0, 10, 10);
  f.Make("C", 0, 0, 10, 10);
  // The walk stands on A while B disappears. The following child has to be looked up after A's
  // update; a pointer to B fetched beforehand would still produce B.Update in the log.
  a->onUpdate = [&] { f.manager.RemoveWidget(b); };
  f.log.clear();
  f.manager.UpdateFrame();
  EXPECT_EQ(f.log, (std::vector<std::string>{"A.Update", "C.Update"}));
}

TEST(WidgetContainerTest, UpdateAndDrawFollowTheFlagWords) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 10, 10);
  RecordingWidget* child = f.Make("AC", 0, 0, 5, 5, a);
  // A removes Update below itself; the child adds it back for its own subtree only.
  a->flagsMod.removeFlags = WidgetFlags::Update;
  f.manager.UpdateFrame();
  EXPECT_EQ(a->updates, 0);
  EXPECT_EQ(child->updates, 0);
  // The flags are worked out on the way down: A's removal is inherited by the child, and the
  // child's own addFlags then restores Update for itself. A is not affected, so its count stays 0.
  child->flagsMod.addFlags = WidgetFlags::Update;
  f.manager.UpdateFrame();
  EXPECT_EQ(a->updates, 0);
  EXPECT_EQ(child->updates, 1);

  // The MarkDirty flag marks a node on every update pass.
  ClearDirty(f.manager);
  // Update is still removed from A at this point, so the mark comes from the MarkDirty flag alone
  // and does not need A's own update to run.
  a->flagsMod.addFlags = WidgetFlags::MarkDirty;
  f.manager.UpdateFrame();
  EXPECT_TRUE(a->dirty);
}

TEST(WidgetContainerTest, IsBelowWalksDepthFirstFromTheBack) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 10, 10);
  RecordingWidget* a1 = f.Make("A1", 0, 0, 10, 10, a);
  RecordingWidget* b = f.Make("B", 0, 0, 10, 10);
  RecordingWidget stranger("S", &f.log);
  // The walk meets A, then A1, then B, and whichever of the two arguments comes first counts as
  // below. A parent is thus below its own child, and a widget outside the tree is never met, which
  // gives false even against itself.
  EXPECT_TRUE(f.manager.IsBelow(a1, b));
  EXPECT_FALSE(f.manager.IsBelow(b, a1));
  EXPECT_TRUE(f.manager.IsBelow(a, a1));
  EXPECT_FALSE(f.manager.IsBelow(&stranger, &stranger));
}

TEST(WidgetContainerTest, RemoveAllWidgetsDeletesRecursivelyWhenAsked) {
  ManagerFixture f;
  int deleted = 0;
  // Counts destructor runs through a pointer to the test's local counter, so the counter must
  // outlive the widgets.
  struct Counted : RecordingWidget {
    Counted(const std::string& n, std::vector<std::string>* l, int* d) : RecordingWidget(n, l), count(d) {}
    ~Counted() override { ++*count; }
    int* count;
  };
  // The test never deletes these three itself: RemoveAllWidgets with both arguments true takes
  // over that duty. If the recursion missed a level, the count would end below 3.
  auto* top = new Counted("T", &f.log, &deleted);
  auto* inner = new Counted("I", &f.log, &deleted);
  auto* leaf = new Counted("L", &f.log, &deleted);
  top->AddWidget(inner);
  inner->AddWidget(leaf);
  f.manager.AddWidget(top);
  f.manager.RemoveAllWidgets(true, true);
  EXPECT_EQ(deleted, 3);
  EXPECT_TRUE(f.manager.widgets.empty());
}

// --- hit search ---

TEST(WidgetContainerTest, HitSearchFindsTheFrontmostWidgetWithRelativeCoordinates) {
  ManagerFixture f;
  f.Make("Back", 0, 0, 200, 200);
  RecordingWidget* front = f.Make("Front", 50, 50, 100, 100);
  RecordingWidget* inner = f.Make("Inner", 10, 20, 30, 30, front);
  int wx = -1;
  int wy = -1;
  // Inner's position is relative to Front, so on screen it starts at (50 + 10, 50 + 20) = (60,
  // 70). The point (65, 75) is therefore (5, 5) inside it, and that is what wx and wy receive.
  EXPECT_EQ(f.manager.GetWidgetAt(65, 75, &wx, &wy), inner);
  EXPECT_EQ(wx, 5);
  EXPECT_EQ(wy, 5);
  EXPECT_EQ(f.manager.GetWidgetAt(140, 140, &wx, &wy), front);
  EXPECT_EQ(wx, 90);
  EXPECT_EQ(wy, 90);
  EXPECT_EQ(static_cast<RecordingWidget*>(f.manager.GetWidgetAt(10, 10))->name, "Back");
  EXPECT_EQ(f.manager.GetWidgetAt(300, 300), nullptr);
}

TEST(WidgetContainerTest, HitSearchCases) {
  // The two searches differ for a disabled widget: GetAnyWidgetAt still names it, while
  // GetWidgetAt returns null. An empty string in the table stands for null.
  struct Case {
    const char* what;
    std::function<void(RecordingWidget* back, RecordingWidget* front, RecordingWidget* child)> setup;
    const char* expectedAny;   // GetAnyWidgetAt
    const char* expectedHit;   // GetWidgetAt
  };
  // Every row probes (55, 55), which is (5, 5) inside both Front and Child, since Child sits at
  // Front's origin. That is why an inset of 6 is enough to push the point off Child and on to
  // Front.
  const Case cases[] = {
      {"the child of the front widget", [](auto, auto, auto) {}, "Child", "Child"},
      {"a point the child lets through reaches its parent",
       [](auto, auto, auto child) { child->pointVisible = false; }, "Front", "Front"},
      {"a point the front widget lets through reaches the widget behind",
       [](auto, auto front, auto child) {
         // Both must let the point through. With Front alone changed, Child would still take the
         // hit and Back would never be reached.
         child->pointVisible = false;
         front->pointVisible = false;
       },
       "Back", "Back"},
      {"a disabled child is found but answers no widget",
       [](auto, auto, auto child) { child->disabled = true; }, "Child", ""},
      {"a hidden widget hides its whole subtree",
       [](auto, auto front, auto) { front->visible = false; }, "Back", "Back"},
      {"a widget that is not mouse-visible still lets its children be hit",
       [](auto, auto front, auto child) {
         // Front does not take the mouse itself and Child lets the point through, so the search
         // finds nothing in this subtree and goes on to Back.
         front->mouseVisible = false;
         child->pointVisible = false;
       },
       "Back", "Back"},
      {"mouse insets take the margin off the hit rectangle",
       [](auto, auto, auto child) { child->mouseInsets = Insets(6, 0, 0, 0); }, "Front", "Front"},
      {"a node without AllowMouse hides its subtree from the mouse",
       [](auto, auto front, auto) { front->flagsMod.removeFlags = WidgetFlags::AllowMouse; },
       "Back", "Back"},
  };
  for (const Case& c : cases) {
    ManagerFixture f;
    RecordingWidget* back = f.Make("Back", 0, 0, 200, 200);
    RecordingWidget* front = f.Make("Front", 50, 50, 100, 100);
    RecordingWidget* child = f.Make("Child", 0, 0, 20, 20, front);
    c.setup(back, front, child);
    // Turns null into an empty string so that it can be compared with the table. The cast relies
    // on each widget added here being a RecordingWidget.
    auto name = [](Widget* w) { return w ? static_cast<RecordingWidget*>(w)->name : std::string(); };
    EXPECT_EQ(name(f.manager.GetAnyWidgetAt(55, 55)), c.expectedAny) << c.what;
    EXPECT_EQ(name(f.manager.GetWidgetAt(55, 55)), c.expectedHit) << c.what;
  }
}

TEST(WidgetContainerTest, AChildOutsideItsParentIsStillHit) {
  ManagerFixture f;
  RecordingWidget* parentWidget = f.Make("P", 0, 0, 50, 50);
  RecordingWidget* child = f.Make("C", 40, 40, 30, 30, parentWidget);
  int wx = 0;
  int wy = 0;
  // P covers 0 to 49 and C covers 40 to 69, so (60, 60) lies outside P. The search has to try the
  // children whether or not the parent's rectangle holds the point; the relative position is 60 -
  // 40 = 20.
  EXPECT_EQ(f.manager.GetWidgetAt(60, 60, &wx, &wy), child);
  EXPECT_EQ(wx, 20);
  EXPECT_EQ(wy, 20);
}

TEST(WidgetContainerTest, BehindTheModalWidgetNothingCanBeHit) {
  ManagerFixture f;
  RecordingWidget* back = f.Make("Back", 0, 0, 400, 400);
  f.Make("BackChild", 10, 10, 50, 50, back);
  RecordingWidget* modal = f.Make("Modal", 200, 200, 100, 100);
  // While the modal widget is set, a point on a widget behind it answers null rather than the
  // modal widget. Removing it makes the same point reach BackChild again.
  f.manager.AddBaseModal(modal);
  EXPECT_EQ(f.manager.GetWidgetAt(20, 20), nullptr);
  EXPECT_EQ(f.manager.GetWidgetAt(100, 100), nullptr);
  EXPECT_EQ(f.manager.GetWidgetAt(250, 250), modal);
  f.manager.RemoveBaseModal(modal);
  EXPECT_EQ(static_cast<RecordingWidget*>(f.manager.GetWidgetAt(20, 20))->name, "BackChild");
}

// --- dirty rules ---

TEST(WidgetContainerTest, MarkingATopLevelWidgetMarksTheOverlappingWidgetsInFront) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 100, 100);
  RecordingWidget* inFront = f.Make("B", 50, 50, 100, 100);
  RecordingWidget* apart = f.Make("C", 300, 300, 10, 10);
  RecordingWidget* touching = f.Make("D", 100, 0, 10, 10);  // shares only an edge
  RecordingWidget* hidden = f.Make("E", 0, 0, 10, 10);
  hidden->visible = false;
  ClearDirty(f.manager);
  // A covers 0 to 99 both ways. B starts at 50 and overlaps, D starts at x 100 just past A's last
  // column, and E lies within A but is hidden, so only B has to be redrawn on top of A.
  a->MarkDirty();
  EXPECT_TRUE(a->dirty);
  EXPECT_TRUE(inFront->dirty);
  EXPECT_FALSE(apart->dirty);
  EXPECT_FALSE(touching->dirty);
  EXPECT_FALSE(hidden->dirty);
  EXPECT_TRUE(f.manager.dirty);

  // An already dirty widget does not mark the widgets in front of it again.
  inFront->dirty = false;
  // B's flag is cleared by hand while A stays dirty. If the second call went through the widgets
  // in front again, B would become dirty once more.
  a->MarkDirty();
  EXPECT_FALSE(inFront->dirty);
}

TEST(WidgetContainerTest, MarkingANestedWidgetMarksItsTopLevelAncestor) {
  ManagerFixture f;
  RecordingWidget* top = f.Make("T", 0, 0, 100, 100);
  RecordingWidget* child = f.Make("C", 10, 10, 10, 10, top);
  RecordingWidget* over = f.Make("O", 50, 50, 100, 100);
  ClearDirty(f.manager);
  // O starts at (50, 50) and does not touch the child, which covers 10 to 19. It is marked only
  // because the mark climbs to T, whose whole rectangle is then compared with the widgets in
  // front.
  child->MarkDirty();
  EXPECT_TRUE(child->dirty);
  EXPECT_TRUE(top->dirty);
  EXPECT_TRUE(over->dirty);  // overlaps the top-level widget
}

TEST(WidgetContainerTest, MarkDirtyFullStopsAtAnOpaqueWidgetCoveringTheArea) {
  struct Case {
    const char* what;
    bool coverTransparent;
    bool expectBackDirty;
  };
  const Case cases[] = {
      {"an opaque cover hides everything behind it", false, false},
      {"a see-through cover lets the walk go on to the background", true, true},
  };
  for (const Case& c : cases) {
    ManagerFixture f;
    RecordingWidget* back = f.Make("Back", 0, 0, 800, 600);
    RecordingWidget* cover = f.Make("Cover", 0, 0, 400, 400);
    RecordingWidget* top = f.Make("Top", 10, 10, 50, 50);
    cover->hasTransparencies = c.coverTransparent;
    ClearDirty(f.manager);
    // The walk goes from Top towards the back. Cover contains Top's whole area and is marked in
    // both rows, since it shows around or beneath Top; only an opaque Cover ends the walk before
    // Back.
    top->MarkDirtyFull();
    EXPECT_TRUE(top->dirty) << c.what;
    EXPECT_TRUE(cover->dirty) << c.what;
    EXPECT_EQ(back->dirty, c.expectBackDirty) << c.what;
  }
}

TEST(WidgetContainerTest, ACoverIsTestedAgainstTheAreaClippedToTheScreen) {
  ManagerFixture f;
  RecordingWidget* back = f.Make("Back", 0, 0, 800, 600);
  RecordingWidget* cover = f.Make("Cover", 700, 500, 100, 100);
  RecordingWidget* top = f.Make("Top", 750, 550, 200, 200);  // reaches past the screen
  ClearDirty(f.manager);
  // Clipped to 800 by 600, Top's area is 750 to 799 by 550 to 599, which Cover contains
  // completely, so the walk stops there. Tested against the unclipped 200 by 200 area, Cover would
  // not contain it and Back would be marked too.
  top->MarkDirtyFull();
  EXPECT_TRUE(cover->dirty);
  EXPECT_FALSE(back->dirty);
}

TEST(WidgetContainerTest, ATranslucentWidgetRedrawsWhatLiesBehindIt) {
  ManagerFixture f;
  RecordingWidget* back = f.Make("Back", 0, 0, 800, 600);
  RecordingWidget* glass = f.Make("Glass", 10, 10, 50, 50);
  glass->hasAlpha = true;
  ClearDirty(f.manager);
  // A plain MarkDirty is enough here: with hasAlpha set, the pixels behind show through, so the
  // background must be painted again before the glass is drawn over it.
  glass->MarkDirty();
  EXPECT_TRUE(back->dirty);
}

TEST(WidgetContainerTest, HidingAndMovingRedrawTheAreaLeft) {
  ManagerFixture f;
  RecordingWidget* back = f.Make("Back", 0, 0, 800, 600);
  RecordingWidget* w = f.Make("W", 10, 10, 50, 50);
  ClearDirty(f.manager);
  // Hiding uncovers the background, which has to be redrawn where W stood. The marks are cleared
  // between the steps so that each check sees the effect of one call only.
  w->SetVisible(false);
  EXPECT_TRUE(back->dirty);
  ClearDirty(f.manager);
  w->SetVisible(true);
  EXPECT_TRUE(w->dirty);
  EXPECT_FALSE(back->dirty);  // appearing on an opaque background needs nothing behind
  ClearDirty(f.manager);
  w->Move(100, 100);
  EXPECT_TRUE(back->dirty);
  EXPECT_EQ(w->x, 100);
  ClearDirty(f.manager);
  w->Move(100, 100);  // unchanged: nothing
  EXPECT_FALSE(back->dirty);
  EXPECT_FALSE(w->dirty);
}

TEST(WidgetContainerTest, MarkAllDirtyMarksEveryNode) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 10, 10);
  RecordingWidget* inner = f.Make("I", 0, 0, 5, 5, a);
  ClearDirty(f.manager);
  f.manager.MarkAllDirty();
  EXPECT_TRUE(f.manager.dirty);
  EXPECT_TRUE(a->dirty);
  EXPECT_TRUE(inner->dirty);
}

// --- small helpers ---

TEST(WidgetTest, GetNumDigits) {
  // Zero counts as one digit and a minus sign is not counted. INT_MAX guards the upper end: a loop
  // comparing against growing powers of ten would overflow a 32-bit int on reaching the eleventh
  // digit.
  const std::pair<int, int> cases[] = {{0, 1}, {9, 1}, {-5, 1}, {10, 2}, {99, 2},
                                       {100, 3}, {999999, 6}, {INT_MAX, 10}};
  Widget w;
  for (auto [n, digits] : cases) EXPECT_EQ(w.GetNumDigits(n), digits) << n;
}

TEST(WidgetTest, RectanglesThatOnlyTouchDoNotIntersect) {
  struct Case {
    Rect a, b;
    bool expected;
  };
  // Rectangles span from x up to but not including x + width, so 0 to 9 and 10 to 19 share
  // nothing, while a start at (9, 9) shares one pixel. An empty rectangle intersects nothing, even
  // when its corner lies inside the other.
  const Case cases[] = {
      {Rect(0, 0, 10, 10), Rect(10, 0, 10, 10), false},
      {Rect(0, 0, 10, 10), Rect(0, 10, 10, 10), false},
      {Rect(0, 0, 10, 10), Rect(9, 9, 10, 10), true},
      {Rect(0, 0, 10, 10), Rect(2, 2, 2, 2), true},
      {Rect(0, 0, 0, 0), Rect(-5, -5, 10, 10), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.Intersects(c.b), c.expected);
    // Repeats the check with the operands swapped, since the answer must not depend on which
    // rectangle is asked.
    EXPECT_EQ(c.b.Intersects(c.a), c.expected);
  }
}

TEST(WidgetTest, ClickCountsDecodeToButtonAndCount) {
  // Each row is the encoded value, the button and the count. Positive 1 and 2 are clicks of button
  // 0, negative values are clicks of button 1 with the count as magnitude, and 3 is a single click
  // of button 2.
  const int cases[][3] = {{1, 0, 1}, {2, 0, 2}, {-1, 1, 1}, {-2, 1, 2}, {3, 2, 1}};
  for (const auto& c : cases) {
    // The start value -9 is never an expected result, so an output the function failed to set
    // would be noticed.
    int button = -9;
    int count = -9;
    Widget::DecodeClickCount(c[0], button, count);
    EXPECT_EQ(button, c[1]) << c[0];
    EXPECT_EQ(count, c[2]) << c[0];
  }
}

TEST(WidgetTest, ColourTableGrowsWithDefaultsAndAnswersFallbacks) {
  Widget w;
  w.SetColor(2, Color(1, 2, 3));
  // An ASSERT rather than an EXPECT, because the next line indexes the table and must not run on
  // an empty one. Setting entry 2 creates entries 0 and 1 as well, filled with opaque black.
  ASSERT_EQ(w.colors.size(), 3u);
  EXPECT_EQ(w.colors[0], Color(0, 0, 0, 255));
  EXPECT_EQ(w.GetColor(2), Color(1, 2, 3));
  EXPECT_EQ(w.GetColor(7), Color(0, 0, 0, 255));
  EXPECT_EQ(w.GetColor(7, Color(9, 9, 9)), Color(9, 9, 9));
}

TEST(WidgetTest, CentredLineWithShadowCoversBothDraws) {
  widget_test::FixedFont font;
  Widget w;
  w.width = 100;
  Graphics g;
  g.SetFont(&font);
  Rect plain = w.WriteCenteredLine(&g, 50, L"abc");
  // The text is 30 wide, so it starts at (100 - 30) / 2 = 35. The y passed in is the baseline: the
  // box begins 10 above it, at 40, and is 14 high.
  EXPECT_EQ(plain, Rect(35, 40, 30, 14));
  Rect shadowed = w.WriteCenteredLine(&g, 50, L"abc", Color(255, 255, 255), Color(0, 0, 0), Point(-2, 3));
  // The shadow's box is the plain one moved by (-2, 3), and the result is the union of both: x
  // runs from 33 to 65, which is 32 wide, and y from 40 to 57, which is 17 high.
  EXPECT_EQ(shadowed, Rect(33, 40, 32, 17));
  EXPECT_EQ(g.GetColor(), Color(255, 255, 255));  // the text colour stays set
}
