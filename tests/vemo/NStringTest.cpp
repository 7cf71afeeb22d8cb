/*
 * Pins down the edge results of the string helpers: searches from a start position, replacement in
 * place, splitting and path joining.
 */
#include <gtest/gtest.h>

#include "Util/NString.h"

TEST(NString, FindSubstringAndChar) {
  EXPECT_EQ(FindSubstring("abcabc", "bc", 0), 1);
  // The start position is inclusive, but the result counts from the beginning of the string: from
  // 2 the match is at 4.
  EXPECT_EQ(FindSubstring("abcabc", "bc", 2), 4);
  EXPECT_EQ(FindSubstring("abcabc", "bc", 5), -1);
  EXPECT_EQ(FindSubstring("abc", "x", 0), -1);
  EXPECT_EQ(FindSubstring("abc", "a", 10), -1);
  EXPECT_EQ(FindChar("a/b/c", '/', 2), 3);
  EXPECT_EQ(FindChar("abc", '/', 0), -1);
}

TEST(NString, ReplaceAll) {
  std::string s = "one\r\ntwo\r\nthree";
  ReplaceAll(s, "\r\n", " ");
  EXPECT_EQ(s, "one two three");
  ReplaceAll(s, " ", "");
  EXPECT_EQ(s, "onetwothree");
  // The scan goes on after the inserted text, so a replacement containing the pattern cannot loop.
  std::string t = "aa";
  ReplaceAll(t, "a", "aa");
  EXPECT_EQ(t, "aaaa");
}

TEST(NString, SplitKeepsEmptyParts) {
  std::vector<std::string> parts = {"stale"};
  // Three separators give four parts, the last one empty, and the old content of the vector is
  // dropped.
  SplitString(parts, "a,,b,", ',');
  EXPECT_EQ(parts, (std::vector<std::string>{"a", "", "b", ""}));
  SplitString(parts, "", ',');
  EXPECT_EQ(parts, (std::vector<std::string>{""}));
}

TEST(NString, JoinPath) {
  std::string out;
  JoinPath(out, "plugins/", "game.qvd");
  EXPECT_EQ(out, "plugins/game.qvd");
  // A null directory counts as empty.
  JoinPath(out, nullptr, "game.qvd");
  EXPECT_EQ(out, "game.qvd");
}
