/*
 * Holds the bosses' data and their per-frame decisions as plain functions. The caller owns all
 * changing state, such as steps, counters, speeds and angles, and passes it in by pointer; the
 * functions advance it by one frame and report when a phase ends. Apart from the random generator
 * handed to DrawGlideTarget, results depend only on the arguments and the constant tables.
 */
#include "BossTables.h"

#include <cmath>

#include "Base/NRandom.h"

namespace {
// Kinds must be unique, since the search returns the first match. soundSlots is 4 in the row that
// has a sound3 and 3 in the others, so change the two together.
const BossRow kBossRows[] = {
    {34, "GM_BOSS_TOVEL", "GM_BOSS_TALK_TOVEL_1", 3, "SE_ATK_1", nullptr, 50.0f, 8, 80},
    {35, "GM_BOSS_PEMSAWING", "GM_BOSS_TALK_PEMSAWING_1", 3, "SE_BEAM", nullptr, 50.0f, 4, 40},
    {60, "GM_BOSS_LURRA_00", "GM_BOSS_TALK_LURRA_1", 3, "SE_ATK_1", nullptr, 32.0f, 4, 80},
    {61, "GM_BOSS_ZELKO", "GM_BOSS_TALK_ZELKO_1", 4, "SE_ACTION_1", "SE_HP_RECOVERY", 28.0f, 7, 80},
    {62, "GM_BOSS_ARDUN", "GM_BOSS_TALK_ARDUN_1", 3, "SE_ATK_1", nullptr, 68.0f, 10, 80},
};

// Rows of three with x falling; adding 3 to an index keeps the column and changes the row.
const float kPemsaMovePoints[kPemsaMovePointCount][2] = {{448, 128}, {320, 128}, {192, 128},
                                                         {448, 224}, {320, 224}, {192, 224}};
const float kTovelMovePoints[kTovelMovePointCount][2] = {{576, 192}, {320, 192}, {64, 192},
                                                         {576, 278}, {320, 278}, {64, 278},
                                                         {576, 364}, {320, 364}, {64, 364}};
const float kDegToRad = 0.01745329238474369f;
const float kBeamTopSpeed = 50.0f;
const float kBeamMargin = 128.0f;

// The remainder of a negative number is negative in C++, hence the second step: with n 6, -1
// becomes 5 and 6 becomes 0.
int32_t Wrap(int32_t i, int32_t n) { return ((i % n) + n) % n; }
}  // namespace

const BossRow* GetBossRow(int32_t kind) {
  for (const BossRow& row : kBossRows)
    if (row.kind == kind) return &row;
  return nullptr;
}

bool IsBossKind(int32_t kind) { return GetBossRow(kind) != nullptr; }

// Ask this before StepBossIntro in a frame. That call moves step 0 on at once, so asking
// afterwards would miss the restart.
BossIntroBubble GetBossIntroBubble(int32_t step, bool hasBubble) {
  if (!hasBubble) return BOSS_BUBBLE_NONE;
  if (step == 0) return BOSS_BUBBLE_RESTART;
  return step == 1 ? BOSS_BUBBLE_PLAY : BOSS_BUBBLE_NONE;
}

bool StepBossIntro(int32_t* step, int32_t* counter, bool hasBubble, bool bubbleEnded) {
  switch (*step) {
    case 0:
      *step = hasBubble ? 1 : 2;
      *counter = 0;
      return true;
    case 1:
      if (bubbleEnded || !hasBubble) {
        *step = 2;
        *counter = 0;
      }
      return true;
    case 2:
      // The 31st call moves to step 3 but still answers true; the entrance reports its end on the
      // next call.
      if (++*counter > 30) {
        *counter = 0;
        *step = 3;
      }
      return true;
    case 3:
      return false;
    default:
      return true;
  }
}

void DrawGlideTarget(float out[2], const float point[2], NRandom* rng) {
  // The shift runs from -15 to 16. x takes the first draw and y the second, an order a replayed
  // random sequence depends on.
  out[0] = point[0] + float(16 - int32_t(rng->Next() % 32));
  out[1] = point[1] + float(16 - int32_t(rng->Next() % 32));
}

const float* GetPemsaMovePoint(int32_t i) { return kPemsaMovePoints[Wrap(i, kPemsaMovePointCount)]; }

bool StepPemsaHover(int32_t* idleWait, int32_t* hpSnapshot, int32_t hp) {
  if (hp != *hpSnapshot) {
    *idleWait -= 20;
    *hpSnapshot = hp;
  }
  // A wait of 30 with changed HP drops to 10, then to 9. Without a change, a wait of 20 ends on
  // the 21st call.
  return --*idleWait < 0;
}

void StepPemsaOrbit(float* radius, float* angleDeg) {
  *radius += 1.0f;
  if (*radius > 32.0f) *radius = 32.0f;
  *angleDeg += 3.0f;
  if (*angleDeg > 360.0f) *angleDeg -= 360.0f;
}

void PemsaOrbitPos(float out[2], const float centre[2], float radius, float angleDeg) {
  const float a = angleDeg * kDegToRad;
  out[0] = std::cos(a) * radius + centre[0];
  out[1] = std::sin(a) * radius + centre[1];
}

bool StepBeamSpeed(float* speed, float acceleration) {
  *speed += acceleration;
  // Landing exactly on 50 does not count as reaching the cap: from 49 with acceleration 1, the
  // first call gives 50 and false, the second gives 50 and true.
  if (*speed <= kBeamTopSpeed) return false;
  *speed = kBeamTopSpeed;
  return true;
}

bool IsBeamOutside(const float pos[2], float mapW, float mapH) {
  return pos[0] < -kBeamMargin || pos[0] > mapW + kBeamMargin || pos[1] < -kBeamMargin || pos[1] > mapH + kBeamMargin;
}

bool IsPemsaBeamFrame(int32_t counter) { return counter % 12 == 0; }

const float* GetTovelMovePoint(int32_t i) { return kTovelMovePoints[Wrap(i, kTovelMovePointCount)]; }

bool IsTovelPlayerNear(const float boss[2], const float player[2]) {
  const float dx = boss[0] - player[0], dy = boss[1] - player[1];
  return dx * dx + dy * dy < 9216.0f;
}

// Charges end half a body width from the wall: with hitW 100 that is x 50 on the left or 590 on
// the right. A player level with the boss sends it right.
ArdunPlan PlanArdunCharge(float x, float playerX, int32_t hitW) {
  const float half = float(hitW >> 1);
  if (playerX < x) return ArdunPlan{false, 1, half, 0.0f};
  return ArdunPlan{false, 0, 640.0f - half, 0.0f};
}

// With hitW 100, a boss at 500 and a player at 300 give a leap to the left with approachX 366 and
// wallX 50. A player at 550 is on the wall side, so the boss charges right to 590 instead.
ArdunPlan PlanArdunLeap(float x, float playerX, int32_t hitW) {
  const float half = float(hitW >> 1);
  if (x > 320.0f) {
    if (x < playerX) return PlanArdunCharge(x, playerX, hitW);
    return ArdunPlan{true, 1, half, playerX + half + 16.0f};
  }
  if (x > playerX) return PlanArdunCharge(x, playerX, hitW);
  return ArdunPlan{true, 0, 640.0f - half, playerX - half - 16.0f};
}
