// The main game scene's game states: play resolves the frame's hits, pick-ups and key commands; door and
// clear runs the dance at the exit door; new ability shows the ability banner until it is confirmed;
// special skill plays the cut-in and then applies the skill.
#include <algorithm>
#include <iterator>

#include "A_AddHpSpArea.h"
#include "A_DancePartsCtrl.h"
#include "A_DoorCtrl.h"
#include "A_EffectASQ_GetSkillCtrl.h"
#include "A_EffectASQ_UseSkillCtrl.h"
#include "A_MapCtrl.h"
#include "A_ObjCtrl_EnemyBase.h"
#include "A_ObjCtrl_Enemy_Boss_Zelko.h"
#include "A_ObjCtrl_Player.h"
#include "A_SavePointCtrl.h"
#include "GameBalance.h"
#include "GameServices.h"
#include "GameSound.h"
#include "NQV_DirectXPac.h"
#include "ObjectRegistry.h"
#include "SC_GameMain.h"
#include "WPGM006.h"

uint8_t SC_GameMain::enemyAttackParity = 0;

namespace {
// The kind the area strike hits as.
const int32_t kAreaStrikeKind = -96;

bool Pushed(NdxiVirtualButtonType* const* keys, int32_t key) { return keys && keys[key]->pushed; }
bool Repeats(NdxiVirtualButtonType* const* keys, int32_t key) { return keys && keys[key]->repeat; }
}  // namespace

// State 2. Nothing before the set-up's own update has finished, nor once the player is finished.
void SC_GameMain::UpdatePlay() {
  if (!initialised || !playerCtrl || !map || playerCtrl->IsPlayerFinished()) return;
  const float* at = map->GetScroll();
  const float scroll[2] = {at[0], at[1]};
  const uint32_t id = playerCtrl->GetPlayerId();
  std::vector<HitQuad> attacks;
  // The enemies' attacks on the player: each controller's every second frame.
  if (!playerCtrl->KillIfFellBelowMap(map) && !ObjectRegistry::IsBlinking(id)) {
    float centre[2] = {0.0f, 0.0f};
    float radius = 0.0f;
    ObjectRegistry::GetHitCircle(centre, &radius, id);
    const size_t first = enemyAttackParity;
    enemyAttackParity ^= 1;
    for (size_t i = first; i < enemyCtrls.size(); i += 2) enemyCtrls[i]->CollectAttackQuadsNear(attacks, centre, radius);
    playerCtrl->TestDamageAll(effectCtrl, itemCtrl, scroll, attacks);
  }
  if (playerCtrl->IsPlayerFinished()) return;
  // The player side's attacks on the enemies.
  attacks.clear();
  playerCtrl->CollectAttackQuadsNear(attacks, nullptr, 0.0f);
  // On Zelko's stage its exploding bombs strike with them.
  if (bossIndex == 3) CollectZelkoBombAttacks(enemyCtrls, attacks);
  if (!attacks.empty())
    for (A_ObjCtrl_EnemyBase* ctrl : enemyCtrls) ctrl->TestDamageAll(effectCtrl, itemCtrl, scroll, attacks);
  if (blockCtrl) blockCtrl->CheckHit(itemCtrl, effectCtrl, attacks);

  // The pick-ups; a friend that grants a special opens the new-ability state on a special stage.
  CommParamType* record = WPGM006::GetCommParam();
  uint8_t owned[kSpecialCount] = {};
  if (record) std::copy(std::begin(record->progress.ownedSpecial), std::end(record->progress.ownedSpecial), owned);
  playerCtrl->PickUpItems(itemCtrl, effectCtrl, scroll);
  if (abilityBanner && record && !std::equal(std::begin(owned), std::end(owned), record->progress.ownedSpecial)) {
    SetGameState(GAMESTATE_GET_ABILITY, false);
    playerActs = 0;
    return;
  }

  NdxiVirtualButtonType* const* keys = keyTable;
  // The operate key: the door, then capsules, then save points; the first that answers ends the step.
  if (Pushed(keys, KEY_OPERATE)) {
    if (readyState == 2 && doorCtrl && playerCtrl->TryEnterDoor(doorCtrl)) {
      SetGameState(GAMESTATE_DOOR_CLEAR, false);
      FadeOutStageBgm(1000);
      return;
    }
    if (TryOpenCapsules(scroll)) return;
    if (savePointCtrl) {
      StagePlayState& state = GetStagePlayState();
      int32_t respawn[2] = {state.respawnX, state.respawnY};
      if (playerCtrl->TryActivateSavePoint(&state.respawnFacing, respawn, savePointCtrl, effectCtrl)) {
        state.respawnX = respawn[0];
        state.respawnY = respawn[1];
      }
    }
    return;
  }
  // The specials: the special key after READY, else the selection keys.
  if (cleared || !record) return;
  int32_t& selected = record->selectedSpecial;
  if (readyState == 2 && Pushed(keys, KEY_SPECIAL)) {
    if (selected >= 0 && playerCtrl->TryUseSpecial(GetSpecialType(selected))) {
      SetGameState(GAMESTATE_USE_SPECIAL, false);
      playerActs = 0;
    }
    return;
  }
  const int32_t before = selected;
  selected = StepSpecialSelection(selected, record->progress.ownedSpecial, Repeats(keys, KEY_SPECIAL_LEFT),
                                  Repeats(keys, KEY_SPECIAL_RIGHT));
  if (selected != before) PlaySe(GetSoundMemory(), "SE_SELECT_SPECIAL", 1.0f);
}

// State 3: the dance at the exit door, judged by the door; a wrong dance brings the washtub down, a right
// one ends the stage with the player walking in. Without a door (or a player) it returns to play.
void SC_GameMain::UpdateDoorClear() {
  NdxSoundStream* music = DirectXPac ? DirectXPac->GetSoundStream() : nullptr;
  if ((!doorCtrl || !playerCtrl) && stateStep < 100) stateStep = 100;
  switch (stateStep) {
    case 0:
      stateCounter = 0;
      if (doorCtrl->IsCleared()) {
        stateStep = 40;
      } else if (dancePanel) {
        dancePanel->Open();
        stateStep = 1;
      } else {
        stateStep = 100;
      }
      break;
    case 1:
      dancePanel->FrameMove(keyTable);
      switch (dancePanel->GetResult()) {
        case A_DancePartsCtrl::RESULT_CANCELLED:
          stateStep = 100;
          break;
        case A_DancePartsCtrl::RESULT_WRONG:
        case A_DancePartsCtrl::RESULT_RIGHT:
          danceRight = dancePanel->GetResult() == A_DancePartsCtrl::RESULT_RIGHT ? 1 : 0;
          stateStep = 10;
          break;
        default:
          break;
      }
      break;
    case 10:
      PlayStream(music, "JIN_DANCE", false);
      stateStep = 11;
      [[fallthrough]];
    case 11:
      if (++stateCounter > 160) {
        playerCtrl->RequestDance(prvEnteredDanceIcons());
        PlayStream(music, "JIN_DANCE", true);
        stateStep = 12;
        stateCounter = 0;
      }
      break;
    case 12:
      if (!playerCtrl->IsDanceDone()) break;
      if (danceRight) {
        doorCtrl->ShowRightAnswer();
        stateStep = 30;
      } else {
        doorCtrl->ShowWrongAnswer();
        stateStep = 20;
      }
      stateCounter = 0;
      break;
    case 20:
      if (doorCtrl->UpdateWrongAnswer()) stateStep = 21;
      break;
    case 21: {
      const float* at = map->GetScroll();
      const float scroll[2] = {at[0], at[1]};
      if (playerCtrl->CheckWashtubHit(doorCtrl, effectCtrl, nullptr, scroll)) {
        doorCtrl->RetractWashtub();
        stateStep = 22;
      } else if (doorCtrl->IsWashtubOutOfReach()) {
        // It fell past a player it never met: taken back, and play goes on unharmed.
        doorCtrl->RetractWashtub();
        stateStep = 100;
      }
      break;
    }
    case 22:
      if (playerCtrl->IsPlayerAnimationFinished()) {
        PlaySe(GetSoundMemory(), "SE_TRAIHIT2", 1.0f);
        stateStep = 100;
      }
      break;
    case 30:
      if (doorCtrl->IsRightAnswerDone()) {
        playerCtrl->ReleaseDanceHold();
        PlayStream(music, "JIN_STAGECLEAR", false);
        SetSequence(clearWord);
        stateStep = 31;
      }
      break;
    case 31:
      if (!runningSequence || !runningSequence->Play()) {
        stateStep = 32;
        stateCounter = 0;
      }
      break;
    case 32:
      if (++stateCounter > 20) {
        doorCtrl->OpenDoor();
        stateStep = 33;
        stateCounter = 0;
      }
      break;
    case 33:
      if (doorCtrl->UpdateOpenDoor()) stateStep = 40;
      break;
    case 40:
      playerCtrl->HidePlayerHpBar();
      playerCtrl->StartExit();
      stateStep = 41;
      break;
    case 41:
      if (playerCtrl->IsExitDone()) {
        cleared = 1;
        stateStep = 200;
      }
      break;
    case 100:
      if (playerCtrl) playerCtrl->ResumePlayerControl();
      pauseAllowed = enemiesAct = itemsAct = 1;
      PlayStageBgm();
      stateStep = 200;
      break;
    default:
      gameState = GAMESTATE_PLAY;
      break;
  }
}

// The icons of the marks entered on the dance panel, in slot order.
std::vector<int32_t> SC_GameMain::prvEnteredDanceIcons() const {
  std::vector<int32_t> icons;
  if (dancePanel)
    for (const A_DanceParts* mark : dancePanel->GetMarks()) icons.push_back(mark ? mark->GetIcon() : -1);
  return icons;
}

// State 4: the new ability's banner, held until enter is pushed.
void SC_GameMain::UpdateGetAbility() {
  switch (stateStep) {
    case 0:
      if (++stateCounter > 45) {
        stateCounter = 0;
        stateStep = 1;
      }
      break;
    case 1:
      if (abilityBanner) {
        abilityBanner->StartIn();
        stateStep = 2;
      } else {
        stateStep = 100;
      }
      break;
    case 2:
      if (abilityBanner->mc_request != A_EffectASQ_GetSkillCtrl::REQUEST_NONE) {
        abilityBanner->Play();
      } else {
        stateStep = 10;
      }
      break;
    case 10:
      if (Pushed(keyTable, KEY_ENTER)) stateStep = 20;
      break;
    case 20:
      abilityBanner->StartOut();
      stateStep = 21;
      break;
    case 21:
      if (abilityBanner->mc_request != A_EffectASQ_GetSkillCtrl::REQUEST_NONE) {
        abilityBanner->Play();
      } else {
        stateStep = 100;
      }
      break;
    default:
      SetGameState(GAMESTATE_PLAY, true);
      playerActs = 1;
      break;
  }
}

// State 5: the cut-in, then the selected special's skill.
void SC_GameMain::UpdateUseSpecial() {
  const CommParamType* record = WPGM006::GetCommParam();
  const int32_t special = record ? record->selectedSpecial : -1;
  switch (stateStep) {
    case 0:
      // The skill is paid for: without a cut-in it still applies.
      if (skillCutIn) {
        skillCutIn->Prepare(special);
        stateStep = 1;
      } else {
        stateStep = 10;
      }
      break;
    case 1:
      if (!skillCutIn->Play()) stateStep = 10;
      break;
    case 10:
      stateStep = 100;
      switch (GetSpecialType(special)) {
        case 0:
          if (playerCtrl) playerCtrl->SpawnCompanion();
          break;
        case 1: stateStep = 30; break;
        case 2:
          if (playerCtrl) playerCtrl->StartPlayerInvincibility();
          break;
        case 3:
          if (playerCtrl) playerCtrl->StartPowerUp();
          break;
        default: break;
      }
      break;
    case 30:
    case 31:
      stateStep += 1;
      break;
    case 32:
      prvAreaStrike();
      stateStep = 100;
      break;
    default:
      SetGameState(GAMESTATE_PLAY, true);
      playerActs = 1;
      break;
  }
}

// Every enemy controller takes a fresh roll of the special's damage; bosses take a tenth of theirs.
void SC_GameMain::prvAreaStrike() {
  const CommParamType* record = WPGM006::GetCommParam();
  if (!map || !record) return;
  const float* at = map->GetScroll();
  const float scroll[2] = {at[0], at[1]};
  for (A_ObjCtrl_EnemyBase* ctrl : enemyCtrls) {
    int32_t amount = RollSpecialDamage(GetRandom(), record->progress.level);
    if (ctrl->IsBoss()) amount = int32_t(float(amount) * GetBossSpecialDamageRatio());
    ctrl->ApplyAreaHitAll(effectCtrl, itemCtrl, scroll, kAreaStrikeKind, -amount);
  }
}
