#pragma once
#include <cstdint>

// The system's own pseudo-random generator: its draws depend only on its state, so a seed reproduces them.
class NRandom {
 public:
  // The shared generator starts at 1.
  NRandom() : mc_state(1) {}
  // A private generator starts at its seed; 0 would be a poor start and stands for 1.
  explicit NRandom(uint32_t seed) : mc_state(seed ? seed : 1) {}
  virtual ~NRandom() {}

  // Advances the state once and returns it: a value in 0 .. 2147483647.
  uint32_t Next() {
    mc_state = (mc_state * 1103515245u + 12345u) >> 1;
    return mc_state;
  }
  uint32_t GetState() const { return mc_state; }
  // The owner reseeds by writing the state as it is (0 included).
  void SetState(uint32_t state) { mc_state = state; }

 private:
  uint32_t mc_state;
};
