/*
 * Checks both random generators against fixed draws and then, from an all-ones seed, against their
 * output range, so a change to the arithmetic or the seeding shows up as a wrong number.
 */
#include <gtest/gtest.h>

#include "Base/NCrtRand.h"
#include "Base/NRandom.h"

TEST(NRandom, SharedGeneratorStartsAtOneAndDrawsTheFixedSequence) {
  NRandom random;
  // From state 1 the first step gives 1103515245 + 12345 = 1103527590, and the draw is half of
  // that, 551763795.
  const uint32_t expected[] = {551763795u, 631224392u, 1064029040u, 1354823540u};
  for (uint32_t value : expected) EXPECT_EQ(random.Next(), value);
}

TEST(NRandom, DrawsStayBelowTwoToThe31AndReseedingReplays) {
  NRandom random;
  random.SetState(0);
  EXPECT_EQ(random.Next(), 6172u);  // 12345 >> 1
  random.SetState(0xFFFFFFFFu);
  for (int i = 0; i < 1000; ++i) EXPECT_LE(random.Next(), 2147483647u);

  NRandom a(12345), b(12345);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Next(), b.Next());
}

TEST(NRandom, PrivateSeedZeroStartsLikeSeedOne) {
  // The default-constructed generator is compared as well, since it must start where seed 1 does.
  NRandom zero(0), one(1), shared;
  for (int i = 0; i < 10; ++i) {
    const uint32_t v = one.Next();
    EXPECT_EQ(zero.Next(), v);
    EXPECT_EQ(shared.Next(), v);
  }
}

// The C-library stand-in draws the same numbers as the classic 214013 / 2531011 generator on every platform.
TEST(NCrtRand, DrawsTheClassicSequence) {
  NCrtSrand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int value : expected) EXPECT_EQ(NCrtRand(), value);
  NCrtSrand(0xFFFFFFFFu);
  for (int i = 0; i < 1000; ++i) {
    const int v = NCrtRand();
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 32767);
  }
}
