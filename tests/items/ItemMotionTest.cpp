// The items' motion arithmetic: the appearing spin, the bob, the blink-out schedule of a drop nobody takes
// and the rise and turn of a taken item.
#include <gtest/gtest.h>

#include "ItemMotion.h"

// Calls the motion functions with chosen frame numbers and checks the pose, offset or expiry step
// each gives back. The frame is the one input, so frames can be asked for in any order without
// stepping an item.
TEST(ItemMotion, AppearsFromNothingWithAFullTurn) {
  // Neither start value is an expected result, so an output left unwritten fails.
  float scale = -1.0f, angle = -1.0f;
  GetItemAppearPose(0, &scale, &angle);
  EXPECT_FLOAT_EQ(scale, 0.0f);
  EXPECT_FLOAT_EQ(angle, 360.0f);
  GetItemAppearPose(5, &scale, &angle);
  EXPECT_GT(scale, 0.0f);
  EXPECT_LT(scale, 1.0f);
  EXPECT_FLOAT_EQ(angle, 180.0f);
}

TEST(ItemMotion, BobsThreePixelsOverAHundredEightyFrames) {
  EXPECT_FLOAT_EQ(GetItemBobOffset(0), 0.0f);
  EXPECT_NEAR(GetItemBobOffset(45), 3.0f, 1e-5f);
  EXPECT_NEAR(GetItemBobOffset(135), -3.0f, 1e-5f);
  EXPECT_NEAR(GetItemBobOffset(180 + 45), 3.0f, 1e-5f);
  // 2147483647 % 180 is 127, so the largest frame must land on the same point of the bob as frame
  // 127.
  EXPECT_NEAR(GetItemBobOffset(2147483647), GetItemBobOffset(2147483647 % 180), 1e-4f) << "no overflow";
}

TEST(ItemMotion, BlinksOutOnSchedule) {
  struct Case {
    int32_t frame;
    ItemExpiryStep step;
  };
  const Case cases[] = {{0, ITEM_EXPIRY_KEEP},   {660, ITEM_EXPIRY_KEEP},   {661, ITEM_EXPIRY_SHOW},
                        {667, ITEM_EXPIRY_HIDE}, {669, ITEM_EXPIRY_HIDE},   {670, ITEM_EXPIRY_SHOW},
                        {840, ITEM_EXPIRY_SHOW}, {841, ITEM_EXPIRY_SHOW},   {842, ITEM_EXPIRY_HIDE},
                        {900, ITEM_EXPIRY_HIDE}, {901, ITEM_EXPIRY_REMOVE}};
  for (const Case& c : cases) EXPECT_EQ(GetItemExpiryStep(c.frame), c.step) << c.frame;
  int shown = 0;
  // These 180 frames are 18 cycles of ten with 7 shown in each, and 18 * 7 = 126.
  for (int32_t f = 661; f <= 840; ++f) shown += GetItemExpiryStep(f) == ITEM_EXPIRY_SHOW;
  EXPECT_EQ(shown, 126) << "seven frames of ten";
}

TEST(ItemMotion, TakenItemRisesFortyEightPixelsInTenFramesAndTurns) {
  EXPECT_FLOAT_EQ(GetItemTakenRise(0), 0.0f);
  EXPECT_LT(GetItemTakenRise(5), 0.0f);
  EXPECT_GT(GetItemTakenRise(5), -48.0f);
  EXPECT_FLOAT_EQ(GetItemTakenRise(10), -48.0f);
  EXPECT_FLOAT_EQ(GetItemTakenRise(120), -48.0f);
  EXPECT_FLOAT_EQ(GetItemTakenScaleX(0), 1.0f);
  // 900 degrees are two full turns and a half, and the cosine of the half turn is -1.
  EXPECT_NEAR(GetItemTakenScaleX(36), -1.0f, 1e-5f) << "900 degrees: facing away";
}
