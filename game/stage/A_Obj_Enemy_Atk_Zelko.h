#pragma once
// Boss Zelko's flying bomb. Bombs are pooled by the boss's controller: made once, launched when idle, and
// idle again once they have exploded or left the stage. A hit sets a flying bomb off; its explosion then
// strikes the other enemies (never its boss), so explosions chain.
#include <cstdint>

#include "A_Obj_Enemy_Atk.h"
#include "ZelkoRules.h"

struct ZelkoBombParams {
  A_ObjectBase* owner;  // the boss
};

class A_Obj_Enemy_Atk_Zelko : public A_Obj_Enemy_AtkBase {
 public:
  A_Obj_Enemy_Atk_Zelko();
  ~A_Obj_Enemy_Atk_Zelko() override;

  bool Create(const void* params) override;
  void Update(const A_MapCtrl* map, const void* context) override;
  void UpdateScreenPos(const float scroll[2]) override;
  // A hit on a flying bomb sets it off; a bomb never dies.
  bool AddHp(int32_t delta, bool mayDie, A_ItemCtrl* items) override;
  // Pooled, never reaped.
  bool IsFinished() override { return false; }
  // A bomb going off had its slash when it was set off: a sword held on it strikes it on every frame of its
  // explosion, and a slash each time would fill the sprite table. Those hits still land as any other.
  bool ShowsSwordSlash() override { return !IsExploding(); }

  // Takes the bomb out of the pool.
  void Launch(const ZelkoBombLaunch& launch);
  // Starts the explosion of a flying bomb.
  void Detonate();
  bool IsExploding() const;
  bool IsIdle() const { return mc_idle != 0; }
  int32_t GetFuse() const { return mc_fuse; }
  const ZelkoBombLaunch& GetFlight() const { return mc_flight; }

 private:
  bool prvStraightStep(const A_MapCtrl* map);
  bool prvRingStep();
  float prvOwnerPriority() const;

  ZelkoBombLaunch mc_flight;
  int32_t mc_fuse;  // frames until the explosion's sound; -1 when not exploding
  uint8_t mc_soundPlayed;
  uint8_t mc_idle;
};
