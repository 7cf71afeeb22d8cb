/*
 * Runs one reusable boss bomb through a cycle of idle, flying, exploding and idle again. Create
 * makes the sprite and sounds once; Launch copies an order into mc_flight, and Update uses up its
 * delay and then moves the bomb by mode through the StepZelko functions. A hit that takes HP leads
 * through AddHp to Detonate. Exploding has no flag of its own: it is read back from the sprite's
 * animation, so changing that animation changes the bomb's state.
 */
#include "A_Obj_Enemy_Atk_Zelko.h"

#include <cmath>

#include "A_MapCtrl.h"
#include "Base/NRandom.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"
#include "ObjectKind.h"

namespace {
const char kBank[] = "GM_BOSS_ZELKO_FLY";
enum BombAnim { ANIM_VERTICAL = 0, ANIM_RING = 1, ANIM_HORIZONTAL = 2, ANIM_EXPLODE = 3 };
// SE_HIT has to stay 0, the slot the base's PlayHitSound plays.
enum BombSound { SE_HIT = 0, SE_FLIGHT = 1, SE_EXPLODE = 2 };
// Straight bombs fly behind their boss, ring bombs in front of it until they hover.
const float kBehindOwner = -10.0f;
const float kBeforeOwner = 10.0f;
}  // namespace

A_Obj_Enemy_Atk_Zelko::A_Obj_Enemy_Atk_Zelko()
    : A_Obj_Enemy_AtkBase(OBJ_MISSILE_ZELKO, 24, 24), mc_flight(), mc_fuse(-1), mc_soundPlayed(0), mc_idle(1) {}

A_Obj_Enemy_Atk_Zelko::~A_Obj_Enemy_Atk_Zelko() { Release(); }

bool A_Obj_Enemy_Atk_Zelko::Create(const void* params) {
  Release();
  mc_owner = static_cast<const ZelkoBombParams*>(params)->owner;
  mc_idle = 1;
  CreateSeSlots(3);
  prvCreateSprite(17, kBank, 32.0f, 32.0f, RECT{0, 0, 0, 0}, 0.0f);
  LoadSe(SE_HIT, "SE_SWORDHIT1");
  LoadSe(SE_FLIGHT, "SE_SHOOT_4");
  LoadSe(SE_EXPLODE, "SE_BOMB");
  return true;
}

float A_Obj_Enemy_Atk_Zelko::prvOwnerPriority() const { return mc_owner ? mc_owner->GetPriority() : 0.0f; }

void A_Obj_Enemy_Atk_Zelko::Launch(const ZelkoBombLaunch& launch) {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  mc_flight = launch;
  mc_x = launch.origin[0];
  mc_y = launch.origin[1];
  mc_attack = launch.attack;
  if (launch.mode == 0) {
    const float dirX = launch.dirOrTarget[0];
    // A horizontal part below 0.001 either way counts as vertical flight.
    sprites->PlayAnimation(mc_sprite, std::fabs(dirX) >= 0.001f ? ANIM_HORIZONTAL : ANIM_VERTICAL, true, false);
    sprites->SetFlipX(mc_sprite, dirX < 0.0f);
    // With the boss at priority 50 a straight bomb gets 40 and a ring bomb 60. The boss's priority
    // is read once here, so later changes to it are not followed in flight.
    sprites->SetPriority(mc_sprite, prvOwnerPriority() + kBehindOwner);
  } else {
    sprites->PlayAnimation(mc_sprite, ANIM_RING, true, false);
    sprites->SetFlipX(mc_sprite, false);
    sprites->SetPriority(mc_sprite, prvOwnerPriority() + kBeforeOwner);
  }
  mc_soundPlayed = 0;
  mc_fuse = -1;
  mc_idle = 0;
}

bool A_Obj_Enemy_Atk_Zelko::IsExploding() const {
  int32_t animation = -1;
  GetWorldSpriteCtrl()->GetAnimationIndex(&animation, mc_sprite);
  // An idle bomb can still hold the explosion as its last animation, so mc_idle has to be tested
  // too.
  return !mc_idle && animation == ANIM_EXPLODE;
}

void A_Obj_Enemy_Atk_Zelko::Detonate() {
  // Without this, repeated hits would restart the animation and redraw the fuse, and the explosion
  // could not end.
  if (mc_idle || IsExploding()) return;
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  sprites->PlayAnimation(mc_sprite, ANIM_EXPLODE, true, false);
  // Additive from now on, for every later launch as well.
  NdxgSRenderStateType state = NdxgSRenderStateType::Defaults();
  sprites->GetRenderState(&state, mc_sprite);
  state.srcBlend = 2;
  state.destBlend = 2;
  sprites->SetRenderState(mc_sprite, state);
  // 1 to 6 updates, so bombs set off together need not sound at the same moment.
  mc_fuse = int32_t(GetRandom()->Next() % 6) + 1;
}

bool A_Obj_Enemy_Atk_Zelko::AddHp(int32_t delta, bool, A_ItemCtrl*) {
  if (!mc_idle && delta < 0) Detonate();
  return true;
}

void A_Obj_Enemy_Atk_Zelko::Update(const A_MapCtrl* map, const void*) {
  if (mc_idle) return;
  // The delay runs out first, even for a bomb set off while it waits, so the fuse does not count
  // until then.
  if (mc_flight.delay >= 1) {
    --mc_flight.delay;
    return;
  }
  bool done = false;
  if (IsExploding()) {
    // A fuse of 3 sounds on the third update and then rests at 0, so it sounds once. The animation
    // has to outlast the fuse, since an idle bomb stops counting.
    if (mc_fuse > 0 && --mc_fuse == 0) PlaySe(SE_EXPLODE, 2.0f);
    done = GetWorldSpriteCtrl()->IsAnimationFinished(mc_sprite);
  } else if (mc_flight.mode == 0) {
    done = prvStraightStep(map);
  } else if (mc_flight.mode == 1) {
    done = prvRingStep();
  }
  if (!done) return;
  // The sprite and sounds are kept for the next Launch.
  mc_idle = 1;
  SetVisible(false);
}

bool A_Obj_Enemy_Atk_Zelko::prvStraightStep(const A_MapCtrl* map) {
  float pos[2] = {mc_x, mc_y};
  if (!mc_soundPlayed && ZelkoBombEnteredScreen(mc_flight.dirOrTarget, pos)) {
    PlaySe(SE_FLIGHT, 1.0f);
    mc_soundPlayed = 1;
  }
  int32_t columns = 0, rows = 0, chipW = 0, chipH = 0;
  if (map != nullptr) {
    map->GetGridSize(&columns, &rows);
    map->GetChipSize(&chipW, &chipH);
  }
  // The limits are the stage size in pixels: 100 columns of 32 give 3200. Without a map both are
  // 0.
  const bool spent = StepZelkoStraightBomb(pos, &mc_flight, float(columns * chipW), float(rows * chipH));
  mc_x = pos[0];
  mc_y = pos[1];
  return spent;
}

bool A_Obj_Enemy_Atk_Zelko::prvRingStep() {
  if (!mc_soundPlayed) {
    PlaySe(SE_FLIGHT, 1.0f);
    mc_soundPlayed = 1;
  }
  // Starts unset, so StepZelkoRingBomb has to fill it whichever answer it gives.
  float pos[2];
  if (StepZelkoRingBomb(pos, &mc_flight)) {
    // Hovering shows the first frame of the vertical flight, behind the boss.
    NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
    sprites->PlayAnimation(mc_sprite, ANIM_VERTICAL, true, false);
    sprites->SetPriority(mc_sprite, prvOwnerPriority() + kBehindOwner);
  }
  mc_x = pos[0];
  mc_y = pos[1];
  // Flight alone never ends a ring bomb; it goes idle only through its explosion.
  return false;
}

void A_Obj_Enemy_Atk_Zelko::UpdateScreenPos(const float scroll[2]) {
  // Otherwise a spent bomb would be turned visible again.
  if (mc_idle) return;
  A_ObjectBase::UpdateScreenPos(scroll);
  SetVisible(true);
}
