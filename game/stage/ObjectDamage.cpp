// Hits between objects: attack boxes against damage boxes, the damage roll and what a landed hit does.
#include "A_EffectCtrl.h"
#include "A_Effect_Tween.h"
#include "A_ObjectBase.h"
#include "AssetTables.h"
#include "GameBalance.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameCommon.h"
#include "GameServices.h"
#include "ObjectKind.h"
#include "ObjectMath.h"

namespace {
const float kGuardRingScale = 0.55f;
const int32_t kSparkWaits[] = {0, 4, 8};
}  // namespace

// Replaces the contents of out, unlike CollectAttackQuads, which appends.
void A_ObjectBase::prvGetDamageQuads(std::vector<HitQuad>& out) const {
  out.clear();
  GetWorldSpriteCtrl()->GetHitQuads(out, true, GetHitGroupName(1), mc_sprite);
}

void A_ObjectBase::CollectAttackQuads(std::vector<HitQuad>& out) {
  if (!GetWorldSpriteCtrl()->IsVisible(mc_sprite) || IsFinished()) return;
  // The list may already hold other objects' boxes, so only those added from here on get this
  // owner. The owner is a plain pointer that TestDamageQuads follows later, so the object must
  // still exist then.
  const size_t first = out.size();
  GetWorldSpriteCtrl()->GetHitQuads(out, false, GetHitGroupName(0), mc_sprite);
  for (size_t i = first; i < out.size(); ++i) out[i].owner = this;
}

// Takes at most one hit per call: the first overlapping pair decides, with earlier attack boxes
// going first. The attacker is returned even when the hit was guarded or did no damage; null means
// nothing touched.
A_ObjectBase* A_ObjectBase::TestDamageQuads(A_EffectCtrl* effects, A_ItemCtrl* items, const float scroll[2],
                                            const std::vector<HitQuad>& attacks) {
  // ApplyHit sets mc_blinkFrames, so this test keeps one long overlap from hitting again while the
  // count is above zero.
  if (mc_blinkFrames > 0 || !GetWorldSpriteCtrl()->IsVisible(mc_sprite) || IsFinished()) return nullptr;
  std::vector<HitQuad> own;
  prvGetDamageQuads(own);
  for (const HitQuad& attack : attacks) {
    A_ObjectBase* attacker = static_cast<A_ObjectBase*>(attack.owner);
    if (attacker == nullptr) continue;
    // The boss's attack object never hits its own boss or itself.
    if (attacker->mc_kind == OBJ_MISSILE_ZELKO && (mc_kind == OBJ_BOSS_ZELKO || attacker == this)) continue;
    for (const HitQuad& target : own) {
      float p[2];
      if (!IntersectHitQuads(p, attack, target)) continue;
      float hitPos[2];
      // The intersection point is in camera-relative sprite space, and adding the scroll while
      // flipping y turns it into a world position.
      ScreenToSpritePosOffset(hitPos, p, scroll);
      HitResult result;
      CalcDamage(&result, attacker);
      if (ApplyHit(effects, items, attacker->mc_kind, mc_kind, scroll, hitPos, &result)) attacker->PlayHitSound();
      return attacker;
    }
  }
  return nullptr;
}

void A_ObjectBase::CalcDamage(HitResult* out, const A_ObjectBase* attacker) {
  *out = {0, 0};
  NRandom* rng = GetRandom();
  const bool chipOnly = (mc_flags & OBJF_CHIP_DAMAGE) != 0;
  // Rolled before the guard test, so rng is passed on even if the guard then discards the result.
  // Moving it could change the sequence of later random results.
  if (chipOnly) out->damage = RollChipDamage(rng);
  if (IsGuarding(attacker)) {
    *out = {0, 1};
    return;
  }
  if (chipOnly) return;
  A_ObjectBase* from = const_cast<A_ObjectBase*>(attacker);
  int32_t attack = from->GetAttack();
  // The tripling comes before defence and evasion are applied: an attack of 20 enters the roll as
  // 60.
  if (from->mc_kind == OBJ_SWORD) attack *= 3;
  out->damage = RollDamage(rng, attack, GetDefense(), GetEvasion());
}

// Damage is a change in HP, so only a negative value counts as a landed hit and returns true. Zero
// still shows a number and the HP bar, but takes no HP.
bool A_ObjectBase::ApplyHit(A_EffectCtrl* effects, A_ItemCtrl* items, int32_t attackerKind, int32_t targetKind,
                            const float scroll[2], const float hitPos[2], const HitResult* result) {
  const bool slash = attackerKind == OBJ_SWORD && ShowsSwordSlash();  // before the hit can change it
  // Set for every outcome, so a guarded or dodged hit also holds off the next one. mc_blinking, in
  // contrast, is set only when damage lands.
  mc_blinkFrames = GetBlinkFrames();
  if (mc_kind != OBJ_MISSILE_ZELKO) SpawnDamageNumber(effects, result->damage, true);
  ShowHpBar();
  if (result->damage < 0) {
    AddHp(result->damage, true, items);
    if (mc_kind != OBJ_MISSILE_ZELKO) {
      for (int32_t wait : kSparkWaits) SpawnHitSpark(effects, hitPos, wait);
    }
    if (targetKind == OBJ_PLAYER) {
      SetConfusion(GetHitStatusFrames(attackerKind));
    } else {
      if (slash) AddNewEffect<A_Effect_HitVSSlash>(effects, hitPos, 0.0f);
      if (attackerKind == OBJ_COMPANION_SHOT) AddNewEffect<A_Effect_HitKirraShoot>(effects, hitPos, 0.0f);
    }
    mc_blinking = 1;
    return true;
  }
  if (result->guarded && result->damage == 0 && targetKind != OBJ_PLAYER &&
      (attackerKind == OBJ_SWORD || attackerKind == OBJ_COMPANION_SHOT)) {
    std::vector<HitQuad> own;
    prvGetDamageQuads(own);
    // The centre cannot be computed from no boxes, so the ring is skipped then, while the guard
    // sound still plays.
    if (!own.empty()) {
      float centre[2];
      HitQuadsCentreToSprite(centre, own, scroll);
      AddNewEffect<A_Effect_Guard>(effects, centre, kGuardRingScale, 0.0f);
    }
    PlayGuardSound();
  }
  return false;
}

// Hits without attack boxes, using the centre of the target's own boxes as the point of contact.
// It bypasses CalcDamage, so guard, defence and evasion play no part.
void A_ObjectBase::ApplyAreaHit(A_EffectCtrl* effects, A_ItemCtrl* items, const float scroll[2], int32_t attackerKind,
                                int32_t damage) {
  if (mc_blinkFrames >= 1 || !GetWorldSpriteCtrl()->IsVisible(mc_sprite) || IsFinished() || !IsOnScreen()) return;
  std::vector<HitQuad> own;
  prvGetDamageQuads(own);
  if (own.empty()) return;
  float centre[2];
  HitQuadsCentreToSprite(centre, own, scroll);
  // The damage must arrive negative to hurt. Chip-damage targets lose exactly 1 whatever was
  // passed: -250 becomes -1.
  const HitResult result = {(mc_flags & OBJF_CHIP_DAMAGE) ? -1 : damage, 0};
  ApplyHit(effects, items, attackerKind, mc_kind, scroll, centre, &result);
}
