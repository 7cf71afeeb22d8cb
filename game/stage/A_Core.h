#pragma once
// An actor that owns positional sound-effect voices, addressed by slot.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"
#include "DirectX/Sound/NdxSoundMemory.h"

class A_Core : public A_Interface {
 public:
  A_Core() : mc_seSlots(nullptr), mc_seSlotCount(0) {}
  A_Core(const A_Core&) = delete;
  A_Core& operator=(const A_Core&) = delete;
  ~A_Core() override;
  virtual void Release();

  // Drops the old voices, then makes count empty slots.
  void CreateSeSlots(int32_t count);
  // A 3D voice of the named sound in the current resource group; -1 in the slot when none could be made.
  void LoadSe(int32_t slot, const char* name);
  // Restarts the slot's voice once; pitch other than exactly 1.0 sets its frequency ratio.
  void PlaySe(int32_t slot, float pitch);
  // Releases every voice and the slot array; the slot count stays as it was.
  void ReleaseSeSlots();
  // Places every voice at the sprite, (sx, -sy, 0).
  void SetSePosByLSprite(NLSPRITEID sprite);
  void SetSePosByTLSprite(NTLSPRITEID sprite);

  // The slot's voice; -1 when the slots are gone or slot lies outside them.
  NMEMSNDID GetSeVoice(int32_t slot) const;

 protected:
  NMEMSNDID* mc_seSlots;
  int32_t mc_seSlotCount;

 private:
  bool prvHasSlot(int32_t slot) const;
  void prvPlaceVoices(float sx, float sy);
};
