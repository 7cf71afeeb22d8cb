#pragma once
#include <cstdint>

// Timing arithmetic of the fixed-rate frame loop over a 32-bit timer that wraps. Readings are compared by
// their signed distance, so a wrap of the timer between two readings neither stalls the loop nor bursts it.
class NFrameClock {
 public:
  // "reading has reached target": true when target is at most half the timer's range behind reading.
  static bool Reached(uint32_t reading, uint32_t target) {
    return static_cast<int32_t>(reading - target) >= 0;
  }
  static bool Passed(uint32_t reading, uint32_t target) {
    return static_cast<int32_t>(reading - target) > 0;
  }

  void SetTicksPerFrame(float ticks) {
    mc_ticksPerFrame = ticks;
    mc_accumulator = 0.0f;
  }
  float TicksPerFrame() const { return mc_ticksPerFrame; }

  // Restarts the timing at reading: the current slot and the statistics second start there.
  void Resync(uint32_t reading) {
    mc_nextFrameTime = reading;
    mc_nextSecond = reading;
  }

  // Opens the next frame slot; the fractional tick part carries over, so the average slot is exact.
  uint32_t AdvanceSlot() {
    const float whole = static_cast<float>(static_cast<int32_t>(mc_accumulator));
    mc_accumulator = (mc_accumulator - whole) + mc_ticksPerFrame;
    const uint32_t slot = static_cast<uint32_t>(static_cast<int32_t>(mc_accumulator));
    mc_nextFrameTime += slot;
    return slot;
  }

  uint32_t NextFrameTime() const { return mc_nextFrameTime; }
  void SetNextFrameTime(uint32_t t) { mc_nextFrameTime = t; }
  uint32_t NextSecond() const { return mc_nextSecond; }
  void AdvanceSecond(uint32_t ticksPerSecond) { mc_nextSecond += ticksPerSecond; }

 private:
  float mc_ticksPerFrame = 0.0f;
  float mc_accumulator = 0.0f;
  uint32_t mc_nextFrameTime = 0;
  uint32_t mc_nextSecond = 0;
};

// Frame-skip decision of the asynchronous mode: of consecutive late frames, only every skipLimit-th is
// drawn. A limit below 1 (only possible from a hand-edited settings file) draws every frame.
class NFrameSkipper {
 public:
  bool DrawLateFrame(uint32_t skipLimit) {
    if (skipLimit < 1) return true;
    mc_counter = (mc_counter + 1) % skipLimit;
    return mc_counter == 0;
  }

 private:
  uint32_t mc_counter = 0;
};
