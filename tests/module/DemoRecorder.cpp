// Remakes the title's three demonstrations of "demo.nbn". The player is steered through the first sample
// stage in demo play on the scene bench, from what each frame's state shows: the gaps in the ground (the
// map's collision), the enemies and the drops lying about. Every frame's keys are written into the playing
// recording just before the frame and kept as the frame word the game reads back, so the recording plays
// exactly as it was steered. The player runs right, jumps the gaps, stops to strike the enemies before it
// and fetches what they drop; each demonstration has its own seed and rhythm and ends with the player
// standing at the exit door. The recordings are then played back as they were written, with the enemies'
// attack turn starting either way (the title may start a demonstration on either), and must reach their
// ends without a miss. The result is the sample-data builder's input, tools/sampledata/DemoRecordings.inc.
// tools/remake-demos.sh runs it on a Wine bench of its own, writes the sample data and rewrites the demos'
// golden hashes. With QV_DEMO_TRACE=1 it prints what the steering sees and does in every frame.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "A_ItemCtrl.h"
#include "A_Item_Drop.h"
#include "A_MapCtrl.h"
#include "A_ObjCtrl_EnemyBase.h"
#include "A_ObjCtrl_Player.h"
#include "A_Obj_EnemyBase.h"
#include "A_Obj_Player.h"
#include "GameMainRules.h"
#include "SC_GameMain.h"
#include "SceneBench.h"
#include "StageInfo.h"
#include "StagePlayState.h"
#include "WPGM006.h"

namespace {
// Offsets of the recorded keys from key 6.
enum { kLeft = 0, kRight = 1, kAttack = 4, kJump = 6 };
const float kChip = 32.0f;
const int kStepLimit = 3000;
// The sword's box begins this far before the player: an enemy nearer is out of its reach.
const float kSwordNear = 30.0f;
const int kBackingFrames = 20;

// A demonstration's own seed and rhythm.
struct Plan {
  uint32_t seed;
  int swingEvery;   // frames between swings at an enemy
  int hopEvery;     // a hop on open ground every so many frames; 0 never
  int pauseEvery;   // stands a moment every so many frames of running; 0 never
  float standOff;   // how far before an enemy the player stops to strike
};
const Plan kPlans[3] = {
    {0x5EED0001u, 10, 0, 0, 52.0f},
    {0x5EED0002u, 10, 75, 0, 44.0f},
    {0x5EED0013u, 8, 0, 150, 46.0f},
};

// The left edges (world x) of the gaps in the ground of the player's floor row.
std::vector<float> FindPits(const A_MapCtrl& map, float floorY) {
  int32_t columns = 0, rows = 0;
  map.GetGridSize(&columns, &rows);
  std::vector<float> pits;
  bool inPit = false;
  for (int32_t c = 0; c < columns; ++c) {
    const float at[2] = {c * kChip + kChip / 2, floorY};
    const bool gap = map.GetCollisionAt(at) != 1;
    if (gap && !inPit) pits.push_back(c * kChip);
    inPit = gap;
  }
  return pits;
}

// No gap in the ground within a few steps from x in direction dir (-1 left, 1 right).
bool RoomBehind(const std::vector<float>& pits, float x, int dir) {
  for (float pit : pits) {
    const float gap = dir < 0 ? x - (pit + 2 * kChip) : pit - x;
    if (gap >= 0.0f && gap < 2 * kChip) return false;
  }
  return true;
}

class DemoRecorder : public SceneBench {
 public:
  DemoRecorder() : trace(std::getenv("QV_DEMO_TRACE") != nullptr) { render = false; }  // steered by state alone
  void TestBody() override {}
  void Open() { SceneBench::SetUp(); }
  void Close() { SceneBench::TearDown(); }

  // Steers one demonstration; its frame words in *words. False when the stage did not start, the bank holds
  // another seed, or the player missed or never reached the door.
  bool Record(int demo, const Plan& plan, std::vector<uint32_t>* words) {
    if (!Begin(demo, plan.seed, 0)) return false;
    SC_GameMain* scene = StageScene();
    // The words the set-up played stay as they were.
    std::vector<uint32_t>& playing = scene->demoStream->recording.words;
    const int first = scene->demoStream->cursor.position;
    words->assign(playing.begin(), playing.begin() + first);
    playing.assign(kDemoFrameLimit, 0u);
    Steering s;
    for (int f = first; f < kStepLimit; ++f) {
      DemoKeyState keys[kDemoKeyCount] = {};
      const bool done = Steer(scene, plan, f, &s, keys);
      for (int k = 0; k < kDemoKeyCount; ++k) {
        keys[k].pushed = keys[k].held && !s.previous[k].held;
        keys[k].repeat = keys[k].pushed;
        s.previous[k] = keys[k];
      }
      const uint32_t word = EncodeDemoWord(keys);
      if (scene->demoStream->cursor.position != f) return Fail(demo, f, "playback is not where it was steered");
      playing[size_t(f)] = word;
      words->push_back(word);
      if (!Frame() || StageScene() != scene) return Fail(demo, f, "the scene ended");
      if (scene->phase >= SC_GameMain::PHASE_MISS) return Fail(demo, f, "the player missed");
      if (done) break;
    }
    const CommParamType* record = WPGM006::GetCommParam();
    int32_t sp[2] = {};
    scene->playerCtrl->GetSp(sp);
    int32_t hp[2] = {};
    scene->playerCtrl->GetHp(hp);
    std::printf("demo %d: %zu frames; at the door %u coins, %d keys, HP %d, SP %d\n", demo, words->size() - 1,
                record->coins, GetStagePlayState().keys, hp[0], sp[0]);
    game.Release();
    return words->size() < size_t(kStepLimit) || Fail(demo, kStepLimit, "the door was not reached");
  }

  // Plays the words back as the bank will hold them: true when the demonstration ends after its last word
  // without a miss.
  bool Replay(int demo, const Plan& plan, const std::vector<uint32_t>& words, uint8_t parity) {
    if (!Begin(demo, plan.seed, parity)) return false;
    SC_GameMain* scene = StageScene();
    scene->demoStream->recording.words = words;
    int frames = 0;
    while (requests.empty() && frames < kStepLimit && Frame()) {
      ++frames;
      if (scene->phase >= SC_GameMain::PHASE_MISS) return Fail(demo, frames, "the playback missed");
    }
    const bool whole = scene->demoStream->cursor.position == int32_t(words.size()) - 1;
    game.Release();
    return whole || Fail(demo, frames, "the playback ended early");
  }

 private:
  const bool trace;
  struct Steering {
    DemoKeyState previous[kDemoKeyCount] = {};
    int jumpHeld = 0;
    int standing = 0;
    int swing = 0;
    int backing = 0;  // frames still to step away from an enemy too close
    int away = 0;
    float floorY = 0.0f;
  };

  bool Begin(int demo, uint32_t seed, uint8_t parity) {
    SC_GameMain::enemyAttackParity = parity;
    if (!StartStage(0, false, [demo](CommParamType& record) { record.demoNumber = demo; }) || !StageScene() ||
        !StageScene()->demoStream)
      return Fail(demo, 0, "the stage did not start");
    if (GetStagePlayState().seed != seed) return Fail(demo, 0, "the bank holds another seed: build the sample data");
    // The words are replaced after the set-up, which played the first words of the bank's own recording: it
    // must have gone on.
    if (StageScene()->demoStream->cursor.ended) return Fail(demo, 0, "the bank's recording ended in the set-up");
    return true;
  }

  bool Fail(int demo, int f, const char* what) {
    std::printf("demo %d, frame %d: %s\n", demo, f, what);
    game.Release();
    return false;
  }

  // One frame's keys; true once the player stands at the door.
  bool Steer(SC_GameMain* scene, const Plan& plan, int f, Steering* s, DemoKeyState keys[kDemoKeyCount]) {
    A_Obj_Player* player = scene->playerCtrl->GetPlayer();
    float p[2] = {};
    scene->playerCtrl->GetPlayerPos(p);
    const StageItem door = GetStageItem(GetStageRecord(*WPGM006::GetCommParam(), GetStagePlayState().stageIndex),
                                        kListExit, 0);
    const float doorX = float(door.x) * kChip + kChip / 2;
    const bool onGround = player->IsOnGround();
    if (s->floorY == 0.0f) s->floorY = p[1] + kChip;  // the player starts on the ground
    const std::vector<float> pits = FindPits(*scene->map, s->floorY);

    // The nearest drop lying within reach on this stretch of ground, else the door.
    float goal = doorX;
    bool fetching = false;
    for (const auto& entry : scene->itemCtrl->GetItems()) {
      A_ItemBase* item = entry.second;
      if (!dynamic_cast<A_Item_DropBase*>(item) || !item->IsTakeable()) continue;
      float at[2];
      item->GetPos(at);
      bool gapBetween = false;
      for (float pit : pits)
        gapBetween = gapBetween || (pit + 2 * kChip > std::min(at[0], p[0]) && pit < std::max(at[0], p[0]));
      const float away = std::fabs(at[0] - p[0]);
      if (!gapBetween && away < 320.0f && (!fetching || away < std::fabs(goal - p[0]))) {
        goal = at[0];
        fetching = true;
      }
    }

    // An enemy standing before the player: stop short of it and strike.
    const float facing = scene->playerCtrl->GetPlayerFacing() == 1 ? 1.0f : -1.0f;
    bool enemyNear = false;
    float nearest = plan.standOff + 40.0f;
    for (A_ObjCtrl_EnemyBase* ctrl : scene->enemyCtrls) {
      for (int32_t e = 0; e < ctrl->GetMainCount(); ++e) {
        A_Obj_EnemyBase* enemy = ctrl->GetEnemy(e);
        if (!enemy || enemy->GetLifeState() != ENEMY_ACTIVE) continue;
        float at[2];
        enemy->GetPos(at);
        const float ahead = (at[0] - p[0]) * facing;
        if (ahead > -8.0f && ahead < plan.standOff + 40.0f && std::fabs(at[1] - p[1]) < 64.0f) {
          enemyNear = true;
          nearest = std::min(nearest, ahead);
          if (trace) std::printf("  enemy at %.1f %.1f hp %d\n", at[0], at[1], enemy->GetHp());
        }
      }
    }

    // Toward the goal, letting go where braking on the ground stops the player on it.
    const float dx = goal - p[0], vx = player->GetMotion().vx;
    const float braking = vx * vx / (2.0f * 0.3f);
    int dir = std::fabs(dx) > 4.0f ? (dx > 0 ? 1 : -1) : 0;
    if (onGround && dx * vx > 0.0f && std::fabs(dx) <= braking + 2.0f) dir = 0;
    if (s->backing > 0) {
      --s->backing;
      dir = s->away;
    } else if (enemyNear && onGround && nearest < kSwordNear && RoomBehind(pits, p[0], facing > 0.0f ? -1 : 1)) {
      // Closer than the sword reaches, where only its body meets the player's: a few steps back first.
      s->backing = kBackingFrames;
      s->away = facing > 0.0f ? -1 : 1;
      dir = s->away;
    } else if (enemyNear && onGround) {
      dir = 0;
      if (++s->swing >= plan.swingEvery) s->swing = 0;
      keys[kAttack].held = s->swing == 0;
    }
    if (plan.pauseEvery && !fetching && !enemyNear && f % plan.pauseEvery < 12) dir = 0;
    if (dir) keys[dir > 0 ? kRight : kLeft].held = 1;

    // The jump: held for a whole thrust at the edge of a gap, or a hop on open ground.
    if (s->jumpHeld > 0) {
      keys[kJump].held = ++s->jumpHeld <= 14;
      if (!keys[kJump].held) s->jumpHeld = 0;
    } else if (onGround && dir != 0) {
      bool edge = false, close = false;
      for (float pit : pits) {
        const float ahead = dir > 0 ? pit - p[0] : p[0] - (pit + 2 * kChip);
        edge = edge || (ahead > 0.0f && ahead < 24.0f);
        close = close || (ahead > -2 * kChip && ahead < 200.0f);
      }
      // A wall two chips high before the player.
      for (float reach = 16.0f; reach <= 40.0f; reach += 8.0f) {
        const float at[2] = {p[0] + float(dir) * reach, p[1] - kChip};
        edge = edge || scene->map->GetCollisionAt(at) == 1;
      }
      const bool hop = plan.hopEvery && !close && !fetching && f % plan.hopEvery == 0;
      if (edge || hop) {
        keys[kJump].held = 1;
        s->jumpHeld = 1;
      }
    }
    if (trace)
      std::printf("%d: p %.1f %.1f g %d vx %.2f goal %.0f fetch %d enemy %d dir %d jump %d atk %d hp %d\n", f, p[0],
                  p[1], onGround, vx, goal, fetching, enemyNear, dir, keys[kJump].held, keys[kAttack].held,
                  player->GetStatus().hp);
    const bool atDoor = !fetching && std::fabs(doorX - p[0]) <= 8.0f && onGround && vx == 0.0f;
    s->standing = atDoor ? s->standing + 1 : 0;
    return s->standing > 30;
  }
};

bool WriteRecordings(const char* path, const std::vector<uint32_t> (&words)[3]) {
  FILE* out = std::fopen(path, "w");
  if (!out) return false;
  std::fprintf(out,
               "// The title's demonstrations, written by tests/module/DemoRecorder.cpp: each seed, then its frame\n"
               "// words as runs of {word, frames}.\n");
  for (int d = 0; d < 3; ++d) {
    std::fprintf(out, "{0x%08Xu, {", kPlans[d].seed);
    size_t runs = 0;
    for (size_t i = 0; i < words[d].size();) {
      size_t n = 1;
      while (i + n < words[d].size() && words[d][i + n] == words[d][i]) ++n;
      std::fprintf(out, "%s{0x%08Xu, %u}", runs % 6 == 0 ? "\n  " : " ", words[d][i], unsigned(n));
      std::fputc(',', out);
      ++runs;
      i += n;
    }
    std::fprintf(out, "\n}},\n");
  }
  return std::fclose(out) == 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::printf("usage: demo_recorder.exe OUTPUT\n");
    return 2;
  }
  DemoRecorder recorder;
  recorder.Open();
  std::vector<uint32_t> words[3];
  bool ok = true;
  for (int d = 0; d < 3 && ok; ++d) {
    ok = recorder.Record(d + 1, kPlans[d], &words[d]) && recorder.Replay(d + 1, kPlans[d], words[d], 0) &&
         recorder.Replay(d + 1, kPlans[d], words[d], 1);
  }
  recorder.Close();
  if (!ok || !WriteRecordings(argv[1], words)) return 1;
  std::printf("written to %s\n", argv[1]);
  return 0;
}
