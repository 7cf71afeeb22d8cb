/*
 * Checks the text, geometry and file helpers against worked results, with null, empty and
 * out-of-range input among them. Several outputs are filled with stale values first, which shows
 * whether a refused call resets them. The tests share no state, and only the file test touches the
 * disk, in the current directory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Util/NFileUtil.h"
#include "Util/NGeometry.h"
#include "Util/NString.h"

namespace {

TEST(NUtilText, FindTextFirstAndLast) {
  struct Case {
    const char* text;
    const char* pattern;
    uint32_t start;
    bool last;
    int32_t index;
  };
  // A first search gives the index where the match begins, a last search the index of the final
  // match's last character: in "xyxy" the last "xy" begins at 2, so the result is 3. Matches are
  // taken from the left, so "aaa" holds a single "aa", ending at 1. The start also bounds a last
  // search: from 4, neither separator of "a/b/c" is found.
  const Case cases[] = {
      {"a/b/c", "/", 0, false, 1},  {"a/b/c", "/", 0, true, 3},     {"xyxy", "xy", 0, true, 3},
      {"xyxy", "xy", 1, false, 2},  {"aaaa", "aa", 0, true, 3},     // no overlapping: matches at 0 and 2
      {"aaa", "aa", 0, true, 1},    {"a/b/c", "/", 4, true, -1},    {"a/b/c", "/", 4, false, -1},
      {"abc", "abc", 0, true, 2},   {"abc", "", 0, false, -1},      {"abc", "c", 99, true, -1},
      {"abc", "c", 0xFFFFFFFFu, false, -1},
      {nullptr, "a", 0, false, -1}, {"abc", nullptr, 0, true, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindText(c.text, c.pattern, c.start, c.last), c.index)
        << (c.text ? c.text : "null") << " / " << (c.pattern ? c.pattern : "null") << " from " << c.start
        << (c.last ? " last" : " first");
  }
}

TEST(NUtilText, ReplaceAllGrowsAndRefusesWhatCannotEnd) {
  std::string s = "aaa";
  // Inserted text is not searched again; otherwise replacing "a" by "aa" would never end.
  EXPECT_TRUE(ReplaceAll(s, "a", "aa"));
  EXPECT_EQ(s, "aaaaaa");
  s = "x";
  // An empty pattern would match everywhere without moving on, so it is refused like null, and the
  // text stays as it was.
  EXPECT_FALSE(ReplaceAll(s, "", "y"));
  EXPECT_FALSE(ReplaceAll(s, nullptr, "y"));
  EXPECT_FALSE(ReplaceAll(s, "x", nullptr));
  EXPECT_EQ(s, "x");
  std::string path = "dir/sub/x.dll";
  EXPECT_TRUE(ReplaceAll(path, "/", "\\"));
  EXPECT_EQ(path, "dir\\sub\\x.dll");
}

TEST(NUtilText, JoinPathJoinsAsGiven) {
  std::string out = "old";
  EXPECT_TRUE(JoinPath(out, "data/", "a.bin"));
  EXPECT_EQ(out, "data/a.bin");
  // A null folder counts as empty, while a null name is refused.
  EXPECT_TRUE(JoinPath(out, nullptr, "a.bin"));
  EXPECT_EQ(out, "a.bin");
  // No separator is put in, so the folder has to bring its own.
  EXPECT_TRUE(JoinPath(out, "data", "a.bin"));
  EXPECT_EQ(out, "dataa.bin");
  EXPECT_FALSE(JoinPath(out, "data/", nullptr));
}

TEST(NUtilText, PaddedNumbers) {
  struct Case {
    int32_t value, width;
    uint8_t pad;
    bool ok;
    const char* text;
  };
  // The width covers the whole field, sign included: INT32_MIN needs all 11 characters. Padding
  // goes before the sign, so -5 in width 3 becomes "0-5". A number that does not fit is refused,
  // not cut, and a refusal empties the output.
  const Case cases[] = {
      {7, 3, kPadZero, true, "007"},       {7, 2, kPadBlank, true, " 7"},      {123, 2, kPadZero, false, ""},
      {123, 3, kPadZero, true, "123"},     {0, 1, kPadZero, true, "0"},         {0, 0, kPadZero, false, ""},
      {-5, 3, kPadZero, true, "0-5"},      {-5, 1, kPadZero, false, ""},        {7, -1, kPadZero, false, ""},
      {INT32_MIN, 11, kPadBlank, true, "-2147483648"},                          {7, 3, 2, false, ""},
  };
  for (const Case& c : cases) {
    std::string out = "stale";
    EXPECT_EQ(FormatPaddedNumber(out, c.value, c.width, c.pad), c.ok) << c.value << " " << c.width;
    EXPECT_EQ(out, c.text) << c.value << " " << c.width;
  }
}

TEST(NUtilGeometry, ParabolaThroughThreePoints) {
  struct Case {
    float p1[2], p2[2], p3[2];
    bool ok;
    float abc[3];
  };
  // The results are a, b and c of y = a x^2 + b x + c. In the third row, x = 50 gives -0.02 * 2500
  // + 2 * 50 + 10 = 60. On a refusal the 9s placed in the output must become 0.
  const Case cases[] = {
      {{0, 0}, {1, 1}, {2, 4}, true, {1, 0, 0}},
      {{-1, 6}, {0, 3}, {2, 3}, true, {1, -2, 3}},
      {{0, 10}, {50, 60}, {100, 10}, true, {-0.02f, 2, 10}},  // a thrown object's arc
      {{1, 1}, {1, 5}, {2, 4}, false, {0, 0, 0}},             // two equal x values: no parabola
      {{0, 0}, {2, 4}, {2, 5}, false, {0, 0, 0}},
      {{3, 3}, {3, 3}, {3, 3}, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    float out[3] = {9, 9, 9};
    EXPECT_EQ(SolveParabola(out, c.p1, c.p2, c.p3), c.ok);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], c.abc[i], 1e-4) << i;
  }
}

TEST(NUtilGeometry, RectangleOverlapAndItsCentre) {
  using R = NT_RectType<int32_t>;
  struct Case {
    R r1, r2;
    bool hit;
    int32_t x, y;
  };
  // Rectangles are left, top, right, bottom, and the centre is that of the overlap. The first row
  // overlaps in x 10..10 and y 5..10, so 7.5 becomes 7; in the sixth, y -6..-1 gives -3.5 and
  // becomes -4. The last row's width does not fit in 32 bits, yet its centre must come out right.
  const Case cases[] = {
      {R(0, 0, 10, 10), R(10, 5, 20, 15), true, 10, 7},  // touching edges count
      {R(0, 0, 10, 10), R(11, 0, 20, 10), false, 0, 0},
      {R(0, 0, 10, 10), R(0, 11, 10, 20), false, 0, 0},
      {R(0, 0, 100, 100), R(20, 30, 40, 50), true, 30, 40},  // one inside the other
      {R(20, 30, 40, 50), R(0, 0, 100, 100), true, 30, 40},
      {R(-10, -10, -1, -1), R(-5, -6, 0, 0), true, -3, -4},  // halves rounded toward minus infinity
      {R(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), R(INT32_MIN, 0, INT32_MAX, 0), true, -1, 0},
  };
  for (const Case& c : cases) {
    int32_t centre[2] = {0, 0};
    EXPECT_EQ(IntersectRects(centre, c.r1, c.r2), c.hit);
    EXPECT_EQ(centre[0], c.x);
    EXPECT_EQ(centre[1], c.y);
    // The centre is optional: null asks only whether the rectangles meet.
    EXPECT_EQ(IntersectRects(nullptr, c.r1, c.r2), c.hit);
  }
}

TEST(NUtilGeometry, Centres) {
  const float square[][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  float out[2] = {5, 5};
  EXPECT_TRUE(GetCentroid(out, square, 4));
  EXPECT_FLOAT_EQ(out[0], 1);
  EXPECT_FLOAT_EQ(out[1], 1);
  EXPECT_FALSE(GetCentroid(out, square, 0));
  EXPECT_FALSE(GetCentroid(out, nullptr, 4));
  // With float rectangles the half is kept: (2 + 3) / 2 = 2.5.
  const NT_RectType<float> rect(-4, 2, 6, 3);
  GetRectCenter(out, &rect);
  EXPECT_FLOAT_EQ(out[0], 1);
  EXPECT_FLOAT_EQ(out[1], 2.5f);
}

TEST(NUtilGeometry, ResolutionTable) {
  const int32_t expected[][2] = {{640, 480}, {800, 600}, {1024, 768}};
  for (int32_t i = 0; i < 3; ++i) {
    ASSERT_NE(GetResolutionEntry(i), nullptr);
    EXPECT_EQ(GetResolutionEntry(i)->width, expected[i][0]);
    EXPECT_EQ(GetResolutionEntry(i)->height, expected[i][1]);
  }
  // Indices just outside the table give null, so callers must check the pointer before using it.
  EXPECT_EQ(GetResolutionEntry(3), nullptr);
  EXPECT_EQ(GetResolutionEntry(-1), nullptr);
}

TEST(NUtilFiles, ExistenceAndLength) {
  const char* name = "nutil_probe.bin";
  // A file left by an earlier run would make the first check below fail.
  std::remove(name);
  EXPECT_FALSE(FileExists(nullptr, name));
  EXPECT_FALSE(FileExists("./", nullptr));
  FILE* f = std::fopen(name, "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite("0123456789", 1, 10, f);
  std::fclose(f);
  EXPECT_TRUE(FileExists(nullptr, name));
  EXPECT_TRUE(FileExists("./", name));
  // The path tried here is ".nutil_probe.bin", a different file.
  EXPECT_FALSE(FileExists(".", name));  // no separator is added

  f = std::fopen(name, "rb");
  ASSERT_NE(f, nullptr);
  // Moved off the start, so the length must be that of the whole file, 10, and not the 7 bytes
  // still ahead.
  std::fseek(f, 3, SEEK_SET);
  EXPECT_EQ(GetFileLength(f), 10u);
  EXPECT_EQ(std::ftell(f), 3);  // the position is kept
  std::fclose(f);
  EXPECT_EQ(GetFileLength(nullptr), 0u);
  std::remove(name);
}

}  // namespace
