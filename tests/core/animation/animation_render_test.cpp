// A playing render: timed sounds over passes of a looping animation, seeking, mirroring and
// attachment to a parent's node.
#include <gtest/gtest.h>

#include "SceneFixtures.h"
#include "core/animation/AnimationRender.h"
#include "core/animation/AnimationSounds.h"
#include "engine/gfx/Graphics.h"

using namespace scenetest;

namespace {

class Sounds : public AnimationSounds {
 public:
  std::vector<std::string> events;
  float duration = 1.0f;
  int play_loaded_sound(int id, bool loop) override {
    events.push_back("play " + std::to_string(id) + (loop ? " loop" : ""));
    // Handles count up from 1 and have nothing to do with the sound id, so "seek 1" refers to the
    // first sound started, whatever its id.
    return ++handles;
  }
  void fade_in_sound(int h, float) override { events.push_back("fade_in " + std::to_string(h)); }
  void fade_out_sound(int h, bool, float) override { events.push_back("fade_out " + std::to_string(h)); }
  void stop_sound(int h) override { events.push_back("stop " + std::to_string(h)); }
  void set_sound_position(int h, float s) override {
    events.push_back("seek " + std::to_string(h) + " " + std::to_string(static_cast<int>(s)));
  }
  float sound_duration(int) override { return duration; }
  int handles = 0;
};

// A scene of the given play time (a named node's range) with one sound.
std::shared_ptr<Animation> scene_with_sound(float length, float at, bool loops, bool sound_loops = false) {
  // There are no objects in the scene. The play time comes from the range of the node "len", and
  // the sound id is set directly, so no file has to be loaded.
  auto a = std::make_shared<Animation>();
  zorel::g::TransformationController node;
  node.set_range_begin(0);
  node.set_range_end(length);
  a->transformations()["len"] = node;
  auto s = std::make_shared<Animation::SoundInfo>();
  s->name = "ping";
  s->time = at;
  s->loop = sound_loops;
  s->sound_ids = {7};
  a->sounds().push_back(s);
  a->set_loops(loops);
  return a;
}

class RenderSounds : public ::testing::Test {
 protected:
  // The render reaches the sounds through a global pointer, so it is set for each test and cleared
  // before the recorder is destroyed.
  void SetUp() override { set_animation_sounds(&sounds); }
  void TearDown() override { set_animation_sounds(nullptr); }
  Sounds sounds;
};

TEST_F(RenderSounds, ALoopingAnimationFiresItsSoundOncePerPass) {
  AnimationRender render;
  render.set_animation(scene_with_sound(2, 0.5f, true));
  EXPECT_EQ(render.play_time(), 2.0f);
  std::vector<int> fired_at;
  for (int step = 0; step < 70; ++step) {
    size_t before = sounds.events.size();
    render.update(0.1f);
    // A growing event list marks the step in which a sound started. The 70 steps make 7 seconds,
    // or three and a half passes of 2 seconds, and the sound at 0.5 falls into four of them.
    if (sounds.events.size() != before) fired_at.push_back(step);
  }
  // Windows [0.5, 0.6), [2.5, 2.6), [4.5, 4.6), [6.5, 6.6): steps 5, 25, 45, 65 (float sums
  // may move a boundary by one step).
  ASSERT_EQ(fired_at.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(fired_at[i], 5 + 20 * static_cast<int>(i), 1);
}

// Sixty steps are 6 seconds, three times the play time. Without looping the sound's moment is
// passed once. With looping it comes round again, but the looping sound is still running and must
// not be started a second time.
TEST_F(RenderSounds, ANonLoopingAnimationFiresOnceAndALoopingSoundIsNotRestarted) {
  AnimationRender once;
  once.set_animation(scene_with_sound(2, 0.5f, false));
  for (int i = 0; i < 60; ++i) once.update(0.1f);
  EXPECT_EQ(sounds.events, std::vector<std::string>{"play 7"});
  // Both renders report to the same recorder, so the first one's event has to go before the second
  // is checked.
  sounds.events.clear();
  AnimationRender looping;
  looping.set_animation(scene_with_sound(2, 0.5f, true, true));
  for (int i = 0; i < 60; ++i) looping.update(0.1f);
  EXPECT_EQ(sounds.events, std::vector<std::string>{"play 7 loop"});
}

// A sound is taken up again after a seek if its start plus its duration lies beyond the new time.
// Starting at 1 with length 1 it is over at 2, so a seek to 3 is silent.
TEST_F(RenderSounds, SeekingRestartsOnlySoundsStillSounding) {
  AnimationRender render;
  render.set_animation(scene_with_sound(10, 1, false));
  sounds.duration = 1;
  render.set_time(3);
  EXPECT_TRUE(sounds.events.empty());
  // Now the sound lasts until 6. It is started, moved to 3 - 1 = 2 seconds and faded in, in this
  // order, since the last two calls need the handle that play returns.
  sounds.duration = 5;
  render.set_time(3);
  EXPECT_EQ(sounds.events, (std::vector<std::string>{"play 7", "seek 1 2", "fade_in 1"}));
  EXPECT_EQ(render.playing_sound_count(), 1u);
}

// A render without an animation must answer neutrally: no play time, already finished, an empty
// pixel and no triangles drawn.
TEST(AnimationRenderTest, WithoutAnAnimationNothingHappens) {
  AnimationRender render;
  EXPECT_EQ(render.play_time(), 0.0f);
  EXPECT_TRUE(render.is_finished());
  EXPECT_EQ(render.get_pixel({1, 1}), 0u);
  TriangleRecorder target(10, 10);
  Nimb::Graphics g(&target);
  render.draw(g);
  EXPECT_TRUE(target.calls.empty());
}

TEST(AnimationRenderTest, FinishedJustAfterThePlayTime) {
  AnimationRender render;
  render.set_animation(scene_with_sound(2, 0, false));
  // The time is assigned directly, without update or set_time, so this checks the comparison
  // alone: at exactly 2 the animation is not finished yet.
  render.time = 2;
  EXPECT_FALSE(render.is_finished());
  render.time = 2.001f;
  EXPECT_TRUE(render.is_finished());
}

// Notes the x it is asked for, which shows what the render does to a point before passing it to
// its animation.
class MirrorProbe : public Animation {
 public:
  std::vector<float> xs;
  uint32_t get_pixel(const zorel::math::Point2F& p, float, bool, float) override {
    xs.push_back(p.x());
    return 0;
  }
};

TEST(AnimationRenderTest, AMirroredRenderAsksAtTheMirroredPointAndAChildFollowsItsParent) {
  auto probe = std::make_shared<MirrorProbe>();
  AnimationRender render;
  render.set_animation(probe);
  render.mirror = true;
  render.get_pixel({10, 5});
  // Mirroring negates x, so 10 arrives as -10.
  EXPECT_EQ(probe->xs, std::vector<float>{-10});

  AnimationRender parent;
  parent.set_animation(std::make_shared<Animation>());
  parent.x = 100;
  parent.y = 50;
  parent.scale = 2;
  parent.mirror = true;  // not passed on
  AnimationRender child;
  // The child holds a plain pointer to its parent, so the parent must outlive it; here it is
  // declared first and destroyed last.
  child.parent = &parent;
  child.node_name = "absent";  // an unknown node is the identity
  child.x = 3;
  const zorel::math::Matrix4x4 m = child.get_transformation();
  const auto p = zorel::math::transform_point(Vector3F(1, 1, 0), m);
  // (1 + 3, 1) scaled by 2 and moved by (100, 50).
  EXPECT_FLOAT_EQ(p.x(), 108);
  // In y, 1 x 2 + 50 = 52. Had the parent's mirroring been passed on, x would be 100 - 8 = 92
  // instead of 108.
  EXPECT_FLOAT_EQ(p.y(), 52);
}

}  // namespace
