/*
 * Checks an array of flags packed eight to a byte, looking at the raw bytes through GetBits as
 * well as at single flags through Set and Get. Initialize must succeed before flags can be used,
 * and Release or a failed Initialize takes the array away again.
 */
#include <gtest/gtest.h>

#include "Base/NBitFlagCtrl.h"

TEST(NBitFlagCtrl, AllocatesWholeBytesForTheFlags) {
  // The byte count is the flag count divided by 8, rounded up: 8 flags need 1 byte, 9 need 2.
  const struct {
    uint32_t bits, bytes;
  } cases[] = {{1, 1}, {8, 1}, {9, 2}, {12, 2}, {16, 2}, {17, 3}, {24, 3}};
  for (const auto& c : cases) {
    NBitFlagCtrl flags;
    ASSERT_TRUE(flags.Initialize(c.bits)) << c.bits;
    EXPECT_EQ(flags.GetByteCount(), c.bytes) << c.bits;
    for (uint32_t i = 0; i < c.bytes; ++i) EXPECT_EQ(flags.GetBits()[i], 0) << c.bits;
  }
}

TEST(NBitFlagCtrl, SetTouchesOneBitAndStopsAtTheLastFlag) {
  NBitFlagCtrl flags;
  ASSERT_TRUE(flags.Initialize(24));
  EXPECT_TRUE(flags.Set(23, true));
  // Flag 23 is bit 7 of byte 2, since 23 = 2 * 8 + 7, so flags fill a byte from its low bit.
  EXPECT_EQ(flags.GetBits()[2], 0x80);
  EXPECT_TRUE(flags.Set(16, true));
  EXPECT_TRUE(flags.Set(0, true));
  EXPECT_TRUE(flags.Set(23, false));
  EXPECT_EQ(flags.GetBits()[0], 0x01);
  EXPECT_EQ(flags.GetBits()[1], 0x00);
  // Clearing flag 23 must leave flag 16, bit 0 of the same byte, as it was.
  EXPECT_EQ(flags.GetBits()[2], 0x01);
  EXPECT_TRUE(flags.Get(16));
  EXPECT_FALSE(flags.Get(23));

  // 24 flags fill three bytes exactly, so index 24 would lie outside the array.
  EXPECT_FALSE(flags.Set(24, true));
  EXPECT_FALSE(flags.Get(24));
  EXPECT_FALSE(flags.Get(0xFFFFFFFFu));
}

TEST(NBitFlagCtrl, SetAllFillsWholeBytesButGetSeesOnlyRealFlags) {
  NBitFlagCtrl flags;
  ASSERT_TRUE(flags.Initialize(12));
  flags.SetAll(true);
  EXPECT_EQ(flags.GetBits()[0], 0xFF);
  EXPECT_EQ(flags.GetBits()[1], 0xFF);
  EXPECT_TRUE(flags.Get(11));
  EXPECT_FALSE(flags.Get(12));  // a spare bit, set but not a flag
  flags.SetAll(false);
  EXPECT_EQ(flags.GetBits()[1], 0x00);
}

TEST(NBitFlagCtrl, WithoutAnArrayEverythingFails) {
  NBitFlagCtrl never;
  EXPECT_FALSE(never.Get(0));
  EXPECT_FALSE(never.Set(0, true));
  never.SetAll(true);  // nothing to fill, no crash

  NBitFlagCtrl flags;
  ASSERT_TRUE(flags.Initialize(24));
  ASSERT_TRUE(flags.Set(3, true));
  flags.Release();
  EXPECT_EQ(flags.GetBits(), nullptr);
  EXPECT_EQ(flags.GetBitCount(), 24u);  // the counts keep their values
  EXPECT_FALSE(flags.Get(3));
  EXPECT_FALSE(flags.Set(3, true));

  // A failed initialisation drops the earlier array too.
  ASSERT_TRUE(flags.Initialize(8));
  EXPECT_FALSE(flags.Initialize(0));
  EXPECT_EQ(flags.GetBits(), nullptr);
  EXPECT_FALSE(flags.Get(0));
}

TEST(NBitFlagCtrl, InitializeAgainStartsCleared) {
  NBitFlagCtrl flags;
  ASSERT_TRUE(flags.Initialize(16));
  flags.SetAll(true);
  ASSERT_TRUE(flags.Initialize(17));
  // Growing from 16 to 17 flags adds a byte; the flags set before must not carry over.
  EXPECT_EQ(flags.GetByteCount(), 3u);
  for (uint32_t i = 0; i < 17; ++i) EXPECT_FALSE(flags.Get(i)) << i;
}
