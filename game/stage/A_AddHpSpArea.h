#pragma once
// The stage's breakable HP and SP blocks. A block is an invisible hit area (the damage rectangles of a hidden
// "GM_HPSP_AREA" sprite; the block the user sees is part of the map) and a smoke puff: nine strikes of the
// player's attacks, at least 10 frames apart, break it into its maximum-HP or maximum-SP item. A block whose
// item was taken on an earlier visit is built inactive and never comes back.
//
// The scene: Setup at set-up when the stage has both block lists, FrameMove in the object step, Draw in
// the placing step, CheckHit with the player's attack boxes in the play state, Release (or deletion).
#include <cstdint>
#include <vector>

#include "A_Core.h"
#include "CommParam.h"
#include "DirectX/Graphics/NdxgHitQuad.h"

class A_EffectCtrl;
class A_ItemCtrl;

class A_AddHpSpArea : public A_Core {
 public:
  A_AddHpSpArea() = default;
  ~A_AddHpSpArea() override;
  void Release() override;

  // Without active, only the sound slots: nothing is tested or drawn.
  void Init(int16_t column, int16_t row, bool isHp, bool active);
  void Tick();
  void Draw(const float scroll[2]);
  // At most one strike a call: the first attack quad that meets the block.
  void CheckHit(A_ItemCtrl* items, A_EffectCtrl* effects, const std::vector<HitQuad>& attacks);

  bool IsActive() const { return mc_active != 0; }
  int32_t GetHits() const { return mc_hits; }
  int32_t GetCooldown() const { return mc_cooldown; }
  NLSPRITEID GetAreaSprite() const { return mc_areaSprite; }
  NLSPRITEID GetSmokeSprite() const { return mc_smokeSprite; }

 private:
  NLSPRITEID mc_areaSprite;
  NLSPRITEID mc_smokeSprite;
  int32_t mc_column = -1, mc_row = -1;
  float mc_x = 0.0f, mc_y = 0.0f;
  int32_t mc_hits = 0;
  int32_t mc_cooldown = 0;
  uint8_t mc_isHp = 0;
  uint8_t mc_active = 0;
};

class A_AddHpSpAreaCtrl : public A_Interface {
 public:
  A_AddHpSpAreaCtrl() = default;
  A_AddHpSpAreaCtrl(const A_AddHpSpAreaCtrl&) = delete;
  A_AddHpSpAreaCtrl& operator=(const A_AddHpSpAreaCtrl&) = delete;
  ~A_AddHpSpAreaCtrl() override;

  // One block per item, the HP list first; an item whose flag is set makes an inactive block. False when
  // the blocks cannot be allocated.
  bool Setup(const std::vector<StageItem>& hpList, const std::vector<StageItem>& spList);
  void Release();
  void FrameMove();
  void Draw(const float scroll[2]);
  void CheckHit(A_ItemCtrl* items, A_EffectCtrl* effects, const std::vector<HitQuad>& attacks);

  int32_t GetCount() const { return mc_count; }
  A_AddHpSpArea* GetBlock(int32_t i) const { return i >= 0 && i < mc_count ? &mc_blocks[i] : nullptr; }

 private:
  A_AddHpSpArea* mc_blocks = nullptr;
  int32_t mc_count = 0;
};
