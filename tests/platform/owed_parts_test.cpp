// The window's parts owed while the X server holds both images: which image a frame writes,
// and which parts it sends, never waiting for the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "platform/OwedParts.h"

namespace {

using platform::ChangedParts;
using platform::OwedParts;
using platform::Rect3D;
using platform::ScreenRect;

using Box = std::tuple<int, int, int, int>;  // left, top, right, bottom

// One step of a window's life: a frame (its parts, then whether it takes an image), an image
// returned by the server, or a new window size.
struct Step {
  enum Kind { Frame, Returned, Resized } kind;
  std::vector<ScreenRect> parts;  // a frame's; for a resize, {{0, 0, width, height}}
  int image;                      // returned, or the one the frame expects to take (-1: none)
  std::vector<Box> sent;          // what the frame sends
};

std::vector<Box> BoxesOf(const ChangedParts& parts) {
  std::vector<Box> out;
  for (const Rect3D& r : parts) out.emplace_back(r.left, r.top, r.right, r.bottom);
  std::sort(out.begin(), out.end());
  return out;
}

struct Case {
  std::string name;
  std::vector<Step> steps;
};

TEST(OwedParts, FramesTakeFreeImagesAndCarryTheirPartsWhileBothAreHeld) {
  const ScreenRect a{10, 10, 20, 20}, b{100, 100, 30, 30}, c{200, 0, 10, 10};
  const Box whole{0, 0, 320, 240}, boxA{10, 10, 30, 30}, boxB{100, 100, 130, 130}, boxC{200, 0, 210, 10};
  const Case cases[] = {
      {"the first frame sends the whole new window in image 0",
       {{Step::Frame, {a}, 0, {whole}}}},
      {"images alternate while both are free",
       {{Step::Frame, {}, 0, {whole}}, {Step::Returned, {}, 0, {}}, {Step::Frame, {a}, 1, {boxA}},
        {Step::Returned, {}, 1, {}}, {Step::Frame, {b}, 0, {boxB}}}},
      {"one held: the other is taken",
       {{Step::Frame, {}, 0, {whole}}, {Step::Frame, {a}, 1, {boxA}}}},
      {"one held, the other returned: the returned one is taken again",
       {{Step::Frame, {}, 0, {whole}}, {Step::Frame, {a}, 1, {boxA}}, {Step::Returned, {}, 1, {}},
        {Step::Frame, {b}, 1, {boxB}}}},
      {"both held: the frames' parts wait, then go joined in the first image returned",
       {{Step::Frame, {}, 0, {whole}}, {Step::Frame, {a}, 1, {boxA}}, {Step::Frame, {b}, -1, {}},
        {Step::Frame, {c, a}, -1, {}}, {Step::Returned, {}, 0, {}},
        {Step::Frame, {}, 0, {boxA, boxB, boxC}}}},
      {"nothing owed: no image is taken",
       {{Step::Frame, {}, 0, {whole}}, {Step::Returned, {}, 0, {}}, {Step::Frame, {}, -1, {}}}},
      {"parts cut to the window; a part wholly outside owes nothing",
       {{Step::Frame, {}, 0, {whole}}, {Step::Returned, {}, 0, {}},
        {Step::Frame, {{310, 230, 20, 20}, {400, 10, 5, 5}}, 1, {{310, 230, 320, 240}}}}},
      {"a resize frees both images and owes the whole new window",
       {{Step::Frame, {}, 0, {whole}}, {Step::Frame, {a}, 1, {boxA}}, {Step::Frame, {b}, -1, {}},
        {Step::Resized, {{0, 0, 100, 50}}, 0, {}}, {Step::Frame, {a}, 0, {{0, 0, 100, 50}}},
        {Step::Returned, {}, 0, {}}, {Step::Frame, {{90, 40, 20, 20}}, 1, {{90, 40, 100, 50}}}}},
      {"an image unknown or returned twice changes nothing",
       {{Step::Frame, {}, 0, {whole}}, {Step::Frame, {a}, 1, {boxA}}, {Step::Returned, {}, 5, {}},
        {Step::Returned, {}, -1, {}}, {Step::Frame, {b}, -1, {}}, {Step::Returned, {}, 1, {}},
        {Step::Returned, {}, 1, {}}, {Step::Frame, {}, 1, {boxB}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwedParts owed;
    owed.Resized(320, 240);
    int index = 0;
    for (const Step& s : c.steps) {
      SCOPED_TRACE("step " + std::to_string(index++));
      if (s.kind == Step::Returned) {
        owed.Returned(s.image);
      } else if (s.kind == Step::Resized) {
        owed.Resized(s.parts[0].w, s.parts[0].h);
      } else {
        owed.Owe(s.parts.data(), int(s.parts.size()));
        ChangedParts sent;
        EXPECT_EQ(owed.Take(&sent), s.image);
        EXPECT_EQ(BoxesOf(sent), s.sent);
        if (s.image >= 0) EXPECT_TRUE(owed.Owed().IsEmpty());
      }
    }
  }
}

TEST(OwedParts, ATakenImageIsHeldUntilReturned) {
  OwedParts owed;
  owed.Resized(8, 8);
  ChangedParts sent;
  ASSERT_EQ(owed.Take(&sent), 0);
  EXPECT_TRUE(owed.IsHeld(0));
  EXPECT_FALSE(owed.IsHeld(1));
  owed.Returned(0);
  EXPECT_FALSE(owed.IsHeld(0));
}

}  // namespace
