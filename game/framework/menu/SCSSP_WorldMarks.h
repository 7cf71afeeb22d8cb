#pragma once
// The world sprites of the stage-select map: a world's marker and the line from one world to the next.
// Closed ones are made as well, invisible by scale.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

// A world sprite of one frame of an image set; false (id -1) when the set is missing or no sprite can be
// made.
bool CreateMapSprite(NLSPRITEID* id, int32_t group, const char* imageSet, int32_t frame, const float pos[2],
                     const float origin[2], float priority);
void DeleteMapSprite(NLSPRITEID* id);

class SCSSP_WorldPoint : public A_Interface {
 public:
  ~SCSSP_WorldPoint() override { Release(); }
  bool Create(int32_t group, const float pos[2], float depth, bool opened);
  void Release() { DeleteMapSprite(&mc_sprite); }

  NLSPRITEID mc_sprite;
};

class SCSSP_WoldLinkLine : public A_Interface {
 public:
  ~SCSSP_WoldLinkLine() override { Release(); }
  // A 6-pixel band from the middle of its left edge at from, turned towards to.
  bool Create(int32_t group, const float from[2], const float to[2], float depth, bool opened);
  void Release() { DeleteMapSprite(&mc_sprite); }

  NLSPRITEID mc_sprite;
  float mc_length = 0.0f;
};
