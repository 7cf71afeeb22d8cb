/*
 * Flies, animates and fades out three kinds of enemy missile, each launched from a parameter
 * struct passed as an untyped pointer. Create drops what an earlier launch held, loads the sounds,
 * copies the parameters and makes a hidden world sprite. From then on Update moves the world
 * position mc_x, mc_y and runs the missile's own ending, while UpdateScreenPos places the sprite
 * under the scroll and shows it. Each ending dims the sprite a little per update and sets
 * mc_finished last.
 */
#include "A_Obj_Enemy_Atk.h"

#include <cmath>

#include "A_MapCtrl.h"
#include "A_Obj_EnemyBase.h"
#include "Base/NEasing.h"
#include "Base/NRandom.h"
#include "DirectX/Graphics/NAniPlayerCtrl.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameCommon.h"
#include "GameServices.h"
#include "ObjectKind.h"
#include "TileMove.h"
#include "Util/NGeometry.h"

namespace {
// Phases are kept in degrees so that they wrap at 360, while std::sin takes radians.
const float kDegToRad = 3.14159265f / 180.0f;
}  // namespace

// The sprite starts hidden, so nothing is drawn until an UpdateScreenPos has placed it and turned
// it on.
void A_Obj_Enemy_AtkBase::prvCreateSprite(int32_t group, const char* bank, float originX, float originY,
                                          const RECT& source, float depth) {
  NdxgS1Type record;
  record.Reset(group);
  record.imageSet = GetTextureCtrl()->FindByName(bank);
  record.originX = originX;
  record.originY = originY;
  record.sourceRect = source;
  record.priority = depth;
  record.visible = 0;
  NAniPlayerCtrl player;
  player.Initialize(kEnemyAnimGroup, GetAniCtrl(), bank);
  player.Play(0, true, false);
  GetWorldSpriteCtrl()->CreateSprite(&mc_sprite, record, &player);
}

// The shot.

A_Obj_Enemy_Atk_Shoot::A_Obj_Enemy_Atk_Shoot()
    : A_Obj_Enemy_AtkBase(OBJ_MISSILE_SHOOT, 16, 5), mc_vel{0.0f, 0.0f}, mc_lifetime(0), mc_age(0), mc_startDelay(0), mc_moving(0) {}

A_Obj_Enemy_Atk_Shoot::~A_Obj_Enemy_Atk_Shoot() { Release(); }

// params must point to a ShootParams, which the cast cannot check. A used missile can be created
// again, since Release runs first and the whole flight state is set anew.
bool A_Obj_Enemy_Atk_Shoot::Create(const void* params) {
  const ShootParams* p = static_cast<const ShootParams*>(params);
  Release();
  CreateSeSlots(1);
  // Slot 0 is the one the base's PlayHitSound plays.
  LoadSe(0, "SE_SWORDHIT1");
  mc_owner = p->owner;
  mc_vel[0] = p->velX;
  mc_vel[1] = p->velY;
  mc_attack = p->attack;
  mc_lifetime = p->lifetime;
  mc_age = 0;
  mc_startDelay = p->startDelay;
  mc_moving = 0;
  mc_finished = 0;
  mc_x = p->x;
  mc_y = p->y;
  prvCreateSprite(16, "COMM_MC_ENEMY_ATK_SHOOT", 8.0f, 4.0f, RECT{0, 0, 16, 8}, p->depth);
  GetWorldSpriteCtrl()->SetAngleDeg(mc_sprite, p->angleDeg);
  return true;
}

void A_Obj_Enemy_Atk_Shoot::Update(const A_MapCtrl* map, const void*) {
  // A start delay of 2 uses up two updates without movement or ageing; the third one moves.
  if (mc_startDelay >= 1) {
    --mc_startDelay;
    return;
  }
  mc_moving = 1;
  mc_x += mc_vel[0];
  mc_y += mc_vel[1];
  // The position has already taken this step, so the sweep tries the next one from there, and a
  // step that comes back changed means a wall. Once the fade has begun there is no more testing,
  // and the shot keeps moving while it fades.
  if (mc_age < mc_lifetime) {
    const float pos[2] = {mc_x, mc_y};
    float swept[2] = {mc_vel[0], mc_vel[1]};
    MoveWithTileCollision(nullptr, swept, map, pos, TileBody{mc_hitW, mc_hitH, false}, true, false);
    if (swept[0] != mc_vel[0] || swept[1] != mc_vel[1]) mc_age = mc_lifetime;  // met a wall
  }
  // With a lifetime of 3, the first two moving updates return here and the third starts the fade.
  if (++mc_age < mc_lifetime) return;
  mc_age = mc_lifetime;
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  sprites->PlayAnimation(mc_sprite, 1, true, false);
  float alpha = 0.0f;
  sprites->GetAlpha(&alpha, mc_sprite);
  // From alpha 1 this gives 0.75, 0.5, 0.25 and 0, and the fifth update finishes the shot, because
  // the test is for strictly below 0.
  alpha -= 0.25f;
  if (alpha < 0.0f) {
    alpha = 0.0f;
    mc_finished = 1;
  }
  sprites->SetAlpha(mc_sprite, alpha);
}

void A_Obj_Enemy_Atk_Shoot::UpdateScreenPos(const float scroll[2]) {
  // Keeps the sprite hidden through the start delay.
  if (!mc_moving) return;
  A_ObjectBase::UpdateScreenPos(scroll);
  SetVisible(true);
}

// The note.

A_Obj_Enemy_Atk_Onpu::A_Obj_Enemy_Atk_Onpu()
    : A_Obj_Enemy_AtkBase(OBJ_MISSILE_ONPU, 18, 20),
      mc_dir{0.0f, 0.0f},
      mc_deceleration(0.0f),
      mc_speed(0.0f),
      mc_wobble(0.0f),
      mc_pulse(0.0f),
      mc_fading(0) {}

A_Obj_Enemy_Atk_Onpu::~A_Obj_Enemy_Atk_Onpu() { Release(); }

bool A_Obj_Enemy_Atk_Onpu::Create(const void* params) {
  const OnpuParams* p = static_cast<const OnpuParams*>(params);
  Release();
  CreateSeSlots(1);
  LoadSe(0, "SE_SWORDHIT1");
  mc_owner = p->owner;
  // The direction is not normalised here, so its length scales the speed.
  mc_dir[0] = p->dirX;
  mc_dir[1] = p->dirY;
  mc_attack = p->attack;
  mc_deceleration = p->deceleration;
  mc_speed = p->speed;
  mc_x = p->x;
  mc_y = p->y;
  mc_fading = 0;
  mc_finished = 0;
  // Random starting phases, so that notes launched together need not swing and pulse in step.
  mc_wobble = float(GetRandom()->Next() % 360);
  mc_pulse = float(GetRandom()->Next() % 360);
  prvCreateSprite(17, "COMM_MC_ENEMY_ATK_ONPU", 16.0f, 16.0f, RECT{0, 0, 32, 32}, p->depth);
  return true;
}

// The note brakes on each update and fades once it has stopped. At speed 3 and deceleration 0.5 it
// moves 3, 2.5, 2, 1.5, 1 and 0.5, and that sixth update also begins the fade. With a deceleration
// of 0 only a wall stops it.
void A_Obj_Enemy_Atk_Onpu::Update(const A_MapCtrl* map, const void*) {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  const float move[2] = {mc_speed * mc_dir[0], mc_speed * mc_dir[1]};
  mc_x += move[0];
  mc_y += move[1];
  // Swings between -20 and 40 degrees, once around in 36 updates.
  sprites->SetAngleDeg(mc_sprite, 30.0f * std::sin(mc_wobble * kDegToRad) + 10.0f);
  mc_wobble += 10.0f;
  if (mc_wobble > 360.0f) mc_wobble -= 360.0f;
  // Pulses between 0.75 and 1.15 of full size, once in 24 updates.
  const float scale = 0.2f * std::sin(mc_pulse * kDegToRad) + 0.95f;
  sprites->SetScale(mc_sprite, scale, scale);
  mc_pulse += 15.0f;
  if (mc_pulse > 360.0f) mc_pulse -= 360.0f;
  // Tries the same step again from the new position. A wall drops the speed to 0, which the
  // braking below turns into the fade within the same update.
  if (mc_speed > 0.0f) {
    const float pos[2] = {mc_x, mc_y};
    float swept[2] = {mc_speed * mc_dir[0], mc_speed * mc_dir[1]};
    MoveWithTileCollision(nullptr, swept, map, pos, TileBody{mc_hitW, mc_hitH, false}, false, false);
    if (swept[0] != mc_speed * mc_dir[0] || swept[1] != mc_speed * mc_dir[1]) mc_speed = 0.0f;
  }
  mc_speed -= mc_deceleration;
  if (mc_speed <= 0.0f) {
    mc_speed = 0.0f;
    mc_fading = 1;
  }
  if (!mc_fading) return;
  sprites->PlayAnimation(mc_sprite, 1, true, false);
  float alpha = 0.0f;
  sprites->GetAlpha(&alpha, mc_sprite);
  // About ten updates from alpha 1.
  alpha -= 0.1f;
  if (alpha < 0.0f) {
    alpha = 0.0f;
    mc_finished = 1;
  }
  sprites->SetAlpha(mc_sprite, alpha);
}

void A_Obj_Enemy_Atk_Onpu::UpdateScreenPos(const float scroll[2]) {
  A_ObjectBase::UpdateScreenPos(scroll);
  SetVisible(true);
}

// The bubble.

namespace {
// The order of the values matters: Update moves the bubble along its arc in every phase from
// BUBBLE_FLY up, so a phase in which it stands still needs a smaller value.
enum BubblePhase { BUBBLE_WAIT = 0, BUBBLE_EMERGE = 10, BUBBLE_HOLD = 20, BUBBLE_FLY = 30, BUBBLE_POP = 40,
                   BUBBLE_DONE = 50 };
// Reached after about 20 updates at the acceleration of 0.3 set in Create.
const float kBubbleTopSpeed = 6.0f;
}  // namespace

A_Obj_Enemy_Atk_Bubble::A_Obj_Enemy_Atk_Bubble()
    : A_Obj_Enemy_AtkBase(OBJ_MISSILE_BUBBLE, 16, 16),
      mc_start{0.0f, 0.0f},
      mc_wait(0),
      mc_phase(0),
      mc_counter(0),
      mc_target{0.0f, 0.0f},
      mc_end{0.0f, 0.0f},
      mc_abc{0.0f, 0.0f, 0.0f},
      mc_emergeFrames(0),
      mc_holdFrames(0),
      mc_acceleration(0.0f),
      mc_velocity(0.0f),
      mc_wobble(0.0f),
      mc_wobbleStep(0.0f) {}

A_Obj_Enemy_Atk_Bubble::~A_Obj_Enemy_Atk_Bubble() { Release(); }

// Picks the whole flight in advance: the bubble rises to a point above and to one side of its
// owner, holds there, then crosses to the other side along a parabola. Without an owner it takes
// facing 1 and its own start position.
bool A_Obj_Enemy_Atk_Bubble::Create(const void* params) {
  const BubbleParams* p = static_cast<const BubbleParams*>(params);
  NRandom* rng = GetRandom();
  Release();
  CreateSeSlots(2);
  LoadSe(0, "SE_SHOOT_2");
  // The launch sound has slot 0 here, which is why this class overrides PlayHitSound to play slot
  // 1.
  LoadSe(1, "SE_SWORDHIT1");
  mc_owner = p->owner;
  mc_start[0] = p->x;
  mc_start[1] = p->y;
  mc_wait = p->wait;
  mc_attack = p->attack;
  mc_finished = 0;
  const int32_t facing = mc_owner ? mc_owner->GetFacing() : 1;
  // s and mc_acceleration must keep opposite signs, or the end test in BUBBLE_FLY is true at once
  // and the bubble pops without flying.
  const float s = facing == 1 ? -1.0f : 1.0f;
  float owner[2] = {p->x, p->y};
  if (mc_owner) mc_owner->GetPos(owner);
  mc_acceleration = facing == 1 ? 0.3f : -0.3f;
  mc_velocity = 0.0f;
  mc_phase = BUBBLE_WAIT;
  mc_counter = 0;
  mc_x = mc_start[0];
  mc_y = mc_start[1];
  mc_wobble = 0.0f;
  mc_emergeFrames = int32_t(rng->Next() & 7) + 8;
  mc_holdFrames = int32_t(rng->Next() % 30) + 60;
  mc_wobbleStep = float(rng->Next() % 6) + 2.0f;
  // With facing 1, the owner at 200, 100 and draws that give distances of 40, 50 and 200, the
  // target is 160, 50 and the end 360, 50.
  mc_target[0] = owner[0] + s * float((rng->Next() & 63) + 24);
  mc_target[1] = owner[1] - float((rng->Next() % 48) + 32);
  mc_end[0] = mc_target[0] - s * float((rng->Next() & 127) + 140);
  mc_end[1] = mc_target[1];
  float middle[2];
  // The middle lies 64 to 127 below both ends, so the arc dips and climbs back. The ends are at
  // least 140 apart and the middle is shifted by at most 16, so the three x values stay distinct,
  // as a parabola through them needs.
  middle[0] = (mc_target[0] + mc_end[0]) / 2.0f + float(int32_t(rng->Next() & 31) - 16);
  middle[1] = mc_end[1] + float((rng->Next() & 63) + 64);
  SolveParabola(mc_abc, mc_target, middle, mc_end);

  prvCreateSprite(17, "COMM_MC_ENEMY_ATK_BUBBLE", 8.0f, 8.0f, RECT{0, 0, 0, 0}, p->depth);
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  NdxgSRenderStateType state = NdxgSRenderStateType::Defaults();
  sprites->GetRenderState(&state, mc_sprite);
  state.srcBlend = 2;  // additive: ONE, ONE
  state.destBlend = 2;
  sprites->SetRenderState(mc_sprite, state);
  // Scale 0 keeps the bubble unseen through BUBBLE_WAIT, although UpdateScreenPos already turns
  // the sprite on.
  sprites->SetScale(mc_sprite, 0.0f, 0.0f);
  return true;
}

void A_Obj_Enemy_Atk_Bubble::Update(const A_MapCtrl*, const void*) {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  switch (mc_phase) {
    case BUBBLE_WAIT:
      // A wait of 0 still spends one update here.
      if (++mc_counter > mc_wait) {
        PlaySe(0, 1.0f);
        mc_counter = 0;
        mc_phase = BUBBLE_EMERGE;
      }
      break;
    case BUBBLE_EMERGE:
      // The last step is set exactly, not interpolated, so the flight starts on the point the
      // parabola was solved for.
      if (++mc_counter >= mc_emergeFrames) {
        mc_x = mc_target[0];
        mc_y = mc_target[1];
        sprites->SetScale(mc_sprite, 1.0f, 1.0f);
        mc_counter = 0;
        mc_phase = BUBBLE_HOLD;
      } else {
        const float t = float(mc_counter) / float(mc_emergeFrames);
        mc_x = Interpolate(mc_start[0], mc_target[0], t, 1);
        mc_y = Interpolate(mc_start[1], mc_target[1], t, 1);
        const float scale = Interpolate(0.0f, 1.0f, t, 1);
        sprites->SetScale(mc_sprite, scale, scale);
      }
      break;
    case BUBBLE_HOLD:
      if (++mc_counter > mc_holdFrames) {
        mc_counter = 0;
        mc_phase = BUBBLE_FLY;
      }
      break;
    case BUBBLE_FLY:
      // The sign of the acceleration gives the flight direction, and so which side of mc_end
      // counts as past it.
      if (mc_acceleration > 0.0f ? mc_x > mc_end[0] : mc_x < mc_end[0]) {
        sprites->PlayAnimation(mc_sprite, 1, true, false);
        mc_counter = 0;
        mc_phase = BUBBLE_POP;
      }
      break;
    case BUBBLE_POP: {
      float scale[2] = {1.0f, 1.0f};
      sprites->GetScale(&scale[0], &scale[1], mc_sprite);
      sprites->SetScale(mc_sprite, scale[0] + 0.25f, scale[0] + 0.25f);
      float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
      sprites->GetColor(color, mc_sprite);
      // With additive blending a black sprite adds nothing to the screen, so darkening the colour
      // fades the bubble without touching alpha. From 1 it takes five updates.
      float v = color[0] - 0.25f;
      if (v < 0.0f) {
        v = 0.0f;
        mc_phase = BUBBLE_DONE;
      }
      color[0] = color[1] = color[2] = v;
      sprites->SetColor(mc_sprite, color);
      break;
    }
    case BUBBLE_DONE:
      // Finished a frame after the pop has darkened it: its hit box lives through that frame.
      mc_finished = 1;
      break;
    default:
      break;
  }
  mc_wobble += mc_wobbleStep;
  if (mc_wobble >= 360.0f) mc_wobble -= 360.0f;
  // Tested after the switch, so the update that ends the hold already moves the bubble, and it
  // glides on along the parabola while it pops. Tiles are not checked.
  if (mc_phase >= BUBBLE_FLY) {
    mc_velocity += mc_acceleration;
    if (mc_acceleration >= 0.0f) {
      if (mc_velocity > kBubbleTopSpeed) mc_velocity = kBubbleTopSpeed;
    } else if (mc_velocity < -kBubbleTopSpeed) {
      mc_velocity = -kBubbleTopSpeed;
    }
    mc_x += mc_velocity;
    mc_y = mc_abc[0] * mc_x * mc_x + mc_abc[1] * mc_x + mc_abc[2];
  }
}

void A_Obj_Enemy_Atk_Bubble::UpdateScreenPos(const float scroll[2]) {
  const float world[2] = {mc_x, mc_y};
  float p[2];
  WorldToSpritePos(p, world, scroll);
  // The bob of up to 8 pixels goes to the sprite only; mc_y stays on the path.
  p[1] += 8.0f * std::sin(mc_wobble * kDegToRad);
  GetWorldSpriteCtrl()->SetPositionVec(mc_sprite, p);
  SetSePosByLSprite(mc_sprite);
  SetVisible(true);
}
