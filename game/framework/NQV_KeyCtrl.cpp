/*
 * Binds the configured codes to virtual buttons and builds a table of pointers to button states.
 * ApplyKeyConfig has to run before an Init with an input layer, because Init fails on the first id
 * that has no button record.
 */
#include "NQV_KeyCtrl.h"

#include <new>

#include "DirectX/Input/NdxInput.h"
#include "NQV_IptCfgCtrl.h"

namespace {
void prvBindSet(NdxInput* input, const KeyConfigBindingSet* set, const int32_t* ids, int32_t idCount) {
  if (!set) return;
  // The smaller count wins: a set of 8 entries with 6 ids binds entries 0-5.
  for (int32_t k = 0; k < set->count && k < idCount; ++k) {
    input->AddBinding(ids[k], static_cast<uint32_t>(set->pairs[k].keyboard));
    input->AddBinding(ids[k], static_cast<uint32_t>(set->pairs[k].controller));
  }
}
}  // namespace

void ApplyKeyConfig(NQV_IptCfgCtrl* ctrl, NdxInput* input) {
  if (!ctrl || !input) return;
  static const int32_t kSystemKeyIds[] = {0, 1, 2, 3, 4, 5};
  prvBindSet(input, ctrl->GetBindingSet(0), kSystemKeyIds, 6);
  prvBindSet(input, ctrl->GetBindingSet(1), kActionKeyIds, 11);
}

bool NQV_KeyCtrl::Init(int count, NdxInput* input) {
  Release();
  if (count < 1) return false;
  // The trailing parentheses null every slot, so Release can run on a table that is only partly
  // filled.
  mc_slots = new (std::nothrow) NdxiVirtualButtonType*[static_cast<size_t>(count)]();
  if (!mc_slots) return false;
  mc_count = count;
  // Count and ownership are set before the loop because Release reads both when a slot fails.
  mc_bound = input ? 1 : 0;
  for (int i = 0; i < count; ++i) {
    mc_slots[i] = input ? input->GetButtonState(i) : new (std::nothrow) NdxiVirtualButtonType();
    if (!mc_slots[i]) {
      Release();
      return false;
    }
  }
  return true;
}

void NQV_KeyCtrl::Release() {
  if (mc_slots) {
    // Records taken from the input layer are only borrowed; just the pointer array is freed then.
    if (!mc_bound) {
      for (int i = 0; i < mc_count; ++i) delete mc_slots[i];
    }
    delete[] mc_slots;
  }
  mc_slots = nullptr;
  mc_count = 0;
  mc_bound = 0;
}

NdxiVirtualButtonType* NQV_KeyCtrl::GetSlot(int index) const {
  return mc_slots && index >= 0 && index < mc_count ? mc_slots[index] : nullptr;
}
