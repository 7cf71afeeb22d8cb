/*
 * Builds the shot from its spawn values, then carries it in two steps: Update advances the world
 * position, and UpdateScreenPos projects it onto the sprite and reveals it. The distance test in
 * Update reads the sprite, so it judges the last placement, not the position just computed. Going
 * too far out only sets mc_spent, which IsFinished reports so that the object may be removed.
 */
#include "A_Obj_Player_Opt_Kirra_Shoot.h"

#include <cmath>

#include "DirectX/Graphics/NAniPlayerCtrl.h"
#include "DirectX/Graphics/NdxgSprite.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameServices.h"
#include "ObjectKind.h"

namespace {
const char kBank[] = "COMM_MC_PC_OPT_KIRRA_SHOOT";
const int32_t kSpriteGroup = 19;
const int32_t kAnimationGroup = 20;
// Spent this far outside the 640 x 480 screen (sprite coordinates).
const float kOffScreenMargin = 128.0f;
enum SeSlot : int32_t { SE_FIRED, SE_HIT, SE_SLOT_COUNT };
}  // namespace

A_Obj_Player_Opt_Kirra_Shoot::A_Obj_Player_Opt_Kirra_Shoot() : A_ObjectBase(OBJ_COMPANION_SHOT, 48, 12) {}

A_Obj_Player_Opt_Kirra_Shoot::~A_Obj_Player_Opt_Kirra_Shoot() { A_ObjectBase::Release(); }

// CreateSeSlots has to run before the two LoadSe calls, which fill the slots it makes.
bool A_Obj_Player_Opt_Kirra_Shoot::Create(const void* spawn) {
  const CompanionShotParam* p = static_cast<const CompanionShotParam*>(spawn);
  Release();
  CreateSeSlots(SE_SLOT_COUNT);
  mc_vx = p->vx;
  mc_vy = p->vy;
  mc_attack = p->attack;
  mc_showDelay = 1;
  mc_soundPlayed = 0;
  mc_x = p->x;
  mc_y = p->y;
  NdxgS1Type record;
  record.Reset(kSpriteGroup);
  record.imageSet = GetTextureCtrl()->FindByName(kBank);
  // Half of the 64 x 16 source rectangle, so the shot turns about its centre.
  record.originX = 32.0f;
  record.originY = 8.0f;
  record.sourceRect = RECT{0, 0, 64, 16};
  record.priority = 710.0f;
  record.renderState.srcBlend = record.renderState.destBlend = 2;
  // World sprites point y upward.
  record.angle = -std::atan2(mc_vy, mc_vx);
  record.visible = 0;
  NAniPlayerCtrl animation;
  animation.Initialize(kAnimationGroup, GetAniCtrl(), kBank);
  animation.Play(0, true, false);
  GetWorldSpriteCtrl()->CreateSprite(&mc_sprite, record, &animation);
  LoadSe(SE_FIRED, "SE_SHOOT_3");
  LoadSe(SE_HIT, "SE_SWORDHIT1");
  return true;
}

void A_Obj_Player_Opt_Kirra_Shoot::Update(const A_MapCtrl*, const void*) {
  mc_x += mc_vx;
  mc_y += mc_vy;
  if (mc_spent) return;
  // A shot without a sprite reads as off the screen and is spent at once.
  float s[2];
  // GetPositionVec must stay the first test, because s holds nothing until it succeeds. The shot
  // survives from -128 to 768 in x and from -128 to 608 in y.
  if (!GetWorldSpriteCtrl()->GetPositionVec(s, mc_sprite) || s[0] < -kOffScreenMargin ||
      s[0] > 640.0f + kOffScreenMargin || s[1] < -kOffScreenMargin || s[1] > 480.0f + kOffScreenMargin) {
    mc_spent = 1;
  }
}

void A_Obj_Player_Opt_Kirra_Shoot::UpdateScreenPos(const float scroll[2]) {
  A_ObjectBase::UpdateScreenPos(scroll);
  // Hidden and silent on its first placement.
  if (mc_showDelay > 0) {
    --mc_showDelay;
    return;
  }
  // Reached from the second placement on; the flag keeps later frames from firing the sound again.
  if (!mc_soundPlayed) {
    PlaySe(SE_FIRED, 1.0f);
    mc_soundPlayed = 1;
  }
  SetVisible(true);
}

void A_Obj_Player_Opt_Kirra_Shoot::PlayHitSound() { PlaySe(SE_HIT, 1.0f); }
