#pragma once
// The controllers of a stage's enemies, one per object kind present: each makes one enemy per placement,
// steps them every frame, turns their attack requests into missiles, steps and reaps the missiles, and
// answers the scene's questions. The first mainCount ids are the enemies in spawn order, every id behind
// them a missile of this controller.
#include <cstdint>
#include <vector>

#include "A_ObjCtrlBase.h"
#include "A_Obj_EnemyBase.h"
#include "SpawnRecord.h"

class A_MapCtrl;

// What a factory hands a controller's Create. The kind and the player are two fields: a pointer does not
// fit the 32-bit word the normal and the boss controllers once shared.
struct SpawnList {
  int32_t kind;
  A_ObjectBase* player;  // the boss controllers' target; null for the normal enemies
  std::vector<SpawnRecord> records;
  int32_t screenGroup;   // screen-sprite group of the HP bars
};

class A_ObjCtrl_EnemyBase : public A_ObjCtrlBase {
 public:
  A_ObjCtrl_EnemyBase() : mc_started(1) {}
  ~A_ObjCtrl_EnemyBase() override;

  virtual void UpdateMissiles(const A_MapCtrl* map, const EnemyStepContext* ctx);
  virtual bool Create(const SpawnList& list) = 0;
  // One frame: every enemy, then the launches of the frame's attackers, then the missiles.
  virtual void Update(const A_MapCtrl* map, const float playerPos[2], A_EffectCtrl* effects);
  virtual bool IsBossIntroRunning();
  virtual bool IsBoss();
  // Some enemy is appearing or active.
  virtual bool AnyEnemyAlive();
  // Zelko's volley; only its controller holds bombs.
  virtual void LaunchZelkoBombs(A_Obj_EnemyBase* attacker, int32_t attack);

  // Takes every enemy out of play for good (a boss was beaten).
  void VanishAll();
  // The active enemies on the screen, for the companion's targets.
  void CollectActiveOnScreen(std::vector<A_ObjectBase*>& out);
  int32_t GetMainCount() const { return mc_mainCount; }
  // The i-th enemy of the spawn order, or null.
  A_Obj_EnemyBase* GetEnemy(int32_t i) const;

 protected:
  // Makes one Enemy per record; an allocation failure empties the controller and answers false.
  template <class Enemy>
  bool prvCreateEnemies(const SpawnList& list, bool withScreenGroup);
  void prvLaunch(A_Obj_EnemyBase* attacker);
  void prvLaunchShoot(A_Obj_EnemyBase* attacker, int32_t attack, int32_t direction, bool ceiling);
  void prvLaunchOnpu(A_Obj_EnemyBase* attacker, int32_t attack, int32_t set);
  void prvLaunchBubbles(A_Obj_EnemyBase* attacker, int32_t attack, int32_t count);
  void prvLaunchPemsaBeam(A_Obj_EnemyBase* attacker, int32_t attack);

  uint8_t mc_started;
};

class A_ObjCtrl_Enemy_TypeA : public A_ObjCtrl_EnemyBase {
 public:
  ~A_ObjCtrl_Enemy_TypeA() override;
  bool Create(const SpawnList& list) override;
};

class A_ObjCtrl_Enemy_TypeB : public A_ObjCtrl_EnemyBase {
 public:
  ~A_ObjCtrl_Enemy_TypeB() override;
  bool Create(const SpawnList& list) override;
};

class A_ObjCtrl_Enemy_TypeC : public A_ObjCtrl_EnemyBase {
 public:
  ~A_ObjCtrl_Enemy_TypeC() override;
  bool Create(const SpawnList& list) override;
};

// The factory of a kind: appends a new controller made from the records to ctrls; false only when the
// controller cannot be allocated.
typedef bool (*EnemyCtrlFactory)(std::vector<A_ObjCtrl_EnemyBase*>& ctrls, A_ObjectBase* player, int32_t kind,
                                 const std::vector<SpawnRecord>& records, int32_t screenGroup);
EnemyCtrlFactory GetEnemyCtrlFactory(int32_t kind);  // null outside 0-62

// The scene's set-up: the factory of every kind with a placement, kinds ascending, stopping at the first
// false.
bool CreateEnemyCtrls(std::vector<A_ObjCtrl_EnemyBase*>& ctrls, A_ObjectBase* player,
                      const std::vector<std::vector<SpawnRecord>>& lists, int32_t screenGroup);
