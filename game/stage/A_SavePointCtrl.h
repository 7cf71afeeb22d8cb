#pragma once
// The stage's save points (item list 2 of the stage record). Operated by the player, one lights up and
// becomes the stage's respawn point with its facing; a retry starts there (the stage play state keeps it).
#include <cstdint>
#include <vector>

#include "A_Interface.h"
#include "CommParam.h"
#include "DirectX/Graphics/NdxgHitQuad.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class A_SavePoint : public A_Interface {
 public:
  enum { UNLIT = 0, LIT = 1 };
  A_SavePoint() = default;
  A_SavePoint(const A_SavePoint&) = delete;
  A_SavePoint& operator=(const A_SavePoint&) = delete;
  ~A_SavePoint() override;

  bool Init(bool facing, int16_t column, int16_t row, float depth, bool lit);
  void SetAnimation(int32_t index);
  void Draw(const float scroll[2]);
  // The touch area.
  bool GetQuads(std::vector<NdxgSHitQuadType>& out);
  void Release();

  NLSPRITEID GetSprite() const { return mc_sprite; }
  uint8_t GetFacing() const { return mc_facing; }
  int32_t GetColumn() const { return mc_column; }
  int32_t GetRow() const { return mc_row; }

 private:
  NLSPRITEID mc_sprite;
  int32_t mc_column = 0;
  int32_t mc_row = 0;
  float mc_position[2] = {0.0f, 0.0f};
  uint8_t mc_facing = 0;
};

class A_SavePointCtrl : public A_Interface {
 public:
  A_SavePointCtrl() = default;
  A_SavePointCtrl(const A_SavePointCtrl&) = delete;
  A_SavePointCtrl& operator=(const A_SavePointCtrl&) = delete;
  ~A_SavePointCtrl() override;

  // One point per item; the one on the respawn tile (-1, -1: none) starts lit. False when the points
  // cannot be allocated.
  bool Setup(const std::vector<StageItem>& list2, const int32_t respawn[2], float depth);
  void Release();
  void Draw(const float scroll[2]);
  void GetQuads(std::vector<NdxgSHitQuadType>& out, int32_t index);
  // Lights point index alone and names it the respawn point with its facing; plays the save sound.
  void Activate(uint8_t* facingOut, int32_t tileOut[2], int32_t index);

  int32_t GetCount() const { return mc_count; }
  // The point index, or null outside 0..count-1.
  A_SavePoint* GetPoint(int32_t index);

 private:
  A_SavePoint* mc_points = nullptr;
  int32_t mc_count = 0;
};
