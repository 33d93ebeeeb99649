#include <gtest/gtest.h>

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
