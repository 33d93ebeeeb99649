// Control: property binding, the tree, geometry hooks and their suppression, visibility with
// effects, update and draw, the hit test (rectangle, mask, hit animation, parent) and the
// engine's mouse route.
#include <gtest/gtest.h>

#include <memory>

#include "core/animation/AnimationRender.h"
#include "core/lumora/gui/ControlEffect.h"
#include "core/lumora/gui/ControlPropertyHolder.h"
#include "core/lumora/gui/Input.h"
#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/screens/Screen.h"
#include "core/lumora/screens/ScreenSystem.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "gui_test_util.h"
#include "../skins/SkinTestKit.h"

namespace {

using namespace zorel::lumora;
using gui_test::place;
using gui_test::RecordingControl;
using gui_test::Trace;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

// Test bodies' own controls die before these members, so the store and the trace that recording
// controls point to outlive them.
class ControlTest : public ::testing::Test {
 protected:
  gui_test::Managers store;
  Trace trace;
};

// The main skin read from a file of the given body; the property store answers first.
class MainSkin {
 public:
  // The body is wrapped in a root element, so an element <item> is reached by the path
  // "root/item". The setup is reset first so that paths set earlier don't leak in, and the files
  // must be named before create_skin is called.
  explicit MainSkin(const std::string& body) {
    reset_skin_setup();
    set_resource_manifest(folder / "none.xml");
    set_skin_file(write("skin.xml", "<root>" + body + "</root>"));
    set_text_file(write("en.xml", "<root/>"));
    create_skin(&resources);
  }
  // The skin is released in the destructor body, while the resource manager, its host and the
  // temporary folder still exist.
  ~MainSkin() {
    release_skin();
    reset_skin_setup();
  }

 private:
  // The resource manager takes this host's address, so the host is declared before it.
  skintest::FakeHost host;
  Nimb::ResourceManager resources{&host};
  coretest::TempFolder folder;
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = folder / name;
    coretest::write_file(path, bytes);
    return path;
  }
};

TEST_F(ControlTest, AControlWithoutAPathStandsEmptyAndIsHitNowhere) {
  Control c;
  EXPECT_EQ(c.position(), Point2I(0, 0));
  EXPECT_EQ(c.dimensions(), Dimensions2I(0, 0));
  EXPECT_TRUE(c.is_visible());
  EXPECT_TRUE(c.is_enabled());
  EXPECT_EQ(c.property_holder(), nullptr);
  // Rectangles exclude their right and bottom edges, so a 0 x 0 control doesn't contain even its
  // own origin.
  for (Point2I p : {Point2I(0, 0), Point2I(-1, 0), Point2I(1, 1)}) EXPECT_FALSE(c.contains_point(p));
}

TEST_F(ControlTest, AMissingLayoutIsCreatedAsOriginAndFiftyByFifty) {
  // Reading a layout that exists nowhere writes the defaults to the store, which is why the
  // entries can be found afterwards.
  Control c("root/screen/button", Control::lang_manager_id);
  EXPECT_EQ(c.position(), Point2I(0, 0));
  EXPECT_EQ(c.dimensions(), Dimensions2I(50, 50));
  ASSERT_NE(c.property_holder(), nullptr);
  EXPECT_NE(store.find(Control::lang_manager_id, "root/screen/button", "position"), nullptr);
  EXPECT_NE(store.find(Control::lang_manager_id, "root/screen/button", "dimensions"), nullptr);
  // "multi_instances" of a language-manager control lives in the common manager.
  EXPECT_NE(store.find(Control::common_manager_id, "root/screen/button", "multi_instances"), nullptr);
  EXPECT_EQ(store.find(Control::lang_manager_id, "root/screen/button", "multi_instances"), nullptr);
}

TEST_F(ControlTest, TheStoredLayoutIsAppliedAndFollowsEveryChange) {
  store.set("my_manager", "root/box", "position", "10; 20");
  store.set("my_manager", "root/box", "dimensions", "30; 40");
  Control c("root/box", "my_manager");
  EXPECT_EQ(c.position(), Point2I(10, 20));
  EXPECT_EQ(c.dimensions(), Dimensions2I(30, 40));
  // Two routes are tried: a change through the holder and, below, one written straight to the
  // store. Both must reach the control without it being built again.
  c.property_holder()->set_position(Point2I(7, 8));
  EXPECT_EQ(c.position(), Point2I(7, 8));
  store.set("my_manager", "root/box", "dimensions", "5; 6");
  EXPECT_EQ(c.dimensions(), Dimensions2I(5, 6));
  // The multi-instance flag of a control of another manager lives in that manager.
  EXPECT_NE(store.find("my_manager", "root/box", "multi_instances"), nullptr);
}

TEST_F(ControlTest, MultiInstanceControlsTakeTheirValuesOnceAndKeepNoHolder) {
  // The file deliberately disagrees with the store, so (3, 4) and 11 x 12 prove that the stored
  // values win.
  MainSkin skin("<item position=\"1; 2\" dimensions=\"13; 14\"/>");
  // The flag has to be stored before the control is built, because the constructor decides by it
  // whether to keep a holder.
  store.set(Control::common_manager_id, "root/item", "multi_instances", "true");
  store.set(Control::lang_manager_id, "root/item", "position", "3; 4");
  store.set(Control::lang_manager_id, "root/item", "dimensions", "11; 12");
  Control c("root/item", Control::lang_manager_id);
  EXPECT_TRUE(c.is_multi_instances());
  EXPECT_EQ(c.property_holder(), nullptr);
  EXPECT_EQ(c.position(), Point2I(3, 4));
  EXPECT_EQ(c.dimensions(), Dimensions2I(11, 12));
  // With no holder there is nothing to carry a later change to the control, so it keeps (3, 4).
  store.set(Control::lang_manager_id, "root/item", "position", "9; 9");
  EXPECT_EQ(c.position(), Point2I(3, 4));

  store.set("other", "root/item2", "multi_instances", "true");
  // No layout was stored for this one, and it stays at 0 x 0 instead of getting the 50 x 50 that
  // an ordinary control with a path is given.
  Control d("root/item2", "other");
  EXPECT_EQ(d.position(), Point2I(0, 0));
  EXPECT_EQ(d.dimensions(), Dimensions2I(0, 0));
}

// A layout written only in the skin file places a multi-instance control of the language
// manager without anything having read it before.
TEST_F(ControlTest, MultiInstanceLayoutOnlyInTheSkinFileIsTaken) {
  MainSkin skin("<row><cell position=\"21; 22\" dimensions=\"23; 24\"/></row>");
  // The layout itself is left out of the store, so the values can come only from the nested
  // elements of the file.
  store.set(Control::common_manager_id, "root/row/cell", "multi_instances", "true");
  Control c("root/row/cell", Control::lang_manager_id);
  EXPECT_EQ(c.position(), Point2I(21, 22));
  EXPECT_EQ(c.dimensions(), Dimensions2I(23, 24));
}

TEST_F(ControlTest, AddingAChildOfAnotherParentDetachesItFirst) {
  RecordingControl p1("p1", &trace), p2("p2", &trace), c("c", &trace);
  p1.add_child(&c);
  trace.clear();
  p2.add_child(&c);
  // The old parent lets go first, then the new parent is told, and the child hears of it last,
  // when its parent is already set.
  EXPECT_EQ(trace, (Trace{"c.detached", "p2.child_added", "c.attached"}));
  EXPECT_EQ(c.parent(), &p2);
  // The engine's widgets form a second tree beside the controls; both have to change together.
  EXPECT_TRUE(p1.widget()->widgets.empty());
  EXPECT_EQ(c.widget()->parent, p2.widget());
  trace.clear();
  c.remove_from_parent();
  c.remove_from_parent();  // no parent: nothing
  EXPECT_EQ(trace, (Trace{"c.detached"}));
}

TEST_F(ControlTest, TheConstructorWithAParentAttachesAfterReadingTheLayout) {
  RecordingControl parent("p", &trace);
  store.set(Control::lang_manager_id, "root/child", "position", "5; 5");
  Control child(&parent, "root/child", Control::lang_manager_id);
  EXPECT_EQ(child.parent(), &parent);
  // The position can come only from the store, so attaching has not overwritten it. The parent
  // stands at the origin, which makes the absolute position the same.
  EXPECT_EQ(child.position(), Point2I(5, 5));
  EXPECT_EQ(child.absolute_position(), Point2I(5, 5));
}

TEST_F(ControlTest, DestroyingAParentLeavesTheChildrenAliveAndParentless) {
  RecordingControl a("a", &trace), b("b", &trace);
  {
    // The inner scope ends the parent's life before the children's. They are detached in the order
    // they were added, and not deleted, since the parent doesn't own them.
    RecordingControl parent("p", &trace);
    parent.add_child(&a);
    parent.add_child(&b);
    trace.clear();
  }
  EXPECT_EQ(trace, (Trace{"a.detached", "b.detached"}));
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(a.widget()->parent, nullptr);
}

TEST_F(ControlTest, DestroyingARootStillInTheWidgetManagerTakesItsWidgetOut) {
  gui_test::QuietApp app;
  Nimb::WidgetManager manager(&app);
  {
    Control root;
    // The manager holds the root's widget by pointer, so a root that died without taking it out
    // would leave a dangling entry.
    manager.AddWidget(root.widget());
  }
  EXPECT_TRUE(manager.widgets.empty());
}

// The hooks get the requested value by reference and may change it before it is compared with the
// current one, so a correction can turn a request into no change at all.
class CorrectingControl : public RecordingControl {
 public:
  using RecordingControl::RecordingControl;
  bool snap = false;
  void correct_position(Point2I& p) override {
    if (snap) p = position();
  }
  void correct_dimensions(Dimensions2I& d) override {
    if (d.width() > 100) d.set_width(100);
  }
};

TEST_F(ControlTest, GeometryHooksRunOnlyForRealChanges) {
  CorrectingControl c("c", &trace);
  // These equal the values a control without a path starts with, so no hook may run.
  c.set_position(Point2I(0, 0));
  c.set_dimensions(Dimensions2I(0, 0));
  EXPECT_TRUE(trace.empty());
  c.set_position(Point2I(3, 4));
  EXPECT_EQ(trace, (Trace{"c.position_changed"}));
  trace.clear();
  c.snap = true;
  c.set_position(Point2I(9, 9));  // corrected back to the current position
  EXPECT_EQ(c.position(), Point2I(3, 4));
  EXPECT_TRUE(trace.empty());
  // From 0 x 0 this is a real change; its trace entry is dropped so that the next call is judged
  // alone.
  c.set_dimensions(Dimensions2I(0, 10));
  trace.clear();
  c.set_dimensions(Dimensions2I(-5, 10));  // raised to (0, 10): unchanged
  EXPECT_TRUE(trace.empty());
  // The width is capped at 100 before it is stored, and the hook runs once, for the corrected
  // size.
  c.set_dimensions(Dimensions2I(500, 10));
  EXPECT_EQ(c.dimensions(), Dimensions2I(100, 10));
  EXPECT_EQ(trace, (Trace{"c.dimensions_changed"}));
}

TEST_F(ControlTest, VisibilityAndEnabledHooksRunOnlyOnChange) {
  RecordingControl c("c", &trace);
  // A new control is already visible and enabled, so both calls are repeats.
  c.set_visible(true);
  c.set_enabled(true);
  EXPECT_TRUE(trace.empty());
  c.hide();
  c.disable();
  EXPECT_EQ(trace, (Trace{"c.visibility_changed", "c.enabled_changed"}));
  EXPECT_FALSE(c.is_visible());
  EXPECT_FALSE(c.is_enabled());
}

TEST_F(ControlTest, CenterInParentTruncatesTowardZero) {
  Control parent, child;
  parent.add_child(&child);
  parent.set_dimensions(Dimensions2I(101, 50));
  child.set_dimensions(Dimensions2I(20, 70));
  center_in_parent(&child);
  // Across: (101 - 20) / 2 = 40.5, cut to 40. Down: (50 - 70) / 2 = -10, so a child larger than
  // its parent sticks out evenly on both sides.
  EXPECT_EQ(child.position(), Point2I(40, -10));
  Control orphan;
  orphan.set_position(Point2I(5, 5));
  center_in_parent(&orphan);
  EXPECT_EQ(orphan.position(), Point2I(5, 5));
}

TEST_F(ControlTest, ApplyAlignShiftsByTheWidth) {
  struct Case {
    const char* align;
    int expected_x;
  };
  // Odd width 41: halves truncate (100 - 20).
  const Case cases[] = {{"center", 80}, {"right", 59}, {"left", 100}, {"middle", 100}};
  for (const Case& k : cases) {
    for (bool in_file : {false, true}) {
      // Each round gets its own store: the path is the same throughout, and a value stored by one
      // round would answer before the file of the next.
      gui_test::Managers fresh;
      MainSkin skin(in_file ? std::string("<t align=\"") + k.align + "\" position=\"100; 7\"/>" : "");
      if (!in_file) {
        fresh.set(Control::lang_manager_id, "root/t", "align", k.align);
        fresh.set(Control::lang_manager_id, "root/t", "position", "100; 7");
      }
      Control c;
      // The width must be set before aligning, because the shift is worked out from the size at
      // that moment.
      c.set_dimensions(Dimensions2I(41, 10));
      apply_align(&c, "root/t");
      EXPECT_EQ(c.position(), Point2I(k.expected_x, 7)) << k.align << (in_file ? " from the file" : " stored");
    }
  }
  MainSkin skin("<n align=\"right\"/>");
  Control c;
  apply_align(&c, "root/none");  // no align: unchanged
  apply_align(&c, "root/n");     // align without a position: unchanged
  EXPECT_EQ(c.position(), Point2I(0, 0));
}

// --- Hit tests ---

class HitTest : public ControlTest {
 protected:
  Control parent;
  Control child;
  // The parent covers 100 to 149 both ways, so the child lies well inside it and clipping has no
  // part until a test moves the child.
  HitTest() {
    place(parent, 100, 100, 50, 50);
    parent.add_child(&child);
    place(child, 10, 10, 20, 20);  // absolute 110..130
  }
};

TEST_F(HitTest, RectanglesAreHalfOpenAndClippedByTheParent) {
  struct Case {
    Point2I p;
    bool expected;
  };
  const Case cases[] = {
      {{110, 110}, true}, {{129, 129}, true}, {{130, 120}, false}, {{120, 130}, false}, {{109, 120}, false},
  };
  for (const Case& k : cases) EXPECT_EQ(child.contains_point(k.p), k.expected) << k.p.x() << "," << k.p.y();
  // The child now spans 140 to 179. Both missed points lie inside it, so only the parent's edge at
  // 150 can rule them out.
  place(child, 40, 40, 40, 40);  // reaches beyond the parent (ends at 150)
  EXPECT_TRUE(child.contains_point(Point2I(149, 149)));
  EXPECT_FALSE(child.contains_point(Point2I(150, 150)));
  EXPECT_FALSE(child.contains_point(Point2I(170, 170)));
}

// A mask of the given size: opaque where x + y is even, transparent elsewhere; the pixel
// (1, 0) is half transparent (alpha 1).
std::unique_ptr<Nimb::MemoryImage> checker_mask(int w, int h) {
  auto image = std::make_unique<Nimb::MemoryImage>();
  image->Create(w, h);
  uint32_t* bits = image->GetBits();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bits[y * w + x] = (x + y) % 2 == 0 ? 0xFF00FF00u : 0x00FFFFFFu;
  // The sum 1 + 0 is odd, so the loop left this pixel transparent. The width check is needed
  // because in a one-pixel-wide image index 1 is no longer in the first row.
  if (w > 1) bits[1] = 0x01000000u;
  image->BitsChanged();
  return image;
}

TEST_F(HitTest, TheMaskDecidesInsideItsOwnRectangleWithItsOwnWidthAsStride) {
  auto mask = checker_mask(4, 3);
  // A 4 x 3 mask has 12 pixels. Local (1, 1) is index 1 * 4 + 1 = 5; stepping by the control's
  // width would give 21, beyond the end.
  child.set_input_mask(mask.get());
  mask.reset();  // the control keeps its own copy
  struct Case {
    Point2I local;
    bool expected;
  };
  const Case cases[] = {
      {{0, 0}, true},  {{1, 0}, true},   // alpha 1 counts
      {{2, 0}, true},  {{3, 0}, false},  // last column of the mask
      {{0, 1}, false}, {{1, 1}, true},   // second row starts at 4, not at the control's width 20
      {{3, 2}, false}, {{2, 2}, true},   // last row
      {{4, 0}, false},                   // one past the mask's width: a miss
      {{0, 3}, false},                   // one past its height
      {{15, 15}, false},                 // inside the control, outside the mask
  };
  for (const Case& k : cases)
    EXPECT_EQ(child.contains_point(Point2I(110, 110) + k.local), k.expected) << k.local.x() << "," << k.local.y();
  child.set_input_mask(nullptr);
  // This is local (15, 15), a miss while the mask was set. Without one the plain rectangle decides
  // again.
  EXPECT_TRUE(child.contains_point(Point2I(125, 125)));
}

TEST_F(HitTest, AMaskLargerThanTheControlStillStopsAtTheControl) {
  auto mask = checker_mask(64, 64);
  child.set_input_mask(mask.get());
  EXPECT_TRUE(child.contains_point(Point2I(128, 128)));
  // Local (20, 20) is opaque in the mask, since 40 is even, so the miss comes from the control's
  // own 20 x 20 rectangle.
  EXPECT_FALSE(child.contains_point(Point2I(130, 130)));
}

// A scene whose bounds are 10.4 x 5.6 and that is opaque only at x = 2 (mirrored: -2).
class StripeScene : public a3d::Animation {
 public:
  // Records each x the scene is asked for, so a test can see whether mirroring was applied to the
  // query.
  std::vector<float> asked_x;
  // The numbers are left, top, right and bottom: 7.4 - (-3) = 10.4 wide and 6.6 - 1 = 5.6 high.
  zorel::math::Rectangle2<float> dimensions(float) override { return {-3.0f, 1.0f, 7.4f, 6.6f}; }
  uint32_t get_pixel(const zorel::math::Point2F& p, float, bool software, float scale) override {
    EXPECT_TRUE(software);
    EXPECT_EQ(scale, 1.0f);
    asked_x.push_back(p.x());
    return (p.x() == 2.0f || p.x() == -2.0f) ? 0xFF000000u : 0x00FFFFFFu;
  }
};

TEST_F(HitTest, AHitAnimationDecidesWithinItsRoundedBounds) {
  auto scene = std::make_shared<StripeScene>();
  auto render = std::make_shared<a3d::AnimationRender>();
  render->set_animation(scene);
  child.set_hit_animation(render);
  // Screen (112, 112) is local (2, 2), on the opaque stripe; one pixel further right is x 3, which
  // is transparent.
  EXPECT_TRUE(child.contains_point(Point2I(112, 112)));
  EXPECT_FALSE(child.contains_point(Point2I(113, 112)));
  // Bounds round to 10 x 6 (10.4 + 0.5 and 5.6 + 0.5 truncated).
  render->set_animation(std::make_shared<StripeScene>());
  // Local (2, 6) is on the stripe's column, so only the height can make it miss: 6 rows are
  // numbered 0 to 5.
  EXPECT_FALSE(child.contains_point(Point2I(112, 116)));
  render->mirror = true;
  // A new scene starts with an empty record, so the comparison below also shows that the hit test
  // asked exactly once, with x turned from 2 to -2.
  scene = std::make_shared<StripeScene>();
  render->set_animation(scene);
  EXPECT_TRUE(child.contains_point(Point2I(112, 110)));
  EXPECT_EQ(scene->asked_x, (std::vector<float>{-2.0f}));
  child.set_hit_animation(nullptr);
  // Local (15, 15) lies outside the 10 x 6 animation, so this hit shows that the rectangle is back
  // in charge.
  EXPECT_TRUE(child.contains_point(Point2I(125, 125)));
}

TEST_F(HitTest, AnEmptyRenderIsAMiss) {
  child.set_hit_animation(std::make_shared<a3d::AnimationRender>());
  // The point is inside the control, yet a render without an animation does not fall back to the
  // rectangle.
  EXPECT_FALSE(child.contains_point(Point2I(110, 110)));
}

// --- Update, draw and effects ---

class ScriptedEffect : public ControlEffect {
 public:
  Trace* trace;
  bool draws = false;
  bool updates = false;
  bool finished = false;
  explicit ScriptedEffect(Trace* t) : trace(t) {}
  void draw(Nimb::Graphics*) override { trace->push_back("effect.draw"); }
  void update(float) override { trace->push_back("effect.update"); }
  bool draws_control() override { return draws; }
  bool updates_control() override { return updates; }
  bool is_finished() override { return finished; }
  void begin(bool show) override { trace->push_back(show ? "effect.begin_show" : "effect.begin_hide"); }
  void start() override { trace->push_back("effect.start"); }
};

class EffectTest : public ControlTest {
 protected:
  gui_test::QuietApp app;
  Nimb::WidgetManager manager{&app};
  RecordingControl parent{"p", &trace};
  RecordingControl child{"c", &trace};
  std::shared_ptr<ScriptedEffect> effect = std::make_shared<ScriptedEffect>(&trace);
  Nimb::MemoryImage canvas;

  EffectTest() {
    // This step reaches the controls as the argument of calculate, hence "calculate 10" in the
    // expected traces.
    app.mUpdateAppStepTime = 10;
    place(parent, 0, 0, 100, 100);
    place(child, 10, 10, 20, 20);
    parent.add_child(&child);
    manager.AddWidget(parent.widget());
    canvas.Create(100, 100);
    // Placing and attaching have filled the trace; the tests start from an empty one.
    trace.clear();
  }
  // The widget is taken out while the manager and the parent both still exist; members are
  // destroyed only after this body.
  ~EffectTest() override { manager.RemoveWidget(parent.widget()); }

  void update() { manager.UpdateFrame(); }
  // Drawing starts at the parent and bypasses the manager, so only the controls' own drawing is
  // traced.
  void draw() {
    Nimb::Graphics g(&canvas);
    parent.draw_to(&g, 0, 0);
  }
};

TEST_F(EffectTest, WithoutAnEffectUpdateCalculatesEnabledControlsOnly) {
  update();
  EXPECT_EQ(trace, (Trace{"p.calculate 10", "c.calculate 10"}));
  trace.clear();
  child.disable();
  // Disabling writes an entry of its own, which is dropped here. The following trace shows that a
  // disabled child is not calculated but is still drawn.
  trace.clear();
  update();
  draw();
  EXPECT_EQ(trace, (Trace{"p.calculate 10", "p.draw", "c.draw"}));
}

TEST_F(EffectTest, AHideEffectKeepsTheControlVisibleUntilItFinishes) {
  parent.set_effect(effect);
  EXPECT_EQ(effect->owner(), &parent);
  // The hook runs as soon as the hide begins, although the control still counts as visible; code
  // in that hook can't take it to mean that the control is gone.
  parent.hide();
  EXPECT_EQ(trace, (Trace{"effect.begin_hide", "effect.start", "p.visibility_changed"}));
  EXPECT_TRUE(parent.is_visible());
  trace.clear();
  parent.set_visible(true);  // still visible: the call ends at once
  EXPECT_TRUE(trace.empty());
  update();  // running, takes the control's own update; the children still calculate
  EXPECT_EQ(trace, (Trace{"effect.update", "c.calculate 10"}));
  trace.clear();
  draw();  // takes the drawing of the control and of its children
  EXPECT_EQ(trace, (Trace{"effect.draw"}));
  trace.clear();
  struct FinishOnUpdate : ScriptedEffect {
    using ScriptedEffect::ScriptedEffect;
    // Writes nothing to the trace, so the later comparison shows only what the controls do in the
    // update that ends the effect.
    void update(float) override { finished = true; }
  };
  auto finishing = std::make_shared<FinishOnUpdate>(&trace);
  parent.set_effect(finishing);
  // Starts the hide on the effect itself, without calling hide on the control. The flag goes false
  // in the update in which the effect reports that it is finished.
  finishing->start_hide();
  trace.clear();
  update();
  EXPECT_FALSE(parent.is_visible());
  EXPECT_FALSE(finishing->is_hiding());
  EXPECT_EQ(trace, (Trace{"c.calculate 10"}));  // updates_control false: no calculate of p
}

TEST_F(EffectTest, AnEffectThatDrawsAndUpdatesTheControlLetsItThrough) {
  effect->draws = effect->updates = true;
  parent.set_effect(effect);
  effect->start_show();
  trace.clear();
  update();
  draw();
  // In both passes the effect goes first, then its control, then the child.
  EXPECT_EQ(trace, (Trace{"effect.update", "p.calculate 10", "c.calculate 10", "effect.draw", "p.draw", "c.draw"}));
  // The child has no effect of its own; it is blocked by the one on its parent.
  EXPECT_TRUE(child.is_effect_blocking());
}

TEST_F(EffectTest, AShowEffectMakesTheWidgetVisibleFirst) {
  parent.set_effect(effect);
  effect->finished = true;  // not running: the hide is immediate in the flags only
  parent.set_visible(false);
  trace.clear();
  EXPECT_TRUE(parent.is_visible());
  effect->reset();
  // Hides the widget directly, so neither the effect nor the hook takes part and the next call
  // meets a control that really is hidden.
  parent.widget()->SetVisible(false);
  parent.set_visible(true);
  // For a show the flag is true as soon as the effect starts, whereas a hide changes it only at
  // the end.
  EXPECT_TRUE(parent.is_visible());
  EXPECT_EQ(trace, (Trace{"effect.begin_show", "effect.start", "p.visibility_changed"}));
  EXPECT_TRUE(effect->is_showing());
}

TEST_F(EffectTest, DrawToSkipsHiddenControls) {
  // Setting the widget's flag directly leaves no hook entry, so an empty trace means that neither
  // the parent nor its child was drawn.
  parent.widget()->SetVisible(false);
  draw();
  EXPECT_TRUE(trace.empty());
}

// --- The engine's mouse route ---

TEST_F(EffectTest, MouseCallsReachTheControlByButtonAndClickCount) {
  Nimb::Widget* w = child.widget();
  // The last two arguments are the button, 0 left and 1 right, and the click count. A count of 2
  // on the way down gives a double click in place of a press.
  w->MouseDown(1, 2, 0, 1);
  w->MouseDown(1, 2, 0, 2);
  w->MouseDown(1, 2, 1, 1);
  w->MouseDown(1, 2, 1, 2);
  w->MouseDown(1, 2, 2, 1);  // middle: nothing
  w->MouseUp(3, 4, 0, 1);
  w->MouseUp(3, 4, 0, 2);  // not one click: nothing
  w->MouseUp(3, 4, 1, 1);
  w->MouseUp(3, 4, 2, 1);
  w->MouseMove(5, 6);
  w->MouseEnter();
  w->MouseLeave();
  EXPECT_EQ(trace, (Trace{"c.mouse_down 1,2", "c.double_click 1,2", "c.right_down 1,2", "c.right_double_click 1,2",
                          "c.mouse_up 3,4", "c.right_up 3,4", "c.mouse_move 5,6", "c.mouse_enter",
                          "c.mouse_leave"}));
}

TEST_F(ControlTest, HandlersReplaceTheVirtualStepsUntilCleared) {
  RecordingControl c("c", &trace);
  Input input;
  SelectPressEvent e(input);
  // The virtual step would now refuse, so the true result below can come only from the handler.
  c.accepts = false;
  c.set_accept_handler([](events::Event&, Control*) { return EventAcceptResult(true); });
  c.set_process_handler([&](events::Event&, Control* self) {
    trace.push_back("handler");
    return EventProcessResult(self == &c);
  });
  EXPECT_TRUE(c.accept(e).get());
  EXPECT_TRUE(c.process(e).get());
  // Neither "c.accept" nor "c.process" appears: a handler replaces the virtual step and does not
  // run in addition to it.
  EXPECT_EQ(trace, (Trace{"handler"}));
  // A null handler brings the virtual step back, and with it the refusal set above.
  c.set_accept_handler(nullptr);
  c.set_process_handler(nullptr);
  EXPECT_FALSE(c.accept(e).get());
  c.process(e);
  EXPECT_EQ(trace, (Trace{"handler", "c.accept", "c.process"}));
}

// --- Selectability in the visual editor ---

TEST_F(ControlTest, OnlyVisibleEditableControlsOnTheTopScreenAreSelectable) {
  zorel::screens::ScreenSystem system;
  zorel::screens::Screen lower(&system), upper(&system);
  ScreenControl lower_root(&lower), upper_root(&upper);
  Control on_lower(&lower_root, "root/a", Control::lang_manager_id);
  Control on_upper(&upper_root, "root/b", Control::lang_manager_id);
  system.push_screen(&lower);
  // Pushed last, so this is the top screen; the lower control fails the check although it is
  // visible and editable.
  system.push_screen(&upper);
  system.calculate();
  EXPECT_FALSE(on_upper.property_holder()->is_selectable());  // not editable
  on_upper.set_visually_editable(true);
  on_lower.set_visually_editable(true);
  EXPECT_TRUE(on_upper.property_holder()->is_selectable());
  EXPECT_FALSE(on_lower.property_holder()->is_selectable());
  on_upper.hide();
  EXPECT_FALSE(on_upper.property_holder()->is_selectable());
  // Has a path and a holder but no parent, so there is no screen above it to be on top.
  Control loose("root/c", Control::lang_manager_id);
  loose.set_visually_editable(true);
  EXPECT_FALSE(is_on_top_screen(&loose));
  EXPECT_FALSE(loose.property_holder()->is_selectable());
}

TEST_F(ControlTest, TheHolderReportsTheLiveSizeAndTheScreenPosition) {
  Control parent;
  parent.set_position(Point2I(100, 200));
  Control child(&parent, "root/d", Control::lang_manager_id);
  child.set_position(Point2I(5, 6));
  child.set_dimensions(Dimensions2I(7, 8));
  // The missing layout was created as 50 x 50, so 7 x 8 shows that the holder asks the control for
  // its present size.
  EXPECT_EQ(child.property_holder()->get_dimensions(), Dimensions2I(7, 8));
  // The parent's place is added in: 100 + 5 and 200 + 6.
  EXPECT_EQ(child.property_holder()->screen_position(), Point2I(105, 206));
}

}  // namespace
