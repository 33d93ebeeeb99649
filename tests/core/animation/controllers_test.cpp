/*
 * Checks how a controller maps outside time to local time, how its record is read in several
 * versions and written in the newest, and how an owner keeps, updates, copies and stores a list of
 * controllers. An owner's update aims a controller at the owner and then applies it; the probes
 * note what arrives there. Record tests compare the written bytes with hand-built ones and read
 * them back through read_all, which also fails when bytes are left over. Factories must be
 * registered before a test clones controllers or reads records that name a class.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/animation/AnimationBytes.h"
#include "core/animation/ControlledObj.h"
#include "core/animation/Factories.h"
#include "core/animation/LinearController.h"
#include "core/animation/MethodControllers.h"
#include "core/support/CoreTestEnv.h"

using namespace zorel;
using namespace zorel::g;
using animtest::Bytes;
using animtest::read_all;
using animtest::written;

namespace {

// The end of a range that was never set; a controller with this end has no point at which it could
// wrap.
constexpr float infinity = std::numeric_limits<float>::infinity();

// Records every time it is applied to.
struct Probe : Controller {
  // Both lists grow together, so entry i of one belongs to entry i of the other. The time is noted
  // as passed in, before it is turned into local time.
  std::vector<float> applied;
  std::vector<ControlledObj*> targets;
  void apply(float time) override {
    applied.push_back(time);
    targets.push_back(target());
  }
};

// Collects the values that LinearController works out, so tests can see the result of apply
// without a real target.
struct FloatProbe : LinearController<float> {
  std::vector<float> values;
  void set_value(const float& v) override { values.push_back(v); }
};

// Wrap mode 0 clamps, 1 loops, and the other values tested go back and forth. Begin and end are
// set as given, even when they are crossed, since some tests need just that.
Probe configured(int32_t wrap, float begin, float end) {
  Probe p;
  p.set_wrap_mode(wrap);
  p.set_range_begin(begin);
  p.set_range_end(end);
  return p;
}

}  // namespace

TEST(ControllerTime, OpenRangeAndClamp) {
  Probe fresh;
  EXPECT_EQ(fresh.local_time(5), 5);
  // The open range begins at 0, so a negative time is raised to it.
  EXPECT_EQ(fresh.local_time(-1), 0);
  Probe clamp = configured(0, 2, 4);
  struct Case {
    float in, out;
  } clamp_cases[] = {{1, 2}, {3, 3}, {6, 4}};
  for (const Case& c : clamp_cases) EXPECT_EQ(clamp.local_time(c.in), c.out) << c.in;
  // begin above end: the end wins
  Probe crossed = configured(0, 5, 3);
  // With begin 5 and end 3, time 0 is raised to 5 and then lowered to 3. Limiting in the other
  // order would give 5.
  EXPECT_EQ(crossed.local_time(0), 3);
  EXPECT_EQ(crossed.local_time(10), 3);
}

TEST(ControllerTime, LoopAndPingPong) {
  Probe loop = configured(1, 2, 4);
  struct Case {
    // The range is 2 long and its end belongs to the next pass: 5 becomes 3, 4 becomes 2, and 1,
    // which lies before the begin, wraps up to 3.
    float in, out;
  } loop_cases[] = {{5, 3}, {4, 2}, {1, 3}, {2, 2}, {3.5f, 3.5f}};
  for (const Case& c : loop_cases) EXPECT_FLOAT_EQ(loop.local_time(c.in), c.out) << c.in;
  // Modes other than 0 and 1 all act as ping-pong, including unknown and negative ones. Over the
  // range 0 to 2 a full cycle takes 4: 2.5 is on the way back at 4 - 2.5 = 1.5, 4.5 starts anew at
  // 0.5, and -0.5 is mirrored to 0.5.
  for (int32_t mode : {2, 7, -1}) {
    Probe pong = configured(mode, 0, 2);
    Case pong_cases[] = {{1, 1}, {3, 1}, {5, 1}, {2.5f, 1.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {4.5f, 0.5f}};
    for (const Case& c : pong_cases) EXPECT_FLOAT_EQ(pong.local_time(c.in), c.out) << mode << " at " << c.in;
  }
}

TEST(ControllerTime, EmptyRangesSpeedOffsetAndDisabling) {
  // The end equal to the begin or below it leaves no length to wrap over, so both modes answer
  // with the begin. This differs from clamping, where the end wins.
  for (float end : {2.0f, 1.0f}) {
    Probe empty = configured(1, 2, end);
    EXPECT_EQ(empty.local_time(7), 2);
    Probe pong = configured(2, 2, end);
    EXPECT_EQ(pong.local_time(-7), 2);
  }
  Probe fast;
  fast.set_time_scale(2);
  fast.set_time_offset(1);
  // Scaling comes before the offset: 3 x 2 + 1 = 7, while the other order would give 8.
  EXPECT_EQ(fast.local_time(3), 7);
  fast.set_enabled(false);
  // A disabled controller stays at its last local time; 100 would otherwise give 201.
  EXPECT_EQ(fast.local_time(100), 7);
  EXPECT_EQ(fast.last_local_time(), 7);
}

TEST(ControllerRecord, WrittenAsVersionFF02) {
  Probe p = configured(2, 1, 3);
  p.set_time_offset(0.5f);
  p.set_time_scale(2);
  p.set_detached(true);
  // The fields differ from their defaults where possible, so two fields swapped in the record
  // would change the bytes.
  EXPECT_EQ(written(p), Bytes().controller(true, true, 2, 1, 3, 0.5f, 2).data);
  Probe back;
  ASSERT_TRUE(read_all(back, written(p)));
  EXPECT_EQ(back.wrap_mode(), 2);
  EXPECT_EQ(back.range_begin(), 1);
  EXPECT_EQ(back.range_end(), 3);
  EXPECT_EQ(back.time_offset(), 0.5f);
  EXPECT_EQ(back.time_scale(), 2);
  EXPECT_TRUE(back.detached());
}

TEST(ControllerRecord, OlderVersions) {
  // 0xFF01: enabled byte, no detached byte; detached becomes false.
  Probe v1;
  // Set beforehand to show that reading this version clears it and does not simply leave it alone.
  v1.set_detached(true);
  ASSERT_TRUE(read_all(v1, Bytes().half(0xFF01).b(0).w(0).w(0).f(1).f(2).f(0).f(1).data));
  EXPECT_FALSE(v1.enabled());
  EXPECT_FALSE(v1.detached());
  EXPECT_EQ(v1.wrap_mode(), 0);
  EXPECT_EQ(v1.range_end(), 2);

  // 0xFF00: an int32 enabled flag and the target; everything else stays.
  Probe v0 = configured(2, 5, 6);
  v0.set_detached(true);
  v0.set_time_scale(3);
  ASSERT_TRUE(read_all(v0, Bytes().half(0xFF00).w(7).w(0).data));
  EXPECT_TRUE(v0.enabled());
  EXPECT_TRUE(v0.detached());
  EXPECT_EQ(v0.wrap_mode(), 2);
  EXPECT_EQ(v0.range_begin(), 5);
  EXPECT_EQ(v0.time_scale(), 3);
}

TEST(ControllerRecord, AWordBelowFF00IsGivenBackAndReadAsTheOldestForm) {
  // No version word: the record starts with the int32 enabled flag. Its low half, 0x0000 or
  // 0xFEFF, is below 0xFF00; exactly 0xFF00 is a version.
  struct Case {
    uint32_t enabled_word;
    bool enabled;
  } cases[] = {{0, false}, {1, true}, {0xFEFF, true}};
  // Words are stored low byte first, so the reader meets the low half where a version would stand.
  // For 0xFEFF it must step back two bytes and read all four again as the flag.
  for (const Case& c : cases) {
    Probe p;
    ASSERT_TRUE(read_all(p, Bytes().w(c.enabled_word).w(0).data)) << c.enabled_word;
    EXPECT_EQ(p.enabled(), c.enabled);
    // The short form has no range, so the end of a fresh controller remains.
    EXPECT_EQ(p.range_end(), infinity);
  }
  // 0xFF00 in the low half is taken as the version, and the next int32 as the flag.
  Probe versioned;
  ASSERT_TRUE(read_all(versioned, Bytes().half(0xFF00).w(0).w(0).data));
  EXPECT_FALSE(versioned.enabled());
}

TEST(ControllerRecord, AStoredTargetIsReadAndDropped) {
  lumora::a3d::register_factories();
  // The target written as a Fog object: it is read, the controller keeps no target.
  Probe p;
  // A complete object: identity 2, the class name, a body length of 4 and the body itself.
  std::string fog = Bytes().record(2).new_name("class zorel::lumora::a3d::Fog").w(4).w(0).data;
  // The wrap mode and the floats follow the object, so its body must be consumed to the last byte
  // or they would be read from the wrong place.
  ASSERT_TRUE(read_all(p, Bytes().half(0xFF02).b(1).b(0).data + fog + Bytes().w(1).f(0).f(1).f(0).f(1).data));
  EXPECT_EQ(p.target(), nullptr);
}

TEST(LinearController, FixedValueRangeAndRecord) {
  // Without an interpolator the fixed value is passed on whatever the time is.
  FloatProbe fixed;
  fixed.set_fixed_value(0.25f);
  fixed.apply(3);
  fixed.apply(-9);
  EXPECT_EQ(fixed.values, (std::vector<float>{0.25f, 0.25f}));
  fixed.update_range();
  // The largest float as begin and 0 as end are the starting values of a search for the smallest
  // and largest key time; with no keys they stay as they are.
  EXPECT_EQ(fixed.range_begin(), 3.4028235e38f);
  EXPECT_EQ(fixed.range_end(), 0);

  // Controller record, version byte, the interpolator as a counted reference, the value.
  std::string interpolator = Bytes()
                                 .record(2)
                                 .new_name("class zorel::g::LinearInterpolator<struct zorel::g::LinearKey<float> >")
                                 .w(32)
                                 .w(0xFFFFFF01u)
                                 .f(1)
                                 .f(3)
                                 .w(2)
                                 .f(10)
                                 .f(1)
                                 .f(30)
                                 .f(3)
                                 .data;
  // The identity 3 follows the interpolator's 2. The name "long" is spelled out because it has not
  // appeared in this stream yet.
  std::string count_block = Bytes().count_block(3).data;
  // The interpolator's body is 32 bytes: marker, begin, end and key count take 16, and two keys of
  // value and time take another 16. The last float, 0.5, is the stored value, which is kept
  // although the keys decide what is applied.
  std::string record = Bytes().controller(true, false, 1, 0, infinity, 0, 1).b(0).data + interpolator + count_block +
                       Bytes().f(0.5f).data;
  // Written back with the interpolator's range in place of the one read.
  std::string rewritten =
      Bytes().controller(true, false, 1, 1, 3, 0, 1).b(0).data + interpolator + count_block + Bytes().f(0.5f).data;
  lumora::a3d::register_factories();
  FloatProbe keyed;
  ASSERT_TRUE(read_all(keyed, record));
  ASSERT_TRUE(keyed.interpolator());
  // The record said 0 to infinity, but the interpolator's own range replaces it on reading.
  EXPECT_EQ(keyed.range_begin(), 1);
  EXPECT_EQ(keyed.range_end(), 3);
  EXPECT_EQ(keyed.value(), 0.5f);
  keyed.apply(2);    // loops over [1, 3]
  keyed.apply(4.5f);  // 2.5
  // The keys are 10 at time 1 and 30 at time 3, so time 2 gives 20. Time 4.5 wraps to 2.5, three
  // quarters of the way, which gives 10 + 0.75 x 20 = 25.
  EXPECT_EQ(keyed.values, (std::vector<float>{20, 25}));
  EXPECT_EQ(written(keyed), rewritten);
}

TEST(ControlledObj, UpdateDropsDetachedAndAimsTheOthers) {
  ControlledObj owner;
  RefsPtr<Controller> first(new Probe), detached(new Probe), last(new Probe);
  detached->set_detached(true);
  EXPECT_EQ(owner.add_controller(first), 0u);
  // A null entry is accepted and takes up an index like the others.
  EXPECT_EQ(owner.add_controller(RefsPtr<Controller>()), 1u);
  EXPECT_EQ(owner.add_controller(detached), 2u);
  EXPECT_EQ(owner.add_controller(last), 3u);
  ControlledObj other;
  first->set_target(&other);
  owner.update(1.5f);
  // First, the null entry and last remain. The detached one is taken out without being applied,
  // and the null entry is passed over.
  ASSERT_EQ(owner.controllers().size(), 3u);
  EXPECT_EQ(owner.controllers()[2].get(), last.get());
  auto* p = static_cast<Probe*>(first.get());
  EXPECT_EQ(p->applied, (std::vector<float>{1.5f}));
  // The controller was aimed at another object before; the update aims it at the owner first and
  // applies it afterwards.
  EXPECT_EQ(p->targets, (std::vector<ControlledObj*>{&owner}));
  EXPECT_TRUE(static_cast<Probe*>(detached.get())->applied.empty());
  EXPECT_EQ(detached.use_count(), 1);  // the list let it go

  // The local pointer still holds the controller, so asking to remove it a second time uses a
  // valid address.
  owner.remove_controller(last.get());
  owner.remove_controller(last.get());  // no longer there: nothing
  EXPECT_EQ(owner.controllers().size(), 2u);
}

TEST(ControlledObj, CopyingClonesThroughFactoriesAndAssignmentShares) {
  using lumora::a3d::Camera;
  using lumora::a3d::CameraFovController;
  lumora::a3d::register_factories();
  Camera camera;
  RefsPtr<Controller> fov(new CameraFovController);
  static_cast<CameraFovController*>(fov.get())->set_fixed_value(1.0f);
  camera.add_controller(fov);
  // The copy must keep the sharing inside the list: both entries point to one clone, not to two.
  camera.add_controller(fov);  // held twice: cloned once
  camera.add_controller(RefsPtr<Controller>());

  Camera copy(camera);
  ASSERT_EQ(copy.controllers().size(), 3u);
  Controller* clone = copy.controllers()[0].get();
  EXPECT_NE(clone, fov.get());
  EXPECT_EQ(copy.controllers()[1].get(), clone);
  EXPECT_FALSE(copy.controllers()[2]);
  ASSERT_NE(dynamic_cast<CameraFovController*>(clone), nullptr);
  // A clone that kept the original's target would go on changing the original camera.
  EXPECT_EQ(clone->target(), &copy);
  copy.update(0);
  EXPECT_FLOAT_EQ(copy.fov(), 1.0f);
  // Updating the copy leaves the original at 0, as its own controllers have not been applied.
  EXPECT_EQ(camera.fov(), 0.0f);

  Camera assigned;
  assigned = camera;
  // Assignment takes over the pointers, so both cameras hold the same controller from here on.
  EXPECT_EQ(assigned.controllers()[0].get(), fov.get());
}

TEST(ControlledObj, ListRecordRoundTripAndAppend) {
  lumora::a3d::register_factories();
  using lumora::a3d::FogDensityController;
  ControlledObj source;
  RefsPtr<Controller> density(new FogDensityController);
  static_cast<FogDensityController*>(density.get())->set_fixed_value(0.75f);
  source.add_controller(density);
  source.add_controller(RefsPtr<Controller>());

  const std::string name =
      "class zorel::g::MethodLinearController<class zorel::lumora::a3d::Fog,float,{public: void __thiscall "
      "zorel::lumora::a3d::Fog::set_density(float),0}>";
  // After the controller part and the version byte come two null references, for the interpolator
  // and its count block, and then the fixed value.
  std::string body = Bytes().controller(true, false, 1, 0, infinity, 0, 1).b(0).data + Bytes().null_ref().data +
                     Bytes().null_ref().data + Bytes().f(0.75f).data;
  // A list is its count followed by the entries. The length before the body is taken from the body
  // itself, so it stays right if a field is added above.
  std::string expected = Bytes().w(2).record(2).new_name(name).w(static_cast<uint32_t>(body.size())).data + body +
                         Bytes().null_ref().data;
  EXPECT_EQ(written(source), expected);

  lumora::a3d::Fog fog;
  fog.add_controller(RefsPtr<Controller>(new FogDensityController));
  ASSERT_TRUE(read_all(fog, expected));
  ASSERT_EQ(fog.controllers().size(), 3u);  // appended to the one held
  EXPECT_FALSE(fog.controllers()[2]);
  // With the old controller gone, the density checked below can come only from the one just read.
  fog.remove_controller(fog.controllers()[0].get());
  fog.update(0);
  // Without an interpolator the range is [max float, 0] and the stored value applies.
  EXPECT_EQ(fog.density(), 0.75f);
}

TEST(ControlledObj, ListCountsAndEscapes) {
  struct Case {
    std::string bytes;
    bool good;
    // A count of -5 is an empty list and leaves the stream good, while a count too large for the
    // data fails before an entry is added. The escape -2 also changes the entries: a null is then
    // a single word.
    size_t entries;
  } cases[] = {
      {Bytes().w(0).data, true, 0},
      {Bytes().w(static_cast<uint32_t>(-5)).data, true, 0},
      {Bytes().w(static_cast<uint32_t>(-2)).w(1).w(0).data, true, 1},  // escape, one null entry as int32 0
      {Bytes().w(1).w(0).data, true, 1},
      {Bytes().w(2).w(0).data, false, 0},  // two entries need at least 8 bytes
      {Bytes().w(0x7FFFFFFF).data, false, 0},
  };
  for (const Case& c : cases) {
    ControlledObj list;
    EXPECT_EQ(read_all(list, c.bytes), c.good);
    EXPECT_EQ(list.controllers().size(), c.entries);
  }
}

TEST(ControlledObj, AnEntryThatIsNoControllerOrIsReadTwiceFailsTheStream) {
  lumora::a3d::register_factories();
  coretest::LogTail log;
  // A Fog is a stream object but no controller.
  std::string fog = Bytes().record(2).new_name("class zorel::lumora::a3d::Fog").w(4).w(0).data;
  ControlledObj wrong;
  EXPECT_FALSE(read_all(wrong, Bytes().w(1).data + fog));
  EXPECT_TRUE(wrong.controllers().empty());

  // The same controller named twice: one owner only.
  std::string body = Bytes().controller(true, false, 1, 0, infinity, 0, 1).b(0).data + Bytes().null_ref().data +
                     Bytes().null_ref().data + Bytes().f(0.5f).data;
  std::string name =
      "class zorel::g::MethodLinearController<class zorel::lumora::a3d::Fog,float,{public: void __thiscall "
      "zorel::lumora::a3d::Fog::set_density(float),0}>";
  // The second entry repeats identity 2 without name or body, which refers back to the object
  // already read.
  std::string twice = Bytes().w(2).record(2).new_name(name).w(static_cast<uint32_t>(body.size())).data + body +
                      Bytes().record(2).data;
  ControlledObj shared;
  EXPECT_FALSE(read_all(shared, twice));
  // The first entry stays in the list although the stream has failed, so a caller must check the
  // stream and not the size.
  EXPECT_EQ(shared.controllers().size(), 1u);
  EXPECT_NE(log.text().find("Controller list names an object read before."), std::string::npos);
}

TEST(MethodLinearController, SetsItsTargetAndLeavesAWrongTargetAlone) {
  using namespace zorel::lumora::a3d;
  coretest::LogTail log;
  Fog fog;
  Material material;
  FogColorController colour;
  colour.set_fixed_value(RgbaF(1.0f, 0.5f, 0.0f, 0.3f));
  colour.set_target(&fog);
  colour.apply(0);
  EXPECT_EQ(fog.color(), Nimb::Color(255, 128, 0, 255));
  // The setter belongs to Fog, so with a Material as target the controller leaves the object as it
  // was and writes a message to the log.
  colour.set_target(&material);  // not a Fog
  colour.apply(0);
  EXPECT_EQ(material.diffuse_color(), Nimb::Color(0, 0, 0, 255));
  EXPECT_NE(log.text().find("Method controller applied to an object of another class."), std::string::npos);
  colour.set_target(nullptr);
  colour.apply(0);  // no target: nothing

  // Setting the first field of view also sets the second to 0.67 times its value.
  Camera camera;
  camera.set_fov(1.0f);
  EXPECT_EQ(camera.fov(), 1.0f);
  EXPECT_EQ(camera.fov_2(), 0.67f);
}
