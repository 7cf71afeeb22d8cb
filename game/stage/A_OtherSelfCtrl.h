#pragma once
// The afterimage trail of a fast actor: the owner's sprite state recorded once a frame into a ring, and N
// blue ghost sprites each replaying the state of a fixed number of frames ago, more opaque toward the
// newest.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"
#include "NQueue.h"

class NdxgS1Type;

class A_OtherSelfCtrl : public A_Interface {
 public:
  struct QStateType {
    float x, y;  // the owner's world position
    float scaleX, scaleY;
    int32_t frame;
    float alpha;
    uint8_t mirrored;
  };

  A_OtherSelfCtrl() = default;
  A_OtherSelfCtrl(const A_OtherSelfCtrl&) = delete;
  A_OtherSelfCtrl& operator=(const A_OtherSelfCtrl&) = delete;
  ~A_OtherSelfCtrl() override { Release(); }

  // ghosts copies of the source record framesApart frames apart; false (nothing kept) when either count
  // is below 1 or memory runs out.
  bool Init(const NdxgS1Type& source, int32_t ghosts, int32_t framesApart);
  // Once a frame from the owner's screen step, with its world position and body sprite.
  void Update(const float scroll[2], const float pos[2], NLSPRITEID owner);
  void Release();
  // Whether the ghosts follow the owner's visibility (true) or stay hidden.
  void SetShown(bool shown) { mc_shown = shown ? 1 : 0; }

  int32_t GetGhostCount() const { return mc_ghostCount; }
  NLSPRITEID GetGhost(int32_t k) const { return mc_ghosts && k >= 0 && k < mc_ghostCount ? mc_ghosts[k] : NLSPRITEID(-1); }

 private:
  NQueue<QStateType>* mc_queue = nullptr;
  NLSPRITEID* mc_ghosts = nullptr;
  int32_t mc_ghostCount = 0;
  int32_t mc_framesApart = 0;
  int32_t mc_capacity = 0;
  uint8_t mc_primed = 0;
  uint8_t mc_shown = 1;
};
