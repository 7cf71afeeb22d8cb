// Every sample stage played for a long stretch through the real main game scene with seeded random input:
// runs, jumps, strikes, specials, the operate key, the dance keys and the pause menu. Each frame checks what
// must always hold: the object, item, effect and sprite counts stay bounded; no treasure of a closed capsule
// is visible, takeable or gone; HP, SP, lives, coins, keys and levels stay within their caps; and each miss or
// clear (any change of scene) leaves a record that saves and loads back equal. A stage whose run leaves the
// stage (a clear, a game over, the pause menu's quit) starts it again, at most once for every 400 frames.
//
// A failure names its stage, seed and frame, and this program replays exactly that case:
//   QV_LONGRUN_STAGE=<stage> QV_LONGRUN_SEED=<seed> QV_LONGRUN_FRAMES=<frames> tools/wine-run <this program>
// QV_LONGRUN_FRAMES is the stretch per stage (default 720: past the 11 s after which a lying item blinks
// out), QV_LONGRUN_STAGE one map position (default all), QV_LONGRUN_SEED the seed (default 1).
// Frames are counted while the game is not waiting for a jingle to end (the miss and clear waits follow the
// music's wall-clock time); every life starts from a seed of its own, so a case replays frame for frame.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "A_Capsule.h"
#include "A_CapsuleCtrl.h"
#include "A_EffectCtrl.h"
#include "A_ItemBase.h"
#include "A_ItemCtrl.h"
#include "A_Obj_Player.h"
#include "A_ObjCtrl_Player.h"
#include "Container/NEncryptCtrl.h"
#include "DirectX/Sound/NdxSoundStream.h"
#include "GameBalance.h"
#include "GameDataTestUtil.h"
#include "GameServices.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "ObjectRegistry.h"
#include "PlayerStatus.h"
#include "SC_GameMain.h"
#include "SaveGame.h"
#include "SceneBench.h"
#include "StageInfo.h"

namespace {
// Keys of the bench's table.
enum {
  kEnter = 0, kCancel = 1, kMenuUp = 2, kMenuDown = 3, kMenuLeft = 4, kMenuRight = 5, kLeft = PLAYER_KEY_LEFT,
  kRight = PLAYER_KEY_RIGHT, kUp = PLAYER_KEY_UP, kDown = PLAYER_KEY_DOWN, kAttack = PLAYER_KEY_ATTACK,
  kJump = PLAYER_KEY_JUMP, kPause = 16
};
// Bounds far above what any sample stage reaches (a stage's own maxima stay under a third of them), so
// only a leak or a runaway spawn meets them.
const size_t kMaxObjects = 400, kMaxItems = 200, kMaxEffects = 300;
const int32_t kMaxSprites = 3000;
// The save's own caps for the HUD's digits.
const uint32_t kMaxHpLevel = 89, kMaxSpLevel = 189;

int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

// The unscrambled image of the save in folder; empty when it cannot be read.
std::vector<uint8_t> SaveImage(const std::string& folder) {
  NEncryptCtrl packer;
  const uint8_t* image = nullptr;
  uint32_t size = 0;
  if (!packer.LoadFile(folder.c_str(), kSaveFileName, NEncryptCtrl::kPacked) ||
      !packer.GetData(image, size, NEncryptCtrl::kPlain))
    return {};
  return std::vector<uint8_t>(image, image + size);
}

class LongRunTest : public SceneBench {
 protected:
  LongRunTest() { render = false; }

  struct Case {
    uint32_t stage;
    uint32_t seed;
    int frames;
  };
  // What a run met, printed per stage.
  struct Figures {
    int lives = 0, misses = 0, clears = 0, pauses = 0;
    size_t objects = 0, items = 0, effects = 0;
    int32_t worldSprites = 0, screenSprites = 0;
    // Folds the player's place, HP and SP, the time left and the item count of every checked frame: a
    // replay of the case prints the same.
    uint32_t digest = 2166136261u;
    void Fold(int64_t value) { digest = (digest ^ static_cast<uint32_t>(value)) * 16777619u; }
  };

  // The run of one stage; the first broken rule, or empty.
  std::string Play(const Case& c) {
    mc_case = c;
    mc_life = 0;
    mc_starts = 0;
    mc_counted = 0;
    mc_figures = {};
    game.followRequests = true;
    const DWORD start = GetTickCount();
    std::string failure = StartLife(true);
    while (failure.empty() && mc_counted < c.frames && mc_starts <= 1 + c.frames / 400) failure = Step();
    game.Release();
    const Figures& f = mc_figures;
    std::printf("stage %2u: %d frames in %.1f s, %d lives, %d misses, %d clears, %d pauses; at most %zu objects, "
                "%zu items, %zu effects, %d world and %d screen sprites; digest %08x\n",
                c.stage, mc_counted, (GetTickCount() - start) / 1000.0, mc_life, f.misses, f.clears, f.pauses,
                f.objects, f.items, f.effects, f.worldSprites, f.screenSprites, f.digest);
    return failure;
  }

  // One frame with this frame's keys, then the rules; a change of scene ends the life.
  std::string Step() {
    SC_GameMain* scene = StageScene();
    const bool waiting = scene && (scene->phase == SC_GameMain::PHASE_MISS_WAIT ||
                                   scene->phase == SC_GameMain::PHASE_CLEAR_WAIT);
    if (waiting) {
      // The miss and clear jingles are cut short: the scene's wait for them follows the music's wall-clock
      // length, which here would only cost time.
      if (NdxSoundStream* music = DirectXPac->GetSoundStream()) music->FadeOutAll(0);
      ReleaseAll();
    } else {
      Press();
      ++mc_counted;
    }
    const size_t asked = requests.size();
    render = !waiting && mc_counted % 100 == 0;
    if (!Frame()) return Fail("the game ended");
    render = false;
    if (requests.size() > asked) {
      const SceneEnum next = requests.back().id;
      mc_figures.misses += next == SCENE_GAMEMAIN_RETRY || next == SCENE_GAMEOVER;
      mc_figures.clears += next == SCENE_STAGESELECT_BACK || next == SCENE_ENDING || next == SCENE_TALKEVENT;
      std::string failure = CheckSaveRoundTrip();
      if (!failure.empty()) return failure;
      return StartLife(requests.back().id != SCENE_GAMEMAIN_RETRY);
    }
    if (mc_reseed && game.created.size() > mc_scenesMade && StageScene() && StageScene()->initialised) Reseed();
    return StageScene() && StageScene()->initialised ? CheckRules() : std::string();
  }

  // The next life: the stage anew (the record drawn from the life's seed) or the retry the scene asked for.
  std::string StartLife(bool fresh) {
    ++mc_life;
    mc_random.seed(mc_case.seed * 1000003u + mc_case.stage * 7919u + static_cast<uint32_t>(mc_life));
    mc_run = -1;
    mc_runLeft = mc_jumpLeft = 0;
    // A retry is made when the fade ends: its seed waits for it.
    mc_reseed = true;
    mc_scenesMade = game.created.size();
    if (!fresh) return {};
    if (++mc_starts > 1 + mc_case.frames / 400) return {};  // the stretch ends
    game.Release();
    std::uniform_int_distribution<uint32_t> lives(1, 5), coins(0, 99), level(0, 9), points(0, 99);
    const uint32_t startLives = lives(mc_random), startCoins = coins(mc_random), startLevel = level(mc_random),
                   startPoints = points(mc_random);
    const bool started = StartStage(mc_case.stage, true, [&](CommParamType& record) {
      record.lives = startLives;
      record.coins = startCoins;
      record.progress.level = startLevel;
      record.progress.levelPoints = startLevel < 9 ? startPoints : 0;
      // Every special skill, owned as the game grants them: their friends rescued.
      for (StageRecord& stage : record.stages)
        for (StageItem& friendItem : stage.lists[kListFriends])
          if (friendItem.value >= 40 && friendItem.value < 40 + kSpecialCount) {
            friendItem.flag = 1;
            record.progress.ownedSpecial[friendItem.value - 40] = 1;
          }
      record.selectedSpecial = 0;
    });
    if (!started) return Fail("the stage did not start");
    Reseed();
    return {};
  }

  // The stage set-up seeds the game's generator from the clock: the life's own seed replaces it.
  void Reseed() {
    SeedRandom(mc_random());
    GetStagePlayState().keys = static_cast<int32_t>(mc_random() % 4);
    mc_reseed = false;
  }

  void ReleaseAll() {
    for (int key = 0; key < kKeyCount; ++key) HoldKey(key, false);
  }

  bool Chance(uint32_t oneIn) { return mc_random() % oneIn == 0; }

  // This frame's keys: a run held for a while (mostly to the right), jumps of random height, strikes,
  // specials, the operate and dance keys, now and then the pause menu, worked at random while open.
  void Press() {
    if (game.IsPaused()) {
      ReleaseAll();
      const int menu[] = {kMenuUp, kMenuDown, kEnter, kCancel, kPause};
      if (Chance(8)) PushKey(menu[mc_random() % 5]);
      mc_figures.pauses += mc_wasPaused ? 0 : 1;
      mc_wasPaused = true;
      return;
    }
    mc_wasPaused = false;
    if (mc_runLeft-- <= 0) {
      const uint32_t way = mc_random() % 20;
      mc_run = way < 12 ? kRight : way < 17 ? kLeft : -1;
      mc_runLeft = 20 + static_cast<int>(mc_random() % 100);
    }
    HoldKey(kRight, mc_run == kRight);
    HoldKey(kLeft, mc_run == kLeft);
    if (mc_jumpLeft > 0) --mc_jumpLeft;
    else if (Chance(30)) mc_jumpLeft = 1 + static_cast<int>(mc_random() % 25);
    HoldKey(kJump, mc_jumpLeft > 0);
    if (Chance(12)) PushKey(kAttack);
    if (Chance(200)) PushKey(SC_GameMain::KEY_SPECIAL);
    if (Chance(300)) PushKey(Chance(2) ? SC_GameMain::KEY_SPECIAL_LEFT : SC_GameMain::KEY_SPECIAL_RIGHT);
    if (Chance(40)) PushKey(SC_GameMain::KEY_OPERATE);
    if (Chance(60)) PushKey(Chance(2) ? kUp : kDown);
    if (Chance(25)) PushKey(kMenuUp + static_cast<int>(mc_random() % 4));
    if (Chance(150)) PushKey(Chance(2) ? kEnter : kCancel);
    if (Chance(900)) PushKey(kPause);
  }

  std::string CheckRules() {
    SC_GameMain* scene = StageScene();
    Figures& f = mc_figures;
    f.objects = std::max(f.objects, ObjectRegistry::Count());
    const size_t items = scene->itemCtrl ? scene->itemCtrl->GetItems().size() : 0;
    f.items = std::max(f.items, items);
    f.effects = std::max(f.effects, scene->effectCtrl ? scene->effectCtrl->GetCount() : 0);
    f.worldSprites = std::max(f.worldSprites, GetWorldSpriteCtrl()->GetTakenCount());
    f.screenSprites = std::max(f.screenSprites, GetScreenSpriteCtrl()->GetTakenCount());
    if (const PlayerStatus* status = scene->playerCtrl ? scene->playerCtrl->GetStatus() : nullptr) {
      float at[2] = {0.0f, 0.0f};
      scene->playerCtrl->GetPlayerPos(at);
      for (int64_t value : {int64_t(at[0]), int64_t(at[1]), int64_t(status->hp), int64_t(status->sp)}) f.Fold(value);
    }
    f.Fold(scene->timeLeft);
    f.Fold(int64_t(items));
    std::ostringstream broken;
    if (ObjectRegistry::Count() > kMaxObjects) broken << "objects " << ObjectRegistry::Count() << "; ";
    if (items > kMaxItems) broken << "items " << items << "; ";
    if (scene->effectCtrl && scene->effectCtrl->GetCount() > kMaxEffects)
      broken << "effects " << scene->effectCtrl->GetCount() << "; ";
    if (GetWorldSpriteCtrl()->GetTakenCount() > kMaxSprites)
      broken << "world sprites " << GetWorldSpriteCtrl()->GetTakenCount() << "; ";
    if (GetScreenSpriteCtrl()->GetTakenCount() > kMaxSprites)
      broken << "screen sprites " << GetScreenSpriteCtrl()->GetTakenCount() << "; ";

    for (int32_t i = 0; scene->capsuleCtrl && scene->itemCtrl && i < scene->capsuleCtrl->GetCount(); ++i) {
      const A_Capsule& capsule = *scene->capsuleCtrl->GetCapsule(i);
      if (!capsule.IsBuilt() || capsule.state != A_Capsule::STATE_CLOSED || capsule.treasureId < 0) continue;
      A_ItemBase* treasure = scene->itemCtrl->Find(capsule.treasureId);
      if (!treasure) broken << "capsule " << i << " closed with its treasure gone; ";
      else if (treasure->IsVisible() || treasure->IsTakeable() || treasure->GetState() == ITEM_TAKEN)
        broken << "capsule " << i << " closed with its treasure (kind " << treasure->GetKind() << ") "
               << (treasure->IsTakeable() ? "takeable" : treasure->IsVisible() ? "visible" : "taken") << "; ";
    }

    const CommParamType& record = *WPGM006::GetCommParam();
    const PlayerProgress& p = record.progress;
    if (const PlayerStatus* status = scene->playerCtrl ? scene->playerCtrl->GetStatus() : nullptr) {
      if (status->hp < 0 || status->hp > status->hpMax || status->hpMax != GetPlayerMaxHp(p.hpLevel))
        broken << "HP " << status->hp << " of " << status->hpMax << " at HP level " << p.hpLevel << "; ";
      if (status->sp < 0 || status->sp > status->spMax || status->spMax != GetPlayerMaxSp(p.spLevel))
        broken << "SP " << status->sp << " of " << status->spMax << " at SP level " << p.spLevel << "; ";
    }
    const int32_t keys = GetStagePlayState().keys;
    if (record.lives > kMaxLives || record.coins > kMaxCoins || keys < 0 || keys > kMaxKeys)
      broken << "lives " << record.lives << ", coins " << record.coins << ", keys " << keys << "; ";
    if (p.level > 9 || p.levelPoints >= uint32_t(p.level < 9 ? GetLevelUpPoints(p.level) : 1) ||
        p.hpLevel > kMaxHpLevel || p.spLevel > kMaxSpLevel)
      broken << "level " << p.level << " with " << p.levelPoints << " points, HP level " << p.hpLevel
             << ", SP level " << p.spLevel << "; ";
    return broken.str().empty() ? std::string() : Fail(broken.str());
  }

  // The record as the scene left it saves, loads into a fresh record and saves again to the same image.
  std::string CheckSaveRoundTrip() {
    TempFolder first, second;
    if (!SaveGame(*WPGM006::GetCommParam(), first.Dir().c_str())) return Fail("the record did not save");
    CommParamType loaded;
    if (!LoadStageInfo(loaded, GameDataDir.c_str()) || !LoadGame(loaded, first.Dir().c_str()))
      return Fail("the save did not load");
    if (!SaveGame(loaded, second.Dir().c_str())) return Fail("the loaded record did not save");
    const std::vector<uint8_t> saved = SaveImage(first.Dir()), again = SaveImage(second.Dir());
    if (saved.empty() || saved != again)
      return Fail("the record left by scene " + std::to_string(requests.back().id) + " did not load back equal");
    return {};
  }

  std::string Fail(const std::string& what) const {
    std::ostringstream out;
    out << "stage " << mc_case.stage << ", seed " << mc_case.seed << ", frame " << mc_counted << " (life "
        << mc_life << "): " << what << "\n  replay: QV_LONGRUN_STAGE=" << mc_case.stage
        << " QV_LONGRUN_SEED=" << mc_case.seed << " QV_LONGRUN_FRAMES=" << mc_counted;
    return out.str();
  }

  Case mc_case = {};
  int mc_life = 0;
  // Fresh starts of the stage: each remakes the whole game, so a stage that is over at once (the boss
  // stages without a boss) is started at most once for every 400 frames of the stretch.
  int mc_starts = 0;
  int mc_counted = 0;
  bool mc_reseed = false;
  bool mc_wasPaused = false;
  Figures mc_figures;
  size_t mc_scenesMade = 0;
  std::mt19937 mc_random;
  int mc_run = -1, mc_runLeft = 0, mc_jumpLeft = 0;
};

TEST_F(LongRunTest, EveryStageKeepsItsRulesThroughALongRandomRun) {
  const int frames = EnvInt("QV_LONGRUN_FRAMES", 720);
  const uint32_t seed = static_cast<uint32_t>(EnvInt("QV_LONGRUN_SEED", 1));
  const int only = EnvInt("QV_LONGRUN_STAGE", -1);
  for (uint32_t stage = 0; stage <= kMaxMapPosition; ++stage) {
    if (only >= 0 && stage != uint32_t(only)) continue;
    const std::string failure = Play({stage, seed, frames});
    EXPECT_TRUE(failure.empty()) << failure;
  }
}
}  // namespace
