// The player's contact with capsules, and its controller's accessor.
#include <vector>

#include "A_CapsuleCtrl.h"
#include "A_ObjCtrl_Player.h"
#include "A_Obj_Player.h"
#include "GameCommon.h"
#include "GameServices.h"
#include "StagePlayState.h"

// Tests each switch box against each body box and acts on the first pair that meets, so one call
// opens at most one capsule. The same code serves both kinds: key capsules cost a key, the others
// need enough rescued friends.
bool A_Obj_Player::TryOpenCapsule(A_CapsuleCtrl* capsules, A_EffectCtrl*, A_ItemCtrl* items, const float*,
                                  bool keyCapsules) {
  if (!capsules || !prvCanOperate()) return false;
  StagePlayState* stage = mc_status.stagePlayState;
  // A key capsule needs a key in hand.
  if (keyCapsules && (!stage || stage->keys < 1)) return false;
  std::vector<HitQuad> switches;
  capsules->RegisterHitBoxes(switches, keyCapsules);
  if (switches.empty()) return false;
  std::vector<HitQuad> body;
  prvGetDamageQuads(body);
  for (const HitQuad& s : switches) {
    for (const HitQuad& b : body) {
      if (!IntersectHitQuads(nullptr, s, b)) continue;
      A_Capsule* capsule = static_cast<A_Capsule*>(s.owner);
      if (keyCapsules) {
        // The check at the top guarantees a stage and at least one key here, so the count cannot
        // drop below 0.
        stage->keys -= 1;
      } else if (CountRescuedFriends(mc_comm) < GetRequiredFriendCount(StageItemValue(*capsule->stageItem))) {
        // Too few friends ends the whole search, even if a later switch box also touches the body.
        return false;
      }
      capsule->Open(items);
      // Leaving the stand pose makes prvCanOperate refuse, so no second capsule opens while this
      // animation plays.
      prvPlayBody(PLAYER_POSE_OPERATE);
      return true;
    }
  }
  return false;
}

bool A_ObjCtrl_Player::TryOpenCapsule(A_CapsuleCtrl* capsules, A_EffectCtrl* effects, A_ItemCtrl* items,
                                      const float scroll[2], bool keyCapsules) {
  A_Obj_Player* player = GetPlayer();
  return player && player->TryOpenCapsule(capsules, effects, items, scroll, keyCapsules);
}
