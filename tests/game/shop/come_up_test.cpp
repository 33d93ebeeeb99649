// The pop-up animation: the stretched picture at each moment, its end after the frames that
// were drawn, the blocker and the callback.
#include <gtest/gtest.h>

#include <memory>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/pests/ComeUpControlFromPointController.h"
#include "tests/game/hud/HudTestKit.h"

namespace {

namespace gv = zorel::green_vale;
namespace math = zorel::math;

const uint32_t red = 0xFFFF0000, black = 0xFF000000;

struct Drawn {
  std::unique_ptr<Nimb::MemoryImage> target = hudtest::solid(100, 100, black);
  void draw(gv::Controller& c) {
    Nimb::Graphics g(target.get());
    c.draw(g);
  }
  // The stretch blend may round a channel by a step or two.
  bool red_at(int x, int y) { return hudtest::near(hudtest::pixel(*target, x, y), red); }
};

std::shared_ptr<Nimb::Image> picture() { return std::shared_ptr<Nimb::Image>(hudtest::solid(10, 10, red).release()); }

// From (0, 0) to (40, 20) at 20 x 10 over 0.15 s.
gv::ComeUpControlFromPointController make(bool reverse, std::function<void()> done = nullptr,
                                          zorel::lumora::Control* owner = nullptr) {
  return gv::ComeUpControlFromPointController(picture(), math::Point2I(0, 0), math::Point2I(40, 20),
                                              math::Dimensions2I(20, 10), 0.15f, std::move(done), owner, reverse);
}

TEST(ComeUp, GrowingStartsAsNothingAtThePointAndShrinkingAsTheWholePopup) {
  {
    Drawn d;
    auto c = make(false);
    d.draw(c);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) ASSERT_FALSE(d.red_at(x, y)) << x << "," << y;
  }
  Drawn d;
  auto c = make(true);
  d.draw(c);
  // The full 20 x 10 at (40, 20): its corners in, one past each edge out.
  EXPECT_TRUE(d.red_at(40, 20));
  EXPECT_TRUE(d.red_at(59, 29));
  EXPECT_FALSE(d.red_at(60, 20));
  EXPECT_FALSE(d.red_at(40, 30));
  EXPECT_FALSE(d.red_at(39, 20));
  EXPECT_FALSE(d.red_at(40, 19));
}

TEST(ComeUp, HalfWayTheRectangleIsHalfTheWayAndHalfTheSize) {
  // t = 0.075 / 0.15 = 0.5: x = (int)(0 + 40 * 0.5 + 0.5) = 20, y = 10, w = 10, h = 5.
  Drawn d;
  auto c = make(false);
  d.draw(c);
  c.update(0.075f);
  d.target = hudtest::solid(100, 100, black);
  d.draw(c);
  EXPECT_TRUE(d.red_at(20, 10));
  EXPECT_TRUE(d.red_at(29, 14));
  EXPECT_FALSE(d.red_at(30, 10));
  EXPECT_FALSE(d.red_at(20, 15));
  EXPECT_FALSE(d.red_at(19, 10));
  EXPECT_FALSE(d.red_at(20, 9));
}

TEST(ComeUp, EndsOnTheFifthDrawnFrameOf32msAndCallsBackOnce) {
  zorel::lumora::Control owner;
  int done = 0;
  auto c = make(false, [&] { ++done; }, &owner);
  EXPECT_TRUE(c.is_blocking());
  Drawn d;
  for (int frame = 1; frame <= 4; ++frame) {
    d.draw(c);
    c.update(0.032f);
    EXPECT_FALSE(c.is_done()) << frame;
    EXPECT_TRUE(c.is_blocking()) << frame;
  }
  d.draw(c);
  c.update(0.032f);  // elapsed 0.16
  EXPECT_TRUE(c.is_done());
  EXPECT_FALSE(c.is_blocking());
  EXPECT_EQ(done, 1);
  d.draw(c);
  c.update(0.032f);
  EXPECT_EQ(done, 1);
}

TEST(ComeUp, WithoutDrawsBetweenUpdatesTheAnimationStandsStill) {
  auto c = make(false);
  c.update(0.032f);  // counted: drawn starts true
  EXPECT_FLOAT_EQ(c.elapsed(), 0.032f);
  for (int i = 0; i < 10; ++i) c.update(0.032f);
  EXPECT_FLOAT_EQ(c.elapsed(), 0.032f);
  EXPECT_FALSE(c.is_done());
}

TEST(ComeUp, AnEmptyCallbackIsNotCalledAndTheBlockerStillGoes) {
  zorel::lumora::Control owner;
  auto c = make(true, nullptr, &owner);
  c.update(0.2f);
  EXPECT_TRUE(c.is_done());
  EXPECT_FALSE(c.is_blocking());
}

}  // namespace
