#pragma once
// The game-wide record of the player's progress and of the 45 stages.
#include <cstdint>
#include <vector>

class NBitFlagCtrl;

enum {
  kStageRecordCount = 45,  // records 0-39 the normal stages, 40-44 the boss stages of worlds 0-4
  kStageItemLists = 8,
  kDanceCapsules = 6,
  kDanceMarks = 4,
  kSpecialCount = 4,
  kAbilityCount = 3,
  kGalleryPictures = 12,
  kMaxMapPosition = 44,
  kMaxOpenedWorlds = 4,  // worlds opened beyond the first of five
  kMaxLivesOrCoins = 99
};

// Item lists of a stage, by index.
enum StageItemList {
  kListExit = 0,
  kListDance = 1,
  kListSavePoints = 2,
  kListFriends = 3,
  kListHpUp = 4,
  kListSpUp = 5,
  kListHpCapsules = 6,
  kListPictures = 7
};

struct StageItem {
  uint8_t value = 0;
  uint8_t flag = 0;  // 0 not yet, 1 done: taken, rescued, cleared
  uint16_t x = 0;
  uint16_t y = 0;
};

struct StageRecord {
  uint32_t blockBackImage = 0;
  uint32_t blockFrontImage = 0;
  uint32_t backgroundImage = 0;
  std::vector<StageItem> lists[kStageItemLists];
  uint32_t timeLimit = 0;  // seconds
};

struct PlayerProgress {
  uint32_t levelPoints = 0;
  uint32_t level = 0;
  uint32_t hpLevel = 0;
  uint32_t spLevel = 0;
  uint8_t ownedSpecial[kSpecialCount] = {};
  uint8_t ability[kAbilityCount] = {};  // hovering, dash, special jump
};

struct StageMenuRecord {
  struct Friend {
    int16_t id = 0;
    uint8_t rescued = 0;
    uint8_t present = 0;
  };
  int32_t rank = 0;
  Friend friends[3];
  uint8_t allHpUpTaken = 0;
  uint8_t allSpUpTaken = 0;
};

// Bit i (0-11): picture i obtained; bit 12 + i: picture i viewed. Kept for the run only.
class GalleryDataType {
 public:
  GalleryDataType() {}
  virtual ~GalleryDataType();
  GalleryDataType(const GalleryDataType&) = delete;
  GalleryDataType& operator=(const GalleryDataType&) = delete;

  // A new store of 24 clear bits in place of the old one.
  bool Init();
  NBitFlagCtrl* GetFlags() const { return mc_flags; }

 private:
  NBitFlagCtrl* mc_flags = nullptr;
};

class CommParamType {
 public:
  CommParamType() {}
  virtual ~CommParamType();
  CommParamType(const CommParamType&) = delete;
  CommParamType& operator=(const CommParamType&) = delete;

  // Resets everything for a run; false when the gallery cannot be created.
  bool Init();
  // With no special selected, selects the lowest-numbered owned one.
  void EnsureSpecialSelected();

  uint32_t lives = 0;
  uint32_t coins = 0;
  uint32_t mapPosition = 0;
  uint32_t openedWorlds = 0;
  int32_t selectedSpecial = -1;
  int32_t savedSecond = -1;
  GalleryDataType* gallery = nullptr;
  StageRecord stages[kStageRecordCount];
  PlayerProgress progress;
  StageMenuRecord chosenStage;
  int32_t demoNumber = 0;
  int32_t nextDemo = 0;
  uint8_t hiddenCommand = 0;
};
