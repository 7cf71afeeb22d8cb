/*
 * Owns the HUD's panels and spreads one frame's game values over them. Create keeps pointers to
 * the progress and play records and has prvBuild make the panels from back to front. FrameMove
 * first runs the animations, then hands the new values to whichever panels exist, so the pointers
 * left null on a boss stage are simply skipped.
 */
#include "A_GmStateCtrl.h"

#include <new>

#include "A_GmS_Coin.h"
#include "A_GmS_Dance.h"
#include "A_GmS_HelpFriend.h"
#include "A_GmS_HpSpBar.h"
#include "A_GmS_HpSpUp.h"
#include "A_GmS_Key.h"
#include "A_GmS_PCInfo.h"
#include "A_GmS_SpecialIcon.h"
#include "A_GmS_Stage.h"
#include "A_GmS_Time.h"
#include "CommParam.h"
#include "HudSprites.h"
#include "ScreenSprite.h"
#include "StagePlayState.h"

namespace {
const float kDanceX = 368.0f;
const float kFriendsX = 482.0f;
const int32_t kFramesPerSecond = 60;

// A new panel into *out; false when memory runs out.
template <class T>
bool stprvMake(T** out) {
  *out = new (std::nothrow) T;
  return *out != nullptr;
}
}  // namespace

bool A_GmStateCtrl::Create(int32_t mapPosition, int32_t group, float depth, const PlayerProgress* progress,
                           const StagePlayState* play, bool bossStage) {
  Release();
  if (!progress || !play) return false;
  mc_progress = progress;
  mc_play = play;
  // prvBuild may stop halfway; the Release below can then clean up because the pointers of panels
  // not yet reached are still null.
  if (prvBuild(mapPosition, group, depth, bossStage)) return true;
  Release();
  return false;
}

bool A_GmStateCtrl::prvBuild(int32_t mapPosition, int32_t group, float depth, bool bossStage) {
  // The white texture stretched black over the band from y 0 to 64 across the screen.
  const float black[4] = {0, 0, 0, 1};
  // The 32-pixel texture scaled by 22 and 3 covers 704 x 96 pixels, from x -32 to 672 and from y
  // -32 to 64.
  if (!CreateHudBar(&mc_backdrop, group, -32, -32, 22, 3, black, depth)) return false;
  depth -= 1.0f;
  // stprvMake stores the panel in its member before the panel's Create runs, so a panel that fails
  // is still found and deleted by Release. Create gets depth by pointer, which lets the panel move
  // it on for the next one.
  if (!stprvMake(&mc_hpSpBar) || !mc_hpSpBar->Create(group, &depth, mc_play->statRowSet)) return false;
  if (!stprvMake(&mc_specialIcon) || !mc_specialIcon->Create(group, mc_progress, &depth)) return false;
  if (!stprvMake(&mc_pcInfo) || !mc_pcInfo->Create(group, &depth)) return false;
  if (!bossStage) {
    if (!stprvMake(&mc_key) || !mc_key->Create(group, &depth)) return false;
    if (!stprvMake(&mc_time) || !mc_time->Create(group, &depth)) return false;
    if (!stprvMake(&mc_coin) || !mc_coin->Create(group, false, &depth)) return false;
  }
  if (!stprvMake(&mc_stage) || !mc_stage->Create(mapPosition, group, &depth)) return false;
  if (bossStage) return true;
  // These three get depth by value and so start from the same depth. The chain stops at the first
  // failure.
  return stprvMake(&mc_dance) && mc_dance->Create(group, kDanceX, depth) && stprvMake(&mc_hpSpUp) &&
         mc_hpSpUp->Create(group, depth) && stprvMake(&mc_helpFriend) &&
         mc_helpFriend->Create(group, kFriendsX, mc_play->friends, depth);
}

void A_GmStateCtrl::FrameMove(const HudPlayerStatus* player, const CommParamType* param, int32_t remainingFrames) {
  if (mc_dance) mc_dance->FrameMove();
  if (mc_key) mc_key->FrameMove();
  if (mc_coin) mc_coin->FrameMove();
  if (mc_hpSpUp) mc_hpSpUp->FrameMove();
  if (mc_helpFriend) mc_helpFriend->FrameMove();
  if (mc_specialIcon) {
    SpecialIconState icons;
    if (player) icons = {player->sp[0], player->hasCompanion, player->invincible, player->poweredUp};
    // Without a player the icons get null, not the default record, whose SP of 0 would be taken
    // for a real value.
    mc_specialIcon->FrameMove(player ? &icons : nullptr);
  }
  // A set mc_play means mc_progress is set too, since Create stores both together; the dereference
  // below relies on it.
  if (!player || !mc_play) return;
  if (mc_hpSpBar) mc_hpSpBar->Update(player->lives, player->hp, player->sp);
  if (mc_pcInfo) mc_pcInfo->Update(*mc_progress, player->attack, player->defense, player->evasion);
  // Integer division drops the part second: 125 frames show 2, and 59 show 0.
  if (mc_time) mc_time->SetValue(remainingFrames / kFramesPerSecond);
  if (mc_coin) mc_coin->SetValue(player->coins);
  if (mc_key) mc_key->SetValue(mc_play->keys);
  if (mc_dance) mc_dance->Update(mc_play);
  if (mc_hpSpUp) mc_hpSpUp->Update(mc_play->hpBlockTaken != 0, mc_play->spBlockTaken != 0);
  if (mc_helpFriend) mc_helpFriend->Update(mc_play->friends);
  if (mc_specialIcon && param) mc_specialIcon->Select(param->selectedSpecial);
}

// Deleting null does nothing, so this also serves a half-built HUD. Clearing the pointers
// afterwards lets it run again and makes FrameMove skip the deleted panels.
void A_GmStateCtrl::Release() {
  DeleteScreenSprite(&mc_backdrop);
  delete mc_hpSpBar;
  delete mc_pcInfo;
  delete mc_dance;
  delete mc_key;
  delete mc_time;
  delete mc_coin;
  delete mc_stage;
  delete mc_hpSpUp;
  delete mc_helpFriend;
  delete mc_specialIcon;
  mc_hpSpBar = nullptr;
  mc_pcInfo = nullptr;
  mc_dance = nullptr;
  mc_key = nullptr;
  mc_time = nullptr;
  mc_coin = nullptr;
  mc_stage = nullptr;
  mc_hpSpUp = nullptr;
  mc_helpFriend = nullptr;
  mc_specialIcon = nullptr;
}
