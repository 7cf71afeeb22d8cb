#pragma once
// The small HP bar under an actor: shown for a while after each change of its value (or on request), then
// hidden; a black plate and a coloured bar scaled to the value's share of the maximum, as screen sprites.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class A_ActiveBarCtrl : public A_Interface {
 public:
  enum { kShowFrames = 120 };

  A_ActiveBarCtrl() = default;
  A_ActiveBarCtrl(const A_ActiveBarCtrl&) = delete;
  A_ActiveBarCtrl& operator=(const A_ActiveBarCtrl&) = delete;
  ~A_ActiveBarCtrl() override { Release(); }

  // Both sprites in screenGroup, the plate at depth and the bar just before it; false without
  // "GM_ACTIVEBAR".
  bool Init(int32_t screenGroup, float yOffset, float depth, int32_t colourRow);
  void Release();
  // The value without showing the bar; the bar works from now on.
  void SetValue(int32_t value);
  // Shows the bar at the next Update even when the value is unchanged.
  void Show() { mc_forceShow = 1; }
  void Hide();
  // Once a frame with the owner's scroll-relative screen position (y down).
  void Update(const float pos[2], int32_t value, int32_t max);

  NTLSPRITEID GetBackSprite() const { return mc_backSprite; }
  NTLSPRITEID GetBarSprite() const { return mc_barSprite; }
  int32_t GetShowFrames() const { return mc_showFrames; }

 private:
  void prvSetVisible(bool visible);

  NTLSPRITEID mc_backSprite;
  NTLSPRITEID mc_barSprite;
  float mc_yOffset = 0.0f;
  int32_t mc_showFrames = 0;
  int32_t mc_lastValue = -1;
  int32_t mc_colourRow = 0;
  uint8_t mc_enabled = 0;
  uint8_t mc_forceShow = 0;
};
