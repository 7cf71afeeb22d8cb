#pragma once
// The animated marker above the player while it is in a bad state: fades in while the state lasts and out
// when it ends. The player holds it for its whole life.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class A_StateEffectCtrl : public A_Interface {
 public:
  A_StateEffectCtrl() = default;
  A_StateEffectCtrl(const A_StateEffectCtrl&) = delete;
  A_StateEffectCtrl& operator=(const A_StateEffectCtrl&) = delete;
  ~A_StateEffectCtrl() override { Release(); }

  // A transparent world sprite of the named image set and animation bank, yOffset above the position it
  // is given; false when the image set is missing.
  bool Create(int32_t group, const char* name, float yOffset, float depth);
  // With the owner's sprite position; fades 0.05 a frame toward shown.
  void Update(const float spritePos[2], bool shown);
  void Release();

  NLSPRITEID GetSprite() const { return mc_sprite; }

 private:
  NLSPRITEID mc_sprite;
  float mc_yOffset = 0.0f;
};
