// Basic screens on the engine's widgets: the order of hooks and widgets on push and pop, the
// modal shade, Enter, Escape and presses reaching only the top screen, centring, show and
// hide effects, the screen control's background order, cursor and screen-mode switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../gui/gui_test_util.h"
#include "../skins/SkinTestKit.h"
#include "core/animation/AnimationRender.h"
#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/gui/Input.h"
#include "core/lumora/gui/StaticFillRect.h"
#include "core/lumora/screens/BasicScreen.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/ScreenEffect.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/WidgetManager.h"

namespace {

using namespace zorel::lumora;
using gui_test::at;
using gui_test::Trace;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

class ModeApp : public gui_test::QuietApp {
 public:
  std::vector<std::string> switches;
  void SwitchScreenMode(bool windowed, bool is3d, bool force) override {
    switches.push_back(std::to_string(windowed) + std::to_string(is3d) + std::to_string(force));
  }
};

class TestEffect : public ScreenEffect {
 public:
  TestEffect(BasicScreen* screen, Trace* trace) : ScreenEffect(screen), trace_(trace) {}
  bool running = true;
  void start() override { trace_->push_back("effect.start active=" + std::to_string(is_active())); }
  void stop() override { trace_->push_back("effect.stop active=" + std::to_string(is_active())); }
  bool is_running() override { return running; }

 private:
  Trace* trace_;
};

class TracedScreen : public BasicScreen {
 public:
  TracedScreen(ScreenSystem* system, const std::string& path, Trace* trace) : BasicScreen(system, path), trace_(trace) {}
  TestEffect* show = nullptr;
  TestEffect* hide = nullptr;

  void on_push_begin() override {
    note("push_begin");
    BasicScreen::on_push_begin();
  }
  void on_push_end() override {
    note("push_end");
    BasicScreen::on_push_end();
  }
  void on_pop_begin() override {
    note("pop_begin");
    BasicScreen::on_pop_begin();
  }
  void on_pop_end() override { note("pop_end"); }
  void on_enable() override {
    note("enable");
    BasicScreen::on_enable();
  }
  void on_activate() override {
    note("activate");
    BasicScreen::on_activate();
  }
  void on_escape() override { note("escape"); }
  void on_accept() override { note("accept"); }
  void on_select_press() override { note("select"); }
  ScreenEffect* create_show_effect() override { return show; }
  ScreenEffect* create_hide_effect() override { return hide; }
  void on_show_effect_finished() override { note("show_finished"); }
  void on_hide_effect_finished() override { note("hide_finished"); }

 private:
  Trace* trace_;
  void note(const std::string& what) {
    // Whether the root control's widget is in the manager at this moment.
    Nimb::WidgetManager* m = lumora_screen_system()->widget_manager();
    trace_->push_back(name() + "." + what + (m->HasWidget(control()->widget()) ? " [in]" : ""));
  }
};

class BasicScreenTest : public ::testing::Test {
 protected:
  skintest::SkinWorld world;
  ModeApp app;
  Nimb::WidgetManager manager{&app};
  ScreenSystem system{&manager};
  Trace trace;

  BasicScreenTest() {
    manager.Resize(Nimb::Rect(0, 0, 800, 600), Nimb::Rect(0, 0, 800, 600));
    set_screen_dimensions(800, 600);
  }
  ~BasicScreenTest() override {
    // The skins' images go while the application they belong to still exists.
    release_skin();
    release_common_skin();
    while (!manager.widgets.empty()) manager.RemoveWidget(manager.widgets.front());
  }

  std::unique_ptr<TracedScreen> make(const std::string& name, const std::string& path = std::string()) {
    auto s = std::make_unique<TracedScreen>(&system, path, &trace);
    s->set_name(name);
    return s;
  }
  size_t index_of(Nimb::Widget* w) const {
    return std::distance(manager.widgets.begin(), std::find(manager.widgets.begin(), manager.widgets.end(), w));
  }
  void send(uint32_t m, uint32_t w = 0, int32_t l = 0) { system.process_message(m, w, l); }
};

TEST_F(BasicScreenTest, PushAddsTheShadeThenTheRootBeforeEnablingAndPopTakesBothOut) {
  auto a = make("a");
  system.push_screen(a.get());
  system.calculate();
  EXPECT_EQ(trace, (Trace{"a.push_begin", "a.push_end [in]", "a.enable [in]", "a.activate [in]"}));
  ASSERT_LT(index_of(a->control()->widget()), manager.widgets.size());
  EXPECT_LT(index_of(a->overlay()->widget()), index_of(a->control()->widget()));  // root drawn above the shade
  trace.clear();
  system.pop_screen();
  system.calculate();
  EXPECT_EQ(trace, (Trace{"a.pop_begin", "a.pop_end"}));
  EXPECT_FALSE(manager.HasWidget(a->control()->widget()));
  EXPECT_FALSE(manager.HasWidget(a->overlay()->widget()));
}

TEST_F(BasicScreenTest, ShadeOpacityFollowsTheModalScreensBelowWhenBuilt) {
  // 128 / (n + 1) in whole numbers for n modal screens on the stack at construction.
  auto base = make("base");
  system.push_screen(base.get());
  system.calculate();
  const int expected[] = {128, 64, 42, 32};
  std::vector<std::unique_ptr<TracedScreen>> modals;
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(system.modal_count(), n);
    modals.push_back(make("m" + std::to_string(n)));
    EXPECT_EQ(modals.back()->overlay()->color().alpha, expected[n]) << n;
    EXPECT_FLOAT_EQ(modals.back()->alpha(), expected[n] / 255.0f);
    EXPECT_EQ(modals.back()->overlay()->rect(), Nimb::Rect(0, 0, 800, 600));
    system.push_modal_screen(modals.back().get());
    system.calculate();
  }
  for (int n = 4; n > 0; --n) {
    system.pop_screen();
    system.calculate();
    EXPECT_EQ(system.modal_count(), n - 1);
  }
  // A plain push leaves the count alone.
  EXPECT_EQ(system.modal_count(), 0);
}

TEST_F(BasicScreenTest, AModalScreenDeletedOnTheStackLeavesTheCount) {
  auto base = make("base");
  system.push_screen(base.get());
  auto lower = make("lower");
  auto upper = make("upper");
  system.push_modal_screen(lower.get());
  system.push_modal_screen(upper.get());
  system.calculate();
  ASSERT_EQ(system.modal_count(), 2);
  lower.reset();  // covered: its entry becomes null
  EXPECT_EQ(system.modal_count(), 1);
  upper.reset();  // the active top: a pop is queued, which also takes the null entry below
  EXPECT_EQ(system.modal_count(), 0);
  system.calculate();
  EXPECT_EQ(system.top_screen(), base.get());
  EXPECT_EQ(system.modal_count(), 0);
  // A later modal screen counts from zero again: its shade is the one of a first modal screen.
  auto next = make("next");
  EXPECT_EQ(next->overlay()->color().alpha, 128);
  system.push_modal_screen(next.get());
  system.calculate();
  EXPECT_EQ(system.modal_count(), 1);
  system.pop_screen();
  system.calculate();
  EXPECT_EQ(system.modal_count(), 0);
}

TEST_F(BasicScreenTest, SetAlphaRoundsToWholeSteps) {
  auto a = make("a");
  const struct {
    float in;
    int opacity;
  } cases[] = {{0.5f, 128}, {0.0f, 0}, {1.0f, 255}, {0.251f, 64}, {0.002f, 1}};
  for (const auto& c : cases) {
    a->set_alpha(c.in);
    EXPECT_EQ(a->overlay()->color().alpha, c.opacity) << c.in;
    EXPECT_FLOAT_EQ(a->alpha(), c.opacity / 255.0f);
  }
}

TEST_F(BasicScreenTest, OnlyAModalScreenShowsItsShadeAndOnlyWhileActive) {
  auto base = make("base"), dialog = make("dialog"), cover = make("cover");
  system.push_screen(base.get());
  system.calculate();
  EXPECT_FALSE(base->overlay()->is_visible());
  system.push_modal_screen(dialog.get());
  system.calculate();
  EXPECT_FALSE(base->overlay()->is_visible());
  EXPECT_TRUE(dialog->overlay()->is_visible());
  // Updated, drawn, clipped, mouse and focus; never marked dirty on every update.
  EXPECT_EQ(dialog->control()->widget()->flagsMod.addFlags, 0x3D);
  // A plain push over the dialog deactivates it: shade hidden, nothing of it drawn or updated.
  system.push_screen(cover.get());
  system.calculate();
  EXPECT_FALSE(dialog->overlay()->is_visible());
  EXPECT_EQ(dialog->control()->widget()->flagsMod.removeFlags, 63);
  EXPECT_EQ(dialog->control()->widget()->flagsMod.addFlags, 0);
}

TEST_F(BasicScreenTest, EnterEscapeAndPressesReachOnlyTheTopScreenWhenNoControlTookThem) {
  auto base = make("base"), dialog = make("dialog");
  base->control()->set_dimensions(Dimensions2I(800, 600));
  dialog->control()->set_dimensions(Dimensions2I(300, 200));
  system.push_screen(base.get());
  system.calculate();
  send(platform::WM_KEYDOWN, 13);
  send(platform::WM_KEYDOWN, 27);
  send(platform::WM_KEYDOWN, 'A');
  send(platform::WM_LBUTTONDOWN, 0, at(10, 10));
  EXPECT_EQ(trace.size(), 7u);
  trace.erase(trace.begin(), trace.begin() + 4);
  EXPECT_EQ(trace, (Trace{"base.accept [in]", "base.escape [in]", "base.select [in]"}));

  system.push_modal_screen(dialog.get());
  system.calculate();
  trace.clear();
  // A button of the dialog takes Enter first: the screen hears nothing of it.
  gui_test::RecordingControl button("button", &trace);
  dialog->control()->add_child(&button);
  trace.clear();
  button.accepts = true;
  button.processes = true;
  send(platform::WM_KEYDOWN, 13);
  EXPECT_EQ(trace, (Trace{"button.accept", "button.process"}));
  trace.clear();
  button.processes = false;
  send(platform::WM_KEYDOWN, 27);
  EXPECT_EQ(trace, (Trace{"button.accept", "button.process", "dialog.escape [in]"}));
  button.remove_from_parent();
}

TEST_F(BasicScreenTest, AModalRootIsCentredEachTimeItIsEnabled) {
  auto base = make("base"), dialog = make("dialog");
  dialog->control()->set_dimensions(Dimensions2I(301, 201));
  system.push_screen(base.get());
  system.push_modal_screen(dialog.get());
  system.calculate();
  EXPECT_EQ(dialog->control()->position(), Point2I(250, 200));  // 400 - 150, 300 - 100
  EXPECT_EQ(base->control()->position(), Point2I(0, 0));
  dialog->control()->set_position(Point2I(5, 5));
  dialog->on_enable();
  EXPECT_EQ(dialog->control()->position(), Point2I(250, 200));
}

TEST_F(BasicScreenTest, AShowEffectRunsItsPhasesThenTheScreenAppears) {
  auto a = make("a");
  TestEffect effect(a.get(), &trace);
  a->show = &effect;
  system.push_screen(a.get());
  system.calculate();
  EXPECT_TRUE(a->is_effect_shown());
  EXPECT_TRUE(effect.is_active());
  EXPECT_NE(effect.control(), nullptr);
  EXPECT_FALSE(a->control()->is_visible());
  // The effect control lies above the screen's widgets and takes all input.
  EXPECT_GT(index_of(effect.control()->widget()), index_of(a->control()->widget()));
  EXPECT_NE(std::find(trace.begin(), trace.end(), "effect.start active=0"), trace.end());
  trace.clear();
  system.calculate();
  EXPECT_TRUE(trace.empty());
  effect.running = false;
  system.calculate();
  EXPECT_EQ(trace, (Trace{"effect.stop active=0", "a.show_finished [in]"}));
  EXPECT_FALSE(a->is_effect_shown());
  EXPECT_TRUE(a->control()->is_visible());
}

// The effect control takes every key while the screen fades in, and keeps them: once the
// screen shows, they reach it in their order, as if pressed then. Nothing reaches it before.
TEST_F(BasicScreenTest, KeysPressedWhileTheScreenFadesInReachItOnceItShows) {
  auto a = make("a");
  a->control()->set_dimensions(Dimensions2I(800, 600));
  TestEffect effect(a.get(), &trace);
  a->show = &effect;
  system.push_screen(a.get());
  system.calculate();
  ASSERT_TRUE(a->is_effect_shown());
  trace.clear();
  send(platform::WM_KEYDOWN, 27);
  send(platform::WM_KEYUP, 27);
  send(platform::WM_KEYDOWN, 13);
  send(platform::WM_LBUTTONDOWN, 0, 10 | (10 << 16));
  system.calculate();
  EXPECT_TRUE(trace.empty()) << "the fade takes all input while it runs";
  EXPECT_TRUE(system.input().is_key_down(13));
  effect.running = false;
  system.calculate();
  // The press of the mouse was the fade's; the keys are the screen's.
  EXPECT_EQ(trace, (Trace{"effect.stop active=0", "a.show_finished [in]", "a.escape [in]", "a.accept [in]"}));
  EXPECT_FALSE(system.input().is_key_down(27));
  EXPECT_TRUE(system.input().is_key_down(13));
  // Kept once: the next step hands nothing again.
  trace.clear();
  system.calculate();
  EXPECT_TRUE(trace.empty());
}

TEST_F(BasicScreenTest, AScreenPoppedDuringItsShowEffectStopsItAndIsVisibleAgain) {
  auto a = make("a");
  TestEffect effect(a.get(), &trace);
  a->show = &effect;
  system.push_screen(a.get());
  system.calculate();
  trace.clear();
  system.pop_screen();
  system.calculate();
  EXPECT_FALSE(effect.is_active());
  EXPECT_FALSE(a->is_effect_shown());
  EXPECT_TRUE(a->control()->is_visible());
  // Deactivated before its widgets go.
  ASSERT_GE(trace.size(), 2u);
  EXPECT_EQ(trace[0], "effect.stop active=0");
  EXPECT_NE(std::find(trace.begin(), trace.end(), "a.pop_begin"), trace.end());
}

TEST_F(BasicScreenTest, CloseRunsTheHideEffectAndPopsTheStepAfterItEnds) {
  auto a = make("a");
  system.push_screen(a.get());
  system.calculate();
  a->close(false);  // no hide effect: nothing
  system.calculate();
  EXPECT_EQ(system.top_screen(), a.get());

  TestEffect effect(a.get(), &trace);
  a->hide = &effect;
  a->close(false);
  EXPECT_TRUE(a->is_effect_shown());
  EXPECT_FALSE(a->control()->is_visible());
  effect.running = false;
  trace.clear();
  system.calculate();  // the effect ends: the pop is queued now ...
  EXPECT_EQ(system.top_screen(), a.get());
  EXPECT_EQ(trace, (Trace{"effect.stop active=0", "a.hide_finished [in]"}));
  system.calculate();  // ... and runs in the next step
  EXPECT_TRUE(system.is_stack_empty());

  a->hide = nullptr;
  system.push_screen(a.get());
  system.calculate();
  a->close(true);
  system.calculate();
  EXPECT_TRUE(system.is_stack_empty());
}

TEST_F(BasicScreenTest, TheWaitCursorNeverSticksWhenAskedForTwice) {
  app.SetCursor(1);
  system.set_wait_cursor(false);
  EXPECT_EQ(system.cursor(), 11);
  system.set_wait_cursor(false);
  system.set_wait_cursor(true);
  EXPECT_EQ(system.cursor(), 1);
  auto a = make("a");
  system.push_screen(a.get());
  system.calculate();
  EXPECT_EQ(system.cursor(), 0);  // an enabled screen starts with the arrow
}

TEST_F(BasicScreenTest, ScreenModeSwitchesOnlyOnAChange) {
  system.set_screen_mode(true, false);  // as it is
  EXPECT_TRUE(app.switches.empty());
  system.set_screen_mode(false, false);
  system.set_screen_mode(true, true);
  EXPECT_EQ(app.switches, (std::vector<std::string>{"000", "110"}));
  EXPECT_TRUE(system.is_3d_supported());
}

TEST_F(BasicScreenTest, FrameTimeIsTheDefaultStepWithoutTheMakersApplication) {
  EXPECT_FLOAT_EQ(system.frame_time(), 0.032f);
}

TEST_F(BasicScreenTest, BackgroundComesFromTheAnimationPathFirstThenTheImagePathThenTheResource) {
  world.host.existing = {"pics/farm_bg.png", "data/pics/menu_bg.png"};
  set_common_skin_file(world.write("common.xml",
                                   "<root><farm><backgroundA3D-image path=\"pics/farm_bg.png\"/></farm>"
                                   "<menu><background-image path=\"pics/ignored.png\"/></menu></root>"));
  set_skin_file(world.write("skin.xml",
                            "<root><farm><background-image path=\"pics/ignored.png\"/></farm>"
                            "<menu><background-image path=\"pics/menu_bg.png\"/></menu></root>"));
  create_common_skin(&world.resources);
  create_skin(&world.resources);

  // The animation element's path names no file on disk and no ".a3d": it loads as an image.
  TracedScreen farm(&system, "root/farm", &trace);
  auto* farm_root = dynamic_cast<ScreenControl*>(farm.control());
  ASSERT_NE(farm_root, nullptr);
  ASSERT_NE(farm_root->background_image(), nullptr);
  EXPECT_EQ(farm_root->background_image()->GetWidth(), 64);
  EXPECT_EQ(world.host.asked.front(), "pics/farm_bg.png");
  EXPECT_FALSE(farm_root->animation_render().has_animation());

  TracedScreen menu(&system, "root/menu", &trace);
  auto* menu_root = dynamic_cast<ScreenControl*>(menu.control());
  ASSERT_NE(menu_root->background_image(), nullptr);
  EXPECT_NE(menu_root->background_image(), farm_root->background_image());

  TracedScreen bare(&system, "root/none", &trace);
  EXPECT_EQ(dynamic_cast<ScreenControl*>(bare.control())->background_image(), nullptr);
}

// A background named by path (a comics page, a board) is a whole window of pixels shown by one
// screen: each screen loads its own and it goes with the screen, while the skin's cache keeps
// the pictures other controls share.
TEST_F(BasicScreenTest, ABackgroundByPathIsTheScreensOwnAndGoesWithIt) {
  world.host.existing = {"data/pics/page.png", "data/pics/shared.png"};
  set_skin_file(world.write("skin.xml", "<root><page><background-image path=\"pics/page.png\"/></page></root>"));
  create_skin(&world.resources);
  auto count = [&](const std::string& path) {
    return std::count(world.host.asked.begin(), world.host.asked.end(), path);
  };
  {
    TracedScreen first(&system, "root/page", &trace);
    ASSERT_NE(dynamic_cast<ScreenControl*>(first.control())->background_image(), nullptr);
    EXPECT_EQ(dynamic_cast<ScreenControl*>(first.control())->background_image()->GetWidth(), 64);
  }
  EXPECT_EQ(count("data/pics/page.png"), 1);
  TracedScreen second(&system, "root/page", &trace);
  EXPECT_NE(dynamic_cast<ScreenControl*>(second.control())->background_image(), nullptr);
  EXPECT_EQ(count("data/pics/page.png"), 2);  // loaded again: nothing kept it after the first screen
  // A picture asked for through the skin's cache stays there.
  ASSERT_NE(skin()->get_image("data/pics/shared.png"), nullptr);
  ASSERT_NE(skin()->get_image("data/pics/shared.png"), nullptr);
  EXPECT_EQ(count("data/pics/shared.png"), 1);
}

}  // namespace

namespace {

bool near(uint32_t a, uint32_t b) {
  for (int s = 0; s < 32; s += 8)
    if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 1) return false;
  return true;
}

TEST_F(BasicScreenTest, BackgroundIsStretchedToTheControlUnlessTheSizesAgree) {
  auto a = make("a");
  auto* root = dynamic_cast<ScreenControl*>(a->control());
  Nimb::MemoryImage background;
  const uint32_t px[] = {0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030};
  background.SetBits(px, 2, 2, true);
  root->set_background_image(&background);
  const struct {
    int w, h;
    uint32_t at_3_3;
  } cases[] = {{4, 4, 0xFF102030u}, {2, 2, 0u}};
  for (const auto& c : cases) {
    root->set_dimensions(Dimensions2I(c.w, c.h));
    Nimb::MemoryImage target;
    target.Create(4, 4);
    Nimb::Graphics g(&target);
    g.SetFastStretch(true);
    root->on_draw(&g);
    // Software blending may keep a 1/256 share of what lay below: one step a channel.
    EXPECT_TRUE(near(target.GetBits()[0], 0xFF102030u)) << c.w;
    EXPECT_TRUE(near(target.GetBits()[3 * 4 + 3], c.at_3_3)) << std::hex << target.GetBits()[15];
  }
}

}  // namespace
