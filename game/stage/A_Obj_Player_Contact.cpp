// The player's contact with the stage's devices (save points, the exit door, the door's washtub), the
// clear sequence in front of the door and the control that comes back after it.
#include <vector>

#include "A_DoorCtrl.h"
#include "A_EffectCtrl.h"
#include "A_Effect_Tween.h"
#include "A_Obj_Player.h"
#include "A_SavePointCtrl.h"
#include "CommParam.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "ExitDoorRules.h"
#include "GameCommon.h"
#include "GameServices.h"

namespace {
const int32_t kSeTubHit = 10;  // the voice slot of "SE_TRAIHIT1"
const int32_t kTubDamage = 500;
const float kRingLift = 32.0f;
const int32_t kDancePause = 30;
const int32_t kDanceHoldFrames = 180;
const int32_t kExitFadeFrames = 30;

// Steps run from CLEAR_POSE to CLEAR_DONE, with CLEAR_MOVE and CLEAR_MOVE_WAIT alternating once
// per dance move. A door already cleared starts at CLEAR_EXIT and skips the dance.
enum ClearStep : int32_t {
  CLEAR_POSE = 0,
  CLEAR_WAIT_DANCE = 1,
  CLEAR_PAUSE = 10,
  CLEAR_MOVE = 20,
  CLEAR_MOVE_WAIT = 21,
  CLEAR_HOLD = 22,
  CLEAR_JUDGED = 23,
  CLEAR_EXIT = 30,
  CLEAR_EXIT_WAIT = 31,
  CLEAR_FADE = 32,
  CLEAR_DONE = 33
};

// The first meeting of a device box with a body box, devices in order; hit receives its point.
bool FirstOverlap(float hit[2], const std::vector<HitQuad>& device, const std::vector<HitQuad>& body) {
  for (const HitQuad& d : device) {
    for (const HitQuad& b : body) {
      if (IntersectHitQuads(hit, d, b)) return true;
    }
  }
  return false;
}
}  // namespace

void A_Obj_Player::prvPlayBody(int32_t animation) {
  GetWorldSpriteCtrl()->PlayAnimation(mc_sprite, animation, true, false);
}

// The common gate for save points, doors and capsules: a visible, unfinished player in the stand
// pose. Playing any other animation closes it, which keeps these actions from overlapping.
bool A_Obj_Player::prvCanOperate() {
  return GetWorldSpriteCtrl()->IsVisible(mc_sprite) && !IsFinished() && prvBodyAnimation() == PLAYER_POSE_STAND;
}

// Goes through the save points by index and activates the first one touched, so with two in reach
// the lower index wins. The respawn outputs are handed on only for that one.
bool A_Obj_Player::TryActivateSavePoint(uint8_t* respawnFacing, int32_t respawnTile[2], A_SavePointCtrl* savePoints,
                                        A_EffectCtrl* effects) {
  if (savePoints == nullptr || !prvCanOperate()) return false;
  std::vector<HitQuad> body, point;
  prvGetDamageQuads(body);
  for (int32_t i = 0; i < savePoints->GetCount(); ++i) {
    savePoints->GetQuads(point, i);
    float hit[2];
    if (!FirstOverlap(hit, point, body)) continue;
    mc_motion.vx = mc_motion.vy = 0.0f;
    savePoints->Activate(respawnFacing, respawnTile, i);
    prvPlayBody(PLAYER_POSE_OPERATE);
    // Screen y grows downwards, so the rings appear 32 pixels above the player's position: 368 for
    // mc_y 400.
    const float at[2] = {mc_x, mc_y - kRingLift};
    AddNewEffect<A_Effect_SavePoint01>(effects, at, 0.0f);
    AddNewEffect<A_Effect_SavePoint02>(effects, at, -1.0f);
    AddNewEffect<A_Effect_SavePoint03>(effects, at, -2.0f);
    return true;
  }
  return false;
}

// Hands the player over from control to the clear sequence. The counter and the dance request are
// reset so that nothing from an earlier entry carries over.
bool A_Obj_Player::TryEnterDoor(A_DoorCtrl* door) {
  if (door == nullptr || !prvCanOperate()) return false;
  std::vector<HitQuad> entry, body;
  door->GetEntryQuads(entry);
  if (entry.empty()) return false;
  prvGetDamageQuads(body);
  float hit[2];
  if (!FirstOverlap(hit, entry, body)) return false;
  mc_motion.vx = mc_motion.vy = 0.0f;
  mc_state = PLAYER_STATE_CLEAR;
  mc_clearCounter = 0;
  mc_danceRequested = 0;
  mc_clearStep = door->IsCleared() ? CLEAR_EXIT : CLEAR_POSE;
  return true;
}

// Unlike the other contacts this does not ask for the stand pose, so the tub hits in any pose. The
// player leaves control here, and ResumeControl later decides whether the lost HP was fatal.
bool A_Obj_Player::CheckWashtubHit(A_DoorCtrl* door, A_EffectCtrl* effects, A_ItemCtrl* items,
                                   const float scroll[2]) {
  if (door == nullptr || !GetWorldSpriteCtrl()->IsVisible(mc_sprite) || IsFinished()) return false;
  std::vector<HitQuad> tub, body;
  door->GetWashtubQuads(tub);
  prvGetDamageQuads(body);
  float hit[2];
  if (!FirstOverlap(hit, tub, body)) return false;
  float at[2];
  ScreenToSpritePosOffset(at, hit, scroll);
  PlaySe(kSeTubHit, 1.0f);
  AddHp(-kTubDamage, false, items);
  mc_state = PLAYER_STATE_CLEAR;
  SpawnDamageNumber(effects, -kTubDamage, true);
  SpawnHitSpark(effects, at, 0);
  SpawnHitSpark(effects, at, 4);
  SpawnHitSpark(effects, at, 8);
  mc_blinkFrames = GetBlinkFrames();
  // With this set, UpdateBlink takes the ordinary hit flash even if invincibility frames remain.
  mc_blinking = 1;
  prvPlayBody(PLAYER_POSE_TUB_HIT);
  return true;
}

// Only stores the marks and raises the flag; prvUpdateClearSequence picks them up in CLEAR_POSE or
// CLEAR_WAIT_DANCE.
void A_Obj_Player::RequestDance(const std::vector<int32_t>& markIcons) {
  mc_danceIcons = markIcons;
  mc_danceRequested = 1;
}

// Control is restored before the death check because CheckDeath may start the dying sequence and
// change mc_state. The stand pose is played only if the player is still in control, so it does not
// overwrite the dying animation.
void A_Obj_Player::ResumeControl() {
  mc_state = PLAYER_STATE_CONTROL;
  CheckDeath(true);
  if (mc_state == PLAYER_STATE_CONTROL) prvPlayBody(PLAYER_POSE_STAND);
}

// Advances the clear sequence by one call. Three flags pace it from outside: mc_danceRequested
// starts the dance, mc_danceHold keeps the player waiting after it, and mc_exitReleased lets the
// player leave. mc_clearCounter counts frames in the timed steps but is the move index during the
// dance.
void A_Obj_Player::prvUpdateClearSequence() {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  switch (mc_clearStep) {
    case CLEAR_POSE:
      prvPlayBody(PLAYER_POSE_CLEAR);
      mc_clearCounter = 0;
      mc_clearStep = mc_danceRequested ? CLEAR_PAUSE : CLEAR_WAIT_DANCE;
      break;
    case CLEAR_WAIT_DANCE:
      if (mc_danceRequested) {
        mc_clearStep = CLEAR_PAUSE;
        mc_clearCounter = 0;
      }
      break;
    case CLEAR_PAUSE:
      // The counter is raised before the comparison, so the pause ends on the 31st call.
      if (++mc_clearCounter > kDancePause) {
        mc_clearStep = CLEAR_MOVE;
        mc_clearCounter = 0;
      }
      break;
    case CLEAR_MOVE_WAIT:
      if (!IsAnimationFinished()) break;
      // Steps to the next mark and falls through, so the next move starts in the same call that
      // saw the last one end.
      ++mc_clearCounter;
      mc_clearStep = CLEAR_MOVE;
      [[fallthrough]];
    case CLEAR_MOVE:
      // Empty moves (marks that are not directions) take no time; the next move starts at once.
      for (; mc_clearCounter < kDanceSteps; ++mc_clearCounter) {
        // A negative answer is an empty move. With moves at marks 0 and 2 and an empty mark 1, the
        // end of move 0 leads straight to move 2.
        const int32_t move = GetDanceMove(mc_clearCounter, mc_danceIcons);
        if (move >= 0) {
          prvPlayBody(move);
          mc_clearStep = CLEAR_MOVE_WAIT;
          return;
        }
      }
      mc_clearStep = CLEAR_HOLD;
      mc_clearCounter = 0;
      break;
    case CLEAR_HOLD:
      if (++mc_clearCounter > kDanceHoldFrames) {
        mc_danceRequested = 0;
        mc_danceHold = 1;
        mc_clearStep = CLEAR_JUDGED;
        mc_clearCounter = 0;
      }
      break;
    case CLEAR_JUDGED:
      // Waits until mc_danceHold, raised at the end of the hold, is back at 0.
      if (mc_danceHold == 0) {
        prvPlayBody(PLAYER_POSE_DANCE_END);
        mc_clearStep = CLEAR_EXIT;
        mc_clearCounter = 0;
      }
      break;
    case CLEAR_EXIT:
      mc_confusionFrames = 0;
      // Drops a release left from before, so CLEAR_EXIT_WAIT reacts only to one given after this
      // point.
      mc_exitReleased = 0;
      mc_clearStep = CLEAR_EXIT_WAIT;
      mc_clearCounter = 0;
      break;
    case CLEAR_EXIT_WAIT:
      if (mc_exitReleased) {
        prvPlayBody(PLAYER_POSE_LEAVE);
        mc_clearStep = CLEAR_FADE;
        mc_clearCounter = 0;
      }
      break;
    case CLEAR_FADE:
      if (++mc_clearCounter < kExitFadeFrames) {
        // Alpha falls in 30 steps: 0.5 at count 15, about 0.03 at 29. The 30th call skips this and
        // sets 0 below.
        sprites->SetAlpha(mc_sprite, 1.0f - float(mc_clearCounter) / float(kExitFadeFrames));
        break;
      }
      // Runs once per sequence, since CLEAR_DONE does nothing further; the SP left at this moment
      // is what is stored.
      if (mc_comm) mc_comm->savedSecond = mc_status.sp;
      mc_exitReleased = 0;
      sprites->SetAlpha(mc_sprite, 0.0f);
      mc_clearStep = CLEAR_DONE;
      mc_clearCounter = 0;
      break;
    default:
      break;
  }
}
