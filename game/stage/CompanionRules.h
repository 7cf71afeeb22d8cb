#pragma once
// The companion's arithmetic: the box above the player it keeps to, its speed toward that box, and when it
// shoots. Windows-free.
#include <cstdint>

#include "Util/NGeometry.h"

class NRandom;

// The box the companion keeps to, over a player standing at (ox, oy) with a hit box of w x h: 1.8 widths
// to either side, from 16 pixels above the head up by three quarters of the height (y grows downward).
NT_RectType<float> CompanionFollowBox(float ox, float oy, int32_t w, int32_t h);

// One axis of the speed: inside lo..hi it slows by accel and stops below 0.1; outside it speeds toward
// the middle, up to limit.
float ApproachSpeed(float v, float pos, float lo, float hi, float accel, float limit);

// The shot decision: a timer to the next decision, the place in the current burst and how long the facing
// chosen at a decision holds.
struct CompanionShotClock {
  int32_t shotTimer = 0;
  int32_t burstCount = 0;  // shots of the burst so far, 0..2
  int32_t shotFacingFrames = 0;

  // Starting a burst waits 60 to 179 frames (one draw); within one, 10.
  void ScheduleNextShot(NRandom* rng);
  // Counts the timer down; when it runs below 0 a shot is due: the facing holds for 15 frames, the burst
  // goes on with the level's chance (one draw) and the next decision is scheduled.
  bool ShouldShoot(int64_t level, NRandom* rng);
};
