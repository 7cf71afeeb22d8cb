/*
 * Checks the counters' arithmetic: splitting a value into digits, clamping it to a number of
 * cells, and shifting a short number to centre it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "HudDigits.h"

namespace {

std::vector<int> Digits(int32_t value) {
  uint8_t out[kMaxDecimalDigits];
  const int32_t n = DecimalDigits(value, out);
  // Only the first n entries of out hold digits.
  return std::vector<int>(out, out + n);
}

TEST(HudDigitsTest, DigitsComeUnitsFirstAndNegativesCountAsZero) {
  EXPECT_EQ(Digits(0), (std::vector<int>{0}));
  EXPECT_EQ(Digits(-5), (std::vector<int>{0}));
  // INT_MIN has no positive int32_t counterpart, so negating it would overflow.
  EXPECT_EQ(Digits(INT_MIN), (std::vector<int>{0}));
  EXPECT_EQ(Digits(1204), (std::vector<int>{4, 0, 2, 1}));
  EXPECT_EQ(Digits(INT_MAX), (std::vector<int>{7, 4, 6, 3, 8, 4, 7, 4, 1, 2}));
}

TEST(HudDigitsTest, ValuesAreKeptToWhatTheCellsHold) {
  EXPECT_EQ(ClampToCells(42, 5), 42);
  EXPECT_EQ(ClampToCells(99999, 5), 99999);
  EXPECT_EQ(ClampToCells(100000, 5), 99999);
  EXPECT_EQ(ClampToCells(INT_MAX, 5), 99999);
  EXPECT_EQ(ClampToCells(-1, 5), 0);
  EXPECT_EQ(ClampToCells(INT_MAX, 9), 999999999);
  // Ten nines exceed INT_MAX, so 40 cells still give nine nines.
  EXPECT_EQ(ClampToCells(INT_MAX, 40), 999999999);
}

TEST(HudDigitsTest, CentredNumbersShiftByHalfAnAdvancePerFreePlace) {
  // Three of four places are free, each worth half of 8: 3 * 8 / 2 = 12.
  EXPECT_EQ(CentreShift(4, 1, 8), 12);
  EXPECT_EQ(CentreShift(3, 2, 10), 5);
  EXPECT_EQ(CentreShift(2, 2, 8), 0);
  EXPECT_EQ(CentreShift(2, 5, 8), 0) << "an overflowing number stays in its field";
}

}  // namespace
