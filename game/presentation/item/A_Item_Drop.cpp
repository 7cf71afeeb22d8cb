/*
 * Creates pick-ups: AddDropItem turns a drop code into an object, Setup runs its Init, and the
 * controller takes ownership.
 */
#include "A_Item_Drop.h"

#include <new>

#include "A_ItemCtrl.h"

bool A_Item_DropBase::Init(const float pos[2], const void*) {
  prvCreateIconSprite(pos);
  return true;
}

bool A_Item_SpeHpSpUp::Init(const float pos[2], const void* param) {
  // The tile is copied, so param need not outlive the call; with null the tile stays 0, 0.
  if (const HpSpUpParam* block = static_cast<const HpSpUpParam*>(param)) {
    mc_blockColumn = block->blockColumn;
    mc_blockRow = block->blockRow;
  }
  prvCreateIconSprite(pos);
  return true;
}

void AddDropItem(A_ItemCtrl* items, int32_t code, const float pos[2]) {
  if (items == nullptr) return;
  A_ItemBase* item = nullptr;
  // The code doubles as the item's kind: 4 makes an SP recovery of kind 4, while 8 matches no
  // branch and adds nothing.
  if (code >= ITEM_COIN_1 && code <= ITEM_COIN_10)
    item = new (std::nothrow) A_Item_DropCoin(code);
  else if (code >= ITEM_SP_200 && code <= ITEM_SP_FULL)
    item = new (std::nothrow) A_Item_DropSpRecover(code);
  else if (code == ITEM_KEY)
    item = new (std::nothrow) A_Item_DropKey();
  else if (code == ITEM_INVINCIBLE)
    item = new (std::nothrow) A_Item_DropInvincible();
  if (item == nullptr) return;
  item->Setup(pos, nullptr);
  items->Add(item);
}
