#pragma once
// The "new" mark on a gallery picture that has not been viewed yet: it hops briefly once a cycle.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class SCGP_NewMarkCtrl : public A_Interface {
 public:
  SCGP_NewMarkCtrl() = default;
  SCGP_NewMarkCtrl(const SCGP_NewMarkCtrl&) = delete;
  SCGP_NewMarkCtrl& operator=(const SCGP_NewMarkCtrl&) = delete;
  ~SCGP_NewMarkCtrl() override { Release(); }

  // The mark from "GAL_NEW" at (x, y); false when the image is missing or the sprite cannot be made.
  bool Create(float x, float y, int32_t group, float priority, bool visible);
  // One frame of the hop; a hidden mark stands still.
  void Update();
  void Hide();
  void Release();

  NTLSPRITEID GetSprite() const { return mc_sprite; }

 private:
  float mc_x = 0.0f, mc_y = 0.0f;
  NTLSPRITEID mc_sprite;
  int32_t mc_phase = 0;  // degrees; below 180 the mark is in the air
};
