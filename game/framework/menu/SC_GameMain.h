#pragma once
// The scene in which one stage is played (scene 9 fresh from the stage select or the title's demo, scene
// 10 a retry after a miss): it loads the stage, builds its controllers, runs the phase machine (boss
// entrance, READY, play against the time limit, miss, time-up, clear), the pause menu and demo playback,
// and draws the stage in its fixed layer order.
#include <d3d9.h>

#include <cstdint>
#include <string>
#include <vector>

#include "A_EffectASQ_Words.h"
#include "GameMainRules.h"
#include "StagePlayState.h"
#include "WPGM006_SceneBase.h"

class A_AddHpSpAreaCtrl;
class A_CapsuleCtrl;
class A_DancePartsCtrl;
class A_DemoWordCtrl;
class A_DoorCtrl;
class A_EffectASQ_GetSkillCtrl;
class A_EffectASQ_UseSkillCtrl;
class A_EffectCtrl;
class A_GmStateCtrl;
class A_ItemCtrl;
class A_MapCtrl;
class A_ObjCtrl_EnemyBase;
class A_ObjCtrl_Player;
class A_SavePointCtrl;
class A_Window_YesNoMenu;
struct NdxiVirtualButtonType;

// A recording being played: its words and where playback stands.
struct DemoStream {
  DemoRecording recording;
  DemoCursor cursor;
};

class SC_GameMain : public WPGM006_SceneBase {
 public:
  enum {
    PHASE_DONE = -1,
    PHASE_BOSS_ENTRANCE = 0,
    PHASE_START = 10,
    PHASE_PLAY = 11,
    PHASE_MISS = 20,
    PHASE_MISS_WORD = 21,
    PHASE_MISS_WAIT = 22,
    PHASE_CLEAR = 30,
    PHASE_CLEAR_WAIT = 31,
    PHASE_BOSS_BEATEN = 40,
    PHASE_BOSS_FINISH = 41,
    PHASE_BOSS_WORD = 42
  };
  enum {
    GAMESTATE_NONE = 0,
    GAMESTATE_BOSS_ENTRANCE = 1,
    GAMESTATE_PLAY = 2,
    GAMESTATE_DOOR_CLEAR = 3,
    GAMESTATE_GET_ABILITY = 4,
    GAMESTATE_USE_SPECIAL = 5
  };
  // Key ids the game states read.
  enum { KEY_ENTER = 0, KEY_SPECIAL = 11, KEY_OPERATE = 13, KEY_SPECIAL_LEFT = 14, KEY_SPECIAL_RIGHT = 15 };
  enum { PAUSE_STAY = 0, PAUSE_RESUME = 1, PAUSE_QUIT = 2 };
  static constexpr const char* kCameraName = "SC_GameMain";

  explicit SC_GameMain(SceneEnum id);

  bool Init(uint32_t arg) override;
  void Release() override;
  bool Move(ChangeParam* request, int now) override;
  void Update(uint32_t frameState) override;
  bool FilterTLSprite(NdxgSBaseType* const* record) override;
  bool FilterLSprite(NdxgSBaseType* const* record) override;
  void UpdateAnimations() override;
  void Render() override;
  const char* GetCameraName() override { return kCameraName; }
  bool PausedMove(ChangeParam* request, int now) override;
  void PausedUpdate(uint32_t frameState) override;

  void OpenPauseWindow();
  void SetSequence(A_EffectASQCtrlBasePS* sequence);
  void SetGameState(int32_t state, bool run);
  void PlayStageBgm();
  void FadeOutStageBgm(int32_t ms);
  void PlayBossAmbience();
  void FadeOutBossAmbience();
  bool IsDemoFinished() const;
  // The handlers of the game states, one per frame while the phase machine plays.
  void UpdatePlay();
  void UpdateDoorClear();
  void UpdateGetAbility();
  void UpdateUseSpecial();
  // The key table the player side reads this frame: all keys released before play and while frozen.
  NdxiVirtualButtonType* const* GetActiveKeyTable() const;
  // The stage's capsules from its record (SC_GameMain_Capsules.cpp).
  bool CreateCapsules(float depth, A_ItemCtrl* items);
  // The operate key at a capsule: a key capsule while keys are held, else a picture capsule.
  bool TryOpenCapsules(const float scroll[2]);

  uint8_t zoomIn = 1;
  A_MapCtrl* map = nullptr;
  A_ObjCtrl_Player* playerCtrl = nullptr;
  std::vector<A_ObjCtrl_EnemyBase*> enemyCtrls;
  A_EffectCtrl* effectCtrl = nullptr;
  A_ItemCtrl* itemCtrl = nullptr;
  A_AddHpSpAreaCtrl* blockCtrl = nullptr;  // only on a stage with both kinds of block
  A_CapsuleCtrl* capsuleCtrl = nullptr;      // normal stages only
  A_SavePointCtrl* savePointCtrl = nullptr;  // normal stages only
  A_DoorCtrl* doorCtrl = nullptr;            // normal stages only
  A_DancePartsCtrl* dancePanel = nullptr;    // normal stages only
  A_EffectASQCtrlBasePS* runningSequence = nullptr;
  A_EffectASQ_SayItCtrl* missWord = nullptr;
  A_EffectASQ_TimeUpCtrl* timeUpWord = nullptr;
  A_EffectASQ_ReadyCtrl* readyWord = nullptr;
  A_EffectASQ_GantroCtrl* clearWord = nullptr;
  A_EffectASQ_GetSkillCtrl* abilityBanner = nullptr;
  A_EffectASQ_UseSkillCtrl* skillCutIn = nullptr;
  A_GmStateCtrl* hud = nullptr;
  int32_t expectedDanceMarks[kDanceCapsules] = {};
  DemoStream* demoStream = nullptr;
  A_DemoWordCtrl* demoCaption = nullptr;
  // The 17 key states the stage reads; no entry is ever null.
  NdxiVirtualButtonType* const* keyTable = nullptr;
  A_Window_YesNoMenu* pauseWindows = nullptr;
  int32_t pausePhase = 0;
  uint8_t pauseAllowed = 1;
  int32_t pauseResult = PAUSE_STAY;
  uint8_t alarmPassed[kTimeAlarmCount] = {};
  std::string bgmName;
  int32_t timeLeft = 0;
  int32_t phase = PHASE_DONE;
  int32_t readyState = 0;
  int32_t stateStep = 0;
  int32_t stateCounter = 0;
  int32_t gameState = GAMESTATE_NONE;
  uint8_t initialised = 0;
  uint8_t freshEntry;
  uint8_t leaving = 0;
  uint8_t playerActs = 1;
  uint8_t enemiesAct = 1;
  uint8_t itemsAct = 1;
  uint8_t cleared = 0;
  uint8_t danceRight = 0;
  int32_t specialSlot = -1;
  int32_t bossIndex = -1;
  uint8_t frozen = 0;
  // Toggled by every play step, module-wide and never reset: each enemy controller's attacks meet the
  // player every second frame.
  static uint8_t enemyAttackParity;

 private:
  void prvSetup();
  bool prvLoadDemoStream();
  void prvFeedDemoInput();
  void prvSetupPauseWindows();
  void prvStepPhase(ChangeParam* request);
  void prvStepPlay();
  void prvCreatePlayerCtrl(const PlayerStart& start);
  bool CreateSavePoints(float depth);
  bool CreateDoor(float depth);
  std::vector<int32_t> prvEnteredDanceIcons() const;
  void prvUpdateObjects();
  void prvAreaStrike();
  bool prvAnyBossIntroRunning() const;
  bool prvAnyBossAlive() const;
  bool prvAllBossesFinished() const;
  void prvUpdatePlacement();
  void prvUpdateTimeAlarm();
  void prvFinish(ChangeParam* request, SceneEnum next);
  bool prvIsPlayerFinished() const;
  bool prvIsPlayerDown() const;
  bool prvIsDemo() const;

  // Demo play's private key states and the table over them.
  NdxiVirtualButtonType* mc_demoKeys = nullptr;
  NdxiVirtualButtonType** mc_demoKeyTable = nullptr;
  // The module's table with unbound keys pointing at the zero state.
  NdxiVirtualButtonType* mc_moduleKeyTable[17] = {};
};
