// The player's status in play: invincibility with its glow, SP payments, level-ups, and what each item does
// when the player touches it.
#include <new>
#include <vector>

#include "A_EffectCtrl.h"
#include "A_Effect_Num.h"
#include "A_ItemBase.h"
#include "A_ItemCtrl.h"
#include "A_Item_Drop.h"
#include "A_Obj_Player.h"
#include "AssetTables.h"
#include "CommParam.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameBalance.h"
#include "GameServices.h"
#include "GameSound.h"
#include "StagePlayState.h"

namespace {
// Colour operations of the body's render state.
const uint32_t kModulate = 4;
const uint32_t kAdd = 7;
const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
// Full red and green with little blue: a yellow tint, added to the body on flash frames through
// kAdd.
const float kGlow[4] = {1.0f, 1.0f, 32.0f / 255.0f, 1.0f};
// Recovery sounds by size: the small one highest.
const float kRecoveryPitch[3] = {2.0f, 1.5f, 1.0f};
const int32_t kOneUpDelay = 10;
const int32_t kLevelUpDelay = 20;
}  // namespace

// Reads the sprite's current render state first, so only the colour operation changes and its
// blending stays as it was.
void A_Obj_Player::prvSetBodyColour(uint32_t colorOp, const float rgba[4]) {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  NdxgSRenderStateType state = NdxgSRenderStateType::Defaults();
  sprites->GetRenderState(&state, mc_sprite);
  state.colorOp = colorOp;
  sprites->SetRenderState(mc_sprite, state);
  sprites->SetColor(mc_sprite, rgba);
}

// A source of 1 takes the skill's duration, any other value the item's. The time is set, not
// added, so a second start while one is running restarts the count.
void A_Obj_Player::StartInvincibility(int32_t source) {
  mc_blinking = 0;  // an ongoing hit flash ends
  mc_blinkFrames = 1;
  prvSetBodyColour(kModulate, kWhite);
  PlaySe(SE_BEGIN_INVINCIBLE, 1.0f);
  mc_invincibleFrames = source == 1 ? GetInvincibleSkillFrames() : GetInvincibleItemFrames();
}

// A hit flash takes precedence: while mc_blinking is set, the base class handles the frame and the
// invincibility count stands still. Otherwise this counts down, picks the body colour and keeps
// mc_blinkFrames at 1 until the time is up.
void A_Obj_Player::UpdateBlink() {
  if (mc_blinking || mc_invincibleFrames <= 0) {
    A_ObjectBase::UpdateBlink();
    return;
  }
  const bool inControl = mc_state == PLAYER_STATE_CONTROL;
  const bool finished = IsFinished();
  mc_blinkFrames = 1;  // not to be hit while invincible
  // The time runs only in control, not through the clear or dying sequences.
  if (inControl) mc_invincibleFrames -= 1;
  // Both cases cut the time to 0. A released exit returns at once, without the end sound or a
  // colour change; a finished player goes on to get the plain colour back, silently.
  if (finished || mc_exitReleased) {
    mc_invincibleFrames = 0;
    if (mc_exitReleased) return;
  }
  const float* colour = kWhite;
  uint32_t colorOp = kModulate;
  if (mc_invincibleFrames <= 0) {
    // The last frame ends in this same call: a count of 1 drops to 0, the player can be hit again,
    // the end sound plays and the colour returns to white.
    mc_blinkFrames = 0;
    if (!finished) PlaySe(SE_END_INVINCIBLE, 1.0f);
  } else if (inControl && IsInvincibleFlashFrame(mc_invincibleFrames)) {
    colorOp = kAdd;
    colour = kGlow;
  }
  prvSetBodyColour(colorOp, colour);
}

bool A_Obj_Player::PaySpCost(int32_t special) {
  const int32_t cost = GetSpecialSpCost(special);
  // A cost equal to the SP left is accepted and leaves 0.
  if (mc_status.sp < cost) return false;
  mc_status.sp -= cost;
  return true;
}

// The caption is optional. Without an effect controller or memory it is skipped, and the level,
// life or maximum gained still counts.
void A_Obj_Player::prvAddCaption(A_EffectCtrl* effects, int32_t kind, int32_t delay) {
  if (effects == nullptr) return;
  A_Effect_XXUp* caption = new (std::nothrow) A_Effect_XXUp(kind);
  if (caption == nullptr) return;
  const XXUpParam param{delay, mc_id, 0.0f};
  caption->Create(&param);
  effects->Add(caption);
}

void A_Obj_Player::AddLevelPoints(A_EffectCtrl* effects, uint32_t points) {
  // Several levels at once show one caption.
  if (::AddLevelPoints(&mc_status, points)) prvAddCaption(effects, EFFECT_LV_UP, kLevelUpDelay);
}

// Null when there is no stage or its index lies outside the record array. Callers pass the result
// on unchecked, so RaiseMaximum and the global RescueFriend receive that null.
StageRecord* A_Obj_Player::prvStageRecord() {
  const StagePlayState* stage = mc_status.stagePlayState;
  if (mc_comm == nullptr || stage == nullptr || stage->stageIndex < 0 || stage->stageIndex >= kStageRecordCount)
    return nullptr;
  return &mc_comm->stages[stage->stageIndex];
}

// Takes at most one item per call: the first one that touches the body and is accepted. Others in
// reach wait for a later call.
void A_Obj_Player::PickUpItems(A_ItemCtrl* items, A_EffectCtrl* effects, const float*) {
  if (items == nullptr || !GetWorldSpriteCtrl()->IsVisible(mc_sprite) || IsFinished()) return;
  std::vector<HitQuad> boxes;
  items->RegisterHitBoxes(boxes);
  if (boxes.empty()) return;
  std::vector<HitQuad> mine;
  prvGetDamageQuads(mine);
  // Remembers the last refused item so that its following boxes are not tried again in this call.
  const A_Interface* refused = nullptr;
  for (const HitQuad& box : boxes) {
    if (box.owner == refused) continue;
    A_ItemBase* item = static_cast<A_ItemBase*>(box.owner);
    for (const HitQuad& own : mine) {
      float at[2];
      if (!IntersectHitQuads(at, box, own)) continue;
      if (TakeItem(effects, item)) {
        // The item is told only after TakeItem has accepted it, so a refused one stays in the
        // stage.
        item->Take();
        return;
      }
      refused = item;
      break;
    }
  }
}

// Applies an item's effect and answers whether it was used up. For coins, SP and HP, the kind
// minus the first kind of its group is the size index 0 to 2, so these kinds must stay consecutive
// and in order of size. ITEM_SP_800 gives 1, hence pitch 1.5.
bool A_Obj_Player::TakeItem(A_EffectCtrl* effects, A_ItemBase* item) {
  const int32_t kind = item->GetKind();
  switch (kind) {
    case ITEM_COIN_1:
    case ITEM_COIN_5:
    case ITEM_COIN_10: {
      if (mc_status.lives == nullptr || mc_status.coins == nullptr) return false;
      bool oneUp = false;
      if (!TakeCoin(&mc_status, kind - ITEM_COIN_1, &oneUp)) return false;
      PlaySe(SE_GETCOIN, 1.0f);
      if (oneUp) prvAddCaption(effects, EFFECT_1UP, kOneUpDelay);
      return true;
    }
    case ITEM_SP_200:
    case ITEM_SP_800:
    case ITEM_SP_FULL: {
      PlaySe(SE_SP_RECOVERY, kRecoveryPitch[kind - ITEM_SP_200]);
      // The recovery happens while the argument is evaluated, so SP is restored whatever becomes
      // of the number shown.
      SpawnDamageNumber(effects, RecoverSp(&mc_status, kind - ITEM_SP_200), false);
      return true;
    }
    case ITEM_KEY:
      // TakeKey can refuse, and then the key stays where it is.
      if (mc_status.stagePlayState == nullptr || !TakeKey(&mc_status)) return false;
      PlaySe(SE_GETKEY, 1.0f);
      return true;
    case ITEM_INVINCIBLE:
      StartInvincibility(0);
      return true;
    case ITEM_HP_1000:
    case ITEM_HP_2000:
    case ITEM_HP_FULL:
      PlaySe(SE_HP_RECOVERY, kRecoveryPitch[kind - ITEM_HP_1000]);
      SpawnDamageNumber(effects, RecoverHp(&mc_status, kind - ITEM_HP_1000), true);
      return true;
    case ITEM_PICTURE:
      PlaySe(SE_GETITEM_DEF, 0.75f);
      return true;
    case ITEM_HP_MAX_UP:
    case ITEM_SP_MAX_UP: {
      // Items of these kinds are made only as A_Item_SpeHpSpUp.
      const A_Item_SpeHpSpUp* up = static_cast<const A_Item_SpeHpSpUp*>(item);
      const bool hp = kind == ITEM_HP_MAX_UP;
      PlaySe(SE_HPSPMAXUP, 1.0f);
      prvAddCaption(effects, hp ? EFFECT_HP_UP : EFFECT_SP_UP, 0);
      RaiseMaximum(&mc_status, prvStageRecord(), hp, up->GetBlockColumn(), up->GetBlockRow());
      return true;
    }
    default:
      return false;
  }
}

void A_Obj_Player::RescueFriend(A_EffectCtrl* effects, const float pos[2], int32_t friendNumber) {
  ::PlaySe(GetSoundMemory(), "SE_HELP_FRIEND", 1.0f);
  // The leading :: is needed, since the member of the same name would hide the global function.
  // That one updates status and records; this method adds only the sound, the caption and the
  // thanks effect.
  const FriendRescue rescue = ::RescueFriend(&mc_status, mc_comm, prvStageRecord(), friendNumber);
  if (rescue.leveled) prvAddCaption(effects, EFFECT_LV_UP, kLevelUpDelay);
  ThanksParam thanks{pos[0], pos[1], 0.0f, rescue.alternate};
  AddNewEffect<A_Effect_Thanks>(effects, &thanks);
}
