// Scripted input through the widget manager: what each widget is told, in order.
#include <gtest/gtest.h>

#include "engine/widget/Widget.h"
#include "engine/widget/WidgetManager.h"
#include "widget_test_util.h"

using namespace Nimb;
using widget_test::ClearDirty;
using widget_test::ManagerFixture;
using widget_test::RecordingWidget;
using Log = std::vector<std::string>;

namespace {

// Drops the update and draw entries, which the input tests do not look at.
Log InputOnly(const Log& log) {
  // Matches on the text after the widget's name and keeps the remaining entries in order, so
  // hover, focus, key and mouse calls can still be compared as a sequence.
  Log out;
  for (const std::string& entry : log)
    if (entry.find(".Update") == std::string::npos && entry.find(".Draw") == std::string::npos)
      out.push_back(entry);
  return out;
}

}  // namespace

TEST(WidgetManagerTest, HoverEntersMovesAndLeaves) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 100, 100);
  RecordingWidget* b = f.Make("B", 200, 0, 100, 100);
  // Adding widgets may already have logged something; clearing here makes the comparison cover the
  // scripted input alone.
  f.log.clear();
  f.manager.MouseMove(10, 10);
  f.manager.MouseMove(20, 30);
  f.manager.MouseMove(20, 30);  // the same point: nothing
  EXPECT_TRUE(a->isOver);
  f.manager.MouseMove(210, 10);
  EXPECT_FALSE(a->isOver);
  EXPECT_TRUE(b->isOver);
  // Leaving the window ends the hover but does not store the point passed in, so lastMouseX is
  // still 210 below.
  f.manager.MouseExit(0, 0);
  EXPECT_FALSE(b->isOver);
  // Positions are relative to the widget: 210 on the screen is 10 inside B, which starts at 200.
  // The old widget is left before the new one is entered, and an enter is followed by a move.
  EXPECT_EQ(f.log, (Log{"A.MouseEnter", "A.MouseMove(10,10)", "A.MouseMove(20,30)", "A.MouseLeave",
                        "B.MouseEnter", "B.MouseMove(10,10)", "B.MouseLeave"}));
  EXPECT_EQ(f.manager.lastMouseX, 210);
  EXPECT_FALSE(f.manager.mouseIn);
}

TEST(WidgetManagerTest, TheHandCursorFollowsWidgetsThatAskForIt) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 100, 100);
  a->doFinger = true;
  f.manager.MouseMove(10, 10);
  EXPECT_EQ(widget_test::CurrentCursor(f.app), 1);
  // No widget lies at this point, so the cursor has to fall back to the normal one.
  f.manager.MouseMove(500, 500);
  EXPECT_EQ(widget_test::CurrentCursor(f.app), 0);
}

TEST(WidgetManagerTest, ASecondButtonGoesToTheWidgetPressedFirst) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 100, 100);
  RecordingWidget* b = f.Make("B", 200, 0, 100, 100);
  f.manager.MouseMove(10, 10);
  // The last argument names the button: 1 left, -1 right, 3 middle. The log shows them as indexes
  // 0, 1 and 2 in the second pair of brackets.
  f.manager.MouseDown(10, 10, 1);
  f.manager.MouseMove(210, 10);     // dragged off A
  f.manager.MouseDown(210, 10, -1);  // the right button over B
  f.manager.MouseUp(210, 10, 1);
  EXPECT_EQ(f.manager.lastDownWidget, a);  // still held by the right button
  f.manager.MouseUp(210, 10, -1);
  EXPECT_EQ(f.manager.lastDownWidget, nullptr);
  EXPECT_EQ(f.manager.downButtons, 0);

  Log aCalls;
  Log bCalls;
  // Sorts by the first letter of the entry, which works because the two widgets have different
  // one-letter names.
  for (const std::string& e : InputOnly(f.log)) (e[0] == 'A' ? aCalls : bCalls).push_back(e);
  // The second press happens over B but arrives at A, in A's coordinates. A stays the holder until
  // the last button is up, so both releases arrive there as well.
  EXPECT_EQ(aCalls, (Log{"A.MouseEnter", "A.MouseMove(10,10)", "A.MouseDown(10,10)(0,1)",
                         "A.MouseDrag(210,10)", "A.MouseLeave", "A.MouseDown(210,10)(1,1)",
                         "A.MouseUp(210,10)(0,1)", "A.MouseUp(210,10)(1,1)"}));
  // B may be hovered once nothing is held any more, so its calls are not compared exactly; it must
  // just see no press and no release.
  for (const std::string& e : bCalls) {
    EXPECT_EQ(e.find("MouseDown"), std::string::npos) << e;
    EXPECT_EQ(e.find("MouseUp"), std::string::npos) << e;
  }
  (void)b;
}

TEST(WidgetManagerTest, AReleaseOfAButtonPressedOutsideOnlyClearsItsBit) {
  ManagerFixture f;
  f.Make("A", 0, 0, 100, 100);
  // Nothing lies at this point. The button is still recorded as down, so that its release can
  // clear the bit although no widget is told about either.
  f.manager.MouseDown(500, 500, 1);
  EXPECT_EQ(f.manager.downButtons, 1);
  EXPECT_EQ(f.manager.actualDownButtons, 1);
  EXPECT_TRUE(f.manager.IsLeftButtonDown());
  f.manager.MouseUp(500, 500, 1);
  EXPECT_EQ(f.manager.downButtons, 0);
  EXPECT_FALSE(f.manager.IsLeftButtonDown());
  EXPECT_TRUE(InputOnly(f.log).empty());
}

TEST(WidgetManagerTest, WhileHeldOnlyThePressedWidgetCanBeHovered) {
  ManagerFixture f;
  f.Make("A", 0, 0, 100, 100);
  f.Make("B", 200, 0, 100, 100);
  f.manager.MouseMove(50, 50);
  f.manager.MouseDown(50, 50, 1);
  f.log.clear();
  f.manager.MouseMove(250, 50);  // over B
  f.manager.MouseMove(260, 50);
  f.manager.MouseMove(60, 40);  // back over A
  // A drag is reported before the hover change it causes, both on the way out and on the way back.
  // B is passed over silently because A holds the button.
  EXPECT_EQ(f.log, (Log{"A.MouseDrag(250,50)", "A.MouseLeave", "A.MouseDrag(260,50)",
                        "A.MouseDrag(60,40)", "A.MouseEnter"}));
  f.log.clear();
  f.manager.MouseUp(60, 40, 1);
  EXPECT_EQ(f.log, (Log{"A.MouseUp(60,40)(0,1)"}));
}

TEST(WidgetManagerTest, DisablingThePressedWidgetReleasesEveryHeldButtonInOrder) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 5, 5, 100, 100);
  f.manager.MouseMove(10, 20);
  // Pressed in the order middle, right, left, so that the releases expected below prove an order
  // by index and not by time of pressing.
  f.manager.MouseDown(10, 20, 3);
  f.manager.MouseDown(10, 20, -1);
  f.manager.MouseDown(10, 20, 1);
  f.log.clear();
  a->SetDisabled(true);
  // The widget is left first and then gets one release per held button, at the last mouse point:
  // (10,20) less its own (5,5) is (5,15).
  EXPECT_EQ(f.log, (Log{"A.MouseLeave", "A.MouseUp(5,15)(0,1)", "A.MouseUp(5,15)(1,1)",
                        "A.MouseUp(5,15)(2,1)"}));
  EXPECT_EQ(f.manager.lastDownWidget, nullptr);
  EXPECT_EQ(f.manager.downButtons, 0);
  EXPECT_FALSE(a->isDown);

  // Enabled again under the mouse, it is entered again.
  f.log.clear();
  a->SetDisabled(false);
  // The mouse has not moved; the enter and the move come from re-evaluating the hover at the
  // remembered point.
  EXPECT_EQ(f.log, (Log{"A.MouseEnter", "A.MouseMove(5,15)"}));
}

TEST(WidgetManagerTest, TheReleaseComesRelativeToTheWidgetsPlaceInItsParent) {
  // The control set adds the parent's offset back to the release point itself, so the
  // release keeps this form while presses and drags are relative to the widget.
  ManagerFixture f;
  RecordingWidget* panel = f.Make("P", 100, 100, 200, 200);
  f.Make("C", 10, 10, 50, 50, panel);
  f.manager.MouseMove(115, 115);
  f.log.clear();
  f.manager.MouseDown(115, 115, 1);
  f.manager.MouseMove(120, 118);
  f.manager.MouseUp(120, 118, 1);
  // C sits at 100 + 10 = 110 on the screen. The press at 115 therefore arrives as 5 and the drag
  // to (120,118) as (10,8), while the release subtracts just C's own 10 and arrives as (110,108).
  EXPECT_EQ(InputOnly(f.log), (Log{"C.MouseDown(5,5)(0,1)", "C.MouseDrag(10,8)",
                                   "C.MouseUp(110,108)(0,1)"}));
}

TEST(WidgetManagerTest, DoMouseUpsReleasesTheHeldButtonsOnDeactivation) {
  ManagerFixture f;
  f.Make("A", 0, 0, 100, 100);
  f.manager.MouseDown(30, 40, 1);
  f.manager.MouseDown(30, 40, -1);
  f.log.clear();
  // Takes no position: the releases use the last known mouse point, (30,40), and come in index
  // order.
  f.manager.DoMouseUps();
  EXPECT_EQ(f.log, (Log{"A.MouseUp(30,40)(0,1)", "A.MouseUp(30,40)(1,1)"}));
  EXPECT_EQ(f.manager.lastDownWidget, nullptr);
  f.log.clear();
  f.manager.DoMouseUps();  // nothing held any more
  EXPECT_TRUE(f.log.empty());
}

TEST(WidgetManagerTest, APressGivesTheFocusToAWidgetThatWantsIt) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 100, 100);
  RecordingWidget* b = f.Make("B", 200, 0, 100, 100);
  // A leaves this flag unset, so pressing it moves no focus.
  b->wantsFocus = true;
  f.manager.MouseDown(10, 10, 1);
  f.manager.MouseUp(10, 10, 1);
  EXPECT_EQ(f.manager.focusWidget, nullptr);
  f.manager.MouseDown(210, 10, 1);
  EXPECT_EQ(f.manager.focusWidget, b);
  EXPECT_TRUE(b->hasFocus);
  (void)a;
}

TEST(WidgetManagerTest, TheWheelGoesToTheFocusWidgetNotTheOneUnderTheMouse) {
  ManagerFixture f;
  f.Make("A", 0, 0, 100, 100);
  RecordingWidget* b = f.Make("B", 200, 0, 100, 100);
  f.manager.MouseMove(10, 10);
  f.manager.MouseWheel(2);  // no focus widget: nobody
  // B gets the focus while the mouse stays over A, which separates the two possible receivers of
  // the wheel.
  f.manager.SetFocus(b);
  f.log.clear();
  f.manager.MouseWheel(-1);
  EXPECT_EQ(f.log, (Log{"B.MouseWheel(-1)"}));
}

TEST(WidgetManagerTest, KeysGoToTheFocusWidgetAndTabMovesTheFocus) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 10, 10);
  RecordingWidget* b = f.Make("B", 20, 0, 10, 10);
  RecordingWidget* c = f.Make("C", 40, 0, 10, 10);
  a->tabNext = b;
  b->tabNext = c;
  b->tabPrev = a;
  f.manager.SetFocus(a);
  f.log.clear();
  // The focus widget sees the key first and the focus moves afterwards. That is why the Tab press
  // is logged by A and its release by B.
  f.manager.KeyDown(9);  // Tab
  f.manager.KeyUp(9);
  EXPECT_EQ(f.manager.focusWidget, b);
  // The manager remembers held keys in keyDown, and a held 16 makes the next Tab follow tabPrev
  // instead of tabNext.
  f.manager.KeyDown(16);  // Shift+Tab goes back
  f.manager.KeyDown(9);
  f.manager.KeyUp(9);
  f.manager.KeyUp(16);
  EXPECT_EQ(f.manager.focusWidget, a);
  EXPECT_EQ(f.log, (Log{"A.KeyDown(9)", "A.LostFocus", "B.GotFocus", "B.KeyUp(9)", "B.KeyDown(16)",
                        "B.KeyDown(9)", "B.LostFocus", "A.GotFocus", "A.KeyUp(9)", "A.KeyUp(16)"}));
  // If this entry stayed set after the release, later Tabs would keep going backwards.
  EXPECT_FALSE(f.manager.keyDown[16]);
}

TEST(WidgetManagerTest, CtrlTabGoesToTheDefaultTabWidgetOnly) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 10, 10);
  RecordingWidget* d = f.Make("D", 20, 0, 10, 10);
  f.manager.SetFocus(a);
  f.log.clear();
  // Key 17 is Ctrl. While it is held, character 9 is sent to defaultTab instead of the focus
  // widget, and is dropped when there is none.
  f.manager.KeyDown(17);
  f.manager.KeyChar(9);  // no default tab widget: nowhere
  f.manager.defaultTab = d;
  f.manager.KeyChar(9);
  f.manager.KeyUp(9);  // the Tab release with Ctrl held reaches nobody
  // An ordinary character still reaches A, so Ctrl+Tab handed D one character without moving the
  // focus. The log shows it as its code, 120.
  f.manager.KeyChar(L'x');
  f.manager.KeyUp(17);
  EXPECT_EQ(f.log, (Log{"A.KeyDown(17)", "D.KeyChar(9)", "A.KeyChar(120)", "A.KeyUp(17)"}));
}

TEST(WidgetManagerTest, KeyCodesOutsideTheTableAreStillForwarded) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 10, 10);
  f.manager.SetFocus(a);
  f.log.clear();
  // Codes that do not fit the keyDown table must not be used as an index, negative ones included,
  // but the focus widget still has to hear of them.
  f.manager.KeyDown(255);
  f.manager.KeyDown(-3);
  f.manager.KeyUp(1000);
  EXPECT_EQ(f.log, (Log{"A.KeyDown(255)", "A.KeyDown(-3)", "A.KeyUp(1000)"}));
}

TEST(WidgetManagerTest, DeactivationReleasesHeldKeysInAscendingOrderBeforeLostFocus) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 10, 10);
  f.manager.SetFocus(a);
  // Pressed as 65, 200, 16 so that the ascending releases below cannot be mistaken for the order
  // of pressing.
  f.manager.KeyDown(65);
  f.manager.KeyDown(200);
  f.manager.KeyDown(16);
  // Pressed over no widget: the button leaves no entry in the log, but its bit must be cleared by
  // the deactivation.
  f.manager.MouseDown(500, 500, 1);
  f.log.clear();
  f.manager.LostFocus();
  f.manager.LostFocus();  // once per loss
  // The key releases come before LostFocus, so the widget is not left with keys that seem held.
  // The second call adds nothing.
  EXPECT_EQ(f.log, (Log{"A.KeyUp(16)", "A.KeyUp(65)", "A.KeyUp(200)", "A.LostFocus"}));
  EXPECT_EQ(f.manager.actualDownButtons, 0);
  EXPECT_EQ(f.manager.focusWidget, a);  // kept, only told

  // Without the application's focus the flag word loses what lostFocusFlagsMod removes.
  f.manager.lostFocusFlagsMod.removeFlags = WidgetFlags::Update;
  EXPECT_EQ(f.manager.GetWidgetFlags(), 0x3D & ~WidgetFlags::Update);

  f.log.clear();
  f.manager.GotFocus();
  f.manager.GotFocus();
  EXPECT_EQ(f.log, (Log{"A.GotFocus"}));
  EXPECT_EQ(f.manager.GetWidgetFlags(), 0x3D);
}

TEST(WidgetManagerTest, FocusOnAWidgetOutsideTheTreeLeavesNothingFocused) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 10, 10);
  RecordingWidget loose("L", &f.log);
  f.manager.SetFocus(a);
  f.log.clear();
  // The old widget loses the focus before the new one turns out to be outside the tree, so the
  // focus ends up null and the loose widget is told nothing.
  f.manager.SetFocus(&loose);
  EXPECT_EQ(f.manager.focusWidget, nullptr);
  EXPECT_EQ(f.log, (Log{"A.LostFocus"}));
  f.manager.SetFocus(a);
  f.log.clear();
  f.manager.RemoveWidget(a);  // leaving the tree takes the focus away
  EXPECT_EQ(f.manager.focusWidget, nullptr);
  EXPECT_EQ(f.log, (Log{"A.LostFocus"}));
}

TEST(WidgetManagerTest, AModalLayerCutsOffWhatLiesBehindItAndRestoresTheFocus) {
  ManagerFixture f;
  RecordingWidget* back = f.Make("Back", 0, 0, 400, 400);
  f.manager.SetFocus(back);
  f.manager.MouseMove(10, 10);
  f.manager.MouseDown(10, 10, 1);
  // Made after Back and therefore in front of it. It does not cover (10,10), so the mouse and the
  // held button are still with Back when the layer goes up.
  RecordingWidget* dialog = f.Make("Dialog", 100, 100, 100, 100);
  f.log.clear();
  f.manager.AddBaseModal(dialog);
  // Hovered, pressed and focused behind it: left, released and unfocused at once.
  EXPECT_EQ(f.log, (Log{"Back.MouseLeave", "Back.MouseUp(10,10)(0,1)", "Back.LostFocus"}));
  EXPECT_EQ(f.manager.baseModalWidget, dialog);
  EXPECT_EQ(f.manager.lastDownWidget, nullptr);
  // Back still covers this point, but a widget behind the modal one can no longer be found by
  // position.
  EXPECT_EQ(f.manager.GetWidgetAt(10, 10), nullptr);

  f.log.clear();
  f.manager.RemoveBaseModal(dialog);
  // Taking the layer down returns the focus and logs nothing else, not even a new enter for Back,
  // although the mouse still rests over it.
  EXPECT_EQ(f.log, (Log{"Back.GotFocus"}));
  EXPECT_EQ(f.manager.focusWidget, back);
  EXPECT_EQ(f.manager.baseModalWidget, nullptr);
  EXPECT_TRUE(f.manager.modalStack.empty());

  f.log.clear();
  f.manager.RemoveBaseModal(dialog);  // a second removal does nothing
  EXPECT_TRUE(f.log.empty());
  EXPECT_EQ(f.manager.focusWidget, back);
}

TEST(WidgetManagerTest, TheFocusIsNotRestoredWhenSomethingElseTookIt) {
  ManagerFixture f;
  RecordingWidget* back = f.Make("Back", 0, 0, 400, 400);
  f.manager.SetFocus(back);
  RecordingWidget* dialog = f.Make("Dialog", 100, 100, 100, 100);
  RecordingWidget* field = f.Make("Field", 10, 10, 50, 20, dialog);
  f.manager.AddBaseModal(dialog);
  // The focus is no longer empty when the layer is removed, so the remembered widget, Back, does
  // not get it back.
  f.manager.SetFocus(field);
  f.manager.RemoveBaseModal(dialog);
  EXPECT_EQ(f.manager.focusWidget, field);
}

TEST(WidgetManagerTest, ModalLayersStackAndUnwind) {
  ManagerFixture f;
  RecordingWidget* first = f.Make("M1", 0, 0, 100, 100);
  RecordingWidget* second = f.Make("M2", 200, 0, 100, 100);
  f.manager.AddBaseModal(first);
  f.manager.AddBaseModal(second);
  // Layers come off from the top only. A request for a lower one is ignored and leaves the stack
  // as it was.
  f.manager.RemoveBaseModal(first);  // not the top layer: nothing
  EXPECT_EQ(f.manager.baseModalWidget, second);
  EXPECT_EQ(f.manager.modalStack.size(), 2u);
  f.manager.RemoveBaseModal(second);
  EXPECT_EQ(f.manager.baseModalWidget, first);
  EXPECT_EQ(f.manager.modalStack.size(), 1u);

  // A layer whose previous modal widget has left the tree unwinds with the one above it.
  f.manager.AddBaseModal(second);
  f.manager.RemoveWidget(first);
  EXPECT_EQ(f.manager.modalStack.back().prevBaseModalWidget, nullptr);
  f.manager.RemoveBaseModal(second);
  // One call took off both layers: the second one's own, and the first one's, which no longer had
  // a widget.
  EXPECT_TRUE(f.manager.modalStack.empty());
  EXPECT_EQ(f.manager.baseModalWidget, nullptr);
}

TEST(WidgetManagerTest, BelowModalFlagsReachTheUpdateAndDrawPasses) {
  ManagerFixture f;
  RecordingWidget* back = f.Make("Back", 0, 0, 400, 400);
  RecordingWidget* dialog = f.Make("Dialog", 100, 100, 100, 100);
  // Made after the dialog, so it lies in front of it, and the flags for what is below the modal
  // widget do not touch it.
  RecordingWidget* front = f.Make("Front", 500, 0, 50, 50);
  FlagsMod frozen;
  frozen.removeFlags = WidgetFlags::Update | WidgetFlags::Draw;
  f.manager.AddBaseModal(dialog, frozen);
  f.manager.UpdateFrame();
  EXPECT_EQ(back->updates, 0);
  EXPECT_EQ(dialog->updates, 1);
  EXPECT_EQ(front->updates, 1);
  // DrawScreen skips widgets that are not dirty, so without this a count of 0 for Back would not
  // prove that the flags did it.
  f.manager.MarkAllDirty();
  f.manager.DrawScreen();
  EXPECT_EQ(back->draws, 0);
  EXPECT_EQ(dialog->draws, 1);
  EXPECT_EQ(front->draws, 1);
}

TEST(WidgetManagerTest, APressOutsideThePopupRemovesItFirst) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 100, 100);
  // Built by hand because AddPopupCommandWidget puts the pop-up into the tree itself. The
  // fixture's owned list keeps it alive after the manager has removed it.
  f.owned.push_back(std::make_unique<RecordingWidget>("Pop", &f.log));
  RecordingWidget* popup = f.owned.back().get();
  popup->Resize(50, 50, 100, 100);
  f.manager.AddPopupCommandWidget(popup);
  EXPECT_TRUE(f.manager.HasWidget(popup));

  // The pop-up covers 50 to 149, which takes in (120,120) but not the later press at (10,10).
  f.manager.MouseDown(120, 120, 1);  // inside: the pop-up stays and gets the press
  f.manager.MouseUp(120, 120, 1);
  EXPECT_EQ(f.manager.popupCommandWidget, popup);

  f.log.clear();
  f.manager.MouseDown(10, 10, 1);
  EXPECT_EQ(f.manager.popupCommandWidget, nullptr);
  EXPECT_FALSE(f.manager.HasWidget(popup));
  // The press that closes the pop-up is not swallowed; it goes on to the widget at that point.
  // Just the last entry is checked, since hover calls may come before it.
  EXPECT_EQ(InputOnly(f.log).back(), "A.MouseDown(10,10)(0,1)");
  (void)a;
}

TEST(WidgetManagerTest, MovingAndAddingWidgetsReevaluateTheHover) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 100, 100);
  f.manager.MouseMove(50, 50);
  f.log.clear();
  // No mouse event follows. Moving A away from the remembered point (50,50) is enough to make the
  // manager leave it, and adding B there makes it enter B.
  a->Move(200, 200);
  RecordingWidget* b = f.Make("B", 0, 0, 100, 100);
  EXPECT_EQ(f.log, (Log{"A.MouseLeave", "B.MouseEnter", "B.MouseMove(50,50)"}));
  EXPECT_EQ(f.manager.overWidget, b);
}

TEST(WidgetManagerTest, OnlyDirtyTopLevelWidgetsAreDrawnWithTheirSubtree) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 100, 100);
  RecordingWidget* inner = f.Make("AI", 10, 10, 10, 10, a);
  RecordingWidget* b = f.Make("B", 200, 0, 100, 100);
  RecordingWidget* hidden = f.Make("H", 400, 0, 100, 100);
  hidden->SetVisible(false);
  // New widgets start out dirty, so the first pass draws the visible ones; the inner widget is
  // drawn as part of A.
  EXPECT_TRUE(f.manager.DrawScreen());
  EXPECT_EQ(a->draws, 1);
  EXPECT_EQ(inner->draws, 1);
  EXPECT_EQ(b->draws, 1);
  EXPECT_EQ(hidden->draws, 0);

  EXPECT_FALSE(f.manager.DrawScreen());  // nothing dirty: nothing drawn
  EXPECT_EQ(a->draws, 1);

  // A dirty child makes its top-level widget redraw with everything in it, while B, in a tree of
  // its own, keeps its count.
  inner->MarkDirty();
  EXPECT_TRUE(f.manager.DrawScreen());
  EXPECT_EQ(a->draws, 2);
  EXPECT_EQ(inner->draws, 2);
  EXPECT_EQ(b->draws, 1);
  EXPECT_FALSE(a->dirty);
  EXPECT_FALSE(inner->dirty);

  // Screenshots draw every visible widget, dirty or not.
  Graphics g;
  f.manager.DrawWidgetsTo(&g);
  EXPECT_EQ(a->draws, 3);
  EXPECT_EQ(b->draws, 2);
  EXPECT_EQ(hidden->draws, 0);
}

TEST(WidgetManagerTest, UpdateFrameUpdatesEachWidgetOnceAndReportsDirt) {
  ManagerFixture f;
  RecordingWidget* a = f.Make("A", 0, 0, 100, 100);
  // Adding A left it dirty, which would make the first UpdateFrame report true with nothing
  // changed.
  ClearDirty(f.manager);
  EXPECT_FALSE(f.manager.UpdateFrame());
  EXPECT_EQ(a->updates, 1);
  // Marks the widget dirty from inside the update pass, and the same UpdateFrame call has to
  // report it.
  a->onUpdate = [a] { a->MarkDirty(); };
  EXPECT_TRUE(f.manager.UpdateFrame());
  EXPECT_EQ(a->updates, 2);
  EXPECT_EQ(f.manager.updateCount, 2);
}

TEST(WidgetManagerTest, RemapMouseMapsTheWindowAreaOntoTheScreen) {
  struct Case {
    Rect dest, source;
    int x, y, expectedX, expectedY;
  };
  // The offset into the source is scaled by dest over source and moved to the dest origin. In the
  // first case 100 * 800 / 1600 = 50. In the fourth the point lies outside the source: (9 - 10) *
  // 800 / 400 = -2, so the result is not clamped.
  const Case cases[] = {
      {Rect(0, 0, 800, 600), Rect(0, 0, 1600, 1200), 100, 50, 50, 25},
      {Rect(0, 0, 800, 600), Rect(0, 0, 800, 600), 799, 599, 799, 599},
      {Rect(80, 60, 640, 480), Rect(0, 0, 640, 480), 0, 0, 80, 60},
      {Rect(0, 0, 800, 600), Rect(10, 20, 400, 300), 9, 19, -2, -2},
      {Rect(0, 0, 800, 600), Rect(0, 0, 0, 0), 33, 44, 33, 44},  // no area yet: unchanged
  };
  for (const Case& c : cases) {
    ManagerFixture f;
    f.manager.Resize(c.dest, c.source);
    int x = c.x;
    int y = c.y;
    f.manager.RemapMouse(x, y);
    EXPECT_EQ(x, c.expectedX);
    EXPECT_EQ(y, c.expectedY);
  }
  ManagerFixture f;
  f.manager.Resize(Rect(80, 60, 640, 480), Rect(0, 0, 640, 480));
  // The manager's size takes in the margins on both sides of the screen area: 640 + 2 * 80 = 800
  // and 480 + 2 * 60 = 600.
  EXPECT_EQ(f.manager.width, 800);
  EXPECT_EQ(f.manager.height, 600);
}
