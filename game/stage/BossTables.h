#pragma once
// The bosses' fixed values and small decisions: the row of each boss kind, the glide points, the entrance
// steps, Pemsa's hover, orbit and beam speed, Tovel's wait and reach, Ardun's wait and the choice between
// its leap and its charge. Windows-free.
#include <cstdint>

class NRandom;

struct BossRow {
  int32_t kind;
  const char* bank;       // image set and animation bank of the body
  const char* talkImage;  // the entrance's speech bubble
  int32_t soundSlots;
  const char* sound2;     // slot 2: the boss's own attack sound
  const char* sound3;     // slot 3, null when none
  float hpBarOffset;
  int32_t dyingAnimation;
  int32_t explosionSpread;
};
// The row of a boss kind; null for any other kind.
const BossRow* GetBossRow(int32_t kind);
bool IsBossKind(int32_t kind);

// Where a boss's speech bubble sits from its body, and its depth.
const float kBossTalkOffset[2] = {-16.0f, -48.0f};
const float kBossTalkDepth = 400.0f;

// The entrance: step 0 restarts the bubble, 1 plays it until it ends, 2 stands 31 frames, 3 is over. A boss
// without a bubble goes from step 0 straight to the standing.
enum BossIntroBubble { BOSS_BUBBLE_NONE, BOSS_BUBBLE_RESTART, BOSS_BUBBLE_PLAY };
// What the bubble does in this frame of the entrance.
BossIntroBubble GetBossIntroBubble(int32_t step, bool hasBubble);
// Advances the entrance by one frame; bubbleEnded is the bubble's Play answering false this frame. Answers
// whether the entrance still runs.
bool StepBossIntro(int32_t* step, int32_t* counter, bool hasBubble, bool bubbleEnded);

// A glide target: the point with x, then y, moved by 16 - (draw mod 32).
void DrawGlideTarget(float out[2], const float point[2], NRandom* rng);

// Pemsa.
enum { kPemsaMovePointCount = 6 };
const float* GetPemsaMovePoint(int32_t i);  // i taken mod the count
// One hover frame: a changed HP shortens the wait by 20 once; answers true when the wait is over.
bool StepPemsaHover(int32_t* idleWait, int32_t* hpSnapshot, int32_t hp);
// The orbit's growth: the radius to at most 32, the angle by 3 degrees, reduced only above 360.
void StepPemsaOrbit(float* radius, float* angleDeg);
// The boss's place on its orbit around the centre.
void PemsaOrbitPos(float out[2], const float centre[2], float radius, float angleDeg);
// The beam's speed: accelerated, held at 50; true once it reached the cap.
bool StepBeamSpeed(float* speed, float acceleration);
// Outside the map's extent plus 128 pixels.
bool IsBeamOutside(const float pos[2], float mapW, float mapH);
// The sweep requests a beam on counts 0, 12, ..., 96.
bool IsPemsaBeamFrame(int32_t counter);
enum { kPemsaSweepFrames = 100 };

// Tovel.
enum { kTovelMovePointCount = 9 };
const float* GetTovelMovePoint(int32_t i);  // i taken mod the count
// The player within 96 pixels (squared distance below 9216).
bool IsTovelPlayerNear(const float boss[2], const float player[2]);

// Ardun.
const float kArdunFloorY = 364.0f;
// The attack that follows a wait: a leap towards the player when the player stands on the screen-centre side
// of the boss (or level with it), else a charge to the wall on the player's side.
struct ArdunPlan {
  bool leap;
  uint8_t side;     // 1: to the left (sprite mirrored)
  float wallX;      // where the attack ends
  float approachX;  // leap only: beside the player
};
ArdunPlan PlanArdunLeap(float x, float playerX, int32_t hitW);
ArdunPlan PlanArdunCharge(float x, float playerX, int32_t hitW);
