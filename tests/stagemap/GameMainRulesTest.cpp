// The main game scene's arithmetic: the camera zoom, the time alarm, and the demo recordings.
#include <gtest/gtest.h>

#include "GameMainRules.h"

namespace {

TEST(GameMainRulesTest, ZoomReachesFullSizeOnThe65thFrameAndNothingOnThe101stOut) {
  float zoom = 0.1f;
  int frames = 0;
  while (zoom < 1.0f && frames < 1000) {
    zoom = StepStageZoom(zoom, true);
    ++frames;
  }
  EXPECT_EQ(frames, 65);
  EXPECT_EQ(zoom, 1.0f);
  EXPECT_EQ(StepStageZoom(1.0f, true), 1.0f);
  frames = 0;
  while (zoom > 0.0f && frames < 1000) {
    zoom = StepStageZoom(zoom, false);
    ++frames;
  }
  EXPECT_EQ(frames, 101);
  EXPECT_EQ(zoom, 0.0f);
}

// The beep at 600 sounds when the time becomes 599; one beep per frame at most, so points already passed
// in one jump sound on the frames after.
TEST(GameMainRulesTest, AlarmSoundsBelowItsPointOncePerEntryAndOncePerFrame) {
  uint8_t passed[kTimeAlarmCount] = {};
  for (int i = 0; i < kTimeAlarmCount; ++i) passed[i] = 600 < kTimeAlarmPoints[i];
  EXPECT_EQ(PickTimeAlarm(600, kTimeAlarmPoints, passed), -1);
  EXPECT_EQ(PickTimeAlarm(599, kTimeAlarmPoints, passed), 9);
  EXPECT_EQ(PickTimeAlarm(599, kTimeAlarmPoints, passed), -1);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(PickTimeAlarm(100, kTimeAlarmPoints, passed), i);
  EXPECT_EQ(PickTimeAlarm(100, kTimeAlarmPoints, passed), -1);
}

TEST(GameMainRulesTest, SpecialSelectionStepsToTheNextOwnedSpecial) {
  struct Case {
    int32_t selected;
    uint8_t owned[4];
    bool left, right;
    int32_t expected;
  };
  const Case cases[] = {
      {0, {1, 1, 1, 1}, true, false, 3},   // left wraps below 0
      {3, {1, 1, 1, 1}, false, true, 0},   // right wraps above 3
      {1, {0, 1, 0, 1}, false, true, 3},   // skips what is not owned
      {1, {1, 1, 0, 0}, true, true, 0},    // left wins over right
      {2, {0, 0, 1, 0}, true, false, 2},   // the only owned one stays
      {2, {1, 1, 1, 1}, false, false, 2},  // no key
      {-1, {1, 1, 1, 1}, true, false, -1}  // nothing selected
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepSpecialSelection(c.selected, c.owned, c.left, c.right), c.expected) << c.selected;
}

// The recorded keys' bits, written out row by row as the recording format gives them: key id, then the bits
// of held, pushed and repeat. Each bit of a word alone is decoded and must light exactly the bytes whose
// rows name it; bits 2, 15, 16, 30 and 31 light none.
TEST(GameMainRulesTest, FrameWordBitsGiveTheRecordedKeys) {
  struct Row {
    int key, held, pushed, repeat;
  };
  const Row rows[kDemoKeyCount] = {
      {6, 8, 6, 7},      // left
      {7, 11, 9, 10},    // right
      {8, 0, 0, 1},      // up
      {9, 3, 5, 4},      // down
      {10, 17, 17, 17},  // attack
      {11, 18, 20, 19},  // special
      {12, 14, 12, 13},  // jump
      {13, 23, 21, 22},  // operate device
      {14, 24, 26, 25},  // special select left
      {15, 27, 29, 28},  // special select right
  };
  for (int bit = 0; bit < 32; ++bit) {
    DemoKeyState keys[kDemoKeyCount];
    DecodeDemoWord(1u << bit, keys);
    for (const Row& r : rows) {
      const DemoKeyState& k = keys[r.key - kDemoKeyFirst];
      EXPECT_EQ(k.held, r.held == bit) << "key " << r.key << " bit " << bit;
      EXPECT_EQ(k.pushed, r.pushed == bit) << "key " << r.key << " bit " << bit;
      EXPECT_EQ(k.repeat, r.repeat == bit) << "key " << r.key << " bit " << bit;
    }
    // The recorder writes exactly the bits of the states it is given.
    DemoKeyState single[kDemoKeyCount] = {};
    for (const Row& r : rows) {
      DemoKeyState& k = single[r.key - kDemoKeyFirst];
      k.held = r.held == bit;
      k.pushed = r.pushed == bit;
      k.repeat = r.repeat == bit;
    }
    const bool read = bit != 2 && bit != 15 && bit != 16 && bit != 30 && bit != 31;
    EXPECT_EQ(EncodeDemoWord(single), read ? 1u << bit : 0u) << "bit " << bit;
  }
  // Words of many bits read back as written.
  for (uint32_t w : {0x3FFFFFFBu & ~(1u << 15) & ~(1u << 16), 0x12345678u & ~0x00018004u}) {
    DemoKeyState keys[kDemoKeyCount];
    DecodeDemoWord(w, keys);
    EXPECT_EQ(EncodeDemoWord(keys), w);
  }
}

TEST(GameMainRulesTest, RecordingsEndAfterTheirLastWordTheFrameLimitOrAtOnceWhenEmpty) {
  struct Case {
    size_t words;
    int framesToEnd;
  };
  for (const Case& c : {Case{100, 100}, Case{5000, 3601}, Case{1, 1}, Case{0, 1}}) {
    std::vector<uint32_t> words(c.words);
    for (size_t i = 0; i < words.size(); ++i) words[i] = uint32_t(i);
    DemoCursor cursor;
    int frames = 0;
    uint32_t last = 0;
    while (!cursor.ended && frames < 10000) {
      last = StepDemoCursor(&cursor, words);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesToEnd) << c.words;
    // A recording that ran out keeps its last word applied.
    if (c.words > 0 && c.words <= 3600) {
      EXPECT_EQ(last, words.back()) << c.words;
      EXPECT_EQ(StepDemoCursor(&cursor, words), words.back()) << c.words;
    }
  }
}

TEST(GameMainRulesTest, RecordingReadsSeedThenFrameWords) {
  const uint8_t bytes[] = {0x78, 0x56, 0x34, 0x12, 1, 0, 0, 0, 0, 0, 2, 0, 9};
  DemoRecording r;
  ASSERT_TRUE(ParseDemoRecording(&r, bytes, sizeof bytes));
  EXPECT_EQ(r.seed, 0x12345678u);
  ASSERT_EQ(r.words.size(), 2u);
  EXPECT_EQ(r.words[1], 0x20000u);
  EXPECT_TRUE(ParseDemoRecording(&r, bytes, 4));
  EXPECT_TRUE(r.words.empty());
  EXPECT_FALSE(ParseDemoRecording(&r, bytes, 3));
  EXPECT_FALSE(ParseDemoRecording(&r, nullptr, 0));
}

}  // namespace
