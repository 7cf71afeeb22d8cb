/*
 * Runs a pick-up through three states: appearing, lying and taken. Setup places it and calls the
 * subclass's Init, FrameMove advances the state and reports false when the item is finished, and
 * Take switches it to the taken state. mc_frame counts within the current state and restarts at
 * each change. Position and visibility are kept in members and reach the sprite in Draw.
 */
#include "A_ItemBase.h"

#include "AssetTables.h"
#include "DirectX/Graphics/NAniPlayerCtrl.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameCommon.h"
#include "GameServices.h"

namespace {
const char kIconSet[] = "GM_ITEM_ICON_SET";
const int32_t kItemGroup = 18;
const float kDepthStep = 0.0001f;

// Shared by all items and lowered by each Setup: successive items get 0, then about -0.0001, then
// about -0.0002.
float stItemDepth = 0.0f;
}  // namespace

float GetItemDepth() { return stItemDepth; }

A_ItemBase::A_ItemBase(int32_t kind) : A_ItemBase(kind, ITEM_APPEARING) {}

A_ItemBase::A_ItemBase(int32_t kind, int32_t state)
    : mc_kind(kind),
      mc_sprite(-1),
      mc_x(0.0f),
      mc_y(0.0f),
      mc_visible(0),
      mc_baseX(0.0f),
      mc_baseY(0.0f),
      mc_state(state),
      mc_frame(0) {}

// The qualified call states which Release runs: in a destructor, virtual dispatch no longer
// reaches a subclass's override.
A_ItemBase::~A_ItemBase() { A_ItemBase::Release(); }

void A_ItemBase::Release() {
  if (NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl()) sprites->DeleteSprite(&mc_sprite);
  mc_sprite = NLSPRITEID(-1);
}

bool A_ItemBase::Setup(const float pos[2], const void* param) {
  Release();
  mc_baseX = pos[0];
  mc_baseY = pos[1];
  const bool made = Init(pos, param);
  if (!made) Release();
  // Lowered after Init, which reads the depth for its own sprite, and also when Init failed.
  stItemDepth -= kDepthStep;
  return made;
}

void A_ItemBase::prvCreateIconSprite(const float pos[2]) {
  mc_x = pos[0];
  mc_y = pos[1];
  mc_visible = 1;
  NdxgS1Type record;
  record.Reset(kItemGroup);
  if (NdxgTextureCtrl* textures = GetTextureCtrl()) record.imageSet = textures->FindByName(kIconSet);
  record.x = record.y = 0.0f;
  record.originX = record.originY = 16.0f;
  // Scale 0 keeps the icon from showing at full size before the first FrameMove sets the appearing
  // pose.
  record.scaleX = record.scaleY = 0.0f;
  record.sourceRect = RECT{0, 0, 32, 32};
  record.priority = stItemDepth;
  record.visible = 1;
  NAniPlayerCtrl player;
  player.Initialize(GetCurrentResourceGroup(), GetAniCtrl(), kIconSet);
  player.Play(mc_kind, true, false);
  if (NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl()) sprites->CreateSprite(&mc_sprite, record, &player);
}

bool A_ItemBase::IsTakeable() { return mc_state == ITEM_LYING; }
bool A_ItemBase::Bobs() { return true; }
bool A_ItemBase::Expires() { return true; }

bool A_ItemBase::FrameMove() {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  switch (mc_state) {
    case ITEM_APPEARING: {
      float scale = 1.0f, angle = 0.0f;
      if (++mc_frame < kItemAppearFrames) {
        GetItemAppearPose(mc_frame, &scale, &angle);
      } else {
        // The last appearing frame uses the defaults, scale 1 and angle 0, so the item comes to
        // rest upright, and the lying count starts at 0.
        mc_frame = 0;
        mc_state = ITEM_LYING;
      }
      sprites->SetScale(mc_sprite, scale, scale);
      sprites->SetAngleDeg(mc_sprite, angle);
      return true;
    }
    case ITEM_LYING:
      // The offset is added to the resting height, not to the last position, so bobbing does not
      // drift.
      if (Bobs()) mc_y = mc_baseY + GetItemBobOffset(mc_frame);
      if (Expires()) {
        switch (GetItemExpiryStep(mc_frame)) {
          case ITEM_EXPIRY_REMOVE:
            ++mc_frame;
            // False asks the owner to remove the item; A_ItemCtrl then releases and deletes it.
            return false;
          case ITEM_EXPIRY_HIDE:
            mc_visible = 0;
            break;
          case ITEM_EXPIRY_SHOW:
            mc_visible = 1;
            break;
          default:
            break;
        }
      }
      ++mc_frame;
      return true;
    case ITEM_TAKEN:
      return TakenMove();
    default:
      return true;
  }
}

bool A_ItemBase::TakenMove() {
  ++mc_frame;
  mc_y = mc_baseY + GetItemTakenRise(mc_frame);
  GetWorldSpriteCtrl()->SetScale(mc_sprite, GetItemTakenScaleX(mc_frame), 1.0f);
  return mc_frame < kItemTakenFrames;
}

void A_ItemBase::Take() {
  if (mc_state == ITEM_TAKEN) return;
  // The rise is measured from mc_baseY, so the base moves to the current bobbed position to avoid
  // a jump. Visibility is forced on because the expiry blink may have just hidden the item.
  mc_baseX = mc_x;
  mc_baseY = mc_y;
  mc_visible = 1;
  mc_frame = 0;
  mc_state = ITEM_TAKEN;
}

void A_ItemBase::Reveal() {
  mc_visible = 1;
  // The state is untouched; for a lying item this restarts both the bob and the expiry count.
  mc_frame = 0;
}

void A_ItemBase::Draw(const float scroll[2]) {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  if (mc_visible) {
    const float world[2] = {mc_x, mc_y};
    float p[2];
    WorldToSpritePos(p, world, scroll);
    sprites->SetPositionVec(mc_sprite, p);
  }
  // Applied even when hidden, since this is what hides the sprite; the position is skipped in that
  // case.
  sprites->SetVisible(mc_sprite, mc_visible != 0);
}

void A_ItemBase::RegisterHitBoxes(std::vector<HitQuad>& list) {
  if (!IsTakeable()) return;
  // The list may already hold other items' quads, so only those appended from here on get this
  // item as owner.
  const size_t first = list.size();
  GetWorldSpriteCtrl()->GetHitQuads(list, false, GetHitGroupName(0), mc_sprite);
  for (size_t i = first; i < list.size(); ++i) list[i].owner = this;
}
