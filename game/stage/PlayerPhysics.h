#pragma once
// The player's run, jump, hover and dash arithmetic, one frame at a time. Windows-free: the player object
// feeds it the key states and the ground contact, then moves by the answer through the tile sweep.
#include <cstdint>

struct PlayerKeys {
  bool leftHeld, leftPushed;
  bool rightHeld, rightPushed;
  bool jumpHeld, jumpPushed;
};

// The three abilities of the progress block: hovering, dash, second jump.
struct PlayerAbilities {
  bool hover, dash, airJump;
};

struct PlayerMotion {
  float vx = 0.0f, vy = 0.0f;
  int32_t jumpFrames = 0;  // thrust frames given so far; kJumpThrustFrames: no thrust possible
  uint8_t airJumpUsed = 0;
  int32_t leftTapFrames = 0, rightTapFrames = 0;  // double-tap timers of the dash; -1 dashing that way
};

enum { kJumpThrustFrames = 10, kDashTapFrames = 8, kFootstepCycle = 32 };

// Gravity (hover while falling with jump held), the jump thrust and the second jump. Answers whether a
// jump starts (its sound plays).
bool StepPlayerVertical(PlayerMotion* m, const PlayerKeys& keys, const PlayerAbilities& abilities, bool onGround);
// Running, braking and the dash's double tap; a confused player runs the other way. Answers whether the
// frame is a dash.
bool StepPlayerHorizontal(PlayerMotion* m, const PlayerKeys& keys, const PlayerAbilities& abilities, bool onGround,
                          bool confused);
// The horizontal move asked of the sweep: half speed while confused.
float PlayerMoveX(const PlayerMotion& m, bool confused);
// A dash that a wall stopped (the clipped move under 0.001) ends with both tap timers; answers whether
// the frame still counts as a dash.
bool EndDashAtWall(PlayerMotion* m, const PlayerAbilities& abilities, bool dashing, float clippedX);
// One frame of the running footstep cycle; true with the pitch when a step sounds.
bool StepFootstep(int32_t* counter, bool dashing, float* pitch);
