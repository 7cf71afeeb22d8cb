#pragma once
// The controllers of the bosses: one per boss kind present, making one boss per placement. The bosses
// stand still until every entrance of the controller has ended; the scene asks IsBossIntroRunning each
// frame of its entrance phase.
#include <cstdint>
#include <new>

#include "A_ObjCtrl_EnemyBase.h"
#include "A_Obj_Enemy_Boss.h"
#include "A_Obj_Enemy_Boss_Ardun.h"
#include "A_Obj_Enemy_Boss_Pemsa.h"
#include "A_Obj_Enemy_Boss_Tovel.h"

class A_ObjCtrl_Enemy_BossBase : public A_ObjCtrl_EnemyBase {
 public:
  explicit A_ObjCtrl_Enemy_BossBase(int32_t bossKind);
  ~A_ObjCtrl_Enemy_BossBase() override;

  // One boss per record, each handed the list's player; a boss that cannot be allocated empties the
  // controller and answers false.
  bool Create(const SpawnList& list) override;
  // Steps the entrance of every boss in the same frame; once none runs, the controller starts its bosses.
  bool IsBossIntroRunning() override;
  bool IsBoss() override { return true; }

  bool IsStarted() const { return mc_started != 0; }
  int32_t GetBossKind() const { return mc_bossKind; }

 protected:
  virtual A_Obj_Enemy_BossBase* prvNewBoss() = 0;

  const int32_t mc_bossKind;
};

// The controller of a boss class that needs nothing of its own.
template <class Boss, int32_t Kind>
class A_ObjCtrl_Enemy_Boss : public A_ObjCtrl_Enemy_BossBase {
 public:
  A_ObjCtrl_Enemy_Boss() : A_ObjCtrl_Enemy_BossBase(Kind) {}
  ~A_ObjCtrl_Enemy_Boss() override { ReleaseAll(); }

 protected:
  A_Obj_Enemy_BossBase* prvNewBoss() override { return new (std::nothrow) Boss(); }
};

typedef A_ObjCtrl_Enemy_Boss<A_Obj_Enemy_Boss_Tovel, OBJ_BOSS_TOVEL> A_ObjCtrl_Enemy_Boss_Tovel;
typedef A_ObjCtrl_Enemy_Boss<A_Obj_Enemy_Boss_Pemsa, OBJ_BOSS_PEMSA> A_ObjCtrl_Enemy_Boss_Pemsa;
typedef A_ObjCtrl_Enemy_Boss<A_Obj_Enemy_Boss_Lurra, OBJ_BOSS_LURRA> A_ObjCtrl_Enemy_Boss_Lurra;
typedef A_ObjCtrl_Enemy_Boss<A_Obj_Enemy_Boss_Ardun, OBJ_BOSS_ARDUN> A_ObjCtrl_Enemy_Boss_Ardun;

// Appends a new controller of ctrl's class made from the records, handed the player; false only when the
// controller cannot be allocated (a failed Create leaves it empty, and in the list).
template <class Ctrl>
bool MakeBossCtrl(std::vector<A_ObjCtrl_EnemyBase*>& ctrls, A_ObjectBase* player, int32_t kind,
                  const std::vector<SpawnRecord>& records, int32_t screenGroup) {
  Ctrl* ctrl = new (std::nothrow) Ctrl();
  if (ctrl == nullptr) return false;
  const SpawnList list = {kind, player, records, screenGroup};
  ctrl->Create(list);
  ctrls.push_back(ctrl);
  return true;
}

// The factory of a boss kind; null for any other kind.
EnemyCtrlFactory GetBossCtrlFactory(int32_t kind);
