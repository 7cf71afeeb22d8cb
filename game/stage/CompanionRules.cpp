/*
 * Computes where the companion hovers, its speed on one axis, and when it shoots. The box and
 * speed functions keep no state. The shot clock does, and it advances one step per ShouldShoot
 * call.
 */
#include "CompanionRules.h"

#include <algorithm>
#include <cmath>

#include "Base/NRandom.h"
#include "GameBalance.h"

namespace {
const int32_t kFacingHoldFrames = 15;
const int32_t kBurstGapFrames = 10;
const int32_t kBurstLength = 3;
}  // namespace

NT_RectType<float> CompanionFollowBox(float ox, float oy, int32_t w, int32_t h) {
  const float fw = float(w), fh = float(h);
  const float bottom = oy - fh - 16.0f;
  return NT_RectType<float>(ox - 1.8f * fw, bottom - 0.75f * fh, ox + 1.8f * fw, bottom);
}

float ApproachSpeed(float v, float pos, float lo, float hi, float accel, float limit) {
  if (lo < pos && pos < hi) {
    if (v > 0.0f)
      v -= accel;
    else if (v < 0.0f)
      v += accel;
    return std::fabs(v) < 0.1f ? 0.0f : v;
  }
  // A position exactly on an edge counts as outside, so the pull goes on until it is strictly
  // within.
  return (lo + hi) * 0.5f > pos ? std::min(v + accel, limit) : std::max(v - accel, -limit);
}

void CompanionShotClock::ScheduleNextShot(NRandom* rng) {
  shotTimer = burstCount == 0 ? int32_t(rng->Next() % 120u) + 60 : kBurstGapFrames;
}

bool CompanionShotClock::ShouldShoot(int64_t level, NRandom* rng) {
  if (--shotTimer >= 0) return false;
  shotFacingFrames = kFacingHoldFrames;
  // The chance is read at the old count, before it grows or falls to 0.
  const int32_t chance = GetComboChance(ClampPlayerLevel(level), burstCount);
  burstCount = int32_t(rng->Next() % 100u) < chance ? burstCount + 1 : 0;
  if (burstCount >= kBurstLength) burstCount = 0;
  ScheduleNextShot(rng);
  return true;
}
