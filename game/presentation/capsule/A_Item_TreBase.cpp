/*
 * Creates the sprites of the capsule treasures and moves them between layers. Each Init reads its
 * param, stores the position and creates a hidden sprite in the capsule's group through
 * CreateTreasureSprite. Appear later changes the group and priority of that same sprite. The
 * friend differs: it uses a body image instead of an icon and fades by its own alpha once taken.
 */
#include "A_Item_TreBase.h"

#include <string>

#include "DirectX/Graphics/NAniPlayerCtrl.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameCommon.h"
#include "GameServices.h"
#include "ScreenSprite.h"

namespace {
const char kIconSet[] = "GM_ITEM_ICON_SET";
const int32_t kInCapsuleGroup = 16;
const int32_t kOutGroup = 18;
const int32_t kFriendAnimation = 1;
const float kFriendDrop = 32.0f;
const float kFriendFadeStep = 0.05f;

// A hidden world sprite of a bank's image set, its animation player on the same bank.
void CreateTreasureSprite(NLSPRITEID* id, NdxgS1Type& record, const char* bank, int32_t animation) {
  record.imageSet = FindImageSet(bank);
  record.visible = 0;
  NAniPlayerCtrl player;
  player.Initialize(GetCurrentResourceGroup(), GetAniCtrl(), bank);
  player.Play(animation, true, false);
  if (NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl()) sprites->CreateSprite(id, record, &player);
}
}  // namespace

void A_Item_TreBase::Appear() {
  if (NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl()) {
    sprites->SetGroup(mc_sprite, kOutGroup);
    sprites->SetPriority(mc_sprite, GetDepth());
  }
}

void A_Item_TreBase::prvCreateTreasureIcon(const float pos[2], float depth) {
  // Two depths are in play: mc_depth is kept for Appear, while the depth argument places the
  // sprite inside the capsule for now.
  mc_depth = GetItemDepth();
  mc_x = pos[0];
  mc_y = pos[1];
  mc_visible = 0;
  NdxgS1Type record;
  record.Reset(kInCapsuleGroup);
  record.x = record.y = 0.0f;
  record.originX = record.originY = 16.0f;
  record.scaleX = record.scaleY = 1.0f;
  record.sourceRect = RECT{0, 0, 32, 32};
  record.priority = depth;
  // The kind doubles as the animation index in the icon bank, so kind 12 plays animation 12.
  CreateTreasureSprite(&mc_sprite, record, kIconSet, mc_kind);
}

// The cast below cannot check the type, so the caller must pass the struct that belongs to this
// class; the same holds for the other Init methods.
bool A_Item_TreHpRecover::Init(const float pos[2], const void* param) {
  if (!param) return false;
  prvCreateTreasureIcon(pos, static_cast<const TreHpRecoverParam*>(param)->depth);
  return true;
}

bool A_Item_TrePicture::Init(const float pos[2], const void* param) {
  if (!param) return false;
  prvCreateTreasureIcon(pos, static_cast<const TrePictureParam*>(param)->depth);
  return true;
}

bool A_Item_TreDance::Init(const float pos[2], const void* param) {
  if (!param) return false;
  const TreDanceParam* dance = static_cast<const TreDanceParam*>(param);
  mc_danceIndex = dance->danceIndex;
  prvCreateTreasureIcon(pos, dance->depth);
  return true;
}

bool A_Item_TreFriend::Init(const float pos[2], const void* param) {
  if (!param) return false;
  const TreFriendParam* rescue = static_cast<const TreFriendParam*>(param);
  mc_friendNumber = rescue->friendNumber;
  mc_depth = GetItemDepth();
  mc_alpha = 1.0f;
  mc_x = pos[0];
  // Undoes the capsule's own offset: a centre y of 400 gives pos[1] = 368, and adding 32 puts the
  // friend back at 400.
  mc_y = pos[1] + kFriendDrop;
  mc_visible = 0;
  std::string body;
  // Made from the friend's number, so mc_friendNumber must be set first. The name serves for both
  // the image set and the animations.
  MakeFriendImageName(&body, mc_friendNumber, true);
  NdxgS1Type record;
  record.Reset(kInCapsuleGroup);
  record.originX = 32.0f;
  record.originY = 0.0f;
  record.sourceRect = RECT{0, 0, 64, 64};
  record.priority = rescue->depth;
  CreateTreasureSprite(&mc_sprite, record, body.c_str(), kFriendAnimation);
  return true;
}

bool A_Item_TreFriend::TakenMove() {
  // The alpha runs 1.0, 0.95, 0.90 and so on. The call that reaches zero or passes below it stores
  // exactly 0 and returns false.
  mc_alpha -= kFriendFadeStep;
  const bool fading = mc_alpha > 0.0f;
  if (!fading) mc_alpha = 0.0f;
  if (NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl()) sprites->SetAlpha(mc_sprite, mc_alpha);
  return fading;
}
