#pragma once
// The enemies on a stage bench: the real game on the sample data, a small stage map, a stand-in player
// with the sample body's damage boxes, and animation banks made here for the kinds no table loads.
#include <memory>
#include <string>
#include <vector>

#include "A_EffectCtrl.h"
#include "A_MapCtrl.h"
#include "A_ObjCtrl_EnemyBase.h"
#include "A_ObjectBase.h"
#include "GameServices.h"
#include "SceneBench.h"

// The player's side: the sample body with damage boxes; records what hit it.
class StandInPlayer : public A_ObjectBase {
 public:
  StandInPlayer() : A_ObjectBase(OBJ_PLAYER, 24, 48) {}
  ~StandInPlayer() override { Release(); }
  bool Create(const void* pos) override;
  void Update(const A_MapCtrl*, const void*) override { UpdateBlink(); }
  void ShowHpBar() override {}
  bool IsFinished() override { return false; }
  int32_t GetBlinkFrames() override { return 30; }
  bool AddHp(int32_t delta, bool, A_ItemCtrl*) override {
    hp += delta;
    return true;
  }
  // What a missile's hit handed over.
  void SetConfusion(int32_t frames) override { confusion = frames; }
  void MoveTo(float x, float y) {
    const float p[2] = {x, y};
    SetPos(p);
  }
  int32_t hp = 10000;
  int32_t confusion = 0;
};

// A player-side attacker: the sword's attack boxes at a point.
class StandInSword : public A_ObjectBase {
 public:
  StandInSword() : A_ObjectBase(OBJ_SWORD, 26, 26) {}
  ~StandInSword() override { Release(); }
  bool Create(const void* pos) override;
  void Update(const A_MapCtrl*, const void*) override {}
  void ShowHpBar() override {}
  bool IsFinished() override { return false; }
  int32_t GetAttack() override { return 3000; }
};

class EnemyBench : public SceneBench {
 protected:
  void SetUp() override;
  void TearDown() override;

  // '#' blocks everything, '2' blocks enemies; '.' is free.
  void LoadMap(const std::vector<std::string>& rows);
  // A bank of this name whose animations have these cell counts (2 ticks a cell); loops where asked.
  // Every size x size cell has attack and damage boxes over its middle half; a missile's only attack boxes.
  void LoadBank(const char* name, const std::vector<int>& cells, const std::vector<bool>& loops, int size = 64);
  void LoadMissileBank(const char* name, int w, int h);
  // The one controller of a kind made from these tiles.
  A_ObjCtrl_EnemyBase* Make(int32_t kind, const std::vector<SpawnRecord>& tiles);
  // One frame in the scene's order: controllers, placement, animations.
  void Step();
  // The sword's attack boxes, standing at a point, whose owner is sword.
  std::vector<HitQuad> PlaceSword(StandInSword& sword, float x, float y);
  // The sword strikes at a point: its attack boxes against every enemy.
  void Strike(float x, float y);
  // The missiles' attack boxes against the player; the attacker's kind, or -1.
  int32_t MissilesHitPlayer();
  int32_t CountMissiles(int32_t kind) const;

  A_MapCtrl map;
  std::vector<A_ObjCtrl_EnemyBase*> ctrls;
  A_EffectCtrl effects;
  StandInPlayer* player = nullptr;
  float playerPos[2] = {0.0f, 0.0f};
  float scroll[2] = {0.0f, 0.0f};
};
