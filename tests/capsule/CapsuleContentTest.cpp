// The content codes of a stage's capsules and the treasures they stand for.
#include <gtest/gtest.h>

#include <vector>

#include "CapsuleContent.h"

namespace {

StageItem Item(uint8_t value, uint8_t flag = 0) { return {value, flag, 3, 4}; }

// Names the stage item a record must point at, by list and index, and the content code it must
// carry.
struct Expected {
  int32_t list;
  size_t index;
  int32_t content;
};

TEST(CapsuleContent, RecordsFollowTheListsInBuildOrder) {
  struct Case {
    const char* name;
    std::vector<StageItem> lists[kStageItemLists];
    std::vector<Expected> expected;
  };
  std::vector<Case> cases(4);
  cases[0].name = "every kind, lists 0, 2, 4 and 5 hold no capsules";
  cases[0].lists[kListExit] = {Item(0)};
  cases[0].lists[kListDance] = {Item(0), Item(3), Item(1), Item(2), Item(0), Item(1)};
  cases[0].lists[kListSavePoints] = {Item(0)};
  cases[0].lists[kListFriends] = {Item(5), Item(42)};
  cases[0].lists[kListHpUp] = {Item(0)};
  cases[0].lists[kListSpUp] = {Item(0)};
  cases[0].lists[kListHpCapsules] = {Item(3), Item(1), Item(5)};
  cases[0].lists[kListPictures] = {Item(11, 1)};
  // Dance codes are 6 plus the index, whatever the value; friends give 48 + value (5 gives 53), HP
  // capsules the value itself, pictures 176 + value (11 gives 187).
  cases[0].expected = {{1, 0, 6},  {1, 1, 7}, {1, 2, 8}, {1, 3, 9}, {1, 4, 10}, {1, 5, 11},
                       {3, 0, 53}, {3, 1, 90}, {6, 0, 3}, {6, 1, 1}, {6, 2, 5},  {7, 0, 187}};
  cases[1].name = "a seventh dance item counts on";
  cases[1].lists[kListDance] = std::vector<StageItem>(7, Item(2));
  // The index is not capped: the seventh item gets 6 + 6 = 12, a code that the next test maps to
  // no treasure.
  cases[1].expected = {{1, 0, 6}, {1, 1, 7}, {1, 2, 8}, {1, 3, 9}, {1, 4, 10}, {1, 5, 11}, {1, 6, 12}};
  cases[2].name = "values are signed bytes";
  cases[2].lists[kListFriends] = {Item(0xFF), Item(49)};
  cases[2].lists[kListHpCapsules] = {Item(0xFD)};
  cases[2].lists[kListPictures] = {Item(0xFF), Item(0)};
  // 0xFF reads as -1, so the friend code is 48 - 1 = 47 and the picture code 176 - 1 = 175; 0xFD
  // gives -3.
  cases[2].expected = {{3, 0, 47}, {3, 1, 97}, {6, 0, -3}, {7, 0, 175}, {7, 1, 176}};
  cases[3].name = "an empty stage";

  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    StageRecord stage;
    // The lists go into the stage before the records are made, because the records point into
    // them; changing a list afterwards could leave those pointers dangling.
    for (int list = 0; list < kStageItemLists; ++list) stage.lists[list] = c.lists[list];
    const std::vector<CapsuleRecord> records = MakeCapsuleRecords(stage);
    ASSERT_EQ(records.size(), c.expected.size());
    for (size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].content, c.expected[i].content) << i;
      // Compares addresses, not values: a record must refer to the stage's own item, so that a
      // flag set through it reaches the stage.
      EXPECT_EQ(records[i].item, &stage.lists[c.expected[i].list][c.expected[i].index]) << i;
    }
  }
}

TEST(CapsuleContent, CodesChooseTheirTreasure) {
  struct Case {
    int32_t content;
    int32_t value;
    CapsuleTreasure treasure;
    bool picture;
  };
  // The rows sit on both sides of each range's edges. Content 11 with value 3 is a dance treasure
  // of kind 8 + 3 = 11 and number 11 - 6 = 5; HP content 3 has kind 9 + 3 = 12. Code 188 yields no
  // treasure yet still counts as a picture capsule.
  const Case cases[] = {
      {2, 2, {TREASURE_NONE, -1, -1}, false},          {3, 3, {TREASURE_HP_RECOVER, 12, 0}, false},
      {5, 5, {TREASURE_HP_RECOVER, 14, 0}, false},     {6, 2, {TREASURE_DANCE, 10, 0}, false},
      {11, 3, {TREASURE_DANCE, 11, 5}, false},         {11, 0, {TREASURE_DANCE, 8, 5}, false},
      {12, 0, {TREASURE_NONE, -1, -1}, false},         {47, -1, {TREASURE_NONE, -1, -1}, false},
      {48, 0, {TREASURE_FRIEND, -2, 0}, false},        {97, 49, {TREASURE_FRIEND, -2, 49}, false},
      {98, 50, {TREASURE_NONE, -1, -1}, false},        {175, -1, {TREASURE_NONE, -1, -1}, false},
      {176, 0, {TREASURE_PICTURE, 15, 0}, true},       {187, 11, {TREASURE_PICTURE, 15, 11}, true},
      {188, 12, {TREASURE_NONE, -1, -1}, true},        {-3, -3, {TREASURE_NONE, -1, -1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const CapsuleTreasure t = GetCapsuleTreasure(c.content, c.value);
    EXPECT_EQ(t.treasureClass, c.treasure.treasureClass);
    // Kind and number are compared only when there is a treasure, so the -1 entries in the empty
    // rows are not checked.
    if (c.treasure.treasureClass != TREASURE_NONE) {
      EXPECT_EQ(t.kind, c.treasure.kind);
      EXPECT_EQ(t.number, c.treasure.number);
    }
    EXPECT_EQ(IsPictureCapsule(c.content), c.picture);
  }
}

}  // namespace
