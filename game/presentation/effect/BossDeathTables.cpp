/*
 * Holds the boss death as a fixed table of tracks, each with its two end states, picture, timing
 * and sound, plus small pure functions that lay out the explosion chain. Random draws are passed
 * in, so the same arguments give the same results.
 */
#include "BossDeathTables.h"

namespace {
// Rows: scale and colour from begin to end; positions and angles stand still.
#define TRACK(x, y, s0, s1, r0, g0, b0, r1, g1, b1)                          \
  {x, y, s0, s0, r0, g0, b0, 1.0f, 0.0f}, { x, y, s1, s1, r1, g1, b1, 1.0f, 0.0f }
// Expands to two rows, begin then end, which fill both arrays of a track. Only the grey level
// changes, from r0 to r1; alpha stays 1.
#define WHITE_SCREEN(r0, r1)                                                                  \
  {320.0f, 240.0f, 20.0f, 15.0f, r0, r0, r0, 1.0f, 0.0f}, {                                    \
    320.0f, 240.0f, 20.0f, 15.0f, r1, r1, r1, 1.0f, 0.0f                                       \
  }
const float k96 = 96.0f / 255.0f, k128 = 128.0f / 255.0f, k64 = 64.0f / 255.0f;

// The long rise to white has delay 30 and duration 120, a sum of 150, and the fade from white has
// delay 149, so the two meet without a gap. That fade also has the largest sum, 149 + 180 = 329.
const BossDieTrack kTracks[kBossDieTrackCount] = {
    {TRACK(0, 0, 8.0f, 0.0f, 1, 0, 0, 1, k96, k96), "COMM_EFF_CIRCLE_01", 128, 128, 0.001f, 0, 15, "SE_OPENCAPSULE", 1.8f, 0, 1},
    {WHITE_SCREEN(1.0f, 0.0f), "COMM_WHITE", 16, 16, -0.001f, 15, 8, "SE_BEAM", 1.2f, 0, 0},
    {TRACK(0, 0, 8.0f, 0.0f, 1, k128, k128, 1, 1, 1), "COMM_EFF_CIRCLE_01", 128, 128, 0.001f, 15, 15, "SE_OPENCAPSULE", 1.8f, 0, 1},
    {WHITE_SCREEN(1.0f, 0.0f), "COMM_WHITE", 16, 16, -0.001f, 30, 8, "SE_BEAM", 1.2f, 0, 0},
    {WHITE_SCREEN(0.0f, 1.0f), "COMM_WHITE", 16, 16, -0.001f, 30, 120, "SE_BEAM", 0.3f, 0, 0},
    {WHITE_SCREEN(1.0f, 0.0f), "COMM_WHITE", 16, 16, -0.001f, 149, 180, "", 1.0f, 0, 0},
    {TRACK(0, 0, 0.0f, 4.0f, 1, 1, 1, 0, 0, 0), "COMM_EFF_FLASH_01", 128, 128, -0.001f, 40, 60, "SE_FLAME", 0.3f, 0, 1},
    {TRACK(0, 0, 0.0f, 8.0f, 1, k128, k128, 1, 1, 1), "COMM_EFF_CIRCLE_01", 128, 128, -0.001f, 42, 60, "SE_OPENDOOR", 0.2f, 0, 1},
    {TRACK(0, 0, 0.0f, 8.0f, 1, k96, k96, 1, 1, 1), "COMM_EFF_CIRCLE_01", 128, 128, -0.001f, 52, 35, "", 1.0f, 0, 1},
    {TRACK(0, 0, 0.0f, 8.0f, 1, k64, k64, 1, 1, 1), "COMM_EFF_CIRCLE_01", 128, 128, -0.001f, 62, 20, "", 1.0f, 0, 1},
};
#undef TRACK
#undef WHITE_SCREEN
}  // namespace

const BossDieTrack& GetBossDieTrack(int32_t k) {
  // The remainder of a negative k is negative in C++, hence the second step: -1 gives -1, then 9.
  return kTracks[((k % kBossDieTrackCount) + kBossDieTrackCount) % kBossDieTrackCount];
}

// A rest below five frames adds no blast: 29 frames give 5.
int32_t BombBlastCount(int32_t frames) { return frames > 0 ? frames / 5 : 0; }
int32_t BombBlastDelay(int32_t firstDelay, int32_t i) { return firstDelay + 5 * i; }

float BombScatter(float c, int32_t spread, uint32_t draw) {
  // Also keeps the modulo below from dividing by zero.
  if (spread <= 0) return c;
  // A spread of 10 gives +5 down to -4. The remainder is made signed first, or the subtraction
  // would wrap.
  return c + float((spread / 2) - int32_t(draw % uint32_t(spread)));
}

float BombPitch(uint32_t draw) { return 1.5f + float(10 - int32_t(draw % 20)) / 100.0f; }
