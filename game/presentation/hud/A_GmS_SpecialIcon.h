#pragma once
// The four special-skill icons under the player's plate with a cursor on the selected one: owned skills
// fade in, skills that cannot be used now are dimmed, the selected icon grows in front and its neighbours
// step aside.
#include <cstdint>

#include "A_GmSP_SpecialIconParts.h"
#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

struct PlayerProgress;

// What the icons need of the player this frame.
struct SpecialIconState {
  int32_t sp = 0;
  bool hasCompanion = false;
  bool invincible = false;
  bool poweredUp = false;
};

class A_GmS_SpecialIcon : public A_Interface {
 public:
  enum { kIcons = 4 };

  ~A_GmS_SpecialIcon() override { Release(); }
  // progress (not owned) says which skills are owned. False, with nothing left, when an icon or the cursor
  // image is missing or memory runs out.
  bool Create(int32_t group, const PlayerProgress* progress, float* depth);
  // One frame of the icons' glides and fades; without a player the icons keep their last usability.
  void FrameMove(const SpecialIconState* player);
  // Moves the cursor and the icons to special s (0-3) when it is not the one selected.
  void Select(int32_t special);
  void Release();

  const PlayerProgress* mc_progress = nullptr;
  float mc_x = 5.0f;
  float mc_y = 1.0f;
  A_GmSP_SpecialIconParts* mc_icons = nullptr;
  NTLSPRITEID mc_cursor;
  int32_t mc_selected = -1;
  bool mc_usable[kIcons] = {};
};
