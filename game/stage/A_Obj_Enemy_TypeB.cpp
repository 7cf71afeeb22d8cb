/*
 * Keeps a diagonal flyer in motion: each acting step moves it through the tiles, reverses an axis
 * that got stuck, then holds it inside the map's rectangle. mc_velocity is the shared state:
 * ChooseDirection fills it, Act flips its signs, and facing and tilt follow from it. Create
 * records the spawn tile and builds the parts; Respawn must follow to give position, HP and
 * direction.
 */
#include "A_Obj_Enemy_TypeB.h"

#include "A_MapCtrl.h"
#include "Base/NRandom.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "EnemyTables.h"
#include "GameBalance.h"
#include "GameCommon.h"
#include "GameServices.h"
#include "TileMove.h"

A_Obj_Enemy_TypeB::A_Obj_Enemy_TypeB(int32_t kind)
    : A_Obj_EnemyBase(kind),
      mc_subtype(TypeBSubtypeOfKind(kind)),
      mc_spawnColumn(0),
      mc_spawnRow(0),
      mc_velocity{0.0f, 0.0f},
      mc_firstSpawn(1) {}

A_Obj_Enemy_TypeB::~A_Obj_Enemy_TypeB() { Release(); }

bool A_Obj_Enemy_TypeB::Create(const void* spawn) {
  const EnemySpawnParams* p = static_cast<const EnemySpawnParams*>(spawn);
  const ObjectKindParam* param = GetObjectKindParam(mc_kind);
  Release();
  CreateSeSlots(2);
  mc_spawnColumn = p->column;
  mc_spawnRow = p->row;
  prvCreateBody(17, GetTypeBSubtype(mc_subtype).bank, float(param ? param->spriteW / 2 : 0), float(mc_hitH / 2),
                p->index);
  CreateHpBar(p->screenGroup, p->index, GetTypeBSubtype(mc_subtype).hpBarY, false);
  const float smoke[2] = {0.0f, -float(mc_hitH) / 2.0f};
  CreateSmoke(smoke, 0);
  LoadSounds(nullptr, nullptr);
  return true;
}

void A_Obj_Enemy_TypeB::Respawn() {
  // The constructor sets mc_firstSpawn and this branch clears it, so later respawns keep position
  // and velocity and renew HP, facing and animation.
  if (mc_firstSpawn) {
    float pos[2];
    TileToWorld(pos, mc_spawnColumn, mc_spawnRow);
    SetPos(pos);
    ChooseDirection();
    mc_firstSpawn = 0;
  }
  const ObjectKindStats* stats = GetObjectKindStats(mc_kind);
  mc_hp = stats ? stats->maxHp : 0;
  Face(mc_velocity);
  prvPlayBody(1);
}

void A_Obj_Enemy_TypeB::ChooseDirection() {
  const float speed = GetTypeBSubtype(mc_subtype).speed;
  mc_velocity[0] = (GetRandom()->Next() & 1) ? speed : -speed;
  mc_velocity[1] = (GetRandom()->Next() & 1) ? speed : -speed;
}

void A_Obj_Enemy_TypeB::Act(const A_MapCtrl* map, const EnemyStepContext* ctx) {
  if (CanAct(ctx ? ctx->playerPos : nullptr)) {
    const float startVx = mc_velocity[0];
    const float halfW = float(mc_hitW / 2), hitH = float(mc_hitH);
    int32_t columns = 0, rows = 0;
    if (map != nullptr) map->GetGridSize(&columns, &rows);
    const float width = float(columns * 32), height = float(rows * 32);
    const TileBody body = {mc_hitW, mc_hitH, false};
    float pos[2] = {mc_x, mc_y};
    float move[2] = {mc_velocity[0], mc_velocity[1]};
    MoveWithTileCollision(nullptr, move, map, pos, body, false, false);
    for (int axis = 0; axis < 2; ++axis) {
      // A remainder under one pixel truncates to 0 and counts as a hit: 0.6 left of a 2.0 move
      // reverses that axis. Speeds must be at least 1, or the direction would flip on each step.
      if (int32_t(move[axis]) == 0) mc_velocity[axis] = -mc_velocity[axis];
    }
    ApplyMove(pos, move, nullptr);
    if (pos[0] + halfW > width) {
      pos[0] = width - halfW;
      mc_velocity[0] = -mc_velocity[0];
    } else if (pos[0] - halfW < 0.0f) {
      pos[0] = halfW;
      mc_velocity[0] = -mc_velocity[0];
    }
    // y may run from half a body above the map to a full body above its bottom: with mc_hitH 40,
    // from -20 to height - 40.
    if (pos[1] + hitH > height) {
      pos[1] = height - hitH;
      mc_velocity[1] = -mc_velocity[1];
    } else if (pos[1] + hitH / 2.0f < 0.0f) {
      pos[1] = -(hitH / 2.0f);
      mc_velocity[1] = -mc_velocity[1];
    }
    SetPos(pos);
    if (mc_velocity[0] != startVx) Face(mc_velocity);
    // Set after the bounces so the tilt matches the new heading: 30 degrees when descending, 10
    // when climbing, mirrored by horizontal direction.
    if (mc_velocity[0] > 0.0f) {
      mc_angle = mc_velocity[1] > 0.0f ? -30.0f : 10.0f;
    } else {
      mc_angle = mc_velocity[1] > 0.0f ? 30.0f : -10.0f;
    }
  }
  UpdateBlink();
}
