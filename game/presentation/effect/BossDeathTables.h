#pragma once
// The choreography of a boss's death: the ten tracks of the boss-death effect and the layout of the
// explosion chain. Windows-free.
#include <cstdint>

#include "EffectTween.h"

struct BossDieTrack {
  float begin[kTweenChannels];
  float end[kTweenChannels];
  const char* imageSet;
  float originX, originY;
  float depthDrift;
  int32_t delay, duration;
  const char* soundName;  // empty for none
  float pitch;
  uint8_t animated;
  uint8_t followsScroll;  // clear: the position is a fixed point of the screen in sprite space
};

enum { kBossDieTrackCount = 10 };
const BossDieTrack& GetBossDieTrack(int32_t k);  // k taken mod the count

// The explosion chain: one blast per five frames, each five frames after the one before.
int32_t BombBlastCount(int32_t frames);
int32_t BombBlastDelay(int32_t firstDelay, int32_t i);
// A point within the spread around c (spread/2 - draw mod spread); one draw.
float BombScatter(float c, int32_t spread, uint32_t draw);
// The pitch of a blast's sound from one draw: 1.41 to 1.60.
float BombPitch(uint32_t draw);
