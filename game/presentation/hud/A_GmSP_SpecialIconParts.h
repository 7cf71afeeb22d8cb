#pragma once
// A special-skill icon of the HUD: it glides and grows to its place in 4 frames when moved, fades in and
// out by 0.05 a frame and is dimmed while the skill cannot be used.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

struct SpecialIconDesc {
  float depth;
  float x, y;
  int32_t group;
  const char* imageSet;
};

class A_GmSP_SpecialIconParts : public A_Interface {
 public:
  ~A_GmSP_SpecialIconParts() override { Release(); }
  // Frame 0 of the image set, transparent; false, with no sprite, when the set is missing.
  bool Create(const SpecialIconDesc& desc);
  // Glides from where the icon stands to target; a selected icon grows to full size in front.
  void MoveTo(const float target[2], bool selected);
  void Update(bool shown, bool usable);
  void Release();

  float mc_depth = 0.0f;
  NTLSPRITEID mc_sprite;
  float mc_from[2] = {0, 0};
  float mc_to[2] = {0, 0};
  float mc_fromScale[2] = {0, 0};
  float mc_toScale[2] = {0, 0};
  int32_t mc_moving = 0;
  int32_t mc_counter = 0;
};
