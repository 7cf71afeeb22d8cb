#pragma once
// The exit door's and washtub's arithmetic and the clear dance's moves. Windows-free: the door, the player
// and the sample-data check share them.
#include <cstdint>
#include <vector>

// Where the door's three sprites stand: the door and its sign parts at the door's sprite position (the
// parts 96 pixels up), the washtub at rest 109 pixels up; each sprite's pivot inside its cell.
struct DoorSpriteLayout {
  float partsLift;
  float tubLift;
  float doorOrigin[2];
  float partsOrigin[2];
  float tubOrigin[2];
};
extern const DoorSpriteLayout kDoorLayout;

// Washtub states.
enum : int32_t { TUB_HANGING = 0, TUB_FALLING = 1, TUB_RETRACT = 10, TUB_RETRACTING = 11 };
enum : int32_t { kTubHangFrames = 60, kMachineTick = 120 };

struct WashtubMotion {
  float offsetY = 0.0f;  // below the rest point is negative (world-sprite space, y up)
  float speed = 0.0f;
  int32_t state = TUB_HANGING;
  int32_t counter = 0;
};
// One frame of an active washtub while it hangs or falls: it hangs 61 frames, then falls with gravity 0.3.
void StepWashtub(WashtubMotion* m);
// A washtub that fell this far below its rest point has missed the player: the door state takes it back
// rather than wait on it for ever.
bool IsWashtubOutOfReach(const WashtubMotion& m);

// The clear dance: a positive entry is a body animation, v <= 0 the move of dance mark -v.
enum : int32_t { kDanceSteps = 9 };
extern const int8_t kDanceStepTable[kDanceSteps];
// The body animation of dance step `step` with the entered marks' icons; -1 for an empty move (a mark
// that is not a direction, or one the list does not hold).
int32_t GetDanceMove(int32_t step, const std::vector<int32_t>& icons);

