/*
 * Drives a flying boss whose wait state chooses what comes next: an arc, a swoop, a volley or a
 * heal. prvStep hands each frame to the routine of mc_state, and the routines move on through
 * mc_subState and mc_counter until they call SetState. Arcs and swoop legs share mc_flight as
 * their path, so a path must be finished before the state changes. Volleys are only requested
 * here, through the pattern, the low-HP flag and mc_attackRequest. Routines that lock mc_mayFace
 * release it before they leave.
 */
#include "A_Obj_Enemy_Boss_Zelko.h"

#include "Base/NEasing.h"
#include "Base/NRandom.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameBalance.h"
#include "GameServices.h"

namespace {
enum ZelkoAnim {
  ANIM_IDLE = 0,
  ANIM_START = 1,
  ANIM_CENTRE_VOLLEY = 2,
  ANIM_SIDE_VOLLEY = 3,
  ANIM_HEAL_IN = 4,
  ANIM_HEAL_HOLD = 5,
  ANIM_HEAL_OUT = 6
};
enum ZelkoSound { SE_ACTION = 2, SE_RECOVERY = 3 };
// Listed in the order they run, which is not the order of their numbers, so the sub-state may be
// compared for equality but not with less or greater.
enum SwoopStep { SWOOP_START = 0, SWOOP_DIVE = 100, SWOOP_BOTTOM = 10, SWOOP_DASH = 110, SWOOP_LOW = 20, SWOOP_RISE = 120 };
const int32_t kLegFrames = 23;
const float kDiveY = 400.0f;
const float kRiseY = 192.0f;
// A side volley needs the boss in the upper part of the screen.
const float kSideVolleyMaxY = 300.0f;

// A kind without stats counts as having a maximum of 0 HP.
int32_t MaxHpOf(int32_t kind) {
  const ObjectKindStats* stats = GetObjectKindStats(kind);
  return stats ? stats->maxHp : 0;
}
}  // namespace

A_Obj_Enemy_Boss_Zelko::A_Obj_Enemy_Boss_Zelko()
    : A_Obj_Enemy_BossBase(OBJ_BOSS_ZELKO),
      mc_flight(),
      mc_state(0),
      mc_subState(0),
      mc_hpAtWaitStart(0),
      mc_idleWait(0),
      mc_idleBudget(0),
      mc_bombPattern(0),
      mc_lowHp(0),
      mc_healCount(0),
      mc_mayFace(0),
      mc_ctx(nullptr) {}

void A_Obj_Enemy_Boss_Zelko::prvOnCreate() {
  mc_mayFace = 1;
  mc_healCount = 0;
}

void A_Obj_Enemy_Boss_Zelko::Respawn() {
  prvPlaceAtSpawn();
  SetState(ZELKO_ARC_SIDE);
  Face(nullptr);
  prvPlayBody(ANIM_START);
}

void A_Obj_Enemy_Boss_Zelko::Act(const A_MapCtrl* map, const EnemyStepContext* ctx) {
  // The context is held only while the base class runs the step and is dropped afterwards, so no
  // pointer to a past frame's context remains.
  mc_ctx = ctx;
  A_Obj_Enemy_BossBase::Act(map, ctx);
  mc_ctx = nullptr;
}

bool A_Obj_Enemy_Boss_Zelko::IsLowHp() const { return ZelkoIsLowHp(mc_hp, MaxHpOf(mc_kind)); }

void A_Obj_Enemy_Boss_Zelko::SetState(int32_t state) {
  mc_state = state;
  mc_subState = 0;
  mc_counter = 0;
  switch (state) {
    case ZELKO_WAIT:
      mc_idleWait = 0;
      mc_idleBudget = 3;
      mc_hpAtWaitStart = mc_hp;
      break;
    case ZELKO_ARC_SIDE:
    case ZELKO_ARC_PLAYER:
    case ZELKO_ARC_CENTRE: {
      const float pos[2] = {mc_x, mc_y};
      float player[2] = {mc_x, mc_y};  // without a player the arc keeps the boss's height
      prvPlayerPos(player);
      mc_flight = PlanZelkoArc(state, pos, player[1], GetRandom());
      break;
    }
    default:
      // The swoop, volleys and heal start with an empty flight; the swoop fills it again leg by
      // leg. The wait leaves the old flight as it is.
      mc_flight = ZelkoFlight();
      break;
  }
}

void A_Obj_Enemy_Boss_Zelko::prvStep() {
  switch (mc_state) {
    case ZELKO_WAIT: prvWaitStep(); break;
    case ZELKO_ARC_SIDE:
    case ZELKO_ARC_PLAYER:
    case ZELKO_ARC_CENTRE: prvArcStep(); break;
    case ZELKO_SWOOP: prvSwoopStep(); break;
    case ZELKO_CENTRE_VOLLEY: prvCentreVolleyStep(); break;
    case ZELKO_SIDE_VOLLEY: prvSideVolleyStep(); break;
    case ZELKO_HEAL: prvHealStep(); break;
    default: break;
  }
}

void A_Obj_Enemy_Boss_Zelko::prvAfterStep() {
  // Gives every way into the wait its idle animation in one place. The second test keeps the
  // animation from restarting on each frame.
  if (mc_state == ZELKO_WAIT && prvBodyAnim() != ANIM_IDLE) prvPlayBody(ANIM_IDLE);
}

void A_Obj_Enemy_Boss_Zelko::prvWaitStep() {
  if (mc_subState == 0) {
    const ZelkoWaitChoice c =
        DecideZelkoWait(mc_idleBudget, mc_hpAtWaitStart, mc_hp, MaxHpOf(mc_kind), mc_healCount, GetRandom());
    if (c.pause) {
      --mc_idleBudget;
      mc_idleWait = c.pauseFrames;
      mc_subState = 1;
      mc_counter = 0;
      return;
    }
    // Counted when the heal is chosen, not when HP is added, so the next decision already sees it.
    // The count goes back to 0 in prvOnCreate, not in Respawn.
    if (c.nextState == ZELKO_HEAL) ++mc_healCount;
    SetState(c.nextState);
    return;
  }
  // A pause of n lasts n + 1 steps; the decision is then made again on the following step.
  if (++mc_counter > mc_idleWait) {
    mc_subState = 0;
    mc_counter = 0;
  }
}

void A_Obj_Enemy_Boss_Zelko::prvArcStep() {
  if (++mc_counter < mc_flight.frames) {
    float pos[2];
    ZelkoArcPoint(pos, mc_flight, mc_counter);
    SetPos(pos);
    return;
  }
  // Land on the end first: the next state may clear the flight.
  SetPos(mc_flight.to);
  // The centre arc exists to reach the place for the centre volley; the other two arcs go back to
  // the wait.
  SetState(mc_state == ZELKO_ARC_CENTRE ? ZELKO_CENTRE_VOLLEY : ZELKO_WAIT);
}

// The far side is worked out from the present x, so the three legs of a swoop cross, come back and
// cross again. Must be called once per leg, before prvLegStep.
void A_Obj_Enemy_Boss_Zelko::prvStartLeg(float toY) {
  mc_flight.from[0] = mc_x;
  mc_flight.from[1] = mc_y;
  mc_flight.to[0] = ZelkoSwoopFarX(mc_x);
  mc_flight.to[1] = toY;
  mc_flight.frames = kLegFrames;
  mc_counter = 0;
}

bool A_Obj_Enemy_Boss_Zelko::prvLegStep() {
  if (++mc_counter < kLegFrames) {
    const float t = float(mc_counter) / float(kLegFrames);
    const float pos[2] = {Interpolate(mc_flight.from[0], mc_flight.to[0], t, 1),
                          Interpolate(mc_flight.from[1], mc_flight.to[1], t, 1)};
    SetPos(pos);
    return false;
  }
  SetPos(mc_flight.to);
  // The holds between legs count from 0. Left at 23, the counter would reach 45 after only 22
  // steps and cut the hold at the bottom by half.
  mc_counter = 0;
  return true;
}

void A_Obj_Enemy_Boss_Zelko::prvSwoopStep() {
  switch (mc_subState) {
    case SWOOP_START:
      prvStartLeg(kDiveY);
      mc_subState = SWOOP_DIVE;
      break;
    case SWOOP_DIVE:
      if (prvLegStep()) mc_subState = SWOOP_BOTTOM;
      break;
    case SWOOP_BOTTOM:
      if (++mc_counter == 45) {
        // Passing the boss's own height makes this leg level.
        prvStartLeg(mc_y);
        mc_subState = SWOOP_DASH;
      }
      break;
    case SWOOP_DASH:
      if (prvLegStep()) mc_subState = SWOOP_LOW;
      break;
    case SWOOP_LOW:
      if (++mc_counter == 8) {
        prvStartLeg(kRiseY);
        mc_subState = SWOOP_RISE;
      }
      break;
    case SWOOP_RISE:
      if (prvLegStep()) SetState(ZELKO_WAIT);
      break;
    default:
      break;
  }
}

void A_Obj_Enemy_Boss_Zelko::prvRequestVolley(int32_t pattern) {
  PlaySe(SE_ACTION, 2.0f);
  mc_bombPattern = pattern;
  // The HP state is fixed at the moment of the request, so a hit or heal before the launch does
  // not change the volley. Pattern and flag are written before the request is raised.
  mc_lowHp = IsLowHp() ? 1 : 0;
  mc_attackRequest = 1;
}

// Takes 112 steps: 1 to lock the facing, 5 before the bombs are requested, 89 for the volley and
// 17 at rest. The request thus falls on the sixth step.
void A_Obj_Enemy_Boss_Zelko::prvCentreVolleyStep() {
  switch (mc_subState) {
    case 0:
      mc_mayFace = 0;
      mc_counter = 0;
      mc_subState = 1;
      break;
    case 1:
      if (++mc_counter > 4) {
        prvPlayBody(ANIM_CENTRE_VOLLEY);
        prvRequestVolley(DrawZelkoCentrePattern(GetRandom()));
        mc_subState = 2;
        mc_counter = 0;
      }
      break;
    case 2:
      if (++mc_counter > 88) {
        prvPlayBody(ANIM_IDLE);
        mc_subState = 3;
        mc_counter = 0;
      }
      break;
    case 3:
      if (++mc_counter > 16) {
        mc_mayFace = 1;
        SetState(ZELKO_ARC_SIDE);
      }
      break;
    default:
      break;
  }
}

void A_Obj_Enemy_Boss_Zelko::prvSideVolleyStep() {
  switch (mc_subState) {
    case 0:
      // Too low, for instance at y = 400 after a dive, the volley is given up: the arc ends in the
      // wait, which decides afresh.
      if (mc_y < kSideVolleyMaxY) {
        mc_subState = 10;
      } else {
        SetState(ZELKO_ARC_SIDE);  // up to a side point first
      }
      break;
    case 10:
      mc_mayFace = 0;
      prvPlayBody(ANIM_SIDE_VOLLEY);
      // The request stores the pattern that the flip below reads, so it has to come first. Facing
      // is already locked, so the flip holds for the volley.
      prvRequestVolley(DrawZelkoSidePattern(GetRandom()));
      // Looking the way the bombs fly.
      GetWorldSpriteCtrl()->SetFlipX(mc_sprite, mc_bombPattern == ZELKO_BOMBS_RIGHT);
      mc_counter = 0;
      mc_subState = 20;
      break;
    case 20:
      if (++mc_counter > 60) {
        prvPlayBody(ANIM_IDLE);
        mc_mayFace = 1;
        SetState(ZELKO_WAIT);
      }
      break;
    default:
      break;
  }
}

// Moves on by the end of each animation instead of by a counter. HP is added only when the hold is
// over, so a boss that leaves this state earlier gains nothing.
void A_Obj_Enemy_Boss_Zelko::prvHealStep() {
  switch (mc_subState) {
    case 0:
      mc_mayFace = 0;
      prvPlayBody(ANIM_HEAL_IN);
      PlaySe(SE_ACTION, 2.0f);
      mc_subState = 1;
      break;
    case 1:
      if (prvBodyAnimFinished()) {
        prvPlayBody(ANIM_HEAL_HOLD);
        PlaySe(SE_ACTION, 2.0f);
        mc_subState = 2;
      }
      break;
    case 2:
      if (prvBodyAnimFinished()) {
        const int32_t amount = DrawZelkoHealAmount(MaxHpOf(mc_kind), GetRandom());
        prvPlayBody(ANIM_HEAL_OUT);
        // The same amount is shown and added, so it is drawn once. Outside Act there is no
        // context, and the effects pointer is then null.
        SpawnDamageNumber(mc_ctx ? mc_ctx->effects : nullptr, amount, true);
        AddHp(amount, false, nullptr);
        ShowHpBar();
        PlaySe(SE_RECOVERY, 1.0f);
        mc_subState = 3;
      }
      break;
    case 3:
      if (prvBodyAnimFinished()) {
        prvPlayBody(ANIM_IDLE);
        mc_mayFace = 1;
        SetState(ZELKO_ARC_SIDE);
      }
      break;
    default:
      break;
  }
}
