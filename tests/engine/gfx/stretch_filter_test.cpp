// The reducing smooth stretch sums each output's rows first, then its columns; the general code
// sums each source row's columns first. Both must give the same words for every stretch, with and
// without the processor's vector instructions.
#include <gtest/gtest.h>

#include <random>

#include "GfxTestUtil.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/StretchFilter.h"

using Nimb::Color;
using Nimb::Rect;
namespace stretch = Nimb::stretch;
using stretch::FilterCode;

namespace {

struct PinnedCode {
  explicit PinnedCode(FilterCode code) { stretch::SetFilterCode(code); }
  ~PinnedCode() { stretch::SetFilterCode(FilterCode::Automatic); }
};

struct Case {
  int srcW, srcH;
  Rect dest, src, clip;
  int mode;
  bool palette;
};

std::vector<uint32_t> Noise(int w, int h, uint32_t seed, bool opaque) {
  std::mt19937 random(seed);
  std::vector<uint32_t> pixels(size_t(w) * size_t(h));
  for (uint32_t& p : pixels) {
    p = random();
    const uint32_t a = p >> 24;
    // Many fully opaque and fully transparent pixels, as pictures have, and the rest between.
    if (opaque || a < 96) p |= 0xFF000000;
    else if (a < 128) p &= 0x00FFFFFF;
  }
  return pixels;
}

std::vector<uint32_t> Stretched(const Case& c, FilterCode code, uint32_t seed) {
  PinnedCode pinned(code);
  std::vector<uint32_t> pixels = Noise(c.srcW, c.srcH, seed, false);
  if (c.palette) {
    // Few colours, so that the palette form can be made.
    for (uint32_t& p : pixels) p &= 0xC0C0C0C0;
  }
  auto src = gfxtest::MakeImage(c.srcW, c.srcH, pixels);
  if (c.palette) {
    EXPECT_TRUE(src->Palletize());
  }
  const int dw = c.clip.x + c.clip.width + 2, dh = c.clip.y + c.clip.height + 2;
  auto dest = gfxtest::MakeImage(dw, dh, Noise(dw, dh, seed + 1, false));
  dest->StretchBlt(src.get(), c.dest, c.src, c.clip, Color::White, c.mode, false);
  return gfxtest::Pixels(*dest);
}

void ExpectSameWords(const Case& c, uint32_t seed, const std::string& what) {
  const std::vector<uint32_t> general = Stretched(c, FilterCode::RowByRow, seed);
  EXPECT_EQ(Stretched(c, FilterCode::Portable, seed), general) << what << " without vector instructions";
  EXPECT_EQ(Stretched(c, FilterCode::Automatic, seed), general) << what;
}

}  // namespace

TEST(StretchFilter, ReducingGivesTheGeneralCodesWords) {
  // Reductions to just under, exactly and well under the source's size; parts that start and end
  // inside a pixel (through clips); one output column or row; reductions by more than four, whose
  // columns take more than one group of four source columns; blended, replacing and palettised.
  const Case cases[] = {
      {800, 600, Rect(0, 0, 600, 450), Rect(0, 0, 800, 600), Rect(0, 0, 600, 450), 0, false},
      {40, 30, Rect(0, 0, 40, 30), Rect(0, 0, 40, 30), Rect(0, 0, 40, 30), 0, false},  // scale one
      {40, 30, Rect(1, 2, 39, 29), Rect(0, 0, 40, 30), Rect(0, 0, 50, 50), 0, false},  // one short
      {40, 30, Rect(0, 0, 1, 1), Rect(0, 0, 40, 30), Rect(0, 0, 5, 5), 0, false},
      {40, 30, Rect(0, 0, 9, 7), Rect(0, 0, 40, 30), Rect(0, 0, 9, 7), 0, false},     // by 4.4
      {40, 30, Rect(0, 0, 10, 7), Rect(0, 0, 40, 30), Rect(0, 0, 10, 7), 3, false},   // by 4 exactly
      {40, 30, Rect(0, 0, 13, 10), Rect(0, 0, 40, 30), Rect(0, 0, 13, 10), 3, false},
      {37, 23, Rect(-5, -3, 20, 15), Rect(3, 2, 31, 19), Rect(2, 1, 11, 9), 0, false},  // clipped
      {37, 23, Rect(-5, -3, 20, 15), Rect(3, 2, 31, 19), Rect(2, 1, 11, 9), 3, false},
      {37, 23, Rect(2, 2, 20, 15), Rect(3, 2, 31, 19), Rect(0, 0, 30, 30), 3, true},
      {37, 23, Rect(2, 2, 20, 30), Rect(3, 2, 31, 19), Rect(0, 0, 30, 40), 0, false},  // taller
      {37, 23, Rect(2, 2, 20, 30), Rect(3, 2, 31, 19), Rect(0, 0, 30, 40), 3, true},
      {5, 200, Rect(0, 0, 3, 11), Rect(0, 0, 5, 200), Rect(0, 0, 3, 11), 0, false},    // many rows
      {300, 2, Rect(0, 0, 7, 2), Rect(0, 0, 300, 2), Rect(0, 0, 7, 2), 0, false},      // many columns
  };
  uint32_t seed = 1;
  for (const Case& c : cases) {
    ExpectSameWords(c, seed, "case " + std::to_string(seed));
    ++seed;
  }
}

TEST(StretchFilter, RandomReductionsGiveTheGeneralCodesWords) {
  std::mt19937 random(20261214);
  auto between = [&](int lo, int hi) { return lo + int(random() % uint32_t(hi - lo + 1)); };
  for (int i = 0; i < 300; ++i) {
    Case c;
    c.srcW = between(1, 48);
    c.srcH = between(1, 48);
    c.src = Rect(between(0, c.srcW - 1), between(0, c.srcH - 1), 0, 0);
    c.src.width = between(1, c.srcW - c.src.x);
    c.src.height = between(1, c.srcH - c.src.y);
    c.dest = Rect(between(-4, 6), between(-4, 6), between(1, c.src.width), between(1, 2 * c.src.height));
    c.clip = Rect(between(0, 5), between(0, 5), between(1, 40), between(1, 40));
    c.mode = between(0, 1) * 3;
    c.palette = between(0, 3) == 0;
    ExpectSameWords(c, uint32_t(i), "random case " + std::to_string(i));
    if (HasFailure()) break;
  }
}

TEST(StretchFilter, TapsJoinEachOutputsSourcesIntoOneRun) {
  stretch::TapBuilder builder(3);
  builder.Add(0, 4, 100);
  builder.Add(0, 6, 57);
  builder.Add(0, 4, 100);  // the same pair again: the weights add up
  builder.Add(2, 7, 0);    // weight 0 adds nothing
  builder.Add(3, 1, 9);    // no such output
  builder.Add(-1, 1, 9);
  builder.Add(1, 8, 256);
  const stretch::Taps taps = builder.Finish();
  ASSERT_EQ(taps.outputs(), 3);
  EXPECT_EQ(taps.first[0], 4);
  EXPECT_EQ(taps.count[0], 3);
  EXPECT_EQ(std::vector<uint32_t>(taps.weights.begin() + long(taps.at[0]), taps.weights.begin() + 3),
            std::vector<uint32_t>({200, 0, 57}));
  EXPECT_EQ(taps.count[1], 1);
  EXPECT_EQ(taps.weights[taps.at[1]], 256u);
  EXPECT_EQ(taps.count[2], 0);
  EXPECT_EQ(taps.lowest, 4);
  EXPECT_EQ(taps.highest, 9);
  EXPECT_EQ(taps.totals, std::vector<uint64_t>({257, 256, 0}));
  // The limit on each output's sum: exactly at it, one short and one past.
  EXPECT_TRUE(taps.Within(257));
  EXPECT_TRUE(taps.Within(258));
  EXPECT_FALSE(taps.Within(256));
}

TEST(StretchFilter, WeightsThatWouldLeaveSixteenBitsAreRefused) {
  // A weight wrapped below zero (as an enlarging mix gives for a part narrower than a pixel)
  // makes a huge unsigned sum: the general code takes such a stretch.
  stretch::TapBuilder builder(1);
  builder.Add(0, 0, 300);
  builder.Add(0, 1, uint32_t(256 - 300));
  const stretch::Taps taps = builder.Finish();
  EXPECT_FALSE(taps.Within(257));
}
