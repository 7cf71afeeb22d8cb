/*
 * Ranks every map position for the stage select menu and works out where its camera looks. The
 * records combine each stage's item flags with how far the player has got, so a stage can earn
 * rank before it is cleared. The camera path depends on its counter alone and keeps no state
 * between calls.
 */
#include "StageSelectMap.h"

#include <algorithm>

#include "Base/NEasing.h"
#include "GameCommon.h"

namespace {

const float kFirstView[2] = {320.0f, 176.0f};
const float kSecondMapOrigin[2] = {3072.0f, 4096.0f};
const float kSecondViewOffset[2] = {704.0f, 336.0f};

// An empty list counts as taken, so a stage without such items still earns its point.
bool AllTaken(const std::vector<StageItem>& list) {
  return std::all_of(list.begin(), list.end(), [](const StageItem& item) { return item.flag != 0; });
}

void FillNormalRecord(StageMenuRecord& out, const StageRecord& stage) {
  const std::vector<StageItem>& friends = stage.lists[kListFriends];
  for (size_t k = 0; k < 3; ++k) {
    StageMenuRecord::Friend& f = out.friends[k];
    if (k < friends.size()) {
      // A value of 255 comes out as -1, because it passes through a signed byte.
      f.id = static_cast<int16_t>(static_cast<int8_t>(friends[k].value));
      f.rescued = friends[k].flag;
      f.present = 1;
    } else {
      f.id = -1;
      f.rescued = 0;
      f.present = 0;
    }
  }
  out.allHpUpTaken = AllTaken(stage.lists[kListHpUp]) ? 1 : 0;
  out.allSpUpTaken = AllTaken(stage.lists[kListSpUp]) ? 1 : 0;
}

// Adds up to two points to rank: a cleared stage (1) with no friend left behind and both item sets
// taken reaches 3. Absent friend slots do not count against it.
int32_t NormalRank(const StageMenuRecord& r, int32_t rank) {
  bool allRescued = true;
  for (const StageMenuRecord::Friend& f : r.friends)
    if (f.present && !f.rescued) allRescued = false;
  const bool allSets = r.allHpUpTaken == 1 && r.allSpUpTaken == 1;
  if (allRescued) ++rank;
  if (allSets) ++rank;
  return rank;
}

}  // namespace

void BuildStageMenuRecords(StageMenuRecord out[45], const CommParamType& record, int32_t reachedPosition) {
  for (int32_t p = 0; p < kMapPositionCount; ++p) {
    const int32_t s = GetStageIndexOfMapPos(p);
    StageMenuRecord& r = out[p];
    r = StageMenuRecord();
    // The reached position itself is cleared only when every stage is: the search then stops at the last.
    const std::vector<StageItem>& exit = record.stages[s].lists[kListExit];
    const bool reachedAndCleared = p == reachedPosition && !exit.empty() && exit[0].flag != 0;
    const int32_t cleared = p < reachedPosition || reachedAndCleared ? 1 : 0;
    if (s >= 40) {
      r.rank = cleared ? 3 : 0;
      continue;
    }
    FillNormalRecord(r, record.stages[s]);
    r.rank = NormalRank(r, cleared);
  }
}

void GetStageSelectCameraPoint(float out[2], int32_t counter) {
  const float t = static_cast<float>(std::clamp<int32_t>(counter, 0, kStageSelectCameraFrames)) /
                  static_cast<float>(kStageSelectCameraFrames);
  for (int axis = 0; axis < 2; ++axis) {
    const float last = kSecondMapOrigin[axis] + kSecondViewOffset[axis];
    // The bend lies short of the end by the first view's coordinates: x bends at 704 - 320 + 3072
    // = 3456 and ends at 3776.
    const float bend = kSecondViewOffset[axis] - kFirstView[axis] + kSecondMapOrigin[axis];
    out[axis] = t < 0.5f ? Interpolate(kFirstView[axis], bend, 2.0f * t, 6)
                         : Interpolate(bend, last, 2.0f * t - 1.0f, 2);
  }
}
