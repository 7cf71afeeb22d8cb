#pragma once
// The configured bindings on the input layer, and the table of key states the game reads.
#include <cstdint>

class NdxInput;
class NQV_IptCfgCtrl;
struct NdxiVirtualButtonType;

// Binds set 0 (system) to key ids 0-5 and set 1 (action) to the ids of kActionKeyIds, the keyboard code
// and the controller code of each entry on one virtual button. Entries past a set's count or past its
// group's ids are not bound.
void ApplyKeyConfig(NQV_IptCfgCtrl* ctrl, NdxInput* input);

class NQV_KeyCtrl {
 public:
  NQV_KeyCtrl() {}
  virtual ~NQV_KeyCtrl() { Release(); }
  NQV_KeyCtrl(const NQV_KeyCtrl&) = delete;
  NQV_KeyCtrl& operator=(const NQV_KeyCtrl&) = delete;

  // count slots: with an input layer, its button records of ids 0 to count-1 (every id must be bound);
  // without one, zeroed records of its own. False for a count below 1 or a missing binding.
  bool Init(int count, NdxInput* input);
  void Release();

  NdxiVirtualButtonType* GetSlot(int index) const;
  int GetCount() const { return mc_count; }

 private:
  NdxiVirtualButtonType** mc_slots = nullptr;
  int32_t mc_count = 0;
  uint8_t mc_bound = 0;
};
