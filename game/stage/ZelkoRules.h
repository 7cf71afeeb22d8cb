#pragma once
// Boss Zelko's tables and decisions: its states, where it flies, when it pauses or heals, which volley it
// throws; and its flying bombs' volleys, launch draws and flight steps. Windows-free. Every draw is made
// on the generator handed in, in the order the play (and a demo's replay) depends on.
#include <cstdint>

class NRandom;

enum ZelkoState {
  ZELKO_WAIT = 0,
  ZELKO_ARC_SIDE = 1,
  ZELKO_ARC_PLAYER = 2,  // through the player's height
  ZELKO_ARC_CENTRE = 3,  // always followed by the centre volley
  ZELKO_SWOOP = 4,
  ZELKO_CENTRE_VOLLEY = 5,
  ZELKO_SIDE_VOLLEY = 6,
  ZELKO_HEAL = 7
};

// Volleys: 0 from the left edge, 1 from the right edge, 2 from the top, 3 a ring around the boss.
enum ZelkoBombPattern { ZELKO_BOMBS_LEFT = 0, ZELKO_BOMBS_RIGHT = 1, ZELKO_BOMBS_TOP = 2, ZELKO_BOMBS_RING = 3 };

// trunc(maxHp x c), with c widened from single precision.
int32_t ZelkoHpThreshold(int32_t maxHp, float c);
// A volley chosen below 30 % is a low-HP one.
bool ZelkoIsLowHp(int32_t hp, int32_t maxHp);
// At most two heals, each only below 40 %.
bool ZelkoMayHeal(int32_t hp, int32_t maxHp, int32_t healCount);
// 28 % of the maximum plus a draw below 18 % of it.
int32_t DrawZelkoHealAmount(int32_t maxHp, NRandom* rng);

// A wait frame's decision: another pause (pauseFrames 30-44) or the state to enter.
struct ZelkoWaitChoice {
  bool pause;
  int32_t pauseFrames;
  int32_t nextState;
};
// Pauses while the budget lasts, on an even draw, unless the boss lost more than 3000 HP since the wait
// began; else heals when allowed, else draws the attack.
ZelkoWaitChoice DecideZelkoWait(int32_t idleBudget, int32_t hpAtWaitStart, int32_t hp, int32_t maxHp,
                                int32_t healCount, NRandom* rng);

int32_t DrawZelkoCentrePattern(NRandom* rng);
int32_t DrawZelkoSidePattern(NRandom* rng);

// A curved flight through apex from `from` to `to`.
struct ZelkoFlight {
  float from[2];
  float apex[2];
  float to[2];
  int32_t frames;
};
// The flight an arc state (1-3) starts from pos; playerY is the height state 2 flies through.
ZelkoFlight PlanZelkoArc(int32_t state, const float pos[2], float playerY, NRandom* rng);
// Where an arc is on its frame counter (1 .. frames - 1): x eased out, y on the parabola through the
// three points; where no parabola can be solved, y eases along with x in a straight line.
void ZelkoArcPoint(float out[2], const ZelkoFlight& flight, int32_t counter);
// The swoop's far side: x beyond the middle goes to the left edge, else to the right.
float ZelkoSwoopFarX(float x);

// A bomb's flight as the launch hands it over. Straight bombs (mode 0) use dir, speed and acceleration;
// ring bombs (mode 1) fly to target in flightFrames, then hover with the two wobble angles (degrees).
struct ZelkoBombLaunch {
  int32_t mode;
  float origin[2];
  int32_t delay;
  int32_t attack;
  float dirOrTarget[2];
  float speed;
  float acceleration;
  uint16_t wobbleA, wobbleB;
  uint16_t flightFrames, flightCounter;
};

struct ZelkoBombPatternRow {
  int32_t mode;
  int32_t count;
  int32_t lowHpCount;
  float dir[2];
};
const ZelkoBombPatternRow& GetZelkoBombPattern(int32_t pattern);  // out of range: pattern 0
// Bombs a volley launches from a pool of poolCount idle ones.
int32_t ZelkoVolleySize(int32_t pattern, bool lowHp, int32_t poolCount);
// One bomb of a volley: delay, origin, then the flight's draws.
ZelkoBombLaunch DrawZelkoBombLaunch(int32_t pattern, bool lowHp, const float bossPos[2], int32_t attack, NRandom* rng);

// Whether a straight bomb at pos (before its move) has entered the screen along its direction.
bool ZelkoBombEnteredScreen(const float dir[2], const float pos[2]);
// One frame of a straight flight: speeds up and moves; true when the bomb is spent (its speed passed the
// cap, or it left the stageW x stageH stage by more than 128 pixels).
bool StepZelkoStraightBomb(float pos[2], ZelkoBombLaunch* flight, float stageW, float stageH);
// One frame of a ring flight: eased out to the target, then hovering there with a wobble; true while it
// hovers.
bool StepZelkoRingBomb(float pos[2], ZelkoBombLaunch* flight);
