#pragma once
#include <cstdint>

// Timing of the fixed-rate frame loop over a 32-bit timer that wraps. Every reading is laid onto a 64-bit
// time line by its distance from the previous reading, so the loop compares plain numbers: a wrap of the
// timer neither stalls nor bursts it, whatever the timer reads at the start or after a long pause. A gap of
// more than half the timer's range between two readings counts as no time at all, so it costs at most the
// rest of one frame slot.
class NFrameClock {
 public:
  void SetTicksPerFrame(float ticks) {
    mc_ticksPerFrame = ticks;
    mc_accumulator = 0.0f;
  }
  float TicksPerFrame() const { return mc_ticksPerFrame; }

  // The next frame restarts the timing: its slot and the statistics second start at its own reading.
  // Set at first.
  void RequestResync() { mc_resync = true; }

  // The current slot has ended; before the first frame, at once whatever the timer reads.
  bool FrameDue(uint32_t reading) { return prvTime(reading) >= mc_nextFrameTime; }

  // The once-a-second statistics call is due; the statistics second moves on by ticksPerSecond.
  bool SecondDue(uint32_t reading, uint32_t ticksPerSecond) {
    if (prvTime(reading) <= mc_nextSecond) return false;
    mc_nextSecond += ticksPerSecond;
    return true;
  }

  // Starts a frame at reading: restarts the timing when asked, then opens the frame's slot; the fractional
  // tick part carries over, so the average slot is exact. True when the timing restarted.
  bool StartFrame(uint32_t reading) {
    const uint64_t now = prvTime(reading);
    const bool restarted = mc_resync;
    if (mc_resync) {
      mc_nextFrameTime = now;
      mc_nextSecond = now;
      mc_resync = false;
    }
    const float whole = static_cast<float>(static_cast<int32_t>(mc_accumulator));
    mc_accumulator = (mc_accumulator - whole) + mc_ticksPerFrame;
    mc_nextFrameTime += static_cast<uint32_t>(static_cast<int32_t>(mc_accumulator));
    return restarted;
  }

  // The current slot has ended by reading.
  bool IsLate(uint32_t reading) { return prvTime(reading) >= mc_nextFrameTime; }
  // The next slot ends at reading: the loop gives up the lost time instead of catching up.
  void GiveUpLostTime(uint32_t reading) { mc_nextFrameTime = prvTime(reading); }

 private:
  uint64_t prvTime(uint32_t reading) {
    if (!mc_started) {
      mc_started = true;
      mc_time = reading;
      mc_nextFrameTime = mc_time;
      mc_nextSecond = mc_time;
    } else {
      const int32_t step = static_cast<int32_t>(reading - mc_lastReading);
      if (step > 0) mc_time += static_cast<uint32_t>(step);
    }
    mc_lastReading = reading;
    return mc_time;
  }

  float mc_ticksPerFrame = 0.0f;
  float mc_accumulator = 0.0f;
  bool mc_resync = true;
  bool mc_started = false;
  uint32_t mc_lastReading = 0;
  uint64_t mc_time = 0;
  uint64_t mc_nextFrameTime = 0;
  uint64_t mc_nextSecond = 0;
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
