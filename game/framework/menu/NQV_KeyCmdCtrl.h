#pragma once
// Detects a secret sequence of virtual buttons pushed one after the other, with no time limit between
// them. A push of any other button starts over.
#include <cstdint>
#include <vector>

#include "DirectX/Input/NdxInput.h"

template <class KeyInfoEnum>
class NQV_KeyCmdCtrl {
 public:
  NQV_KeyCmdCtrl() {}
  NQV_KeyCmdCtrl(const NQV_KeyCmdCtrl&) = delete;
  NQV_KeyCmdCtrl& operator=(const NQV_KeyCmdCtrl&) = delete;
  virtual ~NQV_KeyCmdCtrl() {}

  // False, with no command, for a null input or an empty sequence.
  bool SetCommand(NdxInput* input, const std::vector<KeyInfoEnum>& keys) {
    Reset();
    if (!input || keys.empty()) return false;
    mc_input = input;
    mc_sequence = keys;
    return true;
  }

  // One frame; true in the frame the last key of the sequence is pushed.
  bool Check() {
    if (!mc_input || mc_sequence.empty()) return false;
    const int32_t count = mc_input->GetButtonCount();
    bool anyPushed = false;
    bool expectedPushed = false;
    for (int32_t id = 0; id < count; ++id) {
      const NdxiVirtualButtonType* button = mc_input->GetButtonState(id);
      if (!button || !button->pushed) continue;
      anyPushed = true;
      if (id == static_cast<int32_t>(mc_sequence[mc_progress])) expectedPushed = true;
    }
    if (!anyPushed) return false;
    if (!expectedPushed) {
      mc_progress = 0;
      return false;
    }
    if (++mc_progress < static_cast<int32_t>(mc_sequence.size())) return false;
    mc_progress = 0;
    return true;
  }

  void Reset() {
    mc_input = nullptr;
    mc_progress = 0;
    mc_sequence.clear();
  }

  int32_t GetProgress() const { return mc_progress; }

 private:
  NdxInput* mc_input = nullptr;
  std::vector<KeyInfoEnum> mc_sequence;
  int32_t mc_progress = 0;
};
