/*
 * Builds a capsule from three world sprites and, while it is closed, a treasure handed to the item
 * controller. The state runs one way: Open moves it from closed to opening, and FrameMove moves it
 * on to open once the front's animation has ended. Draw places the sprites anew from the scroll,
 * and RegisterHitBoxes offers the switch only while closed. The stage item's flag links visits:
 * Create reads it and StoreOpenedFlag writes it back.
 */
#include "A_Capsule.h"

#include <new>

#include "A_ItemCtrl.h"
#include "A_Item_TreBase.h"
#include "AssetTables.h"
#include "DirectX/Graphics/NAniPlayerCtrl.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTexture.h"
#include "GameCommon.h"
#include "GameServices.h"
#include "ScreenSprite.h"

namespace {
const int32_t kCapsuleGroup = 16;
const int32_t kOpeningAnimation = 1;
// Sprite offsets from the cell centre, in sprite coordinates.
const float kBackOffset[2] = {-16.0f, 0.0f};
const float kFrontOffset[2] = {-16.0f, -54.0f};
const float kSwitchOffset[2] = {32.0f, 0.0f};

// The bank and sound names of one capsule look; Create picks the table by IsPicture.
struct CapsuleArt {
  const char* back;
  const char* front;
  const char* switchBank;
  const char* sound;
};
const CapsuleArt kNormalArt = {"GM_CAPSULE_A_BACK", "GM_CAPSULE_A_FRONT", "GM_CAPSULE_A_SWITCH", "SE_OPENCAPSULE"};
const CapsuleArt kPictureArt = {"GM_CAPSULE_B_BACK", "GM_CAPSULE_B_FRONT", "GM_CAPSULE_B_SWITCH",
                                "SE_OPENPICCAPSULE"};

NdxgLSpriteCtrl* Sprites() { return GetWorldSpriteCtrl(); }

// An animated cell sprite of a bank (a missing image set gives a sprite without image).
void MakeAnimated(NLSPRITEID* id, const char* bank, float originX, const RECT& source, float priority, bool visible,
                  int32_t animation) {
  NdxgS1Type record;
  record.Reset(kCapsuleGroup);
  record.imageSet = FindImageSet(bank);
  record.originX = originX;
  record.originY = 0.0f;
  record.sourceRect = source;
  record.priority = priority;
  record.visible = visible ? 1 : 0;
  NAniPlayerCtrl player;
  // The one bank name finds both the image set and the animations, so the two must be stored under
  // the same name.
  player.Initialize(GetCurrentResourceGroup(), GetAniCtrl(), bank);
  player.Play(animation, true, false);
  if (NdxgLSpriteCtrl* sprites = Sprites()) sprites->CreateSprite(id, record, &player);
}

// Uses the sprite controller unchecked; the caller must have made sure that there is one.
void Place(NLSPRITEID id, const float p[2], const float offset[2]) {
  Sprites()->SetPosition(id, p[0] + offset[0], p[1] + offset[1]);
}

// A new treasure of the class the content stands for, set up with its own param; null when there is none
// or it cannot be allocated (*failed).
A_Item_TreBase* MakeTreasure(const CapsuleTreasure& t, const float pos[2], float depth, bool* failed) {
  A_Item_TreBase* treasure = nullptr;
  switch (t.treasureClass) {
    case TREASURE_HP_RECOVER: {
      // The param lives only until the end of this block, so the treasure must copy what it needs
      // during Setup.
      const TreHpRecoverParam param{depth};
      if ((treasure = new (std::nothrow) A_Item_TreHpRecover(t.kind))) treasure->Setup(pos, &param);
      break;
    }
    case TREASURE_DANCE: {
      const TreDanceParam param{depth, t.number};
      if ((treasure = new (std::nothrow) A_Item_TreDance(t.kind))) treasure->Setup(pos, &param);
      break;
    }
    case TREASURE_FRIEND: {
      // Number first, then depth: the reverse of the dance param's order, and the braces fill the
      // members by position.
      const TreFriendParam param{t.number, depth};
      if ((treasure = new (std::nothrow) A_Item_TreFriend())) treasure->Setup(pos, &param);
      break;
    }
    case TREASURE_PICTURE: {
      const TrePictureParam param{depth};
      if ((treasure = new (std::nothrow) A_Item_TrePicture())) treasure->Setup(pos, &param);
      break;
    }
    default:
      // *failed is not written on this path, so the caller has to preset it to false.
      return nullptr;
  }
  *failed = treasure == nullptr;
  return treasure;
}
}  // namespace

// During A_Core's destructor this override can no longer be reached, so the sprites have to be
// deleted here.
A_Capsule::~A_Capsule() { A_Capsule::Release(); }

// Leaves the treasure with the item controller, which owns it. Clearing mc_built keeps a later
// StoreOpenedFlag from touching the stage item.
void A_Capsule::Release() {
  if (NdxgLSpriteCtrl* sprites = Sprites()) {
    sprites->DeleteSprite(&backSprite);
    sprites->DeleteSprite(&frontSprite);
    sprites->DeleteSprite(&switchSprite);
  }
  mc_built = false;
  A_Core::Release();
}

// Depth falls in draw layers. From 100, a closed capsule puts its back at 100, the treasure at 99,
// the front at 98 and the switch at 97, leaving 96 for the next; an open one has no treasure step
// and leaves 97. A closed capsule whose content stands for no treasure still uses up that step.
bool A_Capsule::Create(float* depth, A_ItemCtrl* items, const CapsuleRecord& record) {
  Release();
  CreateSeSlots(1);
  stageItem = record.item;
  float centre[2];
  TileToWorld(centre, int16_t(stageItem->x), int16_t(stageItem->y));
  x = centre[0];
  y = centre[1];
  // Must be set before IsPicture is asked below, as that reads it.
  content = record.content;
  // Forgets the treasure of an earlier Create, so that Open cannot reveal it by its old id.
  treasureId = -1;
  const bool open = stageItem->flag != 0;
  state = open ? STATE_OPEN : STATE_CLOSED;
  const CapsuleArt& art = IsPicture() ? kPictureArt : kNormalArt;

  NdxgTexture* backSet = FindImageSet(art.back);
  if (!backSet || !Sprites()) {
    Release();
    return false;
  }
  NdxgS2Type back;
  back.Reset(kCapsuleGroup);
  back.texture = backSet->GetTexture(0);
  back.originX = 64.0f;
  back.originY = 0.0f;
  back.sourceRect = RECT{0, 0, 128, 128};
  back.priority = *depth;
  back.visible = 1;
  Sprites()->CreateSprite(&backSprite, back, nullptr);
  *depth -= 1.0f;

  int32_t picture = 0;
  if (!open) {
    // The last step that can make Create return false, so a treasure that was added does not stay
    // behind without its capsule.
    if (!prvMakeTreasure(*depth, items, &picture)) {
      Release();
      return false;
    }
    *depth -= 1.0f;
  }
  // The front of an open capsule is created hidden. The switch's animation index is the picture's
  // number, or 0 for other contents.
  MakeAnimated(&frontSprite, art.front, 32.0f, RECT{0, 0, 64, 128}, *depth, !open, open ? kOpeningAnimation : 0);
  *depth -= 1.0f;
  MakeAnimated(&switchSprite, art.switchBank, 16.0f, RECT{0, 0, 32, 64}, *depth, true, picture);
  *depth -= 1.0f;
  LoadSe(0, art.sound);
  mc_built = true;
  return true;
}

// The treasure lies at the capsule's lower left; a code outside the table holds none.
bool A_Capsule::prvMakeTreasure(float depth, A_ItemCtrl* items, int32_t* picture) {
  const CapsuleTreasure t = GetCapsuleTreasure(content, StageItemValue(*stageItem));
  if (t.treasureClass == TREASURE_NONE) return true;
  if (!items) return false;
  const float pos[2] = {x - 16.0f, y - 32.0f};
  bool failed = false;
  A_Item_TreBase* treasure = MakeTreasure(t, pos, depth, &failed);
  if (failed) return false;
  treasureId = items->Add(treasure);
  if (t.treasureClass == TREASURE_PICTURE) *picture = t.number;
  return true;
}

void A_Capsule::Open(A_ItemCtrl* items) {
  if (state != STATE_CLOSED) return;
  PlaySe(0, 1.0f);
  if (NdxgLSpriteCtrl* sprites = Sprites()) sprites->PlayAnimation(frontSprite, kOpeningAnimation, true, false);
  // Reveal comes at once, while Appear waits for the end of the animation.
  if (A_ItemBase* treasure = items ? items->Find(treasureId) : nullptr) treasure->Reveal();
  state = STATE_OPENING;
}

// Without a front sprite the opening counts as ended.
bool A_Capsule::prvFrontOpened() const {
  NdxgLSpriteCtrl* sprites = Sprites();
  if (!sprites || !sprites->IsValidSprite(frontSprite)) return true;
  int32_t animation = -1;
  sprites->GetAnimationIndex(&animation, frontSprite);
  // The index is tested as well, so that the end of the closed front's animation 0 is not taken
  // for the end of the opening.
  return animation == kOpeningAnimation && sprites->IsAnimationFinished(frontSprite);
}

void A_Capsule::FrameMove(A_ItemCtrl* items) {
  if (state != STATE_OPENING || !prvFrontOpened()) return;
  if (NdxgLSpriteCtrl* sprites = Sprites()) sprites->SetVisible(frontSprite, false);
  // The treasure may have been taken during the opening; a failed lookup gives null, and the
  // capsule still becomes open.
  if (A_Item_TreBase* treasure = dynamic_cast<A_Item_TreBase*>(items ? items->Find(treasureId) : nullptr))
    treasure->Appear();
  state = STATE_OPEN;
}

void A_Capsule::Draw(const float scroll[2]) {
  if (!Sprites()) return;
  const float world[2] = {x, y};
  float p[2];
  WorldToSpritePos(p, world, scroll);
  // With p at (200, 300) the back goes to (184, 300), the front to (184, 246) and the switch to
  // (232, 300).
  Place(backSprite, p, kBackOffset);
  Place(frontSprite, p, kFrontOffset);
  Place(switchSprite, p, kSwitchOffset);
  SetSePosByLSprite(backSprite);
}

void A_Capsule::RegisterHitBoxes(std::vector<HitQuad>& list) {
  if (state != STATE_CLOSED || !Sprites()) return;
  // The list is shared with other callers: if it holds 3 quads and 2 are added, only 3 and 4 get
  // this owner.
  const size_t first = list.size();
  Sprites()->GetHitQuads(list, false, GetHitGroupName(0), switchSprite);
  for (size_t i = first; i < list.size(); ++i) list[i].owner = this;
}

void A_Capsule::StoreOpenedFlag(const A_ItemCtrl* items) {
  if (!mc_built || !stageItem) return;
  const A_ItemBase* treasure = items ? items->Find(treasureId) : nullptr;
  // A treasure that is not found counts as gone, so this must run before the item controller is
  // emptied. A capsule that was opened but whose treasure still lies there gets 0 and is built
  // closed again next time.
  stageItem->flag = (!treasure || treasure->GetState() == ITEM_TAKEN) ? 1 : 0;
}
