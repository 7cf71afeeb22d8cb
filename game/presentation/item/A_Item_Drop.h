#pragma once
// The items a beaten enemy drops (coins, SP recoveries, keys, the invincibility charm) and the maximum-HP
// or maximum-SP item a broken block releases. Their Init makes the icon sprite; the param is ignored,
// except by the maximum-up item.
#include "A_ItemBase.h"

class A_Item_DropBase : public A_ItemBase {
 public:
  bool Init(const float pos[2], const void* param) override;

 protected:
  explicit A_Item_DropBase(int32_t kind) : A_ItemBase(kind) {}
};

// kind 0, 1 or 2: worth 1, 5 or 10 coins.
class A_Item_DropCoin : public A_Item_DropBase {
 public:
  explicit A_Item_DropCoin(int32_t kind) : A_Item_DropBase(kind) {}
};

// kind 3, 4 or 5.
class A_Item_DropSpRecover : public A_Item_DropBase {
 public:
  explicit A_Item_DropSpRecover(int32_t kind) : A_Item_DropBase(kind) {}
};

class A_Item_DropKey : public A_Item_DropBase {
 public:
  A_Item_DropKey() : A_Item_DropBase(ITEM_KEY) {}
};

class A_Item_DropInvincible : public A_Item_DropBase {
 public:
  A_Item_DropInvincible() : A_Item_DropBase(ITEM_INVINCIBLE) {}
};

// The block's tile, the param of the maximum-up item.
struct HpSpUpParam {
  int32_t blockColumn;
  int32_t blockRow;
};

// kind 16 (maximum HP) or 17 (maximum SP); it bobs until taken and never expires. The pick-up rule marks
// the block's entry of the stage record through the block's tile.
class A_Item_SpeHpSpUp : public A_ItemBase {
 public:
  explicit A_Item_SpeHpSpUp(int32_t kind) : A_ItemBase(kind) {}
  // param: an HpSpUpParam.
  bool Init(const float pos[2], const void* param) override;
  bool Expires() override { return false; }

  int32_t GetBlockColumn() const { return mc_blockColumn; }
  int32_t GetBlockRow() const { return mc_blockRow; }

 private:
  int32_t mc_blockColumn = 0;
  int32_t mc_blockRow = 0;
};

class A_ItemCtrl;
// A drop by its code (0-2 coin, 3-5 SP recovery, 6 key, 7 invincibility) set up at pos and added to
// items; nothing for any other code, without a controller or when it cannot be allocated.
void AddDropItem(A_ItemCtrl* items, int32_t code, const float pos[2]);
