// The screen stack: the order of every hook for each command sequence, null entries left by
// destroyed screens, and the queue's look-ahead queries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/lumora/screens/Screen.h"
#include "core/lumora/screens/ScreenSystem.h"
#include "engine/gfx/ImageHost.h"

namespace {

using zorel::screens::Screen;
using zorel::screens::ScreenSystem;
using Trace = std::vector<std::string>;

// Drives a stack of screens through queued pushes and pops and checks which hooks run, in what
// order, and what the stack holds afterwards. A push or pop only queues a command and sends its
// notices; calculate() runs the queue, then the frame hook, then the screens' own calculations.
// The system and its screens write to one shared trace, so their calls appear interleaved as they
// happened. Tests drop the setup's calls with take() before the step they compare. The look-ahead
// tests at the end use plain screens and ask about the queue before it runs.
class TraceSystem : public ScreenSystem {
 public:
  Trace trace;
  // Answer of can_process_commands(). Set to false, it keeps commands in the queue while
  // calculate() still runs the frame hook and the screens.
  bool allow = true;
  void before_push_screen(Screen* s) override { trace.push_back("sys.before_push " + s->name()); }
  void before_push_modal_screen(Screen* s) override { trace.push_back("sys.before_modal " + s->name()); }
  void before_pop_screen() override { trace.push_back("sys.before_pop"); }
  void on_command_done() override { trace.push_back("sys.done"); }
  void on_push_screen(Screen* s) override { trace.push_back("sys.push " + s->name()); }
  void on_push_modal_screen(Screen* s) override { trace.push_back("sys.modal " + s->name()); }
  void on_pop_screen() override {
    // The entry being popped is still on top when this hook runs, so the trace names the leaving
    // screen, or "null" where a destroyed screen left its entry.
    Screen* top = top_screen();
    trace.push_back("sys.pop " + (top ? top->name() : std::string("null")));
  }
  void on_frame() override { trace.push_back("sys.frame"); }
  bool can_process_commands() override { return allow; }
};

class TraceScreen : public Screen {
 public:
  // The screen keeps a reference to the system's trace rather than a copy, so the system must
  // outlive it.
  TraceScreen(TraceSystem* system, const std::string& name) : Screen(system), trace_(system->trace) { set_name(name); }
  void on_activate() override { note("activate"); }
  void on_deactivate() override { note("deactivate"); }
  void on_stack_command_queued() override { note("queued"); }
  void on_enable() override { note("enable"); }
  void on_disable() override { note("disable"); }
  void on_any_stack_command_queued() override { note("any_queued"); }
  void on_calculate() override { note("calculate"); }
  void on_pop_requested() override { note("pop_requested"); }

 private:
  Trace& trace_;
  void note(const char* what) { trace_.push_back(name() + "." + what); }
};

class ScreenStackTest : public ::testing::Test {
 protected:
  // Declared before the screens so that it is destroyed after them: they refer to its trace.
  TraceSystem sys;
  TraceScreen a{&sys, "A"};
  TraceScreen b{&sys, "B"};
  TraceScreen m{&sys, "M"};

  // Returns the calls recorded since the last take and leaves the trace empty, so each comparison
  // covers one step only.
  Trace take() {
    Trace t;
    t.swap(sys.trace);
    return t;
  }
};

TEST_F(ScreenStackTest, PushOverPushDeactivatesThenDisablesTheOldTop) {
  sys.push_screen(&a);
  sys.calculate();
  take();
  sys.push_screen(&b);
  // These run while the push is being queued, before anything on the stack changes. A non-modal
  // top hears both notices.
  EXPECT_EQ(take(), (Trace{"sys.before_push B", "A.queued", "A.any_queued"}));
  EXPECT_FALSE(sys.is_queue_empty());
  EXPECT_TRUE(sys.commands_pending());
  sys.calculate();
  // Leaving goes deactivate then disable, entering goes enable then activate, with the system's
  // push hook between them. A is no longer active, so only B is calculated.
  EXPECT_EQ(take(), (Trace{"A.deactivate", "A.disable", "sys.push B", "B.enable", "B.activate", "sys.done",
                           "sys.frame", "B.calculate"}));
  EXPECT_EQ(sys.top_screen(), &b);
  EXPECT_FALSE(sys.commands_pending());
}

TEST_F(ScreenStackTest, ModalPushOnlyDisablesTheScreenBelowWhichIsStillCalculated) {
  sys.push_screen(&a);
  sys.push_modal_screen(&m);
  take();
  sys.calculate();
  // A is disabled but never deactivated, which is why it is still calculated, before the modal
  // screen above it. The done hook runs once for each of the two commands, the frame hook once
  // after both.
  EXPECT_EQ(take(), (Trace{"sys.push A", "A.enable", "A.activate", "sys.done", "A.disable", "sys.modal M",
                           "M.enable", "M.activate", "sys.done", "sys.frame", "A.calculate", "M.calculate"}));
  EXPECT_TRUE(a.is_active());
  EXPECT_FALSE(a.is_enabled());
  EXPECT_TRUE(m.is_modal());
}

TEST_F(ScreenStackTest, QueuingOverAModalTopSkipsTheNonModalNotice) {
  sys.push_screen(&a);
  sys.push_modal_screen(&m);
  sys.calculate();
  take();
  sys.push_screen(&b);
  EXPECT_EQ(take(), (Trace{"sys.before_push B", "M.any_queued"}));
}

TEST_F(ScreenStackTest, PushWalksThroughModalScreensAndStopsAfterTheFirstBase) {
  TraceScreen base{&sys, "Z"};
  sys.push_screen(&base);
  sys.push_screen(&a);
  sys.push_modal_screen(&m);
  sys.calculate();
  sys.push_screen(&b);
  take();
  sys.calculate();
  // A was disabled by the modal push already, so only its deactivation is heard.
  EXPECT_EQ(take(), (Trace{"M.deactivate", "M.disable", "A.deactivate", "sys.push B", "B.enable",
                           "B.activate", "sys.done", "sys.frame", "B.calculate"}));
  // Z lost its activity when A was pushed over it. The trace above has no call from Z, so the walk
  // down ended at A.
  EXPECT_FALSE(base.is_active());
}

TEST_F(ScreenStackTest, PopOfAModalReenablesTheScreenBelow) {
  sys.push_screen(&a);
  sys.push_modal_screen(&m);
  sys.calculate();
  take();
  sys.pop_screen();
  // The top screen hears of the pop request before the system does, and it stays on the stack
  // until calculate().
  EXPECT_EQ(take(), (Trace{"M.pop_requested", "sys.before_pop", "M.any_queued"}));
  sys.calculate();
  // A is enabled without being activated, because the modal push had only disabled it.
  EXPECT_EQ(take(), (Trace{"M.deactivate", "M.disable", "sys.pop M", "A.enable", "sys.done", "sys.frame",
                           "A.calculate"}));
}

TEST_F(ScreenStackTest, PopAllCallsThePopHookPerEntryAndEnablesNothing) {
  sys.push_screen(&a);
  sys.push_modal_screen(&m);
  sys.calculate();
  take();
  sys.pop_all_screens();
  EXPECT_EQ(take(), (Trace{"M.any_queued"}));
  sys.calculate();
  // Here M is disabled before it is deactivated, the reverse of a single pop. A was disabled
  // already, so it is only deactivated, and one done hook covers the whole command.
  EXPECT_EQ(take(), (Trace{"M.disable", "M.deactivate", "sys.pop M", "A.deactivate", "sys.pop A", "sys.done",
                           "sys.frame"}));
  EXPECT_TRUE(sys.is_stack_empty());
  EXPECT_FALSE(a.is_enabled());
}

TEST_F(ScreenStackTest, PushOfAScreenAlreadyOnTheStackMovesItToTheTop) {
  sys.push_screen(&a);
  sys.push_screen(&b);
  sys.push_screen(&a);
  sys.calculate();
  // The third push takes A's old entry out: [A], then [A, B], then [B, A], never A twice.
  EXPECT_EQ(sys.stack(), (std::vector<Screen*>{&b, &a}));
  EXPECT_TRUE(a.is_active());
  EXPECT_FALSE(b.is_active());
  EXPECT_FALSE(b.is_enabled());
}

TEST_F(ScreenStackTest, DeletingTheActiveTopQueuesItsPopAndLeavesANullEntry) {
  auto doomed = std::make_unique<TraceScreen>(&sys, "D");
  sys.push_screen(&a);
  sys.push_screen(doomed.get());
  sys.calculate();
  take();
  doomed.reset();
  // Destruction blanks the entry instead of removing it, so the depth stays 2 until the queued pop
  // runs.
  EXPECT_EQ(sys.stack(), (std::vector<Screen*>{&a, nullptr}));
  EXPECT_FALSE(sys.is_queue_empty());
  sys.calculate();
  // The before_pop call comes from the destruction, which queued the pop after the last take. A
  // had been deactivated by D's push, so it is activated as well as enabled.
  EXPECT_EQ(take(), (Trace{"sys.before_pop", "sys.pop null", "A.enable", "A.activate", "sys.done", "sys.frame",
                           "A.calculate"}));
  EXPECT_EQ(sys.stack(), (std::vector<Screen*>{&a}));
}

TEST_F(ScreenStackTest, APopUncoveringANullEntryPopsItToo) {
  auto doomed = std::make_unique<TraceScreen>(&sys, "D");
  sys.push_screen(doomed.get());
  sys.push_modal_screen(&m);
  sys.calculate();
  doomed.reset();  // not the top: no pop is queued
  EXPECT_TRUE(sys.is_queue_empty());
  sys.pop_screen();
  sys.calculate();
  // The stack was [null, M]: the one requested pop takes M and the null entry it uncovers.
  EXPECT_TRUE(sys.is_stack_empty());
}

TEST_F(ScreenStackTest, DeletingAScreenWhosePushIsQueuedDropsThePush) {
  auto doomed = std::make_unique<TraceScreen>(&sys, "D");
  sys.push_screen(&a);
  sys.push_screen(doomed.get());
  doomed.reset();
  sys.calculate();
  // Only the push of the destroyed screen leaves the queue; A's, queued before it, still runs.
  EXPECT_EQ(sys.stack(), (std::vector<Screen*>{&a}));
  EXPECT_TRUE(a.is_active());
  EXPECT_FALSE(sys.commands_pending());
}

TEST_F(ScreenStackTest, DeletingTheOnlyQueuedPushEmptiesTheQueue) {
  auto doomed = std::make_unique<TraceScreen>(&sys, "D");
  sys.push_modal_screen(doomed.get());
  doomed.reset();
  EXPECT_TRUE(sys.is_queue_empty());
  EXPECT_FALSE(sys.commands_pending());
}

TEST_F(ScreenStackTest, WhileSuspendedCommandsRunButNoScreenIsCalculated) {
  sys.push_screen(&a);
  sys.calculate();
  sys.suspend();
  EXPECT_FALSE(a.is_enabled());
  take();
  sys.push_screen(&b);
  sys.calculate();
  Trace t = take();
  // Screen calculations follow the frame hook, so a trace that ends with it shows that none took
  // place.
  EXPECT_EQ(t.back(), "sys.frame");
  EXPECT_EQ(sys.top_screen(), &b);
  sys.resume();
  // Resuming enables whichever screen is on top by then: B, not the A that suspend() disabled.
  EXPECT_TRUE(b.is_enabled());
}

TEST_F(ScreenStackTest, HeldBackCommandsWaitWhileScreensAreStillCalculated) {
  sys.push_screen(&a);
  sys.calculate();
  sys.allow = false;
  sys.push_screen(&b);
  take();
  sys.calculate();
  EXPECT_EQ(take(), (Trace{"sys.frame", "A.calculate"}));
  EXPECT_TRUE(sys.commands_pending());
  sys.allow = true;
  sys.calculate();
  EXPECT_EQ(sys.top_screen(), &b);
}

class PopOnActivate : public TraceScreen {
 public:
  using TraceScreen::TraceScreen;
  // Runs in the middle of P's own push, so the pop is queued while a command is executing. The
  // base call comes first to record the activation ahead of the pop's notices.
  void on_activate() override {
    TraceScreen::on_activate();
    screen_system()->pop_screen();
  }
};

TEST_F(ScreenStackTest, CommandsQueuedDuringExecutionRunInASecondPass) {
  PopOnActivate p{&sys, "P"};
  sys.push_screen(&a);
  sys.calculate();
  sys.push_screen(&p);
  take();
  sys.calculate();
  // The pop's notices fall inside the push, before its done hook, but the pop itself runs after
  // that hook. Both finish before the frame hook, so P is never calculated.
  EXPECT_EQ(take(), (Trace{"A.deactivate", "A.disable", "sys.push P", "P.enable", "P.activate",
                           "P.pop_requested", "sys.before_pop", "P.queued", "P.any_queued", "sys.done",
                           "P.deactivate", "P.disable", "sys.pop P", "A.enable", "A.activate", "sys.done",
                           "sys.frame", "A.calculate"}));
}

// Memory is given back once the screen under the modal ones changed (what the old screen held
// is freed around it), not on every step nor for modal screens coming and going: giving it
// back walks the whole heap. Commands held back ask nothing until they run.
class SpareMemoryHost : public Nimb::ImageHost {
 public:
  int releases = 0;
  void ReleaseSpareMemory() override { ++releases; }
};

TEST_F(ScreenStackTest, SpareMemoryIsReleasedWhenTheBaseScreenChanges) {
  SpareMemoryHost host;
  Nimb::SetImageHost(&host);
  sys.calculate();
  EXPECT_EQ(host.releases, 0);
  sys.push_screen(&a);
  sys.push_modal_screen(&m);
  sys.calculate();
  // Two commands ran but only one changed the base screen, from none to A; the modal push adds
  // nothing.
  EXPECT_EQ(host.releases, 1);
  sys.calculate();
  sys.pop_screen();  // the modal one
  sys.calculate();
  EXPECT_EQ(host.releases, 1);
  sys.allow = false;
  sys.push_screen(&b);
  sys.calculate();
  EXPECT_EQ(host.releases, 1);
  sys.allow = true;
  sys.calculate();
  EXPECT_EQ(host.releases, 2);
  sys.pop_all_screens();
  sys.calculate();
  // Emptying the stack counts as a change of base too, from B to none.
  EXPECT_EQ(host.releases, 3);
  // The host is a local object, so the global pointer to it must be cleared before it goes out of
  // scope.
  Nimb::SetImageHost(nullptr);
}

TEST(ScreenStackFutureTest, FutureStackAppliesPushesPopsAndPopAll) {
  ScreenSystem sys;
  Screen a(&sys), b(&sys), c(&sys);
  sys.push_screen(&a);
  sys.calculate();
  sys.push_screen(&b);
  sys.pop_screen();
  sys.push_modal_screen(&c);
  // The real stack is still [A]. Applying the queue to it gives [A, B], [A], then [A, C].
  EXPECT_EQ(sys.future_stack_(), (std::vector<Screen*>{&a, &c}));
  sys.pop_all_screens();
  EXPECT_TRUE(sys.future_stack_().empty());
}

TEST(ScreenStackFutureTest, BaseScreenChangeLookAhead) {
  struct Case {
    const char* name;
    std::vector<int> commands;  // 0 push, 1 modal push, 3 pop, 5 pop all
    // Whether the lowest screens change counts, not whether the top does. With "modal push, two
    // pops" the stack goes [base], [base, extra], [base], [], so the base is lost.
    bool expected;
  };
  const Case cases[] = {
      {"nothing queued", {}, false},
      {"push", {0}, true},
      {"modal push", {1}, false},
      {"modal push then its pop", {1, 3}, false},
      {"modal push, two pops", {1, 3, 3}, true},
      {"pop over modal top", {3}, false},
      {"pop all", {5}, true},
  };
  for (const Case& c : cases) {
    ScreenSystem sys;
    Screen base(&sys), modal(&sys), extra(&sys);
    sys.push_screen(&base);
    // The setup depends on the case's name, so renaming that case would leave base on top and its
    // pop would then change the base.
    if (std::string(c.name) == "pop over modal top") sys.push_modal_screen(&modal);
    sys.calculate();
    for (int kind : c.commands) {
      if (kind == 0) sys.push_screen(&extra);
      if (kind == 1) sys.push_modal_screen(&extra);
      if (kind == 3) sys.pop_screen();
      if (kind == 5) sys.pop_all_screens();
    }
    // Asked while the commands are still queued; a calculate() before it would leave nothing to
    // look ahead to.
    EXPECT_EQ(sys.base_screen_will_change_(), c.expected) << c.name;
  }
}

TEST(ScreenStackFutureTest, PopDownToOnEmptyStackAndTopAndNullQueries) {
  ScreenSystem sys;
  EXPECT_EQ(sys.top_screen(), nullptr);
  EXPECT_TRUE(sys.is_stack_empty());
  sys.pop_screen();  // nothing to pop: no hook, no crash
  sys.calculate();
  EXPECT_TRUE(sys.is_stack_empty());
}

}  // namespace
