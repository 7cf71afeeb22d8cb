#pragma once
// A pick-up lying on the stage: one animated world sprite of "GM_ITEM_ICON_SET" whose animation is the
// item's kind. It pops up with a spin, bobs, and (a drop) blinks out after about fifteen seconds; once the
// player has taken it, it rises, turns about its vertical axis and is gone. The item controller owns it.
#include <cstdint>
#include <vector>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgHitQuad.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"
#include "ItemMotion.h"

// Item kinds, also the animations of "GM_ITEM_ICON_SET".
enum ItemKind : int32_t {
  ITEM_FRIEND = -2,
  ITEM_COIN_1 = 0,
  ITEM_COIN_5 = 1,
  ITEM_COIN_10 = 2,
  ITEM_SP_200 = 3,
  ITEM_SP_800 = 4,
  ITEM_SP_FULL = 5,
  ITEM_KEY = 6,
  ITEM_INVINCIBLE = 7,
  ITEM_DANCE_FIRST = 8,  // 8-11: the four directions
  ITEM_DANCE_LAST = 11,
  ITEM_HP_1000 = 12,
  ITEM_HP_2000 = 13,
  ITEM_HP_FULL = 14,
  ITEM_PICTURE = 15,
  ITEM_HP_MAX_UP = 16,
  ITEM_SP_MAX_UP = 17
};

// The depth the next item is made at; every Setup lowers it, so a later item is drawn in front of every
// earlier one for the module's whole life.
float GetItemDepth();

class A_ItemBase : public A_Interface {
 public:
  explicit A_ItemBase(int32_t kind);
  ~A_ItemBase() override;

  // Creates the sprite at pos; param is the class's own.
  virtual bool Init(const float pos[2], const void* param) = 0;
  // One frame of the taken state; false when done.
  virtual bool TakenMove();
  // Whether the player may pick the item up now.
  virtual bool IsTakeable();
  virtual bool Bobs();
  // Whether the lying item blinks and vanishes.
  virtual bool Expires();
  // Frees the sprite; may be called more than once.
  virtual void Release();
  // One frame; false when the item is to be removed.
  virtual bool FrameMove();

  // Rests the item at pos and creates it; false (with nothing held) when Init failed.
  bool Setup(const float pos[2], const void* param);
  // The pick-up rule accepted it: rise from where it stands. Nothing when already taken.
  void Take();
  // Shown again from frame 0 (a capsule opening).
  void Reveal();
  // Places the sprite for the camera's scroll and applies the visibility.
  void Draw(const float scroll[2]);
  // The sprite's "ATCK" rectangles, owned by this item, while it may be taken.
  void RegisterHitBoxes(std::vector<HitQuad>& list);

  int32_t GetKind() const { return mc_kind; }
  NLSPRITEID GetSprite() const { return mc_sprite; }
  void GetPos(float out[2]) const {
    out[0] = mc_x;
    out[1] = mc_y;
  }
  bool IsVisible() const { return mc_visible != 0; }
  int32_t GetState() const { return mc_state; }
  int32_t GetFrame() const { return mc_frame; }

 protected:
  // Treasures start lying.
  A_ItemBase(int32_t kind, int32_t state);
  // The icon sprite at pos (world sprite group 18, depth GetItemDepth(), scale 0): the Init of the drops
  // and the maximum-up item. The sprite stays -1 when it cannot be made.
  void prvCreateIconSprite(const float pos[2]);

  const int32_t mc_kind;
  NLSPRITEID mc_sprite;
  float mc_x, mc_y;
  uint8_t mc_visible;
  float mc_baseX, mc_baseY;
  int32_t mc_state;
  int32_t mc_frame;
};
