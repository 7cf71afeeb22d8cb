#pragma once
// Boss Zelko's controller: the boss, and a pool of flying bombs made once at the stage's set-up. Volleys
// take idle bombs from the pool; the flying ones are stepped each frame and go back once they have
// exploded or left the stage. Once no boss is active any more every bomb out goes off and no more fly.
#include <cstdint>
#include <vector>

#include "A_ObjCtrl_Enemy_Boss.h"
#include "A_Obj_Enemy_Atk_Zelko.h"
#include "A_Obj_Enemy_Boss_Zelko.h"

class A_ObjCtrl_Enemy_Boss_Zelko : public A_ObjCtrl_Enemy_BossBase {
 public:
  enum { kBombPoolSize = 300 };

  A_ObjCtrl_Enemy_Boss_Zelko();
  ~A_ObjCtrl_Enemy_Boss_Zelko() override;

  // The bosses, then the pool: the bombs' ids follow the bosses'.
  bool Create(const SpawnList& list) override;
  // The base's frame, then the stop check.
  void Update(const A_MapCtrl* map, const float playerPos[2], A_EffectCtrl* effects) override;
  // Rebuilds the pool from the idle bombs and steps the flying ones; reaps nothing.
  void UpdateMissiles(const A_MapCtrl* map, const EnemyStepContext* ctx) override;
  // Every boss finished; the bombs never finish.
  bool AllFinished() override;
  // The volley the boss chose, from the pool as the last frame left it.
  void LaunchZelkoBombs(A_Obj_EnemyBase* boss, int32_t attack) override;
  // Sets off every flying bomb.
  void DetonateAll();
  // The attack boxes of the exploding bombs, which strike the enemies with the player's attacks.
  void CollectBombAttackQuads(std::vector<HitQuad>& list);

  int32_t GetPoolCount() const { return mc_poolCount; }
  bool IsStopped() const { return mc_stopped != 0; }
  // The i-th bomb made, or null.
  A_Obj_Enemy_Atk_Zelko* GetBomb(int32_t i) const;

 protected:
  A_Obj_Enemy_BossBase* prvNewBoss() override;

 private:
  uint32_t mc_bombPool[kBombPoolSize];
  int32_t mc_poolCount;
  uint8_t mc_stopped;
};

// On Zelko's stage: the exploding bombs of the first controller whose first object is Zelko join the
// player side's attacks.
void CollectZelkoBombAttacks(const std::vector<A_ObjCtrl_EnemyBase*>& ctrls, std::vector<HitQuad>& attacks);
