// Window messages through the screen system: the event each makes, the order controls are
// asked in, the acceptor, deletion during the dispatch, queued commands, key states and
// tooltips on hover.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Input.h"
#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/Screen.h"
#include "gui_test_util.h"

namespace {

using namespace zorel::lumora;
using gui_test::at;
using gui_test::place;
using gui_test::RecordingControl;
using gui_test::Trace;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

// Members are built top to bottom: the manager takes the app's address and the screen system takes
// the manager's, so this order must stay. They are destroyed in reverse, after the destructor body
// has emptied the manager. Controls declared in a test body die before any of this, which is why
// the fixture holds no pointers to them.
class DispatchTest : public ::testing::Test {
 protected:
  gui_test::QuietApp app;
  Nimb::WidgetManager manager{&app};
  ScreenSystem system{&manager};
  Trace trace;

  DispatchTest() { manager.Resize(Nimb::Rect(0, 0, 800, 600), Nimb::Rect(0, 0, 800, 600)); }
  // Takes the front widget until the list is empty. The loop ends because RemoveWidget takes the
  // widget out of the same list that the condition reads.
  ~DispatchTest() override {
    while (!manager.widgets.empty()) manager.RemoveWidget(manager.widgets.front());
  }

  void top_level(Control& c) { manager.AddWidget(c.widget()); }
  // Calls the screen system directly, so no window or message queue takes part and the result is
  // there when the call returns. An omitted lparam is 0, which for a mouse message means the point
  // (0, 0).
  void send(uint32_t m, uint32_t w = 0, int32_t l = 0) { system.process_message(m, w, l); }
};

// Notes the type of every event a control processes.
class TypeRecorder : public Control {
 public:
  // The two lists grow separately: each event adds one entry to types, but only position, wheel,
  // key and character events add a number to values. A plain button press therefore leaves values
  // empty.
  std::vector<std::string> types;
  std::vector<int> values;
  const Input* input = nullptr;
  // Accepting everything lets each event through to process_event, where it is recorded.
  EventAcceptResult accept_event(events::Event&) override { return true; }
  EventProcessResult process_event(events::Event& e) override {
    types.push_back(name_of(e));
    // Packs the movement, not the cursor position, into one number: an offset of (30, 40) gives
    // 30040, and (-6, 5) gives -6000 + 5 = -5995.
    if (auto* p = dynamic_cast<PositionEvent*>(&e)) values.push_back(p->offset().x() * 1000 + p->offset().y());
    if (auto* w = dynamic_cast<WheelEvent*>(&e)) values.push_back(w->delta());
    // Packs code, repeat flag and key state into one number. 'A' is 65, so a first press gives
    // 650, a repeat 651, and 100000 is added if the input state already holds that key as down.
    if (auto* k = dynamic_cast<KeyEvent*>(&e)) values.push_back(k->key_code() * 10 + k->is_repeat() + (k->is_key_down(k->key_code()) ? 100000 : 0));
    // Same packing as for keys, but the state asked for is that of the key 'A', whatever the
    // character is. An 'a' arriving while that key is down gives 970 + 100000.
    if (auto* c = dynamic_cast<CharEvent*>(&e)) values.push_back(c->character() * 10 + c->is_repeat() + (c->is_key_down('A') ? 100000 : 0));
    return true;
  }
  // The first cast that succeeds names the event. An event of a type not listed comes out as "?",
  // so it shows up as a mismatch in the comparison instead of being lost.
  static std::string name_of(events::Event& e) {
    if (dynamic_cast<PositionEvent*>(&e)) return "Position";
    if (dynamic_cast<SelectPressEvent*>(&e)) return "SelectPress";
    if (dynamic_cast<SelectReleaseEvent*>(&e)) return "SelectRelease";
    if (dynamic_cast<OpenEvent_*>(&e)) return "Open";
    if (dynamic_cast<ContextPressEvent*>(&e)) return "ContextPress";
    if (dynamic_cast<ContextReleaseEvent*>(&e)) return "ContextRelease";
    if (dynamic_cast<ContextOpenEvent*>(&e)) return "ContextOpen";
    if (dynamic_cast<MiddlePressEvent*>(&e)) return "MiddlePress";
    if (dynamic_cast<MiddleReleaseEvent*>(&e)) return "MiddleRelease";
    if (dynamic_cast<WheelEvent*>(&e)) return "Wheel";
    if (dynamic_cast<KeyPressEvent*>(&e)) return "KeyPress";
    if (dynamic_cast<KeyReleaseEvent*>(&e)) return "KeyRelease";
    if (dynamic_cast<CharEvent*>(&e)) return "Char";
    return "?";
  }
};

// Each row is sent to a fresh recorder from the same starting state, so a row can be added or
// moved without changing what the others expect.
TEST_F(DispatchTest, EveryMessageOfTheTableMakesItsEvents) {
  using namespace platform;
  struct Case {
    uint32_t message;
    uint32_t wparam;
    int32_t lparam;
    std::vector<std::string> types;
    std::vector<int> values;
  };
  // The wheel delta is the signed high word of wparam: 0xFF88 is 65416, and 65416 - 65536 = -120.
  // The character 0x0441 keeps only its low byte, 0x41. A left or right double click makes a press
  // first and then the open event, while the middle button's double click makes nothing.
  const Case cases[] = {
      {WM_MOUSEMOVE, 0, at(30, 40), {"Position"}, {30040}},
      {WM_NCMOUSEMOVE, 0, at(30, 40), {}, {}},
      {WM_LBUTTONDOWN, 0, at(1, 1), {"SelectPress"}, {}},
      {WM_LBUTTONUP, 0, at(1, 1), {"SelectRelease"}, {}},
      {WM_LBUTTONDBLCLK, 0, at(1, 1), {"SelectPress", "Open"}, {}},
      {WM_RBUTTONDOWN, 0, 0, {"ContextPress"}, {}},
      {WM_RBUTTONUP, 0, 0, {"ContextRelease"}, {}},
      {WM_RBUTTONDBLCLK, 0, 0, {"ContextPress", "ContextOpen"}, {}},
      {WM_MBUTTONDOWN, 0, 0, {"MiddlePress"}, {}},
      {WM_MBUTTONUP, 0, 0, {"MiddleRelease"}, {}},
      {WM_MBUTTONDBLCLK, 0, 0, {}, {}},
      {WM_MOUSEWHEEL, 0xFF880000u, 0, {"Wheel"}, {-120}},
      {WM_MOUSEWHEEL, 0x00780000u, 0, {"Wheel"}, {120}},
      {WM_KEYDOWN, 'A', 0, {"KeyPress"}, {650}},
      {WM_SYSKEYDOWN, 'A', static_cast<int32_t>(kKeyPreviousStateBit), {"KeyPress"}, {651}},
      {WM_KEYUP, 'B', 0, {"KeyRelease"}, {660}},
      {WM_SYSKEYUP, 'B', 0, {"KeyRelease"}, {660}},
      {WM_CHAR, 0x0441, 0, {"Char"}, {0x41 * 10}},
      {WM_SYSCHAR, 'x', static_cast<int32_t>(kKeyPreviousStateBit), {"Char"}, {'x' * 10 + 1}},
      {WM_APP, 0, 0, {}, {}},
  };
  for (const Case& c : cases) {
    TypeRecorder r;
    place(r, 0, 0, 800, 600);
    top_level(r);
    // Position events carry the distance from the stored cursor, so the move to (30, 40) gives
    // 30040 only when it starts at (0, 0).
    system.input().set_cursor_position(Point2I(0, 0));
    // The earlier WM_KEYDOWN row leaves 'A' down. Without the release, the WM_SYSKEYDOWN row would
    // record 100651 instead of 651, and the character rows would gain 100000 too.
    system.input().release_all_keys();
    send(c.message, c.wparam, c.lparam);
    // The message number is printed in hex to tell which row failed, since all rows share this one
    // check.
    EXPECT_EQ(r.types, c.types) << std::hex << c.message;
    EXPECT_EQ(r.values, c.values) << std::hex << c.message;
    // The recorder dies at the end of this round, so its widget leaves the manager first and the
    // next row has a single listener again.
    manager.RemoveWidget(r.widget());
  }
}

// The dispatch runs before the key table is updated, for presses and releases alike. A handler
// that asks about the very key of its event therefore gets the state from before the message.
TEST_F(DispatchTest, KeyEventsSeeTheStateBeforeTheirMessage) {
  using namespace platform;
  TypeRecorder r;
  place(r, 0, 0, 800, 600);
  top_level(r);
  send(WM_KEYDOWN, 'A');
  send(WM_CHAR, 'a');
  send(WM_KEYUP, 'A');
  // Press: still up; the character after it: down; release: still down.
  EXPECT_EQ(r.values, (std::vector<int>{650, 'a' * 10 + 100000, 100000 + 650}));
  // Once the release has been dispatched the table is updated, so code running after the message
  // sees the key as up.
  EXPECT_FALSE(system.input().is_key_down('A'));
}

// The second offset is taken from the point the first move stored: 4 - 10 = -6 and 25 - 20 = 5.
// The first one is measured from the initial cursor at (0, 0).
TEST_F(DispatchTest, PositionEventsCarryTheMovementAndStoreTheCursor) {
  TypeRecorder r;
  place(r, 0, 0, 800, 600);
  top_level(r);
  send(platform::WM_MOUSEMOVE, 0, at(10, 20));
  send(platform::WM_MOUSEMOVE, 0, at(4, 25));
  EXPECT_EQ(r.values, (std::vector<int>{10020, -6000 + 5}));
  EXPECT_EQ(system.input().cursor_position(), Point2I(4, 25));
  // A move over the non-client area makes no event and must not touch the stored cursor either, or
  // the next offset would start from a point no control was told about.
  send(platform::WM_NCMOUSEMOVE, 0, at(100, 100));
  EXPECT_EQ(system.input().cursor_position(), Point2I(4, 25));
}

// The dispatch makes two passes over the tree. All controls are asked to accept before the first
// one processes, and both passes run in the same order: later sibling, earlier sibling's child,
// that sibling, parent.
TEST_F(DispatchTest, LaterSiblingsAndChildrenAreAskedFirstAndTheFirstSuccessIsTheAcceptor) {
  RecordingControl root("root", &trace), a("a", &trace), b("b", &trace), a1("a1", &trace);
  place(root, 0, 0, 800, 600);
  place(a, 0, 0, 100, 100);
  // The press arrives at (0, 0), outside this box, and b is still asked first: for a press the
  // order comes from the tree, and each control decides for itself whether to accept.
  place(b, 50, 50, 100, 100);
  root.add_child(&a);
  root.add_child(&b);
  a.add_child(&a1);
  top_level(root);
  Control* acceptor = nullptr;
  // The root processes last, so its hook reads the acceptor after the other three have had their
  // turn.
  root.on_process = [&](events::Event& e) { acceptor = e.acceptor(); };
  // A control that processes without success neither becomes the acceptor nor stops the pass.
  // Processing also goes on after b has succeeded, so the root still hears the event.
  a.processes = false;
  // Placing and nesting controls writes notes as well, and they would stand in front of the ones
  // checked here.
  trace.clear();
  send(platform::WM_LBUTTONDOWN);
  EXPECT_EQ(trace, (Trace{"b.accept", "a1.accept", "a.accept", "root.accept", "b.process", "a1.process",
                          "a.process", "root.process"}));
  EXPECT_EQ(acceptor, &b);
}

// The widget added last lies on top and leads both passes. The trace is compared without being
// cleared, so adding a widget to the manager must not write a note.
TEST_F(DispatchTest, TheTopmostTopLevelWidgetComesFirst) {
  RecordingControl low("low", &trace), high("high", &trace);
  top_level(low);
  top_level(high);
  send(platform::WM_LBUTTONDOWN);
  EXPECT_EQ(trace, (Trace{"high.accept", "low.accept", "high.process", "low.process"}));
}

// A disabled or hidden parent takes its whole subtree out of the dispatch: neither it nor the
// child is even asked to accept, while the unrelated sibling still is.
TEST_F(DispatchTest, DisabledOrHiddenParentsHideTheirChildren) {
  RecordingControl parent("p", &trace), child("c", &trace), other("o", &trace);
  parent.add_child(&child);
  top_level(parent);
  top_level(other);
  parent.set_enabled(false);
  trace.clear();
  send(platform::WM_LBUTTONDOWN);
  EXPECT_EQ(trace, (Trace{"o.accept", "o.process"}));
  // Enabled again before hiding, so the second half depends on visibility alone.
  parent.set_enabled(true);
  parent.hide();
  trace.clear();
  send(platform::WM_LBUTTONDOWN);
  EXPECT_EQ(trace, (Trace{"o.accept", "o.process"}));
}

// Accepting is the gate to processing. The event reaches the control once, in the first pass, and
// the refusal keeps it out of the second.
TEST_F(DispatchTest, AControlThatDeclinesIsNeverAskedToProcess) {
  RecordingControl c("c", &trace);
  place(c, 0, 0, 800, 600);
  c.accepts = false;
  top_level(c);
  trace.clear();
  send(platform::WM_MOUSEMOVE, 0, at(5, 5));
  EXPECT_EQ(trace, (Trace{"c.accept"}));
}

TEST_F(DispatchTest, AnEventNobodyTakesKeepsANullAcceptor) {
  RecordingControl a("a", &trace), b("b", &trace);
  a.processes = b.processes = false;
  // Starts as a non-null pointer, so the null expected at the end can only come from the hook
  // having run and read it from the event.
  Control* seen = &a;
  b.on_process = [&](events::Event& e) { seen = e.acceptor(); };
  top_level(a);
  top_level(b);
  send(platform::WM_LBUTTONDOWN);
  EXPECT_EQ(seen, nullptr);
}

// The victim has already accepted when it is deleted, so it is waiting for its turn to process.
// The dispatch has to notice that it is gone and must not call it.
TEST_F(DispatchTest, AControlDeletedDuringProcessingIsSkipped) {
  auto doomed = std::make_unique<RecordingControl>("doomed", &trace);
  RecordingControl killer("killer", &trace);
  top_level(*doomed);
  top_level(killer);  // topmost: processes first
  // On the second dispatch this resets an empty pointer, which does nothing.
  killer.on_process = [&](events::Event&) { doomed.reset(); };
  send(platform::WM_LBUTTONDOWN);
  EXPECT_EQ(trace, (Trace{"killer.accept", "doomed.accept", "killer.process"}));
  // The handles gave their shares back: a second dispatch is clean.
  trace.clear();
  send(platform::WM_LBUTTONDOWN);
  EXPECT_EQ(trace, (Trace{"killer.accept", "killer.process"}));
}

// The exception passes through process_message to the caller. Whatever the dispatch held for its
// duration must be given back on that way out too, or the next message would not get through.
TEST_F(DispatchTest, AThrowingHandlerLeavesTheDispatchUsable) {
  RecordingControl c("c", &trace);
  top_level(c);
  c.on_process = [](events::Event&) { throw std::runtime_error("boom"); };
  EXPECT_THROW(send(platform::WM_LBUTTONDOWN), std::runtime_error);
  // An empty hook makes the control skip the call, so the second press runs normally.
  c.on_process = nullptr;
  // Both notes of the failed press are already in the trace, since the control writes them before
  // its hook throws.
  trace.clear();
  send(platform::WM_LBUTTONDOWN);
  EXPECT_EQ(trace, (Trace{"c.accept", "c.process"}));
}

// Pushing a screen only queues a command. Until it has run, mouse and key messages make no events,
// because the set of controls to ask is about to change, but the key table is still kept up to
// date.
TEST_F(DispatchTest, MessagesWaitingOnQueuedCommandsMakeNoEventButKeysStayTrue) {
  using namespace platform;
  RecordingControl c("c", &trace);
  top_level(c);
  zorel::screens::Screen screen(&system);
  system.push_screen(&screen);
  send(WM_KEYDOWN, VK_CONTROL);
  send(WM_LBUTTONDOWN);
  send(WM_MOUSEMOVE, 0, at(50, 60));
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(system.input().is_key_down(VK_CONTROL));
  // The stored cursor is left alone while commands wait, so the first move after them reports the
  // whole distance since the last dispatched one.
  EXPECT_EQ(system.input().cursor_position(), Point2I(0, 0));
  send(WM_KEYUP, VK_CONTROL);
  EXPECT_FALSE(system.input().is_key_down(VK_CONTROL));  // no stuck Ctrl
  // Runs the queued push, after which input reaches controls again. The control c belongs to no
  // screen and is still asked.
  system.calculate();
  send(WM_LBUTTONDOWN);
  EXPECT_EQ(trace, (Trace{"c.accept", "c.process"}));
}

// WM_ACTIVATEAPP carries 1 when the application gains the focus and 0 when it loses it. Key
// releases that happen in another application never arrive here, so the loss must clear the table,
// while the gain leaves it as it is.
TEST_F(DispatchTest, LosingTheWindowReleasesEveryKey) {
  using namespace platform;
  send(WM_KEYDOWN, VK_CONTROL);
  send(WM_KEYDOWN, VK_SHIFT);
  send(WM_ACTIVATEAPP, 1);
  EXPECT_TRUE(system.input().is_key_down(VK_CONTROL));
  send(WM_ACTIVATEAPP, 0);
  EXPECT_FALSE(system.input().is_key_down(VK_CONTROL));
  EXPECT_FALSE(system.input().is_key_down(VK_SHIFT));
}

// Overrides the message hook to list what it hears, in order of arrival.
class HookSystem : public ScreenSystem {
 public:
  using ScreenSystem::ScreenSystem;
  std::vector<uint32_t> seen;
  void on_message(uint32_t m, uint32_t, int32_t) override { seen.push_back(m); }
};

TEST_F(DispatchTest, TheMessageHookHearsEveryMessageEvenIgnoredOnes) {
  HookSystem hooked(&manager);
  zorel::screens::Screen screen(&hooked);
  hooked.process_message(platform::WM_TIMER, 0, 0);
  // The queued push makes the following press one that produces no event, and the hook must hear
  // it all the same.
  hooked.push_screen(&screen);
  hooked.process_message(platform::WM_LBUTTONDOWN, 0, 0);
  EXPECT_EQ(hooked.seen, (std::vector<uint32_t>{platform::WM_TIMER, platform::WM_LBUTTONDOWN}));
}

// --- Tooltips on hover ---

class CountingTooltip : public Tooltip {
 public:
  // Counts hide notices. A tooltip can also be let go without one, so tests check this next to
  // shown_tooltip().
  int hides = 0;
  void on_hide() override { ++hides; }
};

class TooltipTest : public DispatchTest {
 protected:
  // The test keeps its own share, so the position and the hide count can still be read after the
  // control or the screen system has let go of the tooltip.
  std::shared_ptr<CountingTooltip> tip = std::make_shared<CountingTooltip>();
  void hover(int x, int y) { send(platform::WM_MOUSEHOVER, 0, at(x, y)); }
  // `c` covers the screen and shows the tooltip, w by h, on hover.
  void cover_screen_with_tip(RecordingControl& c, int w, int h) {
    place(c, 0, 0, 800, 600);
    c.set_tooltip(tip);
    // Only the size matters here, because showing the tooltip gives it a new position.
    place(*tip, 0, 0, w, h);
    top_level(c);
  }
};

TEST_F(TooltipTest, PlacementStaysOnScreenAndSitsAboveTheCursor) {
  RecordingControl c("c", &trace);
  place(c, 0, 0, 800, 600);
  c.set_tooltip(tip);
  place(*tip, 0, 0, 100, 30);
  top_level(c);
  struct Case {
    int x, y;
    Point2I expected;
  };
  // The tooltip is 100 by 30. Its left edge is x - 100 / 2 and its top is y - (30 - 2), so (400,
  // 100) gives (350, 72). Near the edges 30 - 50 = -20 becomes 0, 790 - 50 = 740 becomes 800 - 100
  // = 700, and 10 - 28 = -18 becomes 0.
  const Case cases[] = {
      {30, 100, Point2I(0, 72)},      // left edge clamps to 0
      {790, 100, Point2I(700, 72)},   // right edge clamps to W - w
      {400, 100, Point2I(350, 72)},   // centred
      {400, 10, Point2I(350, 0)},     // top clamps to 0
      {50, 100, Point2I(0, 72)},      // exactly at the left edge
      {750, 100, Point2I(700, 72)},   // exactly at the right edge
  };
  for (const Case& k : cases) {
    hover(k.x, k.y);
    EXPECT_EQ(tip->position(), k.expected) << k.x << "," << k.y;
    // Each round starts with nothing shown, since a hover that lands on a visible tooltip would
    // leave it where it is.
    send(platform::WM_MOUSEMOVE, 0, at(799, 599));  // off the tooltip: hidden
  }
  // The offset is subtracted from the usual place: 350 - 5 = 345 and 72 - (-5) = 77.
  tip->set_offset(Point2I(5, -5));
  hover(400, 100);
  EXPECT_EQ(tip->position(), Point2I(345, 77));
}

// A tooltip anchored to a control (a person's name) stands centred above it, its bottom 4
// pixels clear of the control's top edge, wherever the pointer rests on the control.
TEST_F(TooltipTest, AnAnchoredTooltipStandsAboveItsControlNotAtThePointer) {
  RecordingControl figure("figure", &trace);
  figure.set_tooltip(tip);
  tip->set_anchor(&figure);
  place(*tip, 0, 0, 100, 30);
  top_level(figure);
  struct Case {
    int left, top, width, height;  // the figure
    int x, y;                      // the pointer on it
    Point2I expected;
  };
  // The left edge is the figure's centre minus half the tooltip's width: 40 + 120 - 50 = 110, and
  // 320 + 45 - 50 = 315. The pointer columns vary only to show that they have no influence.
  const Case cases[] = {
      {40, 200, 240, 320, 160, 420, Point2I(110, 166)},  // a face low in the picture: 200 - 4 - 30
      {40, 200, 240, 320, 60, 210, Point2I(110, 166)},   // the pointer elsewhere: the same place
      {10, 300, 60, 130, 40, 350, Point2I(0, 266)},      // centre 40 - 50 clamps to the left edge
      {320, 34, 90, 130, 365, 100, Point2I(315, 0)},     // 34 - 4 - 30 = 0: exactly at the top
      {320, 33, 90, 130, 365, 100, Point2I(315, 0)},     // one past: clamps to 0
      {320, 35, 90, 130, 365, 100, Point2I(315, 1)},     // one short
  };
  for (const Case& k : cases) {
    // The figure moves after the anchor was set, so the anchor's box has to be read when the
    // tooltip is shown, not when it is attached.
    place(figure, k.left, k.top, k.width, k.height);
    hover(k.x, k.y);
    EXPECT_EQ(system.shown_tooltip(), tip);
    EXPECT_EQ(tip->position(), k.expected) << k.left << "," << k.top << " at " << k.x << "," << k.y;
    send(platform::WM_MOUSEMOVE, 0, at(799, 599));  // off both: hidden
  }
}

TEST_F(TooltipTest, AChildWithoutATooltipShowsItsParents) {
  RecordingControl parent("p", &trace), child("c", &trace);
  place(parent, 100, 100, 200, 200);
  // A child's position counts from its parent, so this box spans (110, 110) to (160, 160) on
  // screen and the hover at (120, 120) lands on the child.
  place(child, 10, 10, 50, 50);
  parent.add_child(&child);
  parent.set_tooltip(tip);
  place(*tip, 0, 0, 40, 20);
  top_level(parent);
  hover(120, 120);
  EXPECT_EQ(system.shown_tooltip(), tip);
  // The tooltip is shown as the manager's popup widget, so the manager and the screen system must
  // agree on which one is up.
  EXPECT_EQ(manager.popupCommandWidget, tip->widget());
}

TEST_F(TooltipTest, HoveringTheShownTooltipKeepsItAndMovingOffHidesIt) {
  RecordingControl c("c", &trace);
  place(c, 0, 0, 800, 600);
  c.set_tooltip(tip);
  place(*tip, 0, 0, 100, 30);
  top_level(c);
  hover(400, 300);  // tooltip at (350, 272)..(450, 302)
  const Point2I shown = tip->position();
  // Treated as a new hover over c, this would move the tooltip to (360 - 50, 280 - 28) = (310,
  // 252). The tooltip would then run ahead of the pointer.
  hover(360, 280);  // on the tooltip: kept where it is
  EXPECT_EQ(tip->position(), shown);
  EXPECT_EQ(tip->hides, 0);
  send(platform::WM_MOUSEMOVE, 0, at(380, 290));  // still on it
  EXPECT_EQ(tip->hides, 0);
  send(platform::WM_MOUSEMOVE, 0, at(10, 10));
  EXPECT_EQ(tip->hides, 1);
  // Hiding has to clear both sides: the share held by the screen system and the manager's popup
  // pointer.
  EXPECT_EQ(system.shown_tooltip(), nullptr);
  EXPECT_EQ(manager.popupCommandWidget, nullptr);
}

// The tooltip's text stays on screen unless its whole box is drawn again as it goes: hidden
// by a move off it or by the screen system, the changed area covers the box it was shown in.
TEST_F(TooltipTest, AHiddenTooltipMarksItsWholeLastBoxForRedrawing) {
  RecordingControl c("c", &trace);
  cover_screen_with_tip(c, 100, 30);
  const Nimb::Rect box(350, 272, 100, 30);  // shown at (400 - 100 / 2, 300 - (30 - 2))
  // The first round hides through the screen system and the second by moving off the tooltip,
  // because both ways must mark the area.
  for (int by_move = 0; by_move < 2; ++by_move) {
    hover(400, 300);
    ASSERT_EQ(system.shown_tooltip(), tip);
    // Showing the tooltip marks areas too. Clearing them leaves only what the hiding itself adds.
    manager.changedParts.Clear();  // the frame with the tooltip was drawn
    if (by_move)
      send(platform::WM_MOUSEMOVE, 0, at(10, 10));
    else
      system.hide_tooltip();
    ASSERT_EQ(system.shown_tooltip(), nullptr);
    ASSERT_FALSE(manager.changedParts.IsEmpty()) << "nothing marked, by move " << by_move;
    const Nimb::Rect marked = manager.changedParts.Bounds();
    // Checks that the marked area contains the box instead of equalling it, as redrawing more than
    // the box does no harm.
    EXPECT_LE(marked.x, box.x) << by_move;
    EXPECT_LE(marked.y, box.y) << by_move;
    EXPECT_GE(marked.x + marked.width, box.x + box.width) << by_move;
    EXPECT_GE(marked.y + marked.height, box.y + box.height) << by_move;
  }
}

// A hover that finds no control hides the tooltip by itself, with its notice and without a mouse
// move in between.
TEST_F(TooltipTest, HoverOverNothingDropsTheHeldTooltip) {
  RecordingControl c("c", &trace);
  place(c, 0, 0, 100, 100);
  c.set_tooltip(tip);
  place(*tip, 0, 0, 20, 10);
  top_level(c);
  hover(50, 50);
  hover(500, 500);
  EXPECT_EQ(tip->hides, 1);
  EXPECT_EQ(system.shown_tooltip(), nullptr);
}

TEST_F(TooltipTest, ScreensBelowTheTopmostNeverShowTooltips) {
  zorel::screens::Screen lower_screen(&system), upper_screen(&system);
  // The upper control is added last and so lies on top, but it covers only (300, 300) to (400,
  // 400). The hover at (50, 50) is over the lower one, which does have a tooltip.
  ScreenControl lower(&lower_screen), upper(&upper_screen);
  place(lower, 0, 0, 800, 600);
  place(upper, 300, 300, 100, 100);
  lower.set_tooltip(tip);
  place(*tip, 0, 0, 20, 10);
  top_level(lower);
  top_level(upper);
  hover(50, 50);  // misses the upper screen's root; the visit stops there
  EXPECT_EQ(system.shown_tooltip(), nullptr);
}

TEST_F(TooltipTest, ATooltipClosedByAClickOutsideIsReleasedAtTheNextHover) {
  RecordingControl c("c", &trace);
  place(c, 0, 0, 100, 100);
  c.set_tooltip(tip);
  place(*tip, 0, 0, 20, 10);
  top_level(c);
  hover(50, 50);
  // Removes the popup from the manager without telling the screen system, which goes on holding
  // its share until the next hover finds the popup gone.
  manager.RemovePopupCommandWidget();  // what a press outside the popup does
  hover(500, 500);
  EXPECT_EQ(tip->hides, 0);  // released without the hide notice
  EXPECT_EQ(system.shown_tooltip(), nullptr);
}

}  // namespace
