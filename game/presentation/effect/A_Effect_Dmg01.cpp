/*
 * Plays a one-shot animation on a single 64 by 64 world sprite. Create builds the sprite with its
 * player running at once for a wait of 0, otherwise parked as finished; FrameMove counts the wait
 * down, starts the player and from then on lives as long as it plays.
 */
#include "A_Effect_Dmg01.h"

#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameServices.h"

namespace {
const char* const kSparkName = "COMM_EFF_DAMAGE";
}

bool A_Effect_Dmg01::Create(const float pos[2], const float scale[2], float depth, int32_t wait) {
  Release();
  mc_wait = wait;
  if (!prvAllocEntries(1)) return false;
  EffectSpriteEntry& e = mc_entries[0];
  e.drawnX = e.drawnY = -99999.0f;
  e.x = pos[0];
  e.y = pos[1];
  e.visible = 1;

  NdxgS1Type record;
  record.Reset(kEffectSpriteGroup);
  record.imageSet = GetTextureCtrl()->FindByName(kSparkName);
  record.originX = record.originY = 32.0f;
  record.scaleX = scale[0];
  record.scaleY = scale[1];
  record.sourceRect = {0, 0, 64, 64};
  record.priority = kEffectBaseDepth + depth;
  record.visible = 0;
  NAniPlayerCtrl player;
  player.Initialize(GetCurrentResourceGroup(), GetAniCtrl(), kSparkName);
  if (wait == 0) player.Play(0, true, false);
  else player.SetState(NAniPlayerCtrl::kFinished);
  return prvCreateSprite(&e, record, &player);
}

bool A_Effect_Dmg01::FrameMove() {
  if (mc_entries == nullptr) return false;
  // A sprite that is gone reads as a finished animation.
  NAniPlayerCtrl player;
  player.SetState(NAniPlayerCtrl::kFinished);
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  const bool hasPlayer = sprites->GetAnimPlayer(&player, mc_entries[0].sprite);
  if (mc_wait > 0) {
    // The player here is a local copy, so its started state has to be written back to the sprite.
    if (--mc_wait == 0 && hasPlayer) {
      player.Play(0, true, false);
      sprites->SetAnimPlayer(mc_entries[0].sprite, player);
    }
    // Must return before the state test: a parked player already reads as finished.
    return true;
  }
  return player.GetState() != NAniPlayerCtrl::kFinished;
}
