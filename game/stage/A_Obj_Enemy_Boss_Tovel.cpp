/*
 * Moves a boss in hops between grid points, with a few random pauses between them, and keeps its
 * attack display apart from that movement. prvStep alternates between the wait and the glide
 * through SetState, which takes the boss's present position as the start of a hop. prvAfterStep
 * then chooses the animation from the player's distance alone, whichever state is running. The
 * second boss reuses the setup but has empty steps, so it stays in the state Respawn gives it.
 */
#include "A_Obj_Enemy_Boss_Tovel.h"

#include "Base/NEasing.h"
#include "Base/NRandom.h"
#include "DirectX/Graphics/NAniPlayerCtrl.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"

namespace {
const int32_t kGlideFrames = 20;
enum { ANIM_IDLE = 0, ANIM_START = 1, ANIM_ATTACK = 2 };
}  // namespace

A_Obj_Enemy_Boss_Tovel::A_Obj_Enemy_Boss_Tovel(int32_t kind)
    : A_Obj_Enemy_BossBase(kind),
      mc_moveFrom{0.0f, 0.0f},
      mc_moveTo{0.0f, 0.0f},
      mc_moveFrames(0),
      mc_state(0),
      mc_subState(0),
      mc_idleWait(0),
      mc_idleBudget(0),
      mc_hpSnapshot(0) {}

void A_Obj_Enemy_Boss_Tovel::Respawn() {
  // Placement comes first, because the glide takes its start from mc_x and mc_y.
  prvPlaceAtSpawn();
  SetState(STATE_GLIDE, 0);
  Face(nullptr);
  prvPlayBody(ANIM_START);
}

void A_Obj_Enemy_Boss_Tovel::SetState(int32_t state, int32_t pointIndex) {
  mc_state = state;
  mc_subState = 0;
  mc_counter = 0;
  if (state == STATE_WAIT) {
    mc_idleWait = 0;
    mc_idleBudget = 3;
    mc_hpSnapshot = mc_hp;
  } else if (state == STATE_GLIDE) {
    mc_moveFrom[0] = mc_x;
    mc_moveFrom[1] = mc_y;
    DrawGlideTarget(mc_moveTo, GetTovelMovePoint(pointIndex), GetRandom());
    mc_moveFrames = kGlideFrames;
  }
}

void A_Obj_Enemy_Boss_Tovel::prvStep() {
  NRandom* rng = GetRandom();
  if (mc_state == STATE_WAIT) {
    if (mc_subState == 0) {
      // Each pause is an even chance and uses up one of three, so all three follow one another in
      // one wait out of eight. With no budget left the draw is skipped.
      if (mc_idleBudget > 0 && rng->Next() % 2 == 0) {
        mc_idleWait = int32_t(rng->Next() % 10) + 20;
        --mc_idleBudget;
        mc_subState = 1;
        mc_counter = 0;
      } else {
        SetState(STATE_GLIDE, int32_t(rng->Next() % kTovelMovePointCount));
      }
      return;
    }
    // A hit ends the pause at once and leaves no pause to follow.
    if (mc_hp != mc_hpSnapshot) {
      // With a wait of 25 the counter becomes 25 and the increment below makes it 26, so the pause
      // ends in this step. The budget of 0 then forces a glide on the next one.
      mc_counter = mc_idleWait;
      mc_idleBudget = 0;
    }
    if (++mc_counter > mc_idleWait) {
      mc_subState = 0;
      mc_counter = 0;
    }
    return;
  }
  // For 20 frames, steps 1 to 19 ease at t = 0.05 to 0.95 and the 20th lands.
  if (++mc_counter < mc_moveFrames) {
    const float t = float(mc_counter) / float(mc_moveFrames);
    const float pos[2] = {Interpolate(mc_moveFrom[0], mc_moveTo[0], t, 1),
                          Interpolate(mc_moveFrom[1], mc_moveTo[1], t, 1)};
    SetPos(pos);
    return;
  }
  // Land on the target first: the wait keeps its own fields.
  SetPos(mc_moveTo);
  SetState(STATE_WAIT, 0);
}

void A_Obj_Enemy_Boss_Tovel::prvAfterStep() {
  float player[2];
  if (!prvPlayerPos(player)) return;
  const float self[2] = {mc_x, mc_y};
  if (!IsTovelPlayerNear(self, player)) {
    if (prvBodyAnim() != ANIM_IDLE) prvPlayBody(ANIM_IDLE);
    return;
  }
  // Starts the attack only when it is not already showing, so it is not reset to its beginning on
  // every frame the player stays near.
  if (prvBodyAnim() != ANIM_ATTACK) {
    prvPlayBody(ANIM_ATTACK);
    return;
  }
  NAniPlayerCtrl anim;
  // The sound follows the animation's own tick, so it stays matched to the picture instead of
  // playing on every near frame.
  if (GetWorldSpriteCtrl()->GetAnimPlayer(&anim, mc_sprite) && anim.GetTick() == 1) PlaySe(2, 1.5f);
}

// No step ever leaves this wait, as both step overrides are empty; the idle animation must
// therefore be started here.
void A_Obj_Enemy_Boss_Lurra::Respawn() {
  prvPlaceAtSpawn();
  SetState(STATE_WAIT, 0);
  Face(nullptr);
  prvPlayBody(ANIM_IDLE);
}
