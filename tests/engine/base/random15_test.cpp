#include <gtest/gtest.h>

#include "engine/base/MTRand.h"
#include "engine/base/Random15.h"

// The first values of the classic runtime generator from seed 1 are well known:
// 41, 18467, 6334, 26500, 19169.
TEST(Random15, ClassicSequenceFromSeedOne) {
  Nimb::SeedRand15(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int e : expected) EXPECT_EQ(Nimb::Rand15(), e);
}

TEST(Random15, ReseedingRepeats) {
  Nimb::SeedRand15(12345);
  int a = Nimb::Rand15(), b = Nimb::Rand15();
  Nimb::SeedRand15(12345);
  EXPECT_EQ(Nimb::Rand15(), a);
  EXPECT_EQ(Nimb::Rand15(), b);
  for (int i = 0; i < 1000; ++i) {
    int v = Nimb::Rand15();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, Nimb::kRand15Max);
  }
}

// A stream of its own runs the same classic sequence and leaves the shared one where it was.
TEST(Random15, OwnStreamRunsTheClassicSequenceApart) {
  Nimb::SeedRand15(1);
  Nimb::Rand15Stream own;
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int e : expected) EXPECT_EQ(own.Next(), e);
  EXPECT_EQ(Nimb::Rand15State(), 1u);
  EXPECT_EQ(Nimb::Rand15(), 41);
  Nimb::Rand15Stream seeded(12345);
  Nimb::SeedRand15(12345);
  EXPECT_EQ(seeded.Next(), Nimb::Rand15());
  EXPECT_EQ(seeded.State(), Nimb::Rand15State());
}

// Draws of the shared generator are counted only while random numbers are disallowed (a
// draw pass), nested stretches once each; an own stream is never counted.
TEST(Random15, DrawsWhileDisallowedAreCounted) {
  const uint64_t before = Nimb::Rand15DrawsWhileDisallowed();
  Nimb::Rand15();
  EXPECT_EQ(Nimb::Rand15DrawsWhileDisallowed(), before);
  Nimb::DisallowRandom(false);
  Nimb::DisallowRandom(false);
  Nimb::Rand15();
  Nimb::Rand15Stream own;
  own.Next();
  EXPECT_EQ(Nimb::Rand15DrawsWhileDisallowed(), before + 1);
  Nimb::DisallowRandom(true);
  Nimb::Rand15();
  EXPECT_EQ(Nimb::Rand15DrawsWhileDisallowed(), before + 2);
  Nimb::DisallowRandom(true);
  Nimb::Rand15();
  EXPECT_EQ(Nimb::Rand15DrawsWhileDisallowed(), before + 2);
}
