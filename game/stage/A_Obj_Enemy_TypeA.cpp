/*
 * Runs a family of ground and ceiling enemies whose differences come from a subtype row and a
 * behaviour chosen by subtype. Act first walks those with a speed: CanAct keeps the walk and rest
 * timers and says whether to move, and prvWalk turns at edges and walls. prvActionStep then runs
 * the behaviour, whether or not the enemy walked. Attacks are requested through mc_attackRequest,
 * and mc_counter is shared by all behaviours as their timer. Animation numbers also steer the
 * logic, since CanAct and the tortoise's guard depend on which one is playing.
 */
#include "A_Obj_Enemy_TypeA.h"

#include <cmath>

#include "A_MapCtrl.h"
#include "Base/NRandom.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameBalance.h"
#include "GameCommon.h"
#include "GameServices.h"
#include "TileMove.h"

namespace {
// Within this squared distance of the player the walk and rest timers run (960 px).
const float kNearSq = 921600.0f;
// Where an enemy looks without a player: far away.
const float kNoPlayer[2] = {1.0e9f, 1.0e9f};

// 180 to 269 steps, used for walks and rests alike.
int32_t WalkFrames() { return int32_t(GetRandom()->Next() % 90) + 180; }
}  // namespace

A_Obj_Enemy_TypeA::A_Obj_Enemy_TypeA(int32_t kind)
    : A_Obj_EnemyBase(kind),
      mc_subtype(TypeASubtypeOfKind(kind)),
      mc_spawnColumn(0),
      mc_spawnRow(0),
      mc_counter(0),
      mc_shotDir(0),
      mc_dash(0),
      mc_playerRight(0),
      mc_velocity{0.0f, 0.0f},
      mc_walkTimer(0),
      mc_restTimer(0) {}

A_Obj_Enemy_TypeA::~A_Obj_Enemy_TypeA() { Release(); }

bool A_Obj_Enemy_TypeA::Create(const void* spawn) {
  const EnemySpawnParams* p = static_cast<const EnemySpawnParams*>(spawn);
  const TypeASubtypeRow& row = GetTypeASubtype(mc_subtype);
  const ObjectKindParam* param = GetObjectKindParam(mc_kind);
  Release();
  // Two slots are common to all subtypes; the row's extra ones follow, which is why its own sound
  // goes into slot 2.
  CreateSeSlots(2 + int32_t(row.extraSounds));
  mc_spawnColumn = p->column;
  mc_spawnRow = p->row;
  mc_flags |= row.flags;
  prvCreateBody(16, row.bank, float(param ? param->spriteW / 2 : 0), row.originY, p->index);
  CreateHpBar(p->screenGroup, p->index, row.hpBarY, false);
  const float smoke[2] = {0.0f, row.useSmokeY ? row.smokeY : -float(mc_hitH) / 2.0f};
  // For subtype 33 the value grows with the spawn index, 60 for index 0 and 100 for index 2, so
  // neighbours do not share it; the others pass 0.
  CreateSmoke(smoke, mc_subtype == 33 ? (p->index + 3) * 20 : 0);
  LoadSounds(nullptr, nullptr);
  if (row.sound2 != nullptr) LoadSe(2, row.sound2);
  return true;
}

void A_Obj_Enemy_TypeA::Respawn() {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  float pos[2];
  TileToWorld(pos, mc_spawnColumn, mc_spawnRow);
  SetPos(pos);
  const ObjectKindStats* stats = GetObjectKindStats(mc_kind);
  mc_hp = stats ? stats->maxHp : 0;
  // A speed of exactly 0 marks an enemy that stays put: it gets a fixed flip and idle animation
  // here, and Act never walks it. Animation 4 for 19 and 22 has to match the idle one in
  // prvRoseStep.
  if (GetTypeASubtype(mc_subtype).speed == 0.0f) {
    sprites->SetFlipX(mc_sprite, mc_subtype == 17 || mc_subtype == 20);
    prvPlayBody(mc_subtype == 19 || mc_subtype == 22 ? 4 : 0);
  } else {
    ChooseDirection();
    mc_walkTimer = WalkFrames();
    // Half of the walkers start at rest, so a group does not move in step.
    if (GetRandom()->Next() & 1) {
      mc_restTimer = WalkFrames();
      prvPlayBody(0);
    } else {
      mc_restTimer = 0;
      prvPlayBody(1);
    }
    Face(mc_velocity);
  }
  sprites->SetFlipY(mc_sprite, IsCeilingSubtype(mc_subtype));
}

void A_Obj_Enemy_TypeA::ChooseDirection() {
  bool right = (GetRandom()->Next() & 1) != 0;
  // A dashing snake keeps going for the player. The random draw above is made even when this
  // replaces it.
  if (TypeABehaviourOf(mc_subtype) == TYPEA_SNAKE && mc_dash) right = mc_playerRight != 0;
  const float speed = GetTypeASubtype(mc_subtype).speed;
  mc_velocity[0] = right ? speed : -speed;
  mc_velocity[1] = 0.0f;
}

// Not a plain query: each call advances the walk or rest timer and may change the animation, so it
// must be called once per step.
bool A_Obj_Enemy_TypeA::CanAct(const float playerPos[2]) {
  if (!A_Obj_EnemyBase::CanAct(playerPos)) return false;
  const bool finished = prvBodyAnimFinished();
  const int32_t animation = prvBodyAnim();
  // The tortoise is held until animation 2 has ended, then passes into 3, the one in which its
  // guard time is counted.
  if (TypeABehaviourOf(mc_subtype) == TYPEA_TORTOISE && animation == 2) {
    if (!finished) return false;
    prvPlayBody(3);
    return true;
  }
  // Animations 0 and 1 are rest and walk; one of the others, such as an attack, holds the enemy
  // until it has finished.
  if (animation != 0 && animation != 1 && !finished) return false;
  const float dx = playerPos[0] - mc_x, dy = playerPos[1] - mc_y;
  const float d2 = dx * dx + dy * dy;
  // A rest timer of 0 or less means walking. Beyond 960 pixels the walk is cut off, and the rest
  // that follows counts down only within that distance, so distant enemies stand still. At 1000
  // pixels the squared distance is 1000000, above 921600.
  if (mc_restTimer <= 0) {
    --mc_walkTimer;
    if (d2 > kNearSq) mc_walkTimer = 0;
    if (mc_walkTimer <= 0) mc_restTimer = WalkFrames();
    prvKeepPlaying(1);
    return true;
  }
  if (d2 < kNearSq) --mc_restTimer;
  bool walks = false;
  if (mc_restTimer <= 0) {
    ChooseDirection();
    mc_walkTimer = WalkFrames();
    walks = true;
  }
  prvKeepPlaying(0);
  return walks;
}

// Tries the present direction and, if that is blocked, the opposite one. When both fail, the two
// reversals cancel out, so the enemy neither moves nor turns its picture.
void A_Obj_Enemy_TypeA::prvWalk(const A_MapCtrl* map) {
  bool ceiling = false;
  GetWorldSpriteCtrl()->GetFlipY(&ceiling, mc_sprite);
  const float startVx = mc_velocity[0];
  const TileBody body = {mc_hitW, mc_hitH, false};
  float pos[2] = {mc_x, mc_y};
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Looks for floor one full hit width ahead: at x = 100 with a width of 32, the probe stands at
    // 132 when walking right.
    const float ahead[2] = {mc_x + (mc_velocity[0] >= 0.0f ? float(mc_hitW) : -float(mc_hitW)), mc_y};
    const float down = ceiling ? -1.0f : 1.0f;
    float probe[2] = {0.0f, down};
    MoveWithTileCollision(nullptr, probe, map, ahead, body, true, ceiling);
    // The probe asks to move one pixel towards the floor, or up for a ceiling walker. If the
    // request comes back unchanged, nothing stopped it and there is an edge.
    if (probe[1] == down) {  // no floor ahead
      mc_velocity[0] = -mc_velocity[0];
      continue;
    }
    float move[2] = {mc_velocity[0], mc_velocity[1]};
    MoveWithTileCollision(nullptr, move, map, pos, body, true, ceiling);
    // A move cut to almost nothing means a wall; a merely shortened one is still taken.
    if (std::fabs(move[0]) >= 0.001f) {
      ApplyMove(pos, move, nullptr);
      SetPos(pos);
      break;
    }
    mc_velocity[0] = -mc_velocity[0];
  }
  if (mc_velocity[0] != startVx) Face(mc_velocity);
}

void A_Obj_Enemy_TypeA::Act(const A_MapCtrl* map, const EnemyStepContext* ctx) {
  const float* player = ctx && ctx->playerPos ? ctx->playerPos : kNoPlayer;
  // For a speed of 0 CanAct is not called at all, so its timers and animation changes do not touch
  // enemies that stay put.
  if (GetTypeASubtype(mc_subtype).speed != 0.0f && CanAct(player)) prvWalk(map);
  if (!IsFinished()) prvActionStep(ctx);
  UpdateBlink();
}

void A_Obj_Enemy_TypeA::prvActionStep(const EnemyStepContext* ctx) {
  const float* player = ctx && ctx->playerPos ? ctx->playerPos : kNoPlayer;
  switch (TypeABehaviourOf(mc_subtype)) {
    case TYPEA_NOTE_SINGER:
      if (++mc_counter > 400) {
        // The timer restarts at 0 to 199 even when the player is out of reach, so the next chance
        // comes after 202 to 401 steps and singers drift apart.
        mc_counter = int32_t(GetRandom()->Next() % 200);
        if (IsWithin(player, 200)) {
          PlaySe(2, 1.0f);
          mc_attackRequest = 1;
          prvPlayBody(2);
        }
      }
      break;
    case TYPEA_BUBBLE_SINGER:
      if (++mc_counter > 320) {
        mc_counter = int32_t(GetRandom()->Next() % 160);
        if (IsWithin(player, 200)) {
          const bool left = player[0] < mc_x;
          GetWorldSpriteCtrl()->SetFlipX(mc_sprite, left);
          // The walking direction is turned along with the picture, so the enemy goes on towards
          // the player after its attack.
          mc_velocity[0] = left ? -std::fabs(mc_velocity[0]) : std::fabs(mc_velocity[0]);
          mc_attackRequest = 1;
          prvPlayBody(2);
        }
      }
      break;
    case TYPEA_SWINGER:
      if (++mc_counter > 60) {
        mc_counter = 0;
        // Facing 0 is left. A player at exactly the same x counts as in front on either side.
        const bool notBehind = GetFacing() == 0 ? !(player[0] > mc_x) : !(player[0] < mc_x);
        if (notBehind && IsWithin(player, 80)) {
          PlaySe(2, 0.8f);
          prvPlayBody(2);
          // After a swing the next check comes 46 steps later instead of 61.
          mc_counter = 15;
        }
      }
      break;
    case TYPEA_ROSE:
      prvRoseStep(player);
      break;
    case TYPEA_SNAKE:
      prvSnakeStep(player);
      break;
    case TYPEA_TORTOISE:
      // Counts only while animation 3 plays. IsGuarding sets the counter back to 0 on each guarded
      // hit, so the guard opens 181 steps after the last one.
      if (prvBodyAnim() == 3 && ++mc_counter > 180) {
        mc_flags &= ~uint32_t(OBJF_GUARD_ALL);
        prvPlayBody(4);
      }
      break;
    default:
      break;
  }
}

void A_Obj_Enemy_TypeA::prvRoseStep(const float player[2]) {
  const bool vertical = mc_subtype == 19 || mc_subtype == 22;
  const int32_t idle = vertical ? 4 : 0;
  int32_t attack = vertical ? 3 : 2;
  if (++mc_counter > 120) {
    mc_counter = 0;
    // The default branch alone sets a direction; the fixed shooters 17 to 22 leave it at -1.
    mc_shotDir = -1;
    bool shoots = false;
    const bool left = player[0] < mc_x, right = player[0] > mc_x;
    const bool above = player[1] < mc_y, below = player[1] > mc_y;
    switch (mc_subtype) {
      case 17: case 20: shoots = !right; break;
      case 18: case 21: shoots = !left; break;
      case 19: shoots = !below; break;
      case 22: shoots = !above; break;
      default: {
        const double angle = std::fabs(std::atan2(double(player[1] - mc_y), double(player[0] - mc_x)));
        const bool openSide = IsCeilingSubtype(mc_subtype) ? below : above;
        // The limits are 75 and 105 degrees, a cone of 15 degrees to each side of the vertical. A
        // player 100 up and 20 across is at about 79 degrees and inside; 40 across gives about 68
        // and is outside. The absolute value treats up and down alike, so openSide has to tell
        // them apart.
        if (openSide && angle > 1.3089969 && angle < 1.8325957) {
          mc_shotDir = 2;
          attack = 3;
          shoots = true;
        } else if (GetFacing() == 0 ? !right : !left) {
          mc_shotDir = GetFacing() == 0 ? 0 : 1;
          shoots = true;
        }
        break;
      }
    }
    if (shoots && IsWithin(player, 260)) {
      PlaySe(2, 1.0f);
      mc_attackRequest = 1;
      prvPlayBody(attack);
    }
  }
  // Brings the enemy back to its idle animation after an attack, which would otherwise stay on its
  // last frame.
  if (prvBodyAnimFinished()) prvPlayBody(idle);
}

void A_Obj_Enemy_TypeA::prvSnakeStep(const float player[2]) {
  const float startVx = mc_velocity[0];
  mc_dash = 0;
  mc_playerRight = player[0] > mc_x;
  if (std::fabs(mc_velocity[0]) > 0.001f) {
    float sign = mc_velocity[0] > 0.0f ? 1.0f : -1.0f;
    const bool level = std::fabs(mc_y - player[1]) < 0.001f;
    // The dash needs the same height and a direction already towards the player; it is worked out
    // again on every step.
    if (level && (sign > 0.0f) == (mc_playerRight != 0)) mc_dash = 1;
    const float speed = GetTypeASubtype(mc_subtype).speed * (mc_dash ? 2.0f : 1.0f);
    // The timer runs only while snake and player are level. When it passes below 0 the snake turns
    // to the player and draws 60 to 89 for the next turn. A snake that was heading away turns at
    // normal speed and doubles it on the next step.
    if (level && --mc_counter < 0) {
      sign = mc_playerRight ? 1.0f : -1.0f;
      mc_counter = int32_t(GetRandom()->Next() % 30) + 60;
    }
    mc_velocity[0] = speed * sign;
  }
  if (mc_velocity[0] != startVx) Face(mc_velocity);
}

bool A_Obj_Enemy_TypeA::IsGuarding(const A_ObjectBase* attacker) {
  const bool guarded = A_ObjectBase::IsGuarding(attacker);
  if (guarded && TypeABehaviourOf(mc_subtype) == TYPEA_TORTOISE) {
    const int32_t animation = prvBodyAnim();
    // Already in its guard, the tortoise only has its timer restarted, so repeated hits do not
    // replay animation 2. The speed of 0 lasts until ChooseDirection sets a new one after a rest.
    if (animation != 2 && animation != 3) {
      prvPlayBody(2);
      mc_velocity[0] = 0.0f;
      mc_flags |= OBJF_GUARD_ALL;
    }
    mc_counter = 0;
  }
  return guarded;
}

void A_Obj_Enemy_TypeA::PlayGuardSound() {
  if (TypeABehaviourOf(mc_subtype) == TYPEA_TORTOISE) PlaySe(2, 1.0f);
}

void A_Obj_Enemy_TypeA::DropItem(A_ItemCtrl* items) {
  if (mc_subtype != 33 && mc_subtype != 34) A_Obj_EnemyBase::DropItem(items);
}

int32_t A_Obj_Enemy_TypeA::GetShotDirection() const {
  // Only subtypes 23 to 26 choose a direction per shot; the rest report -1.
  return mc_subtype >= 23 && mc_subtype <= 26 ? mc_shotDir : -1;
}

bool A_Obj_Enemy_TypeA::IsWithin(const float point[2], int32_t r) const {
  const float dx = point[0] - mc_x, dy = point[1] - mc_y;
  // Comparing squares avoids a root. The limit itself is outside: 120 across and 160 down is
  // exactly 200 away, and the result for r = 200 is false.
  return dx * dx + dy * dy < float(r) * float(r);
}
