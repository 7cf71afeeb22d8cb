#pragma once
// What the capsules of a stage hold: the content code of each capsule, derived from the stage record's
// lists, and the treasure a code stands for. Windows-free.
#include <cstdint>
#include <vector>

#include "CommParam.h"

// One capsule of the stage: its content code and the stage item whose taken byte it writes.
struct CapsuleRecord {
  int32_t content;
  StageItem* item;
};

enum CapsuleTreasureClass : int32_t {
  TREASURE_NONE = 0,
  TREASURE_HP_RECOVER = 1,
  TREASURE_DANCE = 2,
  TREASURE_FRIEND = 3,
  TREASURE_PICTURE = 4
};

// The treasure of a content code: its class, its item kind and its number (the dance mark's index, the
// friend's or the picture's number; 0 for an HP recovery).
struct CapsuleTreasure {
  CapsuleTreasureClass treasureClass;
  int32_t kind;
  int32_t number;
};

enum { kPictureCapsuleFirstCode = 176 };

// The stage's capsules in the order the stage builds them: the dance marks (list 1, codes 6 + k for the
// k-th item), the friends (list 3, 48 + the friend number), the HP recoveries (list 6, the value) and the
// pictures (list 7, 176 + the picture number). Item values are signed.
std::vector<CapsuleRecord> MakeCapsuleRecords(StageRecord& stage);
// The treasure of a content code; a dance mark's kind is 8 plus its stage item's direction value. Codes
// outside the four ranges hold nothing.
CapsuleTreasure GetCapsuleTreasure(int32_t content, int32_t itemValue);
// Codes of 176 and above make picture capsules (their own images, sound and opening rule).
inline bool IsPictureCapsule(int32_t content) { return content >= kPictureCapsuleFirstCode; }
// A stage item's value as the signed byte it is.
inline int32_t StageItemValue(const StageItem& item) { return static_cast<int8_t>(item.value); }
