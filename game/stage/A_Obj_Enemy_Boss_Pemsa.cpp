/*
 * Flies a boss by moving an unseen orbit centre: the states ease mc_orbitCentre, and prvAfterStep
 * then places the body around it. Hovering leads to a glide or a beam run, a glide ends in a
 * hover, and a beam run ends in a glide. SetState draws the random values of each state and must
 * find the centre already at its final place, since moves start from it. The boss asks for beams
 * through mc_attackRequest, while the beam object gains speed in Update and travels in
 * UpdateScreenPos.
 */
#include "A_Obj_Enemy_Boss_Pemsa.h"

#include <cmath>

#include "A_MapCtrl.h"
#include "Base/NEasing.h"
#include "Base/NRandom.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"
#include "ObjectKind.h"

namespace {
enum { ANIM_HOVER = 0, ANIM_GLIDE = 1, ANIM_BEAM = 3 };
enum { BEAM_APPROACH = 0, BEAM_TURN = 1, BEAM_WINDUP = 2, BEAM_SWEEP = 3 };
const int32_t kApproachFrames = 30;
const float kCornerY = 80.0f;
const char kBeamBank[] = "GM_BOSS_PEMSAWING_BEAM";
}  // namespace

A_Obj_Enemy_Boss_Pemsa::A_Obj_Enemy_Boss_Pemsa()
    : A_Obj_Enemy_BossBase(OBJ_BOSS_PEMSA),
      mc_moveFrom{0.0f, 0.0f},
      mc_moveTo{0.0f, 0.0f},
      mc_moveFrames(0),
      mc_state(0),
      mc_subState(0),
      mc_orbitRadius(0.0f),
      mc_orbitAngle(0.0f),
      mc_orbitCentre{0.0f, 0.0f},
      mc_idleWait(0),
      mc_hpSnapshot(0),
      mc_beamSide(0) {}

void A_Obj_Enemy_Boss_Pemsa::prvOnCreate() {
  // With radius 0 the boss starts on the centre itself; the angle, 0 to 359, makes the direction
  // in which it leaves differ between bosses.
  mc_orbitRadius = 0.0f;
  mc_orbitAngle = float(GetRandom()->Next() % 360);
}

void A_Obj_Enemy_Boss_Pemsa::Respawn() {
  prvPlaceAtSpawn();
  // The centre has to be set before SetState, which copies it as the start of the first glide.
  mc_orbitCentre[0] = mc_x;
  mc_orbitCentre[1] = mc_y;
  SetState(STATE_GLIDE, 0);
  Face(nullptr);
  prvPlayBody(ANIM_GLIDE);
}

// Only a glide reads pointIndex; the other states are given 0. The order of the draws matters, as
// they come from the shared random sequence.
void A_Obj_Enemy_Boss_Pemsa::SetState(int32_t state, int32_t pointIndex) {
  NRandom* rng = GetRandom();
  mc_state = state;
  mc_subState = 0;
  mc_counter = 0;
  switch (state) {
    case STATE_HOVER:
      mc_idleWait = int32_t(rng->Next() % 30) + 30;
      mc_hpSnapshot = mc_hp;
      prvPlayBody(ANIM_HOVER);
      break;
    case STATE_GLIDE:
      mc_moveFrom[0] = mc_orbitCentre[0];
      mc_moveFrom[1] = mc_orbitCentre[1];
      DrawGlideTarget(mc_moveTo, GetPemsaMovePoint(pointIndex), rng);
      // 100 to 149 steps, drawn anew for each glide, so equal distances are flown at different
      // speeds.
      mc_moveFrames = int32_t(rng->Next() % 50) + 100;
      prvPlayBody(ANIM_GLIDE);
      break;
    case STATE_BEAM:
      mc_beamSide = int32_t(rng->Next() % 2);
      mc_moveFrom[0] = mc_orbitCentre[0];
      mc_moveFrom[1] = mc_orbitCentre[1];
      // Side 0 starts from the right corner at x = 640 and sweeps to 0; side 1 does the reverse.
      // BEAM_TURN repeats this choice with the ends exchanged, so the two must stay in step.
      mc_moveTo[0] = mc_beamSide == 0 ? 640.0f : 0.0f;
      mc_moveTo[1] = kCornerY;
      prvPlayBody(ANIM_BEAM);
      break;
    default:
      break;
  }
}

void A_Obj_Enemy_Boss_Pemsa::prvEaseCentre(float t, int32_t curve) {
  mc_orbitCentre[0] = Interpolate(mc_moveFrom[0], mc_moveTo[0], t, curve);
  mc_orbitCentre[1] = Interpolate(mc_moveFrom[1], mc_moveTo[1], t, curve);
}

void A_Obj_Enemy_Boss_Pemsa::prvStep() {
  NRandom* rng = GetRandom();
  switch (mc_state) {
    case STATE_HOVER:
      if (StepPemsaHover(&mc_idleWait, &mc_hpSnapshot, mc_hp)) {
        // Two draws in three lead to a glide, the third to a beam run.
        if (rng->Next() % 3 != 0) {
          SetState(STATE_GLIDE, int32_t(rng->Next() % kPemsaMovePointCount));
        } else {
          SetState(STATE_BEAM, 0);
        }
      }
      break;
    case STATE_GLIDE:
      if (++mc_counter < mc_moveFrames) {
        prvEaseCentre(float(mc_counter) / float(mc_moveFrames), 1);
      } else {
        // The last eased step stops just short, at 99/100 for a glide of 100, so the target is set
        // exactly before the state changes.
        mc_orbitCentre[0] = mc_moveTo[0];
        mc_orbitCentre[1] = mc_moveTo[1];
        SetState(STATE_HOVER, 0);
      }
      break;
    case STATE_BEAM:
      prvStepBeamRun();
      break;
    default:
      break;
  }
}

void A_Obj_Enemy_Boss_Pemsa::prvStepBeamRun() {
  switch (mc_subState) {
    case BEAM_APPROACH:
      if (++mc_counter < kApproachFrames) {
        prvEaseCentre(float(mc_counter) / float(kApproachFrames), 1);
      } else {
        mc_counter = 0;
        mc_subState = BEAM_TURN;
        mc_orbitCentre[0] = mc_moveTo[0];
        mc_orbitCentre[1] = mc_moveTo[1];
      }
      break;
    // Takes one step without moving: the corner just reached becomes the start, and the opposite
    // side at the same height the end.
    case BEAM_TURN:
      mc_moveFrom[0] = mc_orbitCentre[0];
      mc_moveFrom[1] = mc_orbitCentre[1];
      mc_moveTo[0] = mc_beamSide == 0 ? 0.0f : 640.0f;
      mc_moveTo[1] = mc_orbitCentre[1];
      mc_subState = BEAM_WINDUP;
      mc_counter = 0;
      break;
    case BEAM_WINDUP:
      // The beam animation was started on entering the state, so it runs during the approach too;
      // the boss waits in the corner only for what is left of it.
      if (prvBodyAnimFinished()) {
        mc_subState = BEAM_SWEEP;
        mc_counter = 0;
      }
      break;
    case BEAM_SWEEP:
      // Tested before the counter is raised, so the sweep's step 0, with the centre still in the
      // corner, can also ask for a beam.
      if (IsPemsaBeamFrame(mc_counter)) {
        PlaySe(2, 1.0f);
        mc_attackRequest = 1;
      }
      // The "up to and including" test lets the sweep reach t = 1 by easing; the step after it
      // ends the run.
      if (++mc_counter <= kPemsaSweepFrames) {
        prvEaseCentre(float(mc_counter) / float(kPemsaSweepFrames), 0);
      } else {
        // The centre reaches the far corner before the next glide draws its target.
        mc_orbitCentre[0] = mc_moveTo[0];
        mc_orbitCentre[1] = mc_moveTo[1];
        SetState(STATE_GLIDE, int32_t(GetRandom()->Next() % kPemsaMovePointCount));
      }
      break;
    default:
      break;
  }
}

// Runs after the state step, so the body follows the centre's new place in the same frame. During
// a beam run the radius and angle stand still, which keeps the offset constant and the sweep
// level.
void A_Obj_Enemy_Boss_Pemsa::prvAfterStep() {
  float pos[2];
  PemsaOrbitPos(pos, mc_orbitCentre, mc_orbitRadius, mc_orbitAngle);
  SetPos(pos);
  if (mc_state != STATE_BEAM) StepPemsaOrbit(&mc_orbitRadius, &mc_orbitAngle);
}

// The beam.

A_Obj_Enemy_Atk_PemsaBeam::A_Obj_Enemy_Atk_PemsaBeam()
    : A_Obj_Enemy_AtkBase(OBJ_MISSILE_PEMSA_BEAM, 128, 32),
      mc_dir{0.0f, 0.0f},
      mc_acceleration(0.0f),
      mc_speed(0.0f),
      mc_done(0) {}

bool A_Obj_Enemy_Atk_PemsaBeam::Create(const void* params) {
  const PemsaBeamParams* p = static_cast<const PemsaBeamParams*>(params);
  // Whatever an earlier use left is released before the new sound slot and sprite are made, and
  // both end flags are cleared below, so the object can be created again.
  Release();
  CreateSeSlots(1);
  mc_owner = p->owner;
  mc_dir[0] = p->dirX;
  mc_dir[1] = p->dirY;
  mc_attack = p->attack;
  mc_acceleration = p->acceleration;
  mc_speed = p->speed;
  mc_done = 0;
  mc_finished = 0;
  mc_x = p->x;
  mc_y = p->y;
  prvCreateSprite(17, kBeamBank, 64.0f, 16.0f, RECT{0, 0, 128, 32}, p->depth);
  // Turns the picture along the flight: a direction of (0, 1) gives atan2(1, 0), a quarter turn.
  GetWorldSpriteCtrl()->SetAngle(mc_sprite, std::atan2(mc_dir[1], mc_dir[0]));
  LoadSe(0, "SE_SWORDHIT1");
  return true;
}

void A_Obj_Enemy_Atk_PemsaBeam::Update(const A_MapCtrl* map, const void*) {
  if (StepBeamSpeed(&mc_speed, mc_acceleration)) mc_done = 1;
  // Without a map these stay 0, and the outside test then works with an extent of 0 by 0.
  int32_t columns = 0, rows = 0, chipW = 0, chipH = 0;
  if (map != nullptr) {
    map->GetGridSize(&columns, &rows);
    map->GetChipSize(&chipW, &chipH);
  }
  const float pos[2] = {mc_x, mc_y};
  if (IsBeamOutside(pos, float(columns * chipW), float(rows * chipH))) mc_done = 1;
  // mc_done is not cleared here, so once either limit is met the beam stays ended until the next
  // Create.
  if (!mc_done) return;
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  sprites->PlayAnimation(mc_sprite, 1, true, false);
  sprites->SetAlpha(mc_sprite, 0.0f);
  mc_finished = 1;
}

void A_Obj_Enemy_Atk_PemsaBeam::UpdateScreenPos(const float scroll[2]) {
  // The direction is used as given, so its length scales the speed: speed 5 along (0, 1) moves 5
  // pixels down. The move comes before the base call so that the sprite is placed at the new
  // position.
  mc_x += mc_speed * mc_dir[0];
  mc_y += mc_speed * mc_dir[1];
  A_ObjectBase::UpdateScreenPos(scroll);
  SetVisible(true);
}
