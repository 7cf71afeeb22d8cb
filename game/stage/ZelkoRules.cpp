/*
 * Decides a boss's next action, plans its flights and launches and moves its bombs.
 * DecideZelkoWait picks a pause, a heal or an attack; PlanZelkoArc fixes a flight that
 * ZelkoArcPoint then samples by counter. DrawZelkoBombLaunch fills a launch whose mode tells
 * whether it holds a direction for StepZelkoStraightBomb or a target for StepZelkoRingBomb. No
 * state is kept here: the caller owns the launches, flights and generator, and the number and
 * order of draws shape what a given seed produces.
 */
#include "ZelkoRules.h"

#include <cmath>

#include "Base/NEasing.h"
#include "Base/NRandom.h"
#include "Util/NGeometry.h"

namespace {
const float kSidePoints[2][2] = {{576.0f, 230.0f}, {64.0f, 230.0f}};
// Repeats act as weights: out of 12, the centre arc and the side volley have 3 each, the other
// attacks 2 each.
const int32_t kAttackTable[12] = {ZELKO_ARC_SIDE,   ZELKO_ARC_SIDE,   ZELKO_ARC_PLAYER,  ZELKO_ARC_PLAYER,
                                  ZELKO_SWOOP,      ZELKO_SWOOP,      ZELKO_ARC_CENTRE,  ZELKO_ARC_CENTRE,
                                  ZELKO_ARC_CENTRE, ZELKO_SIDE_VOLLEY, ZELKO_SIDE_VOLLEY, ZELKO_SIDE_VOLLEY};
const int32_t kCentrePatterns[3] = {ZELKO_BOMBS_TOP, ZELKO_BOMBS_TOP, ZELKO_BOMBS_RING};
const int32_t kSidePatterns[2] = {ZELKO_BOMBS_LEFT, ZELKO_BOMBS_RIGHT};
const float kCentre[2] = {320.0f, 192.0f};

const float kLowHp = 0.3f;
const float kHealBelow = 0.4f;
const float kHealBase = 0.28f;
const float kHealRange = 0.18f;
const int32_t kMaxHeals = 2;
const int32_t kPauseBudgetLoss = 3000;  // HP lost since the wait began that ends its pauses

const ZelkoBombPatternRow kBombPatterns[4] = {
    {0, 16, 48, {1.0f, 0.0f}},
    {0, 16, 48, {-1.0f, 0.0f}},
    {0, 32, 64, {0.0f, 1.0f}},
    {1, 24, 56, {0.0f, 0.0f}},
};
const float kBombTopSpeed = 50.0f;
const float kStageMargin = 128.0f;
const double kDegToRad = 0.01745329238474369;  // single-precision pi / 180, widened
const uint16_t kRingFlightFrames = 15;
const int32_t kRingExtraDelay = 16;

// One subtraction is enough for angles up to 360 and the small steps used here: 355 + 7 becomes 2,
// while 353 + 7 stays 360.
uint16_t TurnWobble(uint16_t angle, uint16_t step) {
  uint16_t a = uint16_t(angle + step);
  if (a > 360) a = uint16_t(a - 360);
  return a;
}
}  // namespace

// Multiplies in double and drops the fraction: 1000 HP at 0.3 gives 300, so with the strict
// comparison below 299 is low and 300 is not.
int32_t ZelkoHpThreshold(int32_t maxHp, float c) { return int32_t(double(maxHp) * double(c)); }

bool ZelkoIsLowHp(int32_t hp, int32_t maxHp) { return hp < ZelkoHpThreshold(maxHp, kLowHp); }

bool ZelkoMayHeal(int32_t hp, int32_t maxHp, int32_t healCount) {
  return healCount < kMaxHeals && hp < ZelkoHpThreshold(maxHp, kHealBelow);
}

int32_t DrawZelkoHealAmount(int32_t maxHp, NRandom* rng) {
  const int32_t range = ZelkoHpThreshold(maxHp, kHealRange);
  // Drawn before the range is tested, so even a tiny maxHp uses up one number. With 1000 HP the
  // result lies between 280 and 459.
  const uint32_t r = rng->Next();
  return (range > 0 ? int32_t(r % uint32_t(range)) : 0) + ZelkoHpThreshold(maxHp, kHealBase);
}

ZelkoWaitChoice DecideZelkoWait(int32_t idleBudget, int32_t hpAtWaitStart, int32_t hp, int32_t maxHp,
                                int32_t healCount, NRandom* rng) {
  // An empty budget skips the draw altogether. Otherwise an even draw pauses for 30 to 44, unless
  // more than 3000 HP went since the wait began; the 64-bit difference cannot overflow.
  if (idleBudget > 0 && rng->Next() % 2 == 0 && int64_t(hpAtWaitStart) - hp <= kPauseBudgetLoss) {
    return {true, int32_t(rng->Next() % 15) + 30, ZELKO_WAIT};
  }
  // Healing comes before attacking whenever it is allowed, and uses no draw here.
  if (ZelkoMayHeal(hp, maxHp, healCount)) return {false, 0, ZELKO_HEAL};
  return {false, 0, kAttackTable[rng->Next() % 12]};
}

int32_t DrawZelkoCentrePattern(NRandom* rng) { return kCentrePatterns[rng->Next() % 3]; }
int32_t DrawZelkoSidePattern(NRandom* rng) { return kSidePatterns[rng->Next() % 2]; }

ZelkoFlight PlanZelkoArc(int32_t state, const float pos[2], float playerY, NRandom* rng) {
  ZelkoFlight f = {};
  // Drawn for the centre arc too, where it goes unused; moving it into the other branch would
  // shift the draws that follow.
  const float* side = kSidePoints[rng->Next() % 2];
  f.from[0] = pos[0];
  f.from[1] = pos[1];
  if (state == ZELKO_ARC_CENTRE) {
    // Moves the target by one pixel when the start already shares that coordinate, since a
    // parabola y(x) needs distinct x values.
    f.to[0] = std::fabs(f.from[0] - kCentre[0]) < 0.001f ? kCentre[0] + 1.0f : kCentre[0];
    f.to[1] = std::fabs(f.from[1] - kCentre[1]) < 0.001f ? kCentre[1] + 1.0f : kCentre[1];
  } else {
    // Redraws until start and target differ by more than a pixel on both axes, so the number of
    // draws varies. Around the right point x falls in 537 to 616 and y in 183 to 278.
    do {
      f.to[0] = side[0] + 40.0f - float(rng->Next() % 80);
      f.to[1] = side[1] + 48.0f - float(rng->Next() % 96);
    } while (std::fabs(f.from[0] - f.to[0]) <= 1.0f || std::fabs(f.from[1] - f.to[1]) <= 1.0f);
  }
  f.apex[0] = (f.to[0] - f.from[0]) * 0.5f + f.from[0];
  if (state == ZELKO_ARC_PLAYER) {
    f.apex[1] = playerY;
    f.frames = 45;
  } else {
    f.apex[1] = (f.to[1] - f.from[1]) * 0.5f + f.from[1];
    // The middle is pushed 24 up or down, then by 28 to -27, so it ends 51 above to 52 below the
    // midpoint.
    f.apex[1] += rng->Next() % 2 != 0 ? 24.0f : -24.0f;
    f.apex[1] += float(28 - int32_t(rng->Next() % 56));
    f.frames = 30;
  }
  return f;
}

void ZelkoArcPoint(float out[2], const ZelkoFlight& flight, int32_t counter) {
  // The flight needs a non-zero frame count; PlanZelkoArc gives 45 or 30.
  const float t = float(counter) / float(flight.frames);
  const float x = Interpolate(flight.from[0], flight.to[0], t, 1);
  float abc[3];
  out[0] = x;
  // Height follows the parabola through start, apex and target; if no parabola can be solved, it
  // is interpolated like x.
  out[1] = SolveParabola(abc, flight.from, flight.apex, flight.to) ? abc[0] * x * x + abc[1] * x + abc[2]
                                                                     : Interpolate(flight.from[1], flight.to[1], t, 1);
}

float ZelkoSwoopFarX(float x) { return x > 320.0f ? 32.0f : 608.0f; }

const ZelkoBombPatternRow& GetZelkoBombPattern(int32_t pattern) {
  return kBombPatterns[pattern >= 0 && pattern < 4 ? pattern : 0];
}

int32_t ZelkoVolleySize(int32_t pattern, bool lowHp, int32_t poolCount) {
  const ZelkoBombPatternRow& row = GetZelkoBombPattern(pattern);
  const int32_t count = lowHp ? row.lowHpCount : row.count;
  if (count < 1 || poolCount < 1) return 0;
  // A row asking for 48 bombs with 40 in the pool launches 40.
  return count < poolCount ? count : poolCount;
}

ZelkoBombLaunch DrawZelkoBombLaunch(int32_t pattern, bool lowHp, const float bossPos[2], int32_t attack,
                                    NRandom* rng) {
  const ZelkoBombPatternRow& row = GetZelkoBombPattern(pattern);
  ZelkoBombLaunch b = {};
  b.mode = row.mode;
  b.attack = attack;
  b.delay = int32_t(rng->Next() % 80);
  switch (pattern) {
    case ZELKO_BOMBS_LEFT:
    case ZELKO_BOMBS_RIGHT:
      b.origin[0] = pattern == ZELKO_BOMBS_LEFT ? -48.0f : 688.0f;
      // At low HP the bombs cover heights 0 to 447; before that, just the lower half, 224 to 447.
      b.origin[1] = lowHp ? float(rng->Next() % 448) : float(rng->Next() % 224) + 224.0f;
      break;
    case ZELKO_BOMBS_TOP:
      b.origin[0] = float(rng->Next() % 640);
      b.origin[1] = -48.0f;
      break;
    default:
      b.origin[0] = bossPos[0];
      b.origin[1] = bossPos[1];
      break;
  }
  if (b.mode == 0) {
    b.dirOrTarget[0] = row.dir[0];
    b.dirOrTarget[1] = row.dir[1];
    // Starting speed is 2 to 9, and the gain per step 0.005 to 0.25.
    b.speed = float(rng->Next() % 8) + 2.0f;
    b.acceleration = float(double(rng->Next() % 50 + 1) * double(0.005f));
  } else {
    // The target lies 48 to 239 pixels from the origin at a whole-degree angle, and the extra
    // delay makes the wait 16 to 95.
    const float r = float(rng->Next() % 192) + 48.0f;
    const double angle = double(rng->Next() % 360) * kDegToRad;
    b.dirOrTarget[0] = b.origin[0] + r * float(std::cos(angle));
    b.dirOrTarget[1] = b.origin[1] + r * float(std::sin(angle));
    b.wobbleA = uint16_t(rng->Next() % 360);
    b.wobbleB = uint16_t(rng->Next() % 360);
    b.flightFrames = kRingFlightFrames;
    b.flightCounter = 0;
    b.delay += kRingExtraDelay;
  }
  return b;
}

// The side to test follows from the direction, horizontal first: a bomb starting at 688 and flying
// left has entered once x is below 640.
bool ZelkoBombEnteredScreen(const float dir[2], const float pos[2]) {
  if (dir[0] > 0.0f) return pos[0] > 0.0f;
  if (dir[0] < 0.0f) return pos[0] < 640.0f;
  return dir[1] > 0.0f && pos[1] > 0.0f;
}

bool StepZelkoStraightBomb(float pos[2], ZelkoBombLaunch* f, float stageW, float stageH) {
  f->speed += f->acceleration;
  bool spent = false;
  // Passing the top speed ends the bomb, though it still makes this last move at 50.
  if (f->speed > kBombTopSpeed) {
    f->speed = kBombTopSpeed;
    spent = true;
  }
  pos[0] += f->speed * f->dirOrTarget[0];
  pos[1] += f->speed * f->dirOrTarget[1];
  // The 128 margin is wider than the 48 pixels outside at which bombs start, so a new one is not
  // finished at once.
  return spent || pos[0] < -kStageMargin || pos[0] > stageW + kStageMargin || pos[1] < -kStageMargin ||
         pos[1] > stageH + kStageMargin;
}

bool StepZelkoRingBomb(float pos[2], ZelkoBombLaunch* f) {
  f->flightCounter = uint16_t(f->flightCounter + 1);
  // With 15 flight frames, calls 1 to 14 travel and the 15th begins hovering at the target.
  const bool hovering = f->flightCounter >= f->flightFrames;
  float base[2] = {f->dirOrTarget[0], f->dirOrTarget[1]};
  if (!hovering) {
    const float t = float(f->flightCounter) / float(f->flightFrames);
    base[0] = Interpolate(f->origin[0], f->dirOrTarget[0], t, 1);
    base[1] = Interpolate(f->origin[1], f->dirOrTarget[1], t, 1);
  }
  f->wobbleA = TurnWobble(f->wobbleA, 7);
  f->wobbleB = TurnWobble(f->wobbleB, 11);
  // The position is rebuilt from the base point, so the sway of 3 across and 5 down never adds up
  // to drift; steps of 7 and 11 keep the axes out of rhythm.
  pos[0] = float(std::sin(double(f->wobbleA) * kDegToRad) * 3.0 + double(base[0]));
  pos[1] = float(std::cos(double(f->wobbleB) * kDegToRad) * 5.0 + double(base[1]));
  return hovering;
}
