#include <gtest/gtest.h>

#include <random>

#include "engine/base/MTRand.h"

namespace {

using Nimb::MTRand;

// The published reference values of MT19937 seeded with 5489: the first output, and the
// 10000th output that the C++ standard also fixes for std::mt19937.
TEST(MTRandTest, PublishedReferenceValues) {
  MTRand r(5489);
  EXPECT_EQ(r.Next(), 3499211612u);
  for (int i = 2; i < 10000; ++i) r.Next();
  EXPECT_EQ(r.Next(), 4123659995u);
}

// The seeding is the published one, so std::mt19937 is an independent oracle for the raw
// output over several state regenerations.
TEST(MTRandTest, MatchesStandardGeneratorForTheSameSeed) {
  const uint32_t seeds[] = {1, 4357, 5489, 19650218, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
  for (uint32_t seed : seeds) {
    SCOPED_TRACE(seed);
    MTRand r(seed);
    std::mt19937 oracle(seed);
    for (int i = 0; i < 3 * MTRand::kStateSize + 7; ++i) ASSERT_EQ(r.Next(), oracle());
  }
}

TEST(MTRandTest, ZeroSeedIsTheDefaultSeed) {
  MTRand zero(0), def(4357), constructed;
  for (int i = 0; i < MTRand::kStateSize; ++i) {
    ASSERT_EQ(zero.GetStateWord(i), def.GetStateWord(i));
    ASSERT_EQ(constructed.GetStateWord(i), def.GetStateWord(i));
  }
  EXPECT_EQ(zero.GetStateWord(0), 4357u);
  std::mt19937 oracle(4357);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(zero.Next(), oracle());
}

TEST(MTRandTest, SeedingResetsTheIndex) {
  MTRand r;
  EXPECT_EQ(r.GetIndex(), 624);
  r.Next();
  EXPECT_EQ(r.GetIndex(), 1);
  r.SRand(99);
  EXPECT_EQ(r.GetIndex(), 624);
  // The initialisation's second word, computed by hand from the formula:
  // 1812433253 * (99 ^ (99 >> 30)) + 1 mod 2^32.
  EXPECT_EQ(r.GetStateWord(0), 99u);
  EXPECT_EQ(r.GetStateWord(1), static_cast<uint32_t>(1812433253ull * 99 + 1));
  // Reseeding mid-sequence repeats the sequence from the start.
  const uint32_t first = r.Next();
  r.Next();
  r.SRand(99);
  EXPECT_EQ(r.Next(), first);
}

TEST(MTRandTest, GlobalGeneratorStartsFromTheDefaultSeed) {
  MTRand& global = Nimb::GlobalMTRand();
  EXPECT_EQ(&global, &Nimb::GlobalMTRand());
  global.SRand(0);
  std::mt19937 oracle(4357);
  EXPECT_EQ(global.Next(), oracle());
}

TEST(MTRandTest, DisallowRandomCountsAndNeverGoesBelowZero) {
  ASSERT_EQ(Nimb::GetDisallowRandomCount(), 0);
  Nimb::DisallowRandom(true);
  EXPECT_EQ(Nimb::GetDisallowRandomCount(), 0);
  Nimb::DisallowRandom(false);
  Nimb::DisallowRandom(false);
  EXPECT_EQ(Nimb::GetDisallowRandomCount(), 2);
  Nimb::DisallowRandom(true);
  Nimb::DisallowRandom(true);
  Nimb::DisallowRandom(true);
  EXPECT_EQ(Nimb::GetDisallowRandomCount(), 0);
}

}  // namespace
