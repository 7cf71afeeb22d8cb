/*
 * Runs one stage from set-up to the request for the next scene. Move steps the phase machine that
 * decides the flow (ready, play, miss, clear, boss beaten), while Update feeds demo input, steps
 * the objects, places them by the camera and runs the work of the current gameState. The two sides
 * meet in shared members such as cleared, frozen, timeLeft and runningSequence. PausedUpdate turns
 * the pause windows' answers into pauseResult, which PausedMove acts on. prvSetup builds in an
 * order where later parts use earlier ones, and Release copes with a half-built scene.
 */
#include "SC_GameMain.h"

#include <new>

#include "A_AddHpSpArea.h"
#include "A_CapsuleCtrl.h"
#include "A_DancePartsCtrl.h"
#include "A_DemoWordCtrl.h"
#include "A_DoorCtrl.h"
#include "A_EffectASQ_GetSkillCtrl.h"
#include "A_EffectASQ_UseSkillCtrl.h"
#include "A_EffectCtrl.h"
#include "A_GmStateCtrl.h"
#include "A_ItemCtrl.h"
#include "A_MapCtrl.h"
#include "A_ObjCtrl_EnemyBase.h"
#include "A_ObjCtrl_Player.h"
#include "A_Obj_Player.h"
#include "A_SavePointCtrl.h"
#include "A_Window_YesNoMenu.h"
#include "AssetTables.h"
#include "Base/NException.h"
#include "Bank/NBNCtrl.h"
#include "DirectX/Graphics/NdxgCamera.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Sound/NdxSoundStream.h"
#include "Format/Ncmp/NcmpDecode.h"
#include "GameCommon.h"
#include "GameMainHud.h"
#include "GameServices.h"
#include "GameSound.h"
#include "GameSprite.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "ObjectRegistry.h"
#include "SaveGame.h"
#include "StageImages.h"
#include "WPGM006.h"

namespace {
// Textures in this group are loaded on a fresh entry only and stay through retries; those in
// mc_group belong to one run of the scene.
const int32_t kCommonGroup = 15;
const char* const kBossAmbienceNames[5] = {"BGM_ENV_WIND_2", "BGM_ENV_FOREST", "BGM_ENV_FOREST", "BGM_ENV_FOREST",
                                           "BGM_ENV_FOREST"};
const float kWordDepth = 500.0f;
const float kBannerDepth = 400.0f;
const float kCutInDepth = 300.0f;
const float kHudDepth = 1100.0f;
const float kPauseDepth = -500.0f;
// World sprite groups: 16 between the chip layers, 17-19 above the front layer.
const int32_t kWorldGroupBack = 16;
const int32_t kWorldGroupsFront[3] = {17, 18, 19};
// Animation groups of the player side and of the enemies.
const int32_t kAnimGroupPlayer = 20;
// The player and the enemies have separate groups so that UpdateAnimations can hold either side
// still on its own.
const int32_t kAnimGroupEnemies = 21;
// Keys that end a demo when really pushed: enter, cancel, the four menu directions and pause.
const int32_t kDemoEndKeys[7] = {0, 1, 2, 3, 4, 5, 16};

// The one all-zero key state and a table of 17 pointers to it.
NdxiVirtualButtonType stZeroKey;
// GetActiveKeyTable hands this out to make the player idle, so its users can read every key
// without a null check.
NdxiVirtualButtonType* stZeroTable[kKeyCount] = {&stZeroKey, &stZeroKey, &stZeroKey, &stZeroKey, &stZeroKey,
                                                 &stZeroKey, &stZeroKey, &stZeroKey, &stZeroKey, &stZeroKey,
                                                 &stZeroKey, &stZeroKey, &stZeroKey, &stZeroKey, &stZeroKey,
                                                 &stZeroKey, &stZeroKey};

// Turns a failed step into an exception, which lets prvSetup read as a plain list that stops at
// the first failure.
void Need(bool ok) {
  if (!ok) NThrow(false);
}

// The user pointer is the address of the scene's zoomIn member, so the camera state must be
// removed before the scene goes; Release does that first.
void ZoomCallback(IDirect3DDevice9*, NdxgCOStateType* state, void* user) {
  state->zoom = StepStageZoom(state->zoom, *static_cast<uint8_t*>(user) != 0);
}

NdxSoundStream* Music() { return DirectXPac ? DirectXPac->GetSoundStream() : nullptr; }

bool IsMusicStopped(const char* name) {
  NdxSoundStream* music = Music();
  // Missing sound counts as stopped, so a phase that waits for a jingle goes on instead of waiting
  // forever.
  return !music || music->IsStopped(name, false);
}

// Nulling the pointer lets Release run again and makes the null checks elsewhere see the object as
// gone.
template <class T>
void Destroy(T** p) {
  delete *p;
  *p = nullptr;
}

CommParamType* Record() { return WPGM006::GetCommParam(); }
}  // namespace

// Any id other than SCENE_GAMEMAIN, such as a retry, relies on the common textures still being
// loaded and skips them in prvSetup.
SC_GameMain::SC_GameMain(SceneEnum id) : WPGM006_SceneBase(id), freshEntry(id == SCENE_GAMEMAIN ? 1 : 0) {}

bool SC_GameMain::prvIsDemo() const { return Record() && Record()->demoNumber != 0; }

// The end flag is also set by prvFeedDemoInput when a real key is pushed, not just by the
// recording.
bool SC_GameMain::IsDemoFinished() const { return prvIsDemo() && demoStream && demoStream->cursor.ended; }

bool SC_GameMain::prvIsPlayerFinished() const { return playerCtrl && playerCtrl->IsPlayerFinished(); }
// Without a controller the player is not finished but does count as down, so PHASE_MISS_WAIT
// cannot get stuck on it.
bool SC_GameMain::prvIsPlayerDown() const { return !playerCtrl || playerCtrl->IsPlayerDown(); }

bool SC_GameMain::prvAnyBossIntroRunning() const {
  for (A_ObjCtrl_EnemyBase* ctrl : enemyCtrls)
    if (ctrl->IsBossIntroRunning()) return true;
  return false;
}

bool SC_GameMain::prvAnyBossAlive() const {
  for (A_ObjCtrl_EnemyBase* ctrl : enemyCtrls)
    if (ctrl->IsBoss() && ctrl->AnyEnemyAlive()) return true;
  return false;
}

// True as well when there is no boss at all. This is a later point than prvAnyBossAlive turning
// false: PHASE_BOSS_FINISH uses it to wait until the beaten bosses are through.
bool SC_GameMain::prvAllBossesFinished() const {
  for (A_ObjCtrl_EnemyBase* ctrl : enemyCtrls)
    if (ctrl->IsBoss() && !ctrl->AllFinished()) return false;
  return true;
}

bool SC_GameMain::Init(uint32_t) {
  // The second function raises leaving, which is what makes Release drop the common textures too.
  return SetUpOrRelease(
      [this] {
        prvSetup();
        initialised = 1;
      },
      [this] { leaving = 1; });
}

void SC_GameMain::prvSetup() {
  // Has to come before the demo is loaded, because Release also deletes demoStream and
  // demoCaption.
  Release();
  // The recording is needed this early because its seed goes into SetupStagePlay.
  Need(prvLoadDemoStream());
  CommParamType* record = Record();
  Need(record != nullptr);
  StagePlayState& state = GetStagePlayState();
  StageSetupValues values;
  SetupStagePlay(&values, &state, record, freshEntry != 0, demoStream ? &demoStream->recording.seed : nullptr,
                 StageTimeNow, kTimeAlarmPoints);
  specialSlot = values.specialSlot;
  bossIndex = values.bossIndex;
  frozen = values.frozen;
  timeLeft = values.timeLeft;
  for (int i = 0; i < kTimeAlarmCount; ++i) alarmPassed[i] = values.alarmPassed[i];
  bgmName = values.bgmName;
  for (int i = 0; i < kDanceCapsules; ++i) expectedDanceMarks[i] = values.expectedDanceMarks[i];
  if (values.demoKeys) {
    // The trailing parentheses zero the array, so all keys start released. Keys outside the range
    // that prvFeedDemoInput writes stay released for the whole demo.
    mc_demoKeys = new (std::nothrow) NdxiVirtualButtonType[kKeyCount]();
    mc_demoKeyTable = new (std::nothrow) NdxiVirtualButtonType*[kKeyCount];
    Need(mc_demoKeys && mc_demoKeyTable);
    for (int i = 0; i < kKeyCount; ++i) mc_demoKeyTable[i] = &mc_demoKeys[i];
    keyTable = mc_demoKeyTable;
  } else {
    for (int i = 0; i < kKeyCount; ++i) {
      // Empty slots are pointed at the zero key, so the player code can read all kKeyCount entries
      // directly.
      NdxiVirtualButtonType* key = KeyStateTable ? KeyStateTable[i] : nullptr;
      mc_moduleKeyTable[i] = key ? key : &stZeroKey;
    }
    keyTable = mc_moduleKeyTable;
  }

  const bool boss = bossIndex >= 0;
  // The row counts 28 and 21, and the boss test on the second bank, must match the RemoveResources
  // calls in Release.
  if (freshEntry) {
    Need(DirectXPac->LoadBank(kCommonGroup, GameDataDir.c_str(), "gm0.nbn", kStageTable0, 28, TextureFormat,
                              "ゲームメイン共通"));
    if (!boss) Need(LoadGameDataBank(kCommonGroup, "gm1.nbn", kStageTable1, 21, "ゲームメイン通常ステージ"));
  }
  // The caption's image comes with the normal-stage bank, so it is made once the banks are in.
  if (demoCaption) demoCaption->Create(mc_group, "GM_DEMONSTRATION");

  // Seeded before the map and the objects are made, so random draws during set-up repeat for the
  // same seed.
  SeedRandom(state.seed);
  SetCurrentResourceGroup(mc_group);
  const float depthBases[2] = {1000.0f, 10000.0f};
  SetObjectDepthBases(depthBases);
  ObjectRegistry::Clear();

  const StageRecord& stage = GetStageRecord(*record, state.stageIndex);
  // These images go into the common group and outlive a retry, so a scene that is not a fresh
  // entry must not load them again.
  if (freshEntry) {
    Need(LoadFriendImages(&state, stage, kCommonGroup));
    Need(LoadEventImages(kCommonGroup, specialSlot));
    Need(LoadBossImages(kCommonGroup, bossIndex));
  }
  Need(LoadStageTextures(mc_group, stage));

  // Starts the zoom in; prvFinish clears the flag later, and the callback picks the change up
  // through the pointer given here.
  zoomIn = 1;
  if (NdxgCamera_Ortho* camera = DirectXPac->GetCamera()) {
    const NdxgCOStateType view{320.0f, 240.0f, 0.1f, 0.0f};
    camera->AddState(mc_group, kCameraName, view, ZoomCallback, &zoomIn);
  }

  map = new (std::nothrow) A_MapCtrl();
  Need(map && map->Load("stgd0.nbn", state.stageIndex, boss));
  effectCtrl = new (std::nothrow) A_EffectCtrl();
  Need(effectCtrl && effectCtrl->Init());
  // Only the first special slot has banner images: the other special stages set up without a banner.
  const AssetTable bannerImages = GetEventImageTable(specialSlot);
  // The test for three rows also guards the reads of rows 0 to 2 below.
  if (bannerImages.count == 3) {
    abilityBanner = new (std::nothrow) A_EffectASQ_GetSkillCtrl();
    Need(abilityBanner && abilityBanner->Create(mc_group, bannerImages.rows[0].name, bannerImages.rows[1].name,
                                                bannerImages.rows[2].name, kBannerDepth));
  }
  // A cut-in that cannot be built is dropped: specials then work without one.
  skillCutIn = new (std::nothrow) A_EffectASQ_UseSkillCtrl();
  Need(skillCutIn != nullptr);
  if (!skillCutIn->Create(mc_group, "COMM_EFF_USE_SKILL_SET", kCutInDepth)) Destroy(&skillCutIn);

  missWord = new (std::nothrow) A_EffectASQ_SayItCtrl();
  Need(missWord && missWord->Create(mc_group, kWordDepth));
  timeUpWord = new (std::nothrow) A_EffectASQ_TimeUpCtrl();
  Need(timeUpWord && timeUpWord->Create(mc_group, kWordDepth));
  readyWord = new (std::nothrow) A_EffectASQ_ReadyCtrl();
  Need(readyWord && readyWord->Create(mc_group, kWordDepth));
  clearWord = new (std::nothrow) A_EffectASQ_GantroCtrl();
  Need(clearWord && clearWord->Create(mc_group, kWordDepth));
  itemCtrl = new (std::nothrow) A_ItemCtrl();
  Need(itemCtrl && itemCtrl->Init());
  // Boss stages have no dance panel, save points, capsules or door. Those pointers stay null
  // there, so every use has to check them.
  if (!boss) {
    dancePanel = new (std::nothrow) A_DancePartsCtrl();
    Need(dancePanel && dancePanel->Create(mc_group, expectedDanceMarks, kDanceCapsules, 1000.0f));
  }

  PlayerStart start;
  std::vector<std::vector<SpawnRecord>> spawnLists;
  // Needs the loaded map; it yields the player's start cell and the spawn lists used by the next
  // two steps.
  ScanObjectLayer(*map, state, &start, &spawnLists);
  prvCreatePlayerCtrl(start);
  // The player must exist by now, since the enemy controllers are given a pointer to it.
  Need(CreateEnemyCtrls(enemyCtrls, playerCtrl->GetPlayer(), spawnLists, mc_group));
  // When this returns false blockCtrl stays null, and the frame and draw code skips it.
  if (SetupHpSpBlockFlags(&state, stage)) {
    blockCtrl = new (std::nothrow) A_AddHpSpAreaCtrl();
    Need(blockCtrl && blockCtrl->Setup(stage.lists[kListHpUp], stage.lists[kListSpUp]));
  }
  if (!boss) {
    Need(CreateSavePoints(1800.0f));
    Need(CreateCapsules(1500.0f, itemCtrl));
    Need(CreateDoor(2000.0f));
  }

  prvSetupPauseWindows();
  hud = new (std::nothrow) A_GmStateCtrl();
  Need(hud && hud->Create(int32_t(record->mapPosition), mc_group, kHudDepth, &record->progress, &state, boss));

  // One full pass places the camera and the objects before the first frame is drawn. In a demo it
  // also takes one step of the recording. The starting gameState and phase are set only
  // afterwards.
  Update(4);
  // A boss stage opens with ambience alone; PHASE_BOSS_ENTRANCE starts the stage music once no
  // boss intro is running.
  if (boss) {
    gameState = GAMESTATE_BOSS_ENTRANCE;
    PlayBossAmbience();
    phase = PHASE_BOSS_ENTRANCE;
  } else {
    if (!prvIsDemo()) PlayStageBgm();
    gameState = GAMESTATE_PLAY;
    phase = PHASE_START;
  }
}

// The player appears at its start cell at once; a controller that cannot be allocated fails the set-up.
void SC_GameMain::prvCreatePlayerCtrl(const PlayerStart& start) {
  playerCtrl = new (std::nothrow) A_ObjCtrl_Player();
  Need(playerCtrl && playerCtrl->Create(mc_group, Record(), &GetStagePlayState()));
  // Facing and position are kept in the registry under the player's id, so the controller has to
  // be created before they can be set.
  const uint32_t id = playerCtrl->GetPlayerId();
  const int32_t tile[2] = {start.column, start.row};
  ObjectRegistry::SetFacing(id, start.facing);
  ObjectRegistry::SetTilePos(id, tile);
  playerCtrl->ShowPlayer(true);
}

bool SC_GameMain::CreateSavePoints(float depth) {
  savePointCtrl = new (std::nothrow) A_SavePointCtrl();
  const StagePlayState& state = GetStagePlayState();
  const int32_t respawn[2] = {state.respawnX, state.respawnY};
  // A failed allocation and a failed Setup both come back as false, which Need turns into a failed
  // set-up.
  return savePointCtrl &&
         savePointCtrl->Setup(GetStageRecord(*Record(), state.stageIndex).lists[kListSavePoints], respawn, depth);
}

bool SC_GameMain::CreateDoor(float depth) {
  doorCtrl = new (std::nothrow) A_DoorCtrl();
  const DoorPlacement door = GetDoorPlacement(GetStageRecord(*Record(), GetStagePlayState().stageIndex));
  return doorCtrl && doorCtrl->Init(&door, depth, door.cleared);
}

// Every step copes with a part that was never made, because a failed set-up can stop anywhere.
// Controllers with a release or clear step get it before they are deleted.
void SC_GameMain::Release() {
  if (DirectXPac && DirectXPac->GetCamera()) DirectXPac->GetCamera()->RemoveState(kCameraName);
  if (playerCtrl) playerCtrl->ReleaseAll();
  Destroy(&playerCtrl);
  for (A_ObjCtrl_EnemyBase*& ctrl : enemyCtrls) {
    ctrl->ReleaseAll();
    Destroy(&ctrl);
  }
  // The loop leaves null pointers behind, and the other loops over enemyCtrls do not check for
  // null, so the list is emptied as well.
  enemyCtrls.clear();
  if (itemCtrl) itemCtrl->Clear();
  Destroy(&itemCtrl);
  if (blockCtrl) blockCtrl->Release();
  Destroy(&blockCtrl);
  if (effectCtrl) effectCtrl->Clear();
  Destroy(&effectCtrl);
  Destroy(&abilityBanner);
  Destroy(&skillCutIn);
  // Stops the running word while it still exists. After the deletes below, runningSequence would
  // point to freed memory and the next SetSequence would call Stop on it.
  SetSequence(nullptr);
  Destroy(&missWord);
  Destroy(&timeUpWord);
  Destroy(&readyWord);
  Destroy(&clearWord);
  if (map) map->Release();
  Destroy(&map);
  if (capsuleCtrl) capsuleCtrl->Release();
  Destroy(&capsuleCtrl);
  if (savePointCtrl) savePointCtrl->Release();
  Destroy(&savePointCtrl);
  if (doorCtrl) doorCtrl->Release();
  Destroy(&doorCtrl);
  if (dancePanel) dancePanel->Release();
  Destroy(&dancePanel);
  Destroy(&hud);
  Destroy(&demoStream);
  Destroy(&demoCaption);
  if (pauseWindows) {
    for (int i = 0; i < 2; ++i) pauseWindows[i].Release();
    delete[] pauseWindows;
    pauseWindows = nullptr;
  }
  RemoveStageTextures();
  // On a retry leaving stays 0, so the common images remain for the next scene, which is then no
  // fresh entry and does not load them itself.
  if (leaving && DirectXPac) {
    ReleaseFriendImages(&GetStagePlayState());
    RemoveStageImages(true, specialSlot);
    RemoveStageImages(false, bossIndex);
    DirectXPac->RemoveResources(kStageTable0, 28);
    if (bossIndex < 0) DirectXPac->RemoveResources(kStageTable1, 21);
  }
  if (NdxgLSpriteCtrl* world = GetWorldSpriteCtrl()) {
    world->DeleteGroup(kWorldGroupBack);
    for (int32_t group : kWorldGroupsFront) world->DeleteGroup(group);
  }
  ObjectRegistry::Clear();
  // keyTable may point into the demo table, so it is cleared before that table is freed.
  keyTable = nullptr;
  delete[] mc_demoKeyTable;
  mc_demoKeyTable = nullptr;
  delete[] mc_demoKeys;
  mc_demoKeys = nullptr;
  initialised = 0;
}

void SC_GameMain::prvSetupPauseWindows() {
  pauseWindows = new (std::nothrow) A_Window_YesNoMenu[2];
  Need(pauseWindows != nullptr);
  WindowSpriteNameSet names;
  names.group = mc_group;
  names.depth = kPauseDepth;
  names.layoutRow = 2;
  names.windowImage = "GM_PAUSE_WINDOW_00";
  names.cursorImage = "GM_PAUSE_CURSOR";
  names.helpFriendsImage = "GM_PAUSE_HELP_FRIENDS_WIN";
  names.specialPageImage[0] = "GM_PAUSE_SP_MIRETH_WIN";
  names.abilityPageImage[0] = "GM_PAUSE_ABILITY_HOVERING";
  names.abilityPageImage[1] = "GM_PAUSE_ABILITY_DASH";
  names.abilityPageImage[2] = "GM_PAUSE_ABILITY_SEJUMP";
  Need(pauseWindows[0].Setup(names));
  // The same name set is reused for the second window. The friends, special and ability images are
  // emptied so that the first window's pages do not carry over.
  names.layoutRow = 3;
  names.windowImage = "GM_PAUSE_WINDOW_01";
  names.helpFriendsImage.clear();
  for (std::string& page : names.specialPageImage) page.clear();
  for (std::string& page : names.abilityPageImage) page.clear();
  Need(pauseWindows[1].Setup(names));
}

// Only one sequence runs at a time, and the old one is stopped first. The pointer does not own the
// word: Release deletes the words through their own members.
void SC_GameMain::SetSequence(A_EffectASQCtrlBasePS* sequence) {
  if (runningSequence) runningSequence->Stop();
  runningSequence = sequence;
}

void SC_GameMain::SetGameState(int32_t state, bool run) {
  gameState = state;
  stateStep = 0;
  stateCounter = 0;
  // One switch for pausing, enemies and items. playerActs is not touched here, so a state that
  // wants the player held must set it separately.
  pauseAllowed = enemiesAct = itemsAct = run ? 1 : 0;
}

void SC_GameMain::PlayStageBgm() { PlayStream(Music(), bgmName.c_str(), true); }

void SC_GameMain::FadeOutStageBgm(int32_t ms) { FadeOutStream(Music(), bgmName.c_str(), ms); }

void SC_GameMain::PlayBossAmbience() {
  // Normal stages have a negative bossIndex and do nothing here; the upper limit keeps the index
  // inside the five names.
  if (bossIndex >= 0 && bossIndex < 5) PlayStream(Music(), kBossAmbienceNames[bossIndex], true);
}

void SC_GameMain::FadeOutBossAmbience() {
  if (bossIndex >= 0 && bossIndex < 5) FadeOutStream(Music(), kBossAmbienceNames[bossIndex], 1000);
}

// ---- Phase machine ----

bool SC_GameMain::Move(ChangeParam* request, int) {
  try {
    // A demo goes back to the title when it ends or as soon as the stage is decided. The
    // comparison depends on numbering: a phase of ordinary play has to stay below PHASE_MISS.
    if (prvIsDemo() && phase != PHASE_DONE && (IsDemoFinished() || phase >= PHASE_MISS)) {
      // Set before prvStepPhase runs, which then does nothing, so the title is requested once and
      // no end phase starts in a demo.
      phase = PHASE_DONE;
      if (NdxSoundStream* music = Music()) music->FadeOutAll(30);
      RequestSceneChange(request, SCENE_TITLE, false);
    }
    prvStepPhase(request);
    if (effectCtrl) effectCtrl->FrameMove();
    // Turns to 2 once the ready word has played out or another kind of sequence has replaced it.
    if (readyState == 1 && (!runningSequence || runningSequence->kind != 0)) readyState = 2;
    // Any destination except a retry means the common textures are no longer needed, and leaving
    // tells Release so.
    if (request->id != SCENE_NONE && request->id != SCENE_GAMEMAIN_RETRY) leaving = 1;
    return true;
  } catch (NException<bool>* failure) {
    const bool result = failure->Value();
    // The exception is thrown as a pointer, so the catcher must free it, and only after its value
    // has been read.
    delete failure;
    return result;
  }
}

void SC_GameMain::prvFinish(ChangeParam* request, SceneEnum next) {
  zoomIn = 0;
  RequestSceneChange(request, next, false);
  // PHASE_DONE has no case in prvStepPhase, which keeps the request from being made twice.
  phase = PHASE_DONE;
}

// At most one phase change happens per call. Cases that start a sound or a fade hand over to
// another phase at once, so it is started only once.
void SC_GameMain::prvStepPhase(ChangeParam* request) {
  CommParamType* record = Record();
  switch (phase) {
    case PHASE_BOSS_ENTRANCE:
      if (prvAnyBossIntroRunning()) break;
      FadeOutBossAmbience();
      PlayStageBgm();
      gameState = GAMESTATE_PLAY;
      phase = PHASE_START;
      break;
    case PHASE_START:
      pauseAllowed = 1;
      // PHASE_PLAY begins on the next call while the ready word is still showing; prvStepPlay
      // drops the word when it ends.
      SetSequence(readyWord);
      readyState = 1;
      phase = PHASE_PLAY;
      break;
    case PHASE_PLAY:
      prvStepPlay();
      break;
    case PHASE_MISS:
      FadeOutStream(Music(), bgmName.c_str(), -1);
      PlayStream(Music(), "JIN_PLAYERDIE", false);
      phase = PHASE_MISS_WORD;
      break;
    case PHASE_MISS_WORD:
      // Play returns false when the word is over; having no sequence at all also lets the phase
      // move on.
      if (!runningSequence || !runningSequence->Play()) phase = PHASE_MISS_WAIT;
      break;
    case PHASE_MISS_WAIT:
      // Waits for both the fall and the jingle, whichever takes longer.
      if (prvIsPlayerDown() && IsMusicStopped("JIN_PLAYERDIE")) {
        SceneEnum next = SCENE_GAMEMAIN_RETRY;
        // With lives at 1 the stage is retried; at 0 the game is over.
        if (record->lives < 1) {
          next = SCENE_GAMEOVER;
          PlayStream(Music(), "JIN_GAMEOVER", false);
        }
        // The opened capsules are written back now because the controller is deleted with the
        // scene, and a retry builds a new one.
        if (capsuleCtrl) capsuleCtrl->StoreOpenedFlags(itemCtrl);
        prvFinish(request, next);
      }
      break;
    case PHASE_CLEAR:
      FadeOutStream(Music(), bgmName.c_str(), -1);
      phase = PHASE_CLEAR_WAIT;
      break;
    case PHASE_CLEAR_WAIT:
      if (IsMusicStopped("JIN_STAGECLEAR")) {
        // The exit flag and the opened capsules must be in the record before SaveGame writes it. A
        // demo never saves.
        std::vector<StageItem>& exit = record->stages[GetStagePlayState().stageIndex].lists[kListExit];
        if (!exit.empty()) exit[0].flag = 1;
        if (capsuleCtrl) capsuleCtrl->StoreOpenedFlags(itemCtrl);
        if (!prvIsDemo()) SaveGame(*record, ModuleDir.c_str());
        prvFinish(request, SCENE_STAGESELECT_BACK);
      }
      break;
    case PHASE_BOSS_BEATEN:
      FadeOutStream(Music(), bgmName.c_str(), 500);
      if (playerCtrl) playerCtrl->HidePlayerHpBar();
      // Only the ordinary enemies vanish; the bosses stay, as the next phase waits for them to
      // finish.
      for (A_ObjCtrl_EnemyBase* ctrl : enemyCtrls)
        if (!ctrl->IsBoss()) ctrl->VanishAll();
      phase = PHASE_BOSS_FINISH;
      break;
    case PHASE_BOSS_FINISH:
      if (!prvAllBossesFinished()) break;
      PlayStream(Music(), "JIN_STAGECLEAR", false);
      SetSequence(clearWord);
      phase = PHASE_BOSS_WORD;
      break;
    case PHASE_BOSS_WORD:
      if (!runningSequence || !runningSequence->Play()) phase = PHASE_CLEAR;
      break;
    default:
      break;
  }
}

void SC_GameMain::prvStepPlay() {
  // Sequences of kind 0 run beside normal play and are dropped here when they end.
  if (runningSequence && runningSequence->kind == 0 && !runningSequence->Play()) SetSequence(nullptr);
  // During a door, ability or special state nothing below runs, so the clock stands still and the
  // stage can be neither won nor lost.
  if (gameState != GAMESTATE_PLAY) return;
  if (bossIndex >= 0) {
    // Beating the last boss sets frozen, which also cuts the player off from its keys and stops
    // the per-state update. This comes before the test for a finished player, so a boss and player
    // falling together count as a win.
    frozen = prvAnyBossAlive() ? 0 : 1;
    if (frozen) {
      cleared = 1;
      pauseAllowed = 0;
      phase = PHASE_BOSS_BEATEN;
      return;
    }
  } else if (cleared) {
    pauseAllowed = 0;
    phase = PHASE_CLEAR;
    return;
  }
  if (prvIsPlayerFinished()) {
    SetSequence(missWord);
    pauseAllowed = 0;
    phase = PHASE_MISS;
    return;
  }
  // A boss stage has no running time.
  if (bossIndex < 0 && --timeLeft < 0) {
    if (playerCtrl) playerCtrl->KillPlayer();
    // Puts the -1 back to 0, because the HUD is given this value every frame.
    timeLeft = 0;
    // Running out of time shares the miss phases and differs only in the word shown.
    SetSequence(timeUpWord);
    pauseAllowed = 0;
    phase = PHASE_MISS;
  }
}

// ---- Per-frame update ----

void SC_GameMain::Update(uint32_t) {
  // A demo whose end was asked for stands still through the fade, so nothing it picks up reaches the
  // record the title reloads meanwhile.
  if (prvIsDemo() && phase == PHASE_DONE && initialised) return;
  // Input comes first because the player reads it during the object update, and placement comes
  // last so that the camera and screen positions use this frame's movement.
  prvFeedDemoInput();
  prvUpdateObjects();
  prvUpdatePlacement();
  // Frozen stops only the per-state work; objects, camera and effects go on, so a beaten boss can
  // finish.
  if (!frozen) {
    switch (gameState) {
      case GAMESTATE_PLAY: UpdatePlay(); break;
      case GAMESTATE_DOOR_CLEAR: UpdateDoorClear(); break;
      case GAMESTATE_GET_ABILITY: UpdateGetAbility(); break;
      case GAMESTATE_USE_SPECIAL: UpdateUseSpecial(); break;
      default: break;
    }
  }
  prvUpdateTimeAlarm();
  if (abilityBanner) abilityBanner->Update();
  if (skillCutIn) skillCutIn->Update();
  if (runningSequence) runningSequence->Update();
}

NdxiVirtualButtonType* const* SC_GameMain::GetActiveKeyTable() const {
  // Returns the table of released keys rather than null, so the player can be stepped as usual
  // while it gets no input.
  if (gameState == GAMESTATE_NONE || gameState == GAMESTATE_BOSS_ENTRANCE || frozen) return stZeroTable;
  return keyTable;
}

// A finished player is still stepped so that its down sequence plays.
void SC_GameMain::prvUpdateObjects() {
  if (playerCtrl && (playerActs || playerCtrl->IsPlayerFinished()))
    playerCtrl->Update(effectCtrl, enemyCtrls, GetActiveKeyTable(), map);
  if (enemiesAct) {
    // Read after the player's own update, so enemies react to where it is now. Without a player
    // they get the origin.
    float playerPos[2] = {0.0f, 0.0f};
    if (playerCtrl) ObjectRegistry::GetPos(playerPos, playerCtrl->GetPlayerId());
    for (A_ObjCtrl_EnemyBase* ctrl : enemyCtrls) ctrl->Update(map, playerPos, effectCtrl);
  }
  if (itemsAct && itemCtrl) itemCtrl->FrameMove();
  if (blockCtrl) blockCtrl->FrameMove();
  if (capsuleCtrl) capsuleCtrl->FrameMove(itemCtrl);
  if (doorCtrl) doorCtrl->FrameMove();
  if (hud) {
    HudPlayerStatus status;
    // A null status tells the HUD that the player's values could not be read.
    hud->FrameMove(ReadHudPlayerStatus(playerCtrl, &status) ? &status : nullptr, Record(), timeLeft);
  }
}

void SC_GameMain::prvUpdatePlacement() {
  if (!map) return;
  float focus[2];
  // Once the player is finished the camera stops following, so the view holds still during the
  // fall.
  if (playerCtrl && !playerCtrl->IsPlayerFinished() && playerCtrl->GetPlayerPos(focus)) map->UpdateCamera(focus);
  const float* scroll = map->GetScroll();
  // The scroll is copied once after the camera has moved, so that everything drawn this frame
  // shares the same offset.
  const float at[2] = {scroll[0], scroll[1]};
  if (playerCtrl) playerCtrl->UpdateScreenPosAll(at);
  if (effectCtrl) effectCtrl->Draw(at);
  if (itemCtrl) itemCtrl->Draw(at);
  if (capsuleCtrl) capsuleCtrl->Draw(at);
  if (blockCtrl) blockCtrl->Draw(at);
  if (savePointCtrl) savePointCtrl->Draw(at);
  if (doorCtrl) doorCtrl->Draw(at);
  for (A_ObjCtrl_EnemyBase* ctrl : enemyCtrls) ctrl->UpdateScreenPosAll(at);
}

void SC_GameMain::prvUpdateTimeAlarm() {
  if (PickTimeAlarm(timeLeft, kTimeAlarmPoints, alarmPassed) >= 0) PlaySe(GetSoundMemory(), "SE_TIME_LIMIT_ALARM", 1.5f);
}

bool SC_GameMain::FilterTLSprite(NdxgSBaseType* const* record) { return IsSpriteInView(*record, GetDrawMargin()); }

bool SC_GameMain::FilterLSprite(NdxgSBaseType* const* record) { return IsSpriteInView(*record, GetDrawMargin()); }

void SC_GameMain::UpdateAnimations() {
  // One generic function serves both the world and the screen sprite controllers; the scene's own
  // group is stepped even when player and enemies are held.
  auto step = [this](auto* sprites) {
    if (!sprites) return;
    if (playerActs) sprites->UpdateGroupAnimations(kAnimGroupPlayer);
    if (enemiesAct) sprites->UpdateGroupAnimations(kAnimGroupEnemies);
    sprites->UpdateGroupAnimations(mc_group);
  };
  step(GetWorldSpriteCtrl());
  step(GetScreenSpriteCtrl());
}

void SC_GameMain::Render() {
  if (!DirectXPac) return;
  if (NdxgCamera_Ortho* camera = DirectXPac->GetCamera()) camera->SelectState(kCameraName);
  if (map) DrawStageBackground(*map);
  // The call order decides what covers what: back chips, group 16, front chips, groups 17 to 19,
  // and the screen sprites last of all.
  if (NdxgLSpriteCtrl* world = DirectXPac->GetLSpriteCtrl()) {
    world->BeginDraw();
    if (map) map->DrawChipLayer(0, "STG_MC_BLOCK_BACK", true);
    world->RenderGroup(kWorldGroupBack);
    if (map) map->DrawChipLayer(1, "STG_MC_BLOCK_FRONT", false);
    for (int32_t group : kWorldGroupsFront) world->RenderGroup(group);
    world->EndDraw();
  }
  if (NdxgTLSpriteCtrl* screen = DirectXPac->GetTLSpriteCtrl()) {
    screen->BeginDraw();
    screen->RenderGroup(mc_group);
    screen->EndDraw();
  }
}

// ---- Pause ----

void SC_GameMain::OpenPauseWindow() {
  CommParamType* record = Record();
  if (pauseWindows) pauseWindows[0].Open(CountRescuedFriends(record), true, record ? &record->progress : nullptr);
  // Both values are reset on opening; a PAUSE_RESUME left from the last pause would otherwise end
  // this one at once.
  pausePhase = 0;
  pauseResult = PAUSE_STAY;
}

void SC_GameMain::PausedUpdate(uint32_t) {
  if (!pauseWindows) return;
  NdxSoundMemory* se = GetSoundMemory();
  // Phase 0 is the first window, 10 the second one, 20 quitting and 100 resuming. In both windows
  // the answer 1 goes back to the game and 0 goes one step further towards quitting; any other
  // answer keeps the window waiting.
  switch (pausePhase) {
    case 0: {
      const int32_t answer = pauseWindows[0].UpdateSelect(KeyStateTable, se);
      if (answer == 1) {
        pausePhase = 100;
      } else if (answer == 0) {
        pauseWindows[1].Open(0, true, nullptr);
        pausePhase = 10;
      }
      break;
    }
    case 10: {
      const int32_t answer = pauseWindows[1].UpdateSelect(KeyStateTable, se);
      if (answer == 1) pausePhase = 100;
      if (answer == 0) pausePhase = 20;
      break;
    }
    case 20:
      pauseWindows[1].UpdateSelect(KeyStateTable, se);
      pauseResult = PAUSE_QUIT;
      break;
    case 100:
      pauseResult = PAUSE_RESUME;
      // Phase 101 has no case, so nothing more happens until the window is opened again.
      pausePhase = 101;
      break;
    default:
      break;
  }
}

bool SC_GameMain::PausedMove(ChangeParam* request, int) {
  // False is returned only for resuming; while the choice is open, and on quitting, the result is
  // true.
  if (pauseResult == PAUSE_RESUME) return false;
  if (pauseResult == PAUSE_QUIT) {
    // Move is not involved in this exit, so leaving has to be raised here for Release to drop the
    // common textures.
    leaving = 1;
    if (NdxSoundStream* music = Music()) music->FadeOutAll(30);
    RequestSceneChange(request, SCENE_TITLE, true);
  }
  return true;
}

// ---- Demo playback ----

bool SC_GameMain::prvLoadDemoStream() {
  CommParamType* record = Record();
  // Normal play is a success without a stream, and demoStream then stays null.
  if (!record || record->demoNumber == 0) return true;
  demoStream = new (std::nothrow) DemoStream();
  demoCaption = new (std::nothrow) A_DemoWordCtrl();
  if (!demoStream || !demoCaption) return false;
  NBNCtrl bank;
  // Demo numbers start at 1 and bank entries at 0: demo 3 reads entry 2 and needs a bank of at
  // least 3. The 64-bit comparison avoids mixing signed and unsigned values.
  if (!bank.Load(GameDataDir.c_str(), "demo.nbn", true) || record->demoNumber < 1 ||
      int64_t(bank.GetCount()) <= int64_t(record->demoNumber) - 1) {
    return false;
  }
  NBNEntryData entry;
  if (!bank.GetEntry(&entry, record->demoNumber - 1)) return false;
  void* decoded = nullptr;
  uint32_t decodedSize = 0;
  if (!DecodeNcmp(&decoded, &decodedSize, entry.data, entry.size)) return false;
  // A recording without a frame word plays as all keys released and ends at once.
  const bool parsed = ParseDemoRecording(&demoStream->recording, static_cast<const uint8_t*>(decoded), decodedSize);
  // The decoded buffer is freed whether or not parsing worked, which is why the result is kept in
  // a variable first.
  FreeNcmp(&decoded);
  return parsed;
}

void SC_GameMain::prvFeedDemoInput() {
  if (!prvIsDemo() || !demoStream || !mc_demoKeys) return;
  DemoCursor& cursor = demoStream->cursor;
  // Taken before the cursor is stepped, because the seed below must belong to the word being
  // played now.
  const int32_t position = cursor.position;
  DemoKeyState keys[kDemoKeyCount];
  DecodeDemoWord(StepDemoCursor(&cursor, demoStream->recording.words), keys);
  for (int k = 0; k < kDemoKeyCount; ++k) {
    NdxiVirtualButtonType& state = mc_demoKeys[kDemoKeyFirst + k];
    state.held = keys[k].held;
    state.pushed = keys[k].pushed;
    state.repeat = keys[k].repeat;
  }
  // Reseeding on every frame ties the random numbers to the position alone: position 7 gives seed
  // 700. Drawing more or fewer numbers in one frame then does not shift those of the next.
  SeedRandom(uint32_t(position) * 100u);
  // The real keys are read from KeyStateTable, since keyTable holds the recorded ones during a
  // demo. Testing the end flag first makes the sound play only once; Move sees the flag through
  // IsDemoFinished.
  if (!cursor.ended && KeyStateTable) {
    for (int32_t key : kDemoEndKeys) {
      if (KeyStateTable[key] && KeyStateTable[key]->pushed) {
        PlaySe(GetSoundMemory(), "SE_ENTER", 1.0f);
        cursor.ended = 1;
        break;
      }
    }
  }
  if (demoCaption) demoCaption->FrameMove();
}
