/*
 * Gives every actor its shared behaviour: lifetime of the world sprite, blinking, guarding,
 * popups, screen placement and harmless defaults for the optional hooks. The position is kept in
 * world coordinates, and UpdateScreenPos copies it to the sprite for the current scroll. Facing,
 * priority, angle and visibility are not stored here; they live in the sprite and are read back
 * from it, so those answers depend on the sprite existing.
 */
#include "A_ObjectBase.h"

#include "A_EffectCtrl.h"
#include "A_Effect_Dmg01.h"
#include "A_Effect_Num.h"
#include "Base/NRandom.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameBalance.h"
#include "GameCommon.h"
#include "GameServices.h"
#include "GameSprite.h"
#include "ObjectMath.h"
#include "ObjectRegistry.h"

A_ObjectBase::A_ObjectBase(int32_t kind, int32_t hitW, int32_t hitH)
    : mc_kind(kind),
      mc_id(NewObjectId()),
      mc_hitW(hitW),
      mc_hitH(hitH),
      mc_sprite(-1),
      mc_x(0.0f),
      mc_y(0.0f),
      mc_flags(0),
      mc_blinkFrames(0),
      mc_blinking(0) {}

// The derived part is already gone here, so only this class's Release can run. A derived class
// that holds more has to free it in its own destructor.
A_ObjectBase::~A_ObjectBase() { A_ObjectBase::Release(); }

void A_ObjectBase::Release() {
  if (NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl()) sprites->DeleteSprite(&mc_sprite);
  A_Core::Release();
}

void A_ObjectBase::UpdateBlink() {
  // A sprite that could not be made reads as the default white modulation; the writes then do nothing.
  NdxgSRenderStateType state = NdxgSRenderStateType::Defaults();
  float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  sprites->GetRenderState(&state, mc_sprite);
  sprites->GetColor(color, mc_sprite);
  // StepBlink edits the local copies of the state and colour; they go back to the sprite only when
  // it answers true.
  if (!StepBlink(&mc_blinkFrames, &mc_blinking, &state.colorOp, color)) return;
  sprites->SetRenderState(mc_sprite, state);
  sprites->SetColor(mc_sprite, color);
}

A_ObjectBase* A_ObjectBase::GetOwner() { return nullptr; }

// Frontal guarding goes by where the launcher stands, not the missile: a missile that has flown
// past the object still counts as coming from its owner's side.
bool A_ObjectBase::IsGuarding(const A_ObjectBase* attacker) {
  if (mc_flags & OBJF_GUARD_ALL) return true;
  if (!(mc_flags & OBJF_GUARD_FRONT)) return false;
  const A_ObjectBase* from = const_cast<A_ObjectBase*>(attacker)->GetOwner();
  if (from == nullptr) from = attacker;
  // An object at x 200 facing +x guards against an attacker at 260 but not at 140. Level at
  // exactly 200 it guards in neither facing.
  return GetFacing() != 0 ? from->mc_x > mc_x : from->mc_x < mc_x;
}

int32_t A_ObjectBase::GetBlinkFrames() { return 0; }
bool A_ObjectBase::AddHp(int32_t, bool, A_ItemCtrl*) { return false; }

void A_ObjectBase::SpawnDamageNumber(A_EffectCtrl* effects, int32_t value, bool variant) {
  NumParam p{value, mc_id, 0.0f, 0.0f, DamageNumberArgb(mc_kind, value, variant), -1.0f};
  float offset[2];
  GetPopupOffset(offset);
  p.offsetX = offset[0];
  p.offsetY = offset[1];
  AddNewEffect<A_Effect_Num>(effects, &p);
}

void A_ObjectBase::SpawnHitSpark(A_EffectCtrl* effects, const float pos[2], int32_t wait) {
  // Drawn first, whether or not the spark can be made, so that a stage's random sequence (and a demo's
  // replay) never depends on it.
  NRandom* rng = GetRandom();
  // Each axis shifts by -12 to 11. The braces fix the order of the draws, x before y, and each
  // scale below falls between 1.0 and 1.99, so one spark takes four draws.
  const float at[2] = {pos[0] + float(int32_t(rng->Next() % 24) - 12), pos[1] + float(int32_t(rng->Next() % 24) - 12)};
  float scale[2];
  for (float& s : scale) s = float(int32_t(rng->Next() % 100) - 50) * 0.01f + 1.5f;
  AddNewEffect<A_Effect_Dmg01>(effects, at, scale, 0.0f, wait);
}

void A_ObjectBase::UpdateScreenPos(const float scroll[2]) {
  const float world[2] = {mc_x, mc_y};
  float p[2];
  WorldToSpritePos(p, world, scroll);
  // The sprite moves first because the voices are then placed from that sprite.
  GetWorldSpriteCtrl()->SetPositionVec(mc_sprite, p);
  SetSePosByLSprite(mc_sprite);
}

void A_ObjectBase::PlayHitSound() {}
void A_ObjectBase::PlayGuardSound() {}
void A_ObjectBase::SetConfusion(int32_t) {}
int32_t A_ObjectBase::GetAttack() { return 0; }
int32_t A_ObjectBase::GetDefense() { return 0; }
int32_t A_ObjectBase::GetEvasion() { return 0; }

void A_ObjectBase::SetVisible(bool visible) { GetWorldSpriteCtrl()->SetVisible(mc_sprite, visible); }

void A_ObjectBase::SetFacing(int32_t dir) { GetWorldSpriteCtrl()->SetFlipX(mc_sprite, dir == 0); }

// Inverse of SetFacing. If the flip cannot be read, mirrored stays false and the object counts as
// facing +x.
int32_t A_ObjectBase::GetFacing() const {
  bool mirrored = false;
  GetWorldSpriteCtrl()->GetFlipX(&mirrored, mc_sprite);
  return mirrored ? 0 : 1;
}

void A_ObjectBase::GetOrigin(float out[2]) const { GetWorldSpriteCtrl()->GetOriginVec(out, mc_sprite); }

float A_ObjectBase::GetPriority() const {
  float priority = 0.0f;
  GetWorldSpriteCtrl()->GetPriority(&priority, mc_sprite);
  return priority;
}

bool A_ObjectBase::IsOnScreen() const {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  NdxgS1Type record;
  RECT source{};
  // Any failed read means not on screen. Only position, origin and source rectangle are carried
  // into the test record.
  if (!sprites->GetPosition(&record.x, &record.y, mc_sprite) ||
      !sprites->GetOrigin(&record.originX, &record.originY, mc_sprite) || !sprites->GetSourceRect(&source, mc_sprite)) {
    return false;
  }
  record.sourceRect = source;
  return IsSpriteInView(&record, 0.0f);
}

void A_ObjectBase::GetHitCircle(float centre[2], float* radius) const {
  float angle = 0.0f;
  GetWorldSpriteCtrl()->GetAngle(&angle, mc_sprite);
  CalcHitCircle(centre, radius, mc_x, mc_y, mc_hitW, mc_hitH, angle);
}

// A row in the kind table wins; without one, a negative kind uses the player's offset and other
// kinds keep zero.
void A_ObjectBase::GetPopupOffset(float out[2]) const {
  out[0] = out[1] = 0.0f;
  if (const ObjectKindParam* row = GetObjectKindParam(mc_kind)) {
    out[0] = row->popupDX;
    out[1] = row->popupDY;
  } else if (mc_kind < 0) {
    GetPlayerPopupOffset(out);
  }
}
