/*
 * Turns key states into the player's speed and decides jumps, dashes and footsteps. PlayerMotion
 * carries the state from frame to frame: jumpFrames governs thrust, hover and second jump, the tap
 * timers govern the dash. Negative vy is upwards. EndDashAtWall needs the move as the sweep
 * clipped it, so it comes after StepPlayerHorizontal and PlayerMoveX.
 */
#include "PlayerPhysics.h"

#include <algorithm>

namespace {
const float kGravity = 0.3f;
const float kHoverGravity = 0.08f;
const float kFallLimit = 7.0f;
const float kJumpThrust = 0.955f;
const float kRunAccel = 0.1f;
const float kRunLimit = 3.0f;
const float kDashAccel = 0.15f;
const float kDashLimit = 5.0f;
const float kBrake = 0.3f;

void CountDown(int32_t* timer) { *timer = std::max(*timer - 1, 0); }

// A press on the ground within the tap window of the last release dashes; any other press starts it.
bool Tap(int32_t* timer, bool onGround, bool pushed) {
  // A first press sets 8, which holds while the key is down and drops by one per frame once it is
  // up. A second press with, say, 3 left sets -1, the dash; CountDown turns that into 0 as soon as
  // the key is let go.
  if (onGround && pushed) *timer = *timer != 0 ? -1 : kDashTapFrames;
  return *timer < 0;
}
}  // namespace

bool StepPlayerVertical(PlayerMotion* m, const PlayerKeys& keys, const PlayerAbilities& abilities, bool onGround) {
  if (onGround) {
    m->vy = 0.0f;
    // The counters reset here only once the key is up, so after a full thrust a key still held on
    // landing gives no new jump.
    if (!keys.jumpHeld) {
      m->airJumpUsed = 0;
      m->jumpFrames = 0;
    }
  } else {
    const bool hovering = abilities.hover && m->jumpFrames == kJumpThrustFrames && m->vy > 0.0f && keys.jumpHeld;
    m->vy = std::min(m->vy + (hovering ? kHoverGravity : kGravity), kFallLimit);
  }

  bool sound = false;
  if (keys.jumpHeld) {
    // Holding the key from before does not jump: only the frame of the press starts a thrust.
    bool allowed = true;
    if (m->jumpFrames == 0) {
      if (keys.jumpPushed)
        sound = true;
      else
        allowed = false;
    }
    // The second jump restarts the thrust: with vy and jumpFrames at 0, the block below gives its
    // first push in this same frame.
    if (abilities.airJump && m->airJumpUsed == 0 && m->jumpFrames == kJumpThrustFrames && keys.jumpPushed) {
      sound = true;
      m->vy = 0.0f;
      m->jumpFrames = 0;
      m->airJumpUsed = 1;
    }
    // In a full jump the first frame gives vy -0.955 and each later one a net -0.655 (0.3 gravity,
    // then the thrust), so ten frames reach -6.85.
    if (allowed && m->jumpFrames < kJumpThrustFrames && m->vy <= 0.0f) {
      m->vy -= kJumpThrust;
      m->jumpFrames += 1;
    }
  } else {
    // Letting go in the air uses up the thrust, so pressing again cannot resume it. The full count
    // is also what hover and the second jump wait for.
    m->jumpFrames = kJumpThrustFrames;
    if (onGround) {
      m->airJumpUsed = 0;
      m->jumpFrames = 0;
      m->vy = 0.0f;
    }
  }
  return sound;
}

bool StepPlayerHorizontal(PlayerMotion* m, const PlayerKeys& keys, const PlayerAbilities& abilities, bool onGround,
                          bool confused) {
  float accel = kRunAccel, limit = kRunLimit;
  bool dashing = false, moveLeft = false, moveRight = false;
  if (!keys.leftHeld && !keys.rightHeld) {
    if (onGround) m->vx = m->vx > 0.0f ? std::max(m->vx - kBrake, 0.0f) : std::min(m->vx + kBrake, 0.0f);
    if (abilities.dash) {
      CountDown(&m->leftTapFrames);
      CountDown(&m->rightTapFrames);
    }
    return false;
  }
  if (keys.leftHeld) {
    if (abilities.dash) {
      m->rightTapFrames = 0;
      if (Tap(&m->leftTapFrames, onGround, keys.leftPushed)) {
        dashing = true;
        accel = kDashAccel;
        limit = kDashLimit;
      }
    }
    (confused ? moveRight : moveLeft) = true;
  } else if (abilities.dash) {
    CountDown(&m->leftTapFrames);
  }
  if (keys.rightHeld) {
    if (abilities.dash) {
      m->leftTapFrames = 0;
      if (Tap(&m->rightTapFrames, onGround, keys.rightPushed)) {
        dashing = true;
        accel = kDashAccel;
        limit = kDashLimit;
      }
    }
    (confused ? moveLeft : moveRight) = true;
  } else if (abilities.dash) {
    CountDown(&m->rightTapFrames);
  }
  // Left wins when both keys are held. Running right at 3.0, a left press on the ground gives 3.0
  // - 0.1 - 0.3 = 2.6 in one frame.
  if (moveLeft) {
    m->vx -= accel;
    if (onGround && m->vx > 0.0f) m->vx -= kBrake;  // turning
    m->vx = std::max(m->vx, -limit);
  } else if (moveRight) {
    m->vx += accel;
    if (onGround && m->vx < 0.0f) m->vx += kBrake;
    m->vx = std::min(m->vx, limit);
  }
  return dashing;
}

float PlayerMoveX(const PlayerMotion& m, bool confused) { return confused ? m.vx * 0.5f : m.vx; }

bool EndDashAtWall(PlayerMotion* m, const PlayerAbilities& abilities, bool dashing, float clippedX) {
  if (!abilities.dash || !dashing || !(clippedX < 0.001f && clippedX > -0.001f)) return dashing;
  m->leftTapFrames = m->rightTapFrames = 0;
  return false;
}

// Running steps sound at counts 0 and 15, a dash's at 0, 7, 15 and 23, the pitch alternating
// between 1.0 and 0.75. The mask wraps 31 to 0 and relies on kFootstepCycle being a power of two.
bool StepFootstep(int32_t* counter, bool dashing, float* pitch) {
  const int32_t c = *counter;
  bool step = true;
  if (c == 0 || (dashing && c == 15))
    *pitch = 1.0f;
  else if (dashing ? (c == 7 || c == 23) : c == 15)
    *pitch = 0.75f;
  else
    step = false;
  *counter = (c + 1) & (kFootstepCycle - 1);
  return step;
}
