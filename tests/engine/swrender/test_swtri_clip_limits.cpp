// The clipper at its limits: a vertex so far away that single-precision intersections miss the
// bound by pixels, vertices exactly on a bound, and the pointer lists and the point pool filled
// to their last entry and one past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <cstdint>
#include <vector>

#include "engine/gfx/SWDrawShape.h"
#include "tests/engine/swrender/SWTriTestUtil.h"

namespace test_swtri_clip_limits {

namespace {

using namespace swtri_test;
using Nimb::Rect;
using Nimb::SWShapeVertex;
using Pointers = std::vector<const SWShapeVertex*>;

SWShapeVertex P(float x, float y) {
  SWShapeVertex out;
  out.x = x, out.y = y, out.u = 0, out.v = 0, out.color = 0xFFFFFFFF;
  return out;
}

// The vertices' addresses and the closing null, in a list exactly that long.
Pointers ListOf(const std::vector<SWShapeVertex>& vertices) {
  Pointers list;
  for (const SWShapeVertex& v : vertices) list.push_back(&v);
  list.push_back(nullptr);
  return list;
}

Nimb::SWSurface Surface(Picture& p) {
  Nimb::SWSurface s;
  s.pixels = p.pixels.data();
  s.pitch = p.pitch();
  s.width = p.width;
  s.height = p.height;
  s.format = Nimb::kSWFormat888;
  return s;
}

TEST(SWClipLimits, AFarVertexDrawsNothingOutsideTheClip) {
  // Clipped at the right bound x = 17, the edge from (1.1885e8, 0.45) to (4.3, 5.92) gives
  // t = 0.99999988 in single precision, and the point lands at x = 24: seven pixels past the
  // bound. The clip's own pixels (x 2..17, y 5..18) are all that may change. The same
  // triangle mirrored and turned puts the far vertex past each of the other bounds. Mirrored
  // (x becomes 19 - x) both crossing points land at x = 0, two pixels before the bound 2, and
  // the held edge runs down the bound. Turned, the far vertex sits at 10 across, inside the
  // clip, so that the bound it lies beyond cuts it off; turned and mirrored (y becomes 24 - x)
  // its point lands at y = 0, seven pixels before the bound 7.
  Nimb::InitSWDrawTable();
  struct Case {
    const char* what;
    float across;  // the far vertex's other coordinate
    SWShapeVertex (*map)(float x, float y);
  } cases[] = {
      {"right", 0.45f, [](float x, float y) { return P(x, y); }},
      {"left", 0.45f, [](float x, float y) { return P(19.0f - x, y); }},
      {"bottom", 10.0f, [](float x, float y) { return P(y, x); }},
      {"top", 10.0f, [](float x, float y) { return P(y, 24.0f - x); }},
  };
  for (const Case& c : cases) {
    auto at = [&](int x, int y) {
      const SWShapeVertex v = c.map(float(x), float(y));
      return std::pair<int, int>(int(v.x), int(v.y));
    };
    const auto [x0, y0] = at(2, 5);
    const auto [x1, y1] = at(17, 18);
    const Rect clip(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1);
    Picture p(26, 26, 0);
    const SWShapeVertex strip[3] = {c.map(1.1885e8f, c.across), c.map(15.23f, 20.83f), c.map(4.3f, 5.92f)};
    Nimb::SWDrawShape(strip, 3, nullptr, Nimb::Color(255, 255, 255, 255), 0, clip, Surface(p), false, true);
    for (int y = 0; y < 26; ++y)
      for (int x = 0; x < 26; ++x) {
        if (x < clip.x || x >= clip.x + clip.width || y < clip.y || y >= clip.y + clip.height) {
          EXPECT_EQ(p.at(x, y), 0u) << c.what << " " << x << "," << y;
        }
      }
    // Inside the clip the triangle still covers what lies right of the edge (4.3, 5.92) to
    // (15.23, 20.83), which crosses y = 10 at x = 7.29.
    const std::pair<int, int> drawn[] = {at(16, 10), at(8, 10)};
    for (const auto& [x, y] : drawn) EXPECT_EQ(p.at(x, y), 0xFFFFFFFFu) << c.what << " " << x << "," << y;
    const auto [ux, uy] = at(7, 10);
    EXPECT_EQ(p.at(ux, uy), 0u) << c.what;
  }
}

TEST(SWClipLimits, AVertexExactlyOnABoundIsInside) {
  // The triangle (0,0), (5,10), (10,0) against each bound through one of its vertices, and
  // against the same bound moved one float step either way.
  struct Case {
    const char* what;
    int (*clip)(Nimb::SWClipPool&, const SWShapeVertex* const*, const SWShapeVertex**, float);
    std::vector<SWShapeVertex> triangle;
    float bound;
    float toward;  // the direction in which the vertex falls outside
  } cases[] = {
      {"bottom", Nimb::SWClipBottom, {P(0, 0), P(5, 10), P(10, 0)}, 10.0f, 0.0f},
      {"top", Nimb::SWClipTop, {P(0, 10), P(5, 0), P(10, 10)}, 0.0f, 1.0f},
      {"left", Nimb::SWClipLeft, {P(0, 5), P(10, 0), P(10, 10)}, 0.0f, 1.0f},
      {"right", Nimb::SWClipRight, {P(0, 0), P(10, 5), P(0, 10)}, 10.0f, 0.0f},
  };
  for (const Case& c : cases) {
    const Pointers in = ListOf(c.triangle);
    Nimb::SWClipPool pool;
    const SWShapeVertex* out[Nimb::kSWClipRoom];
    ASSERT_EQ(c.clip(pool, in.data(), out, c.bound), 3) << c.what;
    EXPECT_EQ(pool.used, 0) << c.what;
    EXPECT_EQ(Pointers(out, out + 4), in) << c.what;

    // One step further in: still all three.
    Nimb::SWClipPool inner;
    const float away = c.toward > c.bound ? -INFINITY : INFINITY;
    EXPECT_EQ(c.clip(inner, in.data(), out, std::nextafter(c.bound, away)), 3) << c.what;
    EXPECT_EQ(inner.used, 0) << c.what;

    // One step the other way: the vertex is cut off and two points take its place.
    Nimb::SWClipPool cut;
    EXPECT_EQ(c.clip(cut, in.data(), out, std::nextafter(c.bound, c.toward)), 4) << c.what;
    EXPECT_EQ(cut.used, 2) << c.what;
  }

  // The whole clip with a bottom of 10 keeps the triangle as it is.
  const std::vector<SWShapeVertex> triangle = {P(0, 0), P(5, 10), P(10, 0)};
  const Pointers in = ListOf(triangle);
  Nimb::SWClipPool pool;
  const SWShapeVertex* out[Nimb::kSWClipRoom];
  EXPECT_EQ(Nimb::SWClipPolygon(pool, out, in.data(), 0, 10, 0, 10), 3);
  EXPECT_EQ(pool.used, 0);
}

TEST(SWClipLimits, AnInputListIsReadUpToTheRoomOfItsList) {
  // A list holds kSWClipRoom - 1 = 63 vertices before its null. Every vertex is left of x = 0
  // except the last; with that last one among the first 63 the result is the two crossing
  // points around it, as a 64th it lies past what the clipper reads and nothing is left.
  struct Case {
    int count;
    int written;
    int points;
  } cases[] = {{62, 3, 2}, {63, 3, 2}, {64, 0, 0}};
  for (const Case& c : cases) {
    std::vector<SWShapeVertex> vertices;
    for (int k = 0; k < c.count; ++k) vertices.push_back(P(k + 1 == c.count ? 1.0f : -1.0f, float(k)));
    const Pointers in = ListOf(vertices);
    Nimb::SWClipPool pool;
    Pointers out(Nimb::kSWClipRoom);
    ASSERT_EQ(Nimb::SWClipLeft(pool, in.data(), out.data(), 0.0f), c.written) << c.count;
    EXPECT_EQ(pool.used, c.points) << c.count;
    EXPECT_EQ(out[size_t(c.written)], nullptr) << c.count;
    if (c.written == 3) {
      EXPECT_EQ(out[0], &pool.points[0]) << c.count;
      EXPECT_EQ(out[1], &vertices.back()) << c.count;
      EXPECT_EQ(out[2], &pool.points[1]) << c.count;
    }
  }
}

TEST(SWClipLimits, TheOutputListKeepsItsLastEntryForTheNull) {
  // A zigzag across x = 0: even vertices inside, odd ones outside. Each pair (k, k + 1) emits
  // vertex k and the two crossing points after it, so the output fills up three entries at a
  // time; what does not fit in 63 entries is dropped and the 64th holds the null.
  struct Case {
    const char* what;
    int count;
    bool lastInside;
    int written;
    int points;
    int lastEmitted;  // the pool point in the last entry, or -1 for the last vertex
  } cases[] = {
      {"62 emitted", 42, true, 62, 40, -1},   // 20 pairs, then vertices 40 and 41
      {"63 emitted", 42, false, 63, 42, 41},  // 21 pairs; the crossing 41 -> 0 closes them
      {"64 emitted", 43, false, 63, 42, 41},  // vertex 42 does not fit
      {"94 emitted", 63, false, 63, 62, 41},
  };
  for (const Case& c : cases) {
    std::vector<SWShapeVertex> vertices;
    for (int k = 0; k < c.count; ++k) {
      const bool inside = k % 2 == 0 || (c.lastInside && k + 1 == c.count);
      vertices.push_back(P(inside ? 1.0f : -1.0f, float(k)));
    }
    const Pointers in = ListOf(vertices);
    Nimb::SWClipPool pool;
    Pointers out(Nimb::kSWClipRoom);
    ASSERT_EQ(Nimb::SWClipLeft(pool, in.data(), out.data(), 0.0f), c.written) << c.what;
    EXPECT_EQ(pool.used, c.points) << c.what;
    EXPECT_EQ(out[size_t(c.written)], nullptr) << c.what;
    EXPECT_EQ(out[0], &vertices[0]) << c.what;
    EXPECT_EQ(out[1], &pool.points[0]) << c.what;
    EXPECT_EQ(out[2], &pool.points[1]) << c.what;
    const SWShapeVertex* last = c.lastEmitted < 0 ? &vertices.back() : &pool.points[c.lastEmitted];
    EXPECT_EQ(out[size_t(c.written) - 1], last) << c.what;
  }
}

TEST(SWClipLimits, AFullPoolStopsTheClipBeforeItsEnd) {
  // (1,0) inside, (-1,1) outside, (1,2) inside against x >= 0 needs two points. With 62 of the
  // 64 points used both fit; with 63 the second does not and the output ends before it; with
  // all 64 used not even the first.
  const std::vector<SWShapeVertex> triangle = {P(1, 0), P(-1, 1), P(1, 2)};
  const Pointers in = ListOf(triangle);
  struct Case {
    int usedBefore;
    int written;
  } cases[] = {{62, 4}, {63, 2}, {64, 1}};
  for (const Case& c : cases) {
    auto pool = std::make_unique<Nimb::SWClipPool>();
    pool->used = c.usedBefore;
    Pointers out(Nimb::kSWClipRoom);
    ASSERT_EQ(Nimb::SWClipLeft(*pool, in.data(), out.data(), 0.0f), c.written) << c.usedBefore;
    EXPECT_EQ(pool->used, Nimb::kSWClipRoom) << c.usedBefore;
    EXPECT_EQ(out[0], &triangle[0]) << c.usedBefore;
    if (c.written >= 2) {
      EXPECT_EQ(out[1], &pool->points[c.usedBefore]) << c.usedBefore;
    }
    if (c.written == 4) {
      EXPECT_EQ(out[2], &pool->points[63]);
      EXPECT_EQ(out[3], &triangle[2]);
    }
    EXPECT_EQ(out[size_t(c.written)], nullptr) << c.usedBefore;
  }
}

}  // namespace

}  // namespace test_swtri_clip_limits
