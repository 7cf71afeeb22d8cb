/*
 * Runs a floor-bound boss as a two-level state machine. prvStep picks a routine by mc_state, and
 * that routine walks through mc_subState with mc_counter as its timer. State changes go through
 * SetState, which clears both and, for a move, records the start point and a plan from where the
 * boss and player stand at that moment. The plan is not renewed during the move, so the player can
 * step out of its way. Both moves return to the wait, which draws the next pause or move.
 */
#include "A_Obj_Enemy_Boss_Ardun.h"

#include <cmath>

#include "Base/NEasing.h"
#include "Base/NRandom.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"

namespace {
enum { ANIM_STAND = 0, ANIM_CROUCH = 1, ANIM_JUMP = 2, ANIM_RUN = 3, ANIM_STRIKE = 4 };
const float kOutOfSightY = -256.0f;
const float kStrikeReach = 180.0f;
const int32_t kMaxHpLossInWait = 3000;
}  // namespace

A_Obj_Enemy_Boss_Ardun::A_Obj_Enemy_Boss_Ardun()
    : A_Obj_Enemy_BossBase(OBJ_BOSS_ARDUN),
      mc_moveFrom{0.0f, 0.0f},
      mc_plan{false, 0, 0.0f, 0.0f},
      mc_state(0),
      mc_subState(0),
      mc_idleWait(0),
      mc_idleBudget(0),
      mc_hpAtWaitStart(0),
      mc_mayFace(1) {}

void A_Obj_Enemy_Boss_Ardun::Respawn() {
  prvPlaceAtSpawn();
  // The floor height replaces whatever the spawn placement gave, because both moves treat
  // kArdunFloorY as the height to return to.
  mc_y = kArdunFloorY;
  SetState(STATE_WAIT);
  Face(nullptr);
  prvPlayBody(ANIM_STAND);
}

float A_Obj_Enemy_Boss_Ardun::prvPlayerX() const {
  // Loaded with the boss's own position first, so this is the answer when prvPlayerPos has no
  // player to report.
  float player[2] = {mc_x, mc_y};
  prvPlayerPos(player);
  return player[0];
}

void A_Obj_Enemy_Boss_Ardun::SetState(int32_t state) {
  mc_state = state;
  mc_subState = 0;
  mc_counter = 0;
  switch (state) {
    case STATE_WAIT:
      mc_idleWait = 0;
      mc_idleBudget = 10;
      mc_hpAtWaitStart = mc_hp;
      break;
    case STATE_CHARGE:
      mc_moveFrom[0] = mc_x;
      mc_moveFrom[1] = mc_y;
      mc_plan = PlanArdunCharge(mc_x, prvPlayerX(), mc_hitW);
      break;
    case STATE_LEAP:
      mc_moveFrom[0] = mc_x;
      mc_moveFrom[1] = mc_y;
      mc_plan = PlanArdunLeap(mc_x, prvPlayerX(), mc_hitW);
      // The leap plan may refuse a leap. The state then becomes a charge that runs on this same
      // plan and start point, and the sub-state is already 0, so the charge begins at its first
      // step.
      if (!mc_plan.leap) mc_state = STATE_CHARGE;
      break;
    default:
      break;
  }
}

void A_Obj_Enemy_Boss_Ardun::prvStep() {
  switch (mc_state) {
    case STATE_WAIT: prvStepWait(); break;
    case STATE_CHARGE: prvStepCharge(); break;
    case STATE_LEAP: prvStepLeap(); break;
    default: break;
  }
}

void A_Obj_Enemy_Boss_Ardun::prvMirror(bool left) { GetWorldSpriteCtrl()->SetFlipX(mc_sprite, left); }

void A_Obj_Enemy_Boss_Ardun::prvStepWait() {
  NRandom* rng = GetRandom();
  if (mc_subState == 0) {
    // Another pause needs budget left, a 15 in 16 draw and at most 3000 HP lost since the wait
    // began. With the budget at 0 the draw is skipped, so the condition's order affects the shared
    // random sequence.
    if (mc_idleBudget > 0 && (rng->Next() & 15) != 0 && mc_hpAtWaitStart - mc_hp <= kMaxHpLossInWait) {
      // Gives 30 to 44. The test below is "greater than", so a wait of 30 ends on the 31st step,
      // and damage is looked at again only then.
      mc_idleWait = int32_t(rng->Next() % 15) + 30;
      --mc_idleBudget;
      mc_subState = 1;
      mc_counter = 0;
    } else {
      rng->Next();  // drawn and not used: the shared sequence advances as it always has
      // The wait asks only for a leap; a charge comes out of it when SetState finds that the plan
      // has none.
      SetState(STATE_LEAP);
    }
    return;
  }
  if (++mc_counter > mc_idleWait) {
    mc_subState = 0;
    mc_counter = 0;
  }
}

void A_Obj_Enemy_Boss_Ardun::prvStepCharge() {
  switch (mc_subState) {
    case 0:
      mc_mayFace = 0;
      prvMirror(mc_plan.side == 1);
      prvPlayBody(ANIM_RUN);
      mc_subState = 1;
      mc_counter = 0;
      break;
    case 1:
      // The boss runs on the spot for 61 steps, which warns the player before the dash.
      if (++mc_counter > 60) {
        mc_counter = 0;
        mc_subState = 2;
      }
      break;
    case 2: {
      // Testing for the run animation lets the strike start once per dash; without it the strike
      // would restart on every step within 180 pixels.
      if (prvBodyAnim() == ANIM_RUN && std::fabs(prvPlayerX() - mc_x) < kStrikeReach) prvPlayBody(ANIM_STRIKE);
      // Steps 1 to 17 ease at t = 1/18 to 17/18, and the 18th sets the wall position exactly, so
      // no rounding error is carried into the next move.
      if (++mc_counter < 18) {
        const float t = float(mc_counter) / 18.0f;
        mc_x = Interpolate(mc_moveFrom[0], mc_plan.wallX, t, 1);
        mc_y = Interpolate(mc_moveFrom[1], kArdunFloorY, t, 1);
      } else {
        mc_x = mc_plan.wallX;
        mc_y = kArdunFloorY;
        mc_counter = 0;
        mc_subState = 3;
      }
      break;
    }
    case 3:
      // Turning was locked in sub-state 0 and must be given back before the wait, which does not
      // touch mc_mayFace.
      mc_mayFace = 1;
      prvPlayBody(ANIM_STAND);
      SetState(STATE_WAIT);
      break;
    default:
      break;
  }
}

void A_Obj_Enemy_Boss_Ardun::prvStepLeap() {
  switch (mc_subState) {
    case 0:
      mc_mayFace = 0;
      prvMirror(mc_plan.side == 1);
      prvPlayBody(ANIM_CROUCH);
      mc_subState = 1;
      mc_counter = 0;
      break;
    case 1:
      if (++mc_counter > 30) {
        prvPlayBody(ANIM_RUN);
        mc_subState = 2;
        mc_counter = 0;
      }
      break;
    case 2:
      if (++mc_counter > 30) {
        mc_counter = 0;
        mc_subState = 3;
      }
      break;
    case 3:
      // Nine eased steps, t = 0.1 to 0.9, then the tenth lands on approachX and starts the strike.
      if (++mc_counter < 10) {
        const float t = float(mc_counter) / 10.0f;
        mc_x = Interpolate(mc_moveFrom[0], mc_plan.approachX, t, 1);
        mc_y = Interpolate(mc_moveFrom[1], kArdunFloorY, t, 1);
      } else {
        prvPlayBody(ANIM_STRIKE);
        mc_x = mc_plan.approachX;
        mc_y = kArdunFloorY;
        mc_counter = 0;
        mc_subState = 4;
      }
      break;
    case 4:
      if (++mc_counter > 8) {
        prvPlayBody(ANIM_JUMP);
        mc_subState = 5;
        mc_counter = 0;
      }
      break;
    case 5:
      if (++mc_counter < 12) {
        // Only the height changes here; x stays at approachX until the boss is above the screen.
        mc_y = Interpolate(kArdunFloorY, kOutOfSightY, float(mc_counter) / 12.0f, 1);
      } else {
        prvPlayBody(ANIM_STRIKE);
        prvMirror(mc_plan.side == 0);  // lands facing back the way it came
        // The jump across to the wall happens at kOutOfSightY, where it cannot be seen, and the
        // drop in sub-state 7 then needs only the height.
        mc_x = mc_plan.wallX;
        mc_y = kOutOfSightY;
        mc_counter = 0;
        mc_subState = 6;
      }
      break;
    case 6:
      if (++mc_counter > 30) {
        mc_counter = 0;
        mc_subState = 7;
      }
      break;
    case 7:
      if (++mc_counter < 12) {
        mc_x = mc_plan.wallX;
        mc_y = Interpolate(kOutOfSightY, kArdunFloorY, float(mc_counter) / 12.0f, 5);
      } else {
        mc_x = mc_plan.wallX;
        mc_y = kArdunFloorY;
        mc_counter = 0;
        mc_subState = 8;
      }
      break;
    case 8:
      if (++mc_counter > 15) {
        mc_counter = 0;
        mc_subState = 9;
      }
      break;
    case 9:
      mc_mayFace = 1;
      prvPlayBody(ANIM_STAND);
      SetState(STATE_WAIT);
      break;
    default:
      break;
  }
}
