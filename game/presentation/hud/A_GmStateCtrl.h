#pragma once
// The stage's head-up display: the black band across the top 64 pixels with the player's plate, the
// special icons, the player's level and stats and the stage number, and on normal stages the keys, time,
// coins, dance marks, HP/SP-up pick-ups and friends. Built once per stage and fed once a frame; each panel
// touches its sprites only when a value it shows has changed.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class A_GmS_Coin;
class A_GmS_Dance;
class A_GmS_HelpFriend;
class A_GmS_HpSpBar;
class A_GmS_HpSpUp;
class A_GmS_Key;
class A_GmS_PCInfo;
class A_GmS_SpecialIcon;
class A_GmS_Stage;
class A_GmS_Time;
class CommParamType;
struct PlayerProgress;
struct StagePlayState;

// The player's values the HUD shows, taken from the player each frame.
struct HudPlayerStatus {
  uint32_t lives = 0;
  int32_t hp[2] = {0, 0};  // current, maximum
  int32_t sp[2] = {0, 0};
  int32_t coins = 0;
  int32_t attack = 0;
  int32_t defense = 0;
  int32_t evasion = 0;
  bool hasCompanion = false;
  bool invincible = false;
  bool poweredUp = false;
};

class A_GmStateCtrl : public A_Interface {
 public:
  ~A_GmStateCtrl() override { Release(); }
  // Builds the band and the panels from depth on, each in front of the one before. progress (owned
  // specials, level, points) and play (face, keys, dance marks, pick-ups, friends) are read every frame
  // and must outlive the HUD. A boss stage has no key, time, coin, dance, pick-up or friend panels. False,
  // with nothing left, when an image the HUD needs is missing or memory runs out.
  bool Create(int32_t mapPosition, int32_t group, float depth, const PlayerProgress* progress,
              const StagePlayState* play, bool bossStage);
  // One frame: the pops and glides run; with a player (player not null) every panel shows its values, the
  // time being remainingFrames / 60 seconds and the cursor on param's selected special. Without a player
  // the panels keep what they show.
  void FrameMove(const HudPlayerStatus* player, const CommParamType* param, int32_t remainingFrames);
  void Release();

  NTLSPRITEID mc_backdrop;
  A_GmS_HpSpBar* mc_hpSpBar = nullptr;
  A_GmS_PCInfo* mc_pcInfo = nullptr;
  A_GmS_Dance* mc_dance = nullptr;
  A_GmS_Key* mc_key = nullptr;
  A_GmS_Time* mc_time = nullptr;
  A_GmS_Coin* mc_coin = nullptr;
  A_GmS_Stage* mc_stage = nullptr;
  A_GmS_HpSpUp* mc_hpSpUp = nullptr;
  A_GmS_HelpFriend* mc_helpFriend = nullptr;
  A_GmS_SpecialIcon* mc_specialIcon = nullptr;
  const PlayerProgress* mc_progress = nullptr;
  const StagePlayState* mc_play = nullptr;

 private:
  bool prvBuild(int32_t mapPosition, int32_t group, float depth, bool bossStage);
};
