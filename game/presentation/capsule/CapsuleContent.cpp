/*
 * Gives the items of four stage lists their capsule content codes, and turns a code back into its
 * class, kind and number by testing which range it falls in. The records point into the stage's
 * own lists, so the stage must outlive them.
 */
#include "CapsuleContent.h"

namespace {
enum { kFirstDanceCode = 6, kDanceCodes = 6, kFirstFriendCode = 48, kFriendCodes = 50, kPictureCodes = 12 };
enum { kHpRecoverKindOffset = 9, kFirstDanceKind = 8, kFriendKind = -2, kPictureKind = 15 };
}  // namespace

std::vector<CapsuleRecord> MakeCapsuleRecords(StageRecord& stage) {
  std::vector<CapsuleRecord> records;
  int32_t k = 0;
  // The code comes from the place in the list, so the third mark gets 6 + 2 = 8; its value matters
  // only as GetCapsuleTreasure's itemValue.
  for (StageItem& item : stage.lists[kListDance]) records.push_back({kFirstDanceCode + k++, &item});
  for (StageItem& item : stage.lists[kListFriends]) records.push_back({kFirstFriendCode + StageItemValue(item), &item});
  for (StageItem& item : stage.lists[kListHpCapsules]) records.push_back({StageItemValue(item), &item});
  for (StageItem& item : stage.lists[kListPictures])
    records.push_back({kPictureCapsuleFirstCode + StageItemValue(item), &item});
  return records;
}

CapsuleTreasure GetCapsuleTreasure(int32_t content, int32_t itemValue) {
  // Code 4 gives kind 4 + 9 = 13.
  if (content >= 3 && content <= 5) return {TREASURE_HP_RECOVER, content + kHpRecoverKindOffset, 0};
  if (content >= kFirstDanceCode && content < kFirstDanceCode + kDanceCodes)
    return {TREASURE_DANCE, kFirstDanceKind + itemValue, content - kFirstDanceCode};
  if (content >= kFirstFriendCode && content < kFirstFriendCode + kFriendCodes)
    return {TREASURE_FRIEND, kFriendKind, content - kFirstFriendCode};
  if (content >= kPictureCapsuleFirstCode && content < kPictureCapsuleFirstCode + kPictureCodes)
    return {TREASURE_PICTURE, kPictureKind, content - kPictureCapsuleFirstCode};
  return {TREASURE_NONE, -1, -1};
}
