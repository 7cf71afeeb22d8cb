#pragma once
// The common form of the HUD's collection panels (dance marks, HP/SP-up pick-ups, friends): per slot a
// translucent placeholder and an icon that waits hidden over it, pops in once its thing is collected and
// then hides the placeholder.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class A_GmSP_ItemParts;

class A_GmS_CollectionPanel : public A_Interface {
 public:
  ~A_GmS_CollectionPanel() override { Release(); }
  // Runs the pops; a placeholder whose icon has popped is hidden.
  void FrameMove();
  void Release();

  NTLSPRITEID* mc_placeholders = nullptr;
  A_GmSP_ItemParts* mc_icons = nullptr;
  int32_t mc_slotCount = 0;

 protected:
  // Room for count slots (after a release); false when memory runs out.
  bool prvAllocate(int32_t count);
  // Slot k centred at centre: frame `frame` of placeholderSet at alpha, one step behind depth, and cell
  // iconCell of iconSet (32 x 32, waiting) at depth. False when the placeholder's image is missing.
  bool prvMakeSlot(int32_t k, int32_t group, const float centre[2], float depth, const char* placeholderSet,
                   int32_t frame, float alpha, const char* iconSet, int32_t iconCell);
  // Starts slot k's pop if its icon still waits.
  void prvPop(int32_t k);
};
