/*
 * Places a fixed trap and, for spear subtypes, runs a timed cycle: wait, warn, strike, hold,
 * withdraw, cool down, wait again. Act advances it through prvSetSpear, cued by the player's
 * position, a frame count or the end of the body animation. Create calls Respawn itself, so the
 * trap is placed and active at once.
 */
#include "A_Obj_Enemy_TypeC.h"

#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "EnemyTables.h"
#include "GameBalance.h"
#include "GameCommon.h"
#include "GameServices.h"

namespace {
enum SpearState : uint16_t { SPEAR_WAIT, SPEAR_WARN, SPEAR_STRIKE, SPEAR_HOLD, SPEAR_WITHDRAW, SPEAR_COOLDOWN };
// Frames a struck spear stays out.
const int32_t kHoldFrames = 61;
}  // namespace

A_Obj_Enemy_TypeC::A_Obj_Enemy_TypeC(int32_t kind)
    : A_Obj_EnemyBase(kind),
      mc_subtype(TypeCSubtypeOfKind(kind)),
      mc_spawnColumn(0),
      mc_spawnRow(0),
      mc_zone{0.0f, 0.0f, 0.0f, 0.0f},
      mc_spearState(0),
      mc_spearCounter(0) {}

A_Obj_Enemy_TypeC::~A_Obj_Enemy_TypeC() { Release(); }

bool A_Obj_Enemy_TypeC::Create(const void* spawn) {
  const EnemySpawnParams* p = static_cast<const EnemySpawnParams*>(spawn);
  const ObjectKindParam* param = GetObjectKindParam(mc_kind);
  Release();
  CreateSeSlots(3);
  mc_spawnColumn = p->column;
  mc_spawnRow = p->row;
  mc_flags = 0;
  prvCreateBody(16, TypeCBank(mc_subtype), float(param ? param->spriteW / 2 : 0), 0.0f, p->index);
  LoadSounds("SE_NEEDLEHIT", nullptr);
  LoadSe(2, "SE_SWORD");
  Respawn();
  SetVisible(true);
  mc_lifeState = ENEMY_ACTIVE;
  return true;
}

void A_Obj_Enemy_TypeC::Respawn() {
  float pos[2];
  TileToWorld(pos, mc_spawnColumn, mc_spawnRow);
  const ObjectKindStats* stats = GetObjectKindStats(mc_kind);
  mc_hp = stats ? stats->maxHp : 0;
  if (IsSpearSubtype(mc_subtype)) {
    float angle = 0.0f;
    PlaceSpear(pos, &angle, mc_zone, mc_subtype);
    GetWorldSpriteCtrl()->SetAngleDeg(mc_sprite, angle);
    // The sprite has just been turned, so mc_appliedAngle is set with mc_angle to keep the two in
    // agreement.
    mc_angle = mc_appliedAngle = angle;
  }
  SetPos(pos);
  prvPlayBody(0);
}

bool A_Obj_Enemy_TypeC::InZone(const float point[2]) const {
  // Strict on all four sides: a point on the border is outside, and the constructor's all-zero
  // zone contains no point.
  return mc_zone[0] < point[0] && point[0] < mc_zone[2] && mc_zone[1] < point[1] && point[1] < mc_zone[3];
}

void A_Obj_Enemy_TypeC::prvSetSpear(uint16_t state, int32_t animation) {
  mc_spearState = state;
  // The states share one counter, so it restarts with each change; a negative animation leaves the
  // current one playing.
  mc_spearCounter = 0;
  if (animation >= 0) prvPlayBody(animation);
}

void A_Obj_Enemy_TypeC::Act(const A_MapCtrl*, const EnemyStepContext* ctx) {
  if (IsSpearSubtype(mc_subtype)) {
    const SpearRow& row = GetSpearRow(mc_subtype);
    switch (mc_spearState) {
      case SPEAR_WAIT:
        if (ctx && ctx->playerPos && InZone(ctx->playerPos)) prvSetSpear(SPEAR_WARN, -1);
        break;
      case SPEAR_WARN:
        // The zone is not tested again, so the strike comes even if the player has left. With
        // warnFrames 30 it starts on the 31st step.
        if (++mc_spearCounter > row.warnFrames) {
          PlaySe(2, 1.5f);
          prvSetSpear(SPEAR_STRIKE, 1);
        }
        break;
      case SPEAR_STRIKE:
        if (prvBodyAnimFinished()) prvSetSpear(SPEAR_HOLD, 2);
        break;
      case SPEAR_HOLD:
        if (++mc_spearCounter >= kHoldFrames) prvSetSpear(SPEAR_WITHDRAW, 3);
        break;
      case SPEAR_WITHDRAW:
        if (prvBodyAnimFinished()) prvSetSpear(SPEAR_COOLDOWN, 0);
        break;
      default:
        // SPEAR_COOLDOWN lands here. Animation 0 has been playing since the withdrawal ended,
        // hence the -1.
        if (++mc_spearCounter > row.cooldownFrames) prvSetSpear(SPEAR_WAIT, -1);
        break;
    }
  }
  UpdateBlink();
}
