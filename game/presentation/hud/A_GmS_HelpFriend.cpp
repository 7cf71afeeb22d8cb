/*
 * Makes one slot for each leading friend entry and arranges the faces by how many there are. Slot
 * i stands for entry i, so Update needs the list in the same order as Create.
 */
#include "A_GmS_HelpFriend.h"

#include <string>

#include "GameCommon.h"
#include "StagePlayState.h"

namespace {
// Face centres relative to (x, 0) by the number of friends.
const float kCentres[kStageFriendSlots][kStageFriendSlots][2] = {
    {{0, 34}},
    {{-17, 34}, {17, 34}},
    {{0, 18}, {-17, 50}, {17, 50}},
};
}  // namespace

bool A_GmS_HelpFriend::Create(int32_t group, float x, const StageFriend* friends, float depth) {
  int32_t count = 0;
  while (count < kStageFriendSlots && friends[count].id >= 0) ++count;
  if (!prvAllocate(count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    std::string face;
    MakeFriendImageName(&face, friends[i].id, false);
    // Row count - 1 holds the places for that many friends: two friends around x = 100 stand at 83
    // and 117.
    const float centre[2] = {x + kCentres[count - 1][i][0], kCentres[count - 1][i][1]};
    if (!prvMakeSlot(i, group, centre, depth, face.c_str(), 1, 128 / 255.0f, face.c_str(), 0)) {
      Release();
      return false;
    }
  }
  return true;
}

void A_GmS_HelpFriend::Update(const StageFriend* friends) {
  for (int32_t i = 0; i < mc_slotCount; ++i) {
    if (friends[i].rescued) prvPop(i);
  }
}
