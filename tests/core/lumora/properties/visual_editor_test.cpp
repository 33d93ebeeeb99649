// The visual holder editor over rectangle holders of a test screen: pick, drag, wheel,
// nudge, align, undo and redo, each written back to the property store. A fake property
// window supplies the selection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/lumora/properties/LumoraVisualHoldersEventListener.h"
#include "core/lumora/properties/LumoraVisualHoldersManager.h"
#include "core/lumora/properties/Properties.h"
#include "core/lumora/properties/Property.h"
#include "core/lumora/properties/PropertyTestKit.h"
#include "core/lumora/properties/PropertyWnd.h"
#include "core/lumora/properties/RectanglePropertyHolder.h"
#include "core/lumora/properties/VisualHoldersEditor.h"
#include "engine/widget/WidgetHost.h"
#include "engine/widget/WidgetManager.h"

namespace visual_editor_test {

using namespace zorel;
using namespace zorel::lumora;

namespace {

// The widget manager needs a host to be built. This one gives neutral answers, as the tests use
// the manager only for its key table.
struct NoHost : Nimb::WidgetHost {
  void SetCursor(int) override {}
  void SetClipboard(const std::string&) override {}
  std::string GetClipboard() override { return {}; }
  bool Is3DAccelerated() override { return false; }
  bool UpdateAppStep(bool*) override { return false; }
  bool KillDialog(int) override { return false; }
  Nimb::DialogListener* GetDefaultDialogListener() override { return nullptr; }
};

// The property window as the editor sees it: a selection it can be asked for and changed.
struct FakeWindow : prop_wnd::PropertyWndInterface {
  // selection() hands out a pointer to this very list, so a test can fill it directly and then see
  // what select, add and clear did to it.
  prop_wnd::RecordList selected;
  std::vector<std::string> calls;
  void set_callback(prop_wnd::PropertyWndCallback* c) override { calls.push_back(c ? "callback" : "no callback"); }
  // Notes only the first record, so the list must not be empty.
  void open(const prop_wnd::RecordList& r, int x, int y) override {
    calls.push_back("open " + r[0]->name() + " " + std::to_string(x) + "," + std::to_string(y));
  }
  prop_wnd::RecordList* selection() override { return &selected; }
  void select(const prop_wnd::RecordList& r) override { selected = r; }
  // Appends without looking for duplicates, so the size of the selection tells exactly how many
  // records were added.
  void add(const prop_wnd::RecordList& r) override { selected.insert(selected.end(), r.begin(), r.end()); }
  void clear() override { selected.clear(); }
  void show() override { calls.push_back("show"); }
  void hide() override { calls.push_back("hide"); }
  void property_changed(properties::Property* p) override { calls.push_back("changed " + p->name()); }
  void records_added(properties::Properties* r) override { calls.push_back("added " + r->name()); }
  void holder_added(properties::PropertyHolder*) override { calls.push_back("holder+"); }
  void holder_removed(properties::PropertyHolder*) override { calls.push_back("holder-"); }
};

FakeWindow* g_window = nullptr;
prop_wnd::PropertyWndInterface* fake_entry() { return g_window; }

// Puts the holder's name in front of each event, so a single list shows who was told what, and in
// which order.
struct Listener : LumoraVisualHoldersEventListener {
  std::vector<std::string> seen;
  void on_key_down(properties::PropertyHolder* h, int k) override { seen.push_back(h->name() + " key " + std::to_string(k)); }
  void on_select(properties::PropertyHolder* h) override { seen.push_back(h->name() + " select"); }
  void on_deselect(properties::PropertyHolder* h) override { seen.push_back(h->name() + " deselect"); }
};

// Key codes, used both as arguments of KeyDown and KeyUp and as indexes into the widget manager's
// key table.
constexpr int kShift = 16, kCtrl = 17, kLeft = 37, kUp = 38, kRight = 39;

// The order of the members matters: widgets takes the address of host, and e refers into editor,
// so each has to come after the one it uses. The tests call the editor's input handlers directly
// through e, without any real window events.
struct Editor : ::testing::Test {
  proptest::GameManagers managers;
  FakeWindow window;
  NoHost host;
  Nimb::WidgetManager widgets{&host};
  LumoraVisualHoldersManager editor;
  LumoraVisualHoldersManager::Impl& e = editor.impl();
  std::vector<std::unique_ptr<RectanglePropertyHolder>> rects;

  void SetUp() override {
    g_window = &window;
    PropertyWnd::destroy();
    PropertyWnd::set_loader([] { return &fake_entry; });
    // The editor has to be published before the rectangles are built, since a holder reports
    // itself to it on construction.
    set_visual_holders_manager(&editor);
    // A test screen of three rectangles; the first two overlap.
    add("screen/a", 10, 10, 100, 50);
    // Spans x 60 to 159 and y 30 to 79, while a spans 10 to 109 and 10 to 59. They share x 60 to
    // 109 and y 30 to 59, the area in which the wheel test points.
    add("screen/b", 60, 30, 100, 50);
    add("screen/c", 300, 200, 40, 20);
    e.widgetManager = &widgets;  // the key table the editor reads
  }
  void TearDown() override {
    e.widgetManager = nullptr;
    // The rectangles go while the editor is still published, so that they can unregister from it.
    rects.clear();
    set_visual_holders_manager(nullptr);
    PropertyWnd::destroy();
    PropertyWnd::set_loader(nullptr);
    g_window = nullptr;
  }
  // The order of the calls is the order of registration and also the index used by r().
  RectanglePropertyHolder* add(const std::string& name, int x, int y, int w, int h) {
    rects.emplace_back(new RectanglePropertyHolder(name, math::Point2I(x, y), math::Dimensions2I(w, h), true));
    return rects.back().get();
  }
  RectanglePropertyHolder* r(int i) { return rects[static_cast<size_t>(i)].get(); }
  // The text the store holds for the record's position.
  std::string stored(const std::string& record) {
    auto rec = managers.common->find_properties(record);
    auto p = rec ? rec->find_own_property("position") : nullptr;
    return p ? p->value() : "<none>";
  }
  // Changes only the key table and sends no event; this is how the editor comes to see a modifier
  // as held.
  void hold(int key, bool down) { widgets.keyDown[key] = down; }
  // Writes the window's list without going through the editor. The order is kept, and it matters
  // for aligning, where the first record is the reference.
  void select(std::initializer_list<int> which) {
    window.selected.clear();
    for (int i : which) window.selected.push_back(r(i)->properties());
  }
  void press(int key) {
    e.KeyDown(key);
    e.KeyUp(key);
  }
  std::string pos(int i) {
    math::Point2I p = r(i)->get_position();
    return std::to_string(p.x()) + "," + std::to_string(p.y());
  }
};

}  // namespace

TEST_F(Editor, APressPicksTheFirstRegisteredAndTheWheelCyclesTheStack) {
  e.MouseMove(70, 40);  // inside a and b
  EXPECT_EQ(e.hovered, r(0));
  e.MouseWheel(1);  // b goes to the front of the list
  EXPECT_EQ(e.hovered, r(1));
  e.MouseWheel(-1);  // and the first hit goes to the back again
  EXPECT_EQ(e.hovered, r(0));
  e.MouseMove(5, 5);
  EXPECT_EQ(e.hovered, nullptr);
  // Edges: left and top inclusive, right and bottom exclusive.
  e.MouseMove(10, 10);
  EXPECT_EQ(e.hovered, r(0));
  // c begins at 300,200 and measures 40 x 20, so 340,220 is just outside and 339,219 is its last
  // point inside.
  e.MouseMove(340, 220);
  EXPECT_EQ(e.hovered, nullptr);
  e.MouseMove(339, 219);
  EXPECT_EQ(e.hovered, r(2));
}

TEST_F(Editor, DraggingMovesAndWritesTheStoreAndUndoesAsOneStep) {
  e.MouseDown(20, 20, 0, 1);
  ASSERT_EQ(e.dragged, r(0));
  // Between press and release the pointer goes from 20,20 to 35,27, that is by 15,7, which takes a
  // from 10,10 to 25,17. The two drag events leave a single undo entry.
  e.MouseDrag(25, 22);
  e.MouseDrag(35, 27);
  e.MouseUp(35, 27, 0, 1);
  EXPECT_EQ(pos(0), "25,17");
  EXPECT_EQ(stored("screen/a"), "25; 17");
  ASSERT_EQ(e.undo_list.size(), 1u);
  e.KeyChar(26);  // Ctrl+Z
  EXPECT_EQ(pos(0), "10,10");
  EXPECT_EQ(stored("screen/a"), "10; 10");
  // Undo and redo arrive as the same character, 26; only the Shift state in the key table tells
  // them apart.
  hold(kShift, true);
  e.KeyChar(26);  // Ctrl+Shift+Z
  hold(kShift, false);
  EXPECT_EQ(pos(0), "25,17");
  // A new move after an undo clears the redo list.
  e.KeyChar(26);
  EXPECT_EQ(e.redo_list.size(), 1u);
  // This point lies in c, so the new step moves another rectangle than the undone one, and the
  // redo list is emptied all the same.
  e.MouseDown(320, 205, 0, 1);
  e.MouseDrag(321, 205);
  e.MouseUp(321, 205, 0, 1);
  EXPECT_TRUE(e.redo_list.empty());
}

TEST_F(Editor, ADragEndingWhereItStartedLeavesNoUndoEntry) {
  e.MouseDown(20, 20, 0, 1);
  e.MouseDrag(40, 40);
  // Back at the starting point the whole offset is zero. That total decides about the undo entry,
  // not whether anything moved on the way.
  e.MouseDrag(20, 20);
  e.MouseUp(20, 20, 0, 1);
  EXPECT_TRUE(e.undo_list.empty());
  EXPECT_EQ(pos(0), "10,10");
  // On empty space nothing is picked and nothing changes.
  e.MouseDown(5, 500, 0, 1);
  e.MouseDrag(50, 550);
  e.MouseUp(50, 550, 0, 1);
  EXPECT_TRUE(e.undo_list.empty());
}

TEST_F(Editor, ShiftArrowsNudgeTheSelectionAsOneUndoStep) {
  select({0, 2});
  hold(kShift, true);
  e.KeyDown(kRight);  // auto-repeat: three downs, one release
  e.KeyDown(kRight);
  e.KeyDown(kRight);
  e.KeyUp(kRight);
  hold(kShift, false);
  // Each key down moves by one, so three of them take x from 10 to 13 and, for c, from 300 to 303.
  EXPECT_EQ(pos(0), "13,10");
  EXPECT_EQ(pos(2), "303,200");
  EXPECT_EQ(pos(1), "60,30");  // not selected
  ASSERT_EQ(e.undo_list.size(), 1u);
  // One undo takes back all three steps for both rectangles, in the store as well.
  e.KeyChar(26);
  EXPECT_EQ(pos(0), "10,10");
  EXPECT_EQ(pos(2), "300,200");
  EXPECT_EQ(stored("screen/c"), "300; 200");
}

TEST_F(Editor, CtrlArrowsAlignToTheFirstSelectedAndAreNotUndone) {
  // c comes first and so is the reference, although it was registered last.
  select({2, 0, 1});
  hold(kCtrl, true);
  press(kLeft);
  EXPECT_EQ(pos(0), "300,10");
  EXPECT_EQ(pos(1), "300,30");
  // Each press lines up one axis only: a keeps the x of 300 from the press before and now takes
  // c's top, 200.
  press(kUp);
  EXPECT_EQ(pos(0), "300,200");
  press(kRight);  // right edges: 300 + 40 - 100
  EXPECT_EQ(pos(0), "240,200");
  hold(kCtrl, false);
  EXPECT_EQ(pos(2), "300,200");  // the reference stays put
  EXPECT_TRUE(e.undo_list.empty());
  // Aligning left nothing to undo, so this must not move a back.
  e.KeyChar(26);
  EXPECT_EQ(pos(0), "240,200");
}

TEST_F(Editor, ShiftDragMovesTheSelection) {
  select({1, 2});
  hold(kShift, true);
  e.MouseDown(500, 500, 0, 1);  // Shift: nothing is picked
  EXPECT_EQ(e.dragged, nullptr);
  // The moves add up to 506 - 500 = 6 and 503 - 500 = 3, so b goes from 60,30 to 66,33 and c from
  // 300,200 to 306,203.
  e.MouseDrag(504, 502);
  e.MouseDrag(506, 503);
  e.MouseUp(506, 503, 0, 1);
  e.KeyUp(kShift);
  hold(kShift, false);
  EXPECT_EQ(pos(1), "66,33");
  EXPECT_EQ(pos(2), "306,203");
  // One entry with a single offset covers both rectangles.
  ASSERT_EQ(e.undo_list.size(), 1u);
  EXPECT_EQ(e.undo_list[0].offset, math::Point2I(6, 3));
}

TEST_F(Editor, RightClicksSelectThroughTheWindowAndTellListeners) {
  auto listener = std::make_shared<Listener>();
  // The editor gets a plain pointer, so the shared pointer in this test is what keeps the listener
  // alive.
  editor.add_event_listener(r(0), listener.get());
  e.MouseDown(20, 20, 1, 1);
  ASSERT_EQ(window.selected.size(), 1u);
  EXPECT_EQ(window.selected[0], r(0)->properties());
  // Key events go to the listeners of the selected holder, so this one is heard only because of
  // the right click before it.
  e.KeyDown(65);
  e.MouseDown(5, 500, 1, 1);  // on nothing: the selection is cleared
  EXPECT_TRUE(window.selected.empty());
  EXPECT_EQ(listener->seen, (std::vector<std::string>{"screen/a select", "screen/a key 65", "screen/a deselect"}));
  // Ctrl + right click adds.
  e.MouseDown(20, 20, 1, 1);
  hold(kCtrl, true);
  // The point lies in c. With Ctrl held its record joins that of a, where a plain right click
  // would have replaced the selection.
  e.MouseDown(320, 205, 1, 1);
  hold(kCtrl, false);
  EXPECT_EQ(window.selected.size(), 2u);
}

TEST_F(Editor, ARemovedListenerHearsNothingMore) {
  auto kept = std::make_shared<Listener>(), removed = std::make_shared<Listener>();
  editor.add_event_listener(r(0), kept.get());
  editor.add_event_listener(r(0), removed.get());
  editor.add_event_listener(r(0), removed.get());  // a second add keeps one entry
  e.MouseDown(20, 20, 1, 1);
  // One removal is enough even after two adds, since the second add made no new entry; the key
  // press that follows reaches only the other listener.
  editor.remove_event_listener(r(0), removed.get());
  e.KeyDown(65);
  EXPECT_EQ(kept->seen, (std::vector<std::string>{"screen/a select", "screen/a key 65"}));
  EXPECT_EQ(removed->seen, (std::vector<std::string>{"screen/a select"}));
  editor.remove_event_listener(r(1), kept.get());  // not there: nothing happens
}

TEST_F(Editor, AHolderThatGoesIsForgottenByUndo) {
  // Drags c, the last in rects, so that pop_back destroys the very rectangle the undo entry is
  // about.
  e.MouseDown(320, 205, 0, 1);
  e.MouseDrag(330, 205);
  e.MouseUp(330, 205, 0, 1);
  ASSERT_EQ(e.undo_list.size(), 1u);
  rects.pop_back();  // c is destroyed and unregisters
  // An entry left behind would make the next undo work on a holder that no longer exists.
  EXPECT_TRUE(e.undo_list.empty());
  e.KeyChar(26);  // nothing left to undo, nothing touched
}

TEST(EditorWithoutWindow, PickingAndUndoWorkWithAnEmptySelection) {
  proptest::GameManagers managers;
  PropertyWnd::destroy();
  // A loader that finds no entry function leaves the bridge without a window. The return type is
  // written out because nullptr alone would not give the lambda the entry function type.
  PropertyWnd::set_loader([]() -> prop_wnd::EntryFunction { return nullptr; });
  LumoraVisualHoldersManager editor;
  set_visual_holders_manager(&editor);
  {
    // The inner block ends the holder's life while the editor is still published, so it can
    // unregister before the pointer is cleared.
    RectanglePropertyHolder a("screen/a", math::Point2I(0, 0), math::Dimensions2I(10, 10), true);
    LumoraVisualHoldersManager::Impl& e = editor.impl();
    e.MouseDown(5, 5, 0, 1);
    e.MouseDrag(7, 5);
    e.MouseUp(7, 5, 0, 1);
    // The pointer went from 5 to 7, so x grows by 2. Dragging needs no selection and therefore no
    // property window.
    EXPECT_EQ(a.get_position(), math::Point2I(2, 0));
    e.KeyChar(26);
    EXPECT_EQ(a.get_position(), math::Point2I(0, 0));
    std::vector<properties::Properties*> none;
    EXPECT_FALSE(PropertyWnd::instance().selected_holders(none));
  }
  set_visual_holders_manager(nullptr);
  PropertyWnd::destroy();
  PropertyWnd::set_loader(nullptr);
}

}  // namespace visual_editor_test
