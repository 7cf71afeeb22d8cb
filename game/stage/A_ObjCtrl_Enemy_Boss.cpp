/*
 * Creates boss controllers and holds their bosses still until the entrances are over. Create makes
 * one boss per record through prvNewBoss, which each controller class supplies. Polling
 * IsBossIntroRunning both steps the entrances and sets the started flag, without which Update does
 * nothing.
 */
#include "A_ObjCtrl_Enemy_Boss.h"

#include "A_ObjCtrl_Enemy_Boss_Zelko.h"
#include "EnemyTables.h"
#include "ObjectRegistry.h"

// The base constructor sets the flag to 1, so it is put back to 0 here in the body.
A_ObjCtrl_Enemy_BossBase::A_ObjCtrl_Enemy_BossBase(int32_t bossKind) : mc_bossKind(bossKind) { mc_started = 0; }

A_ObjCtrl_Enemy_BossBase::~A_ObjCtrl_Enemy_BossBase() { ReleaseAll(); }

bool A_ObjCtrl_Enemy_BossBase::Create(const SpawnList& list) {
  ReleaseAll();
  mc_mainCount = 0;
  int32_t index = 0;
  for (const SpawnRecord& record : list.records) {
    A_Obj_Enemy_BossBase* boss = prvNewBoss();
    if (boss == nullptr) {
      ReleaseAll();
      return false;
    }
    const BossSpawnParams params = {list.player, record.column, record.row, index++, list.screenGroup};
    prvAdopt(boss, &params);  // kept whatever its Create answered
  }
  mc_mainCount = int32_t(mc_ids.size());
  return true;
}

bool A_ObjCtrl_Enemy_BossBase::IsBossIntroRunning() {
  bool running = false;
  // No early exit on the first running entrance, or the other bosses' entrances would stall. The
  // kind test keeps other objects in the list, such as bombs, away from the downcast.
  for (uint32_t id : mc_ids) {
    A_ObjectBase* object = ObjectRegistry::Get(id);
    if (object == nullptr || object->GetKind() != mc_bossKind) continue;
    if (static_cast<A_Obj_Enemy_BossBase*>(object)->UpdateBossIntro()) running = true;
  }
  if (running) return true;
  mc_started = 1;
  return false;
}

void A_ObjCtrl_EnemyBase::prvLaunchPemsaBeam(A_Obj_EnemyBase* attacker, int32_t attack) {
  float at[2];
  attacker->GetPos(at);
  // The beam starts 48 further along y than its attacker: y 100 gives 148.
  const PemsaBeamParams params = {attacker, 0.0f, 1.0f, attack, 0.5f, at[0], at[1] + 48.0f, attacker->GetPriority(), 3.0f};
  prvAdopt(new (std::nothrow) A_Obj_Enemy_Atk_PemsaBeam(), &params);
}

EnemyCtrlFactory GetBossCtrlFactory(int32_t kind) {
  switch (EnemyCtrlClassOfKind(kind)) {
    case ENEMY_CTRL_BOSS_TOVEL: return MakeBossCtrl<A_ObjCtrl_Enemy_Boss_Tovel>;
    case ENEMY_CTRL_BOSS_PEMSA: return MakeBossCtrl<A_ObjCtrl_Enemy_Boss_Pemsa>;
    case ENEMY_CTRL_BOSS_LURRA: return MakeBossCtrl<A_ObjCtrl_Enemy_Boss_Lurra>;
    case ENEMY_CTRL_BOSS_ARDUN: return MakeBossCtrl<A_ObjCtrl_Enemy_Boss_Ardun>;
    case ENEMY_CTRL_BOSS_ZELKO: return MakeBossCtrl<A_ObjCtrl_Enemy_Boss_Zelko>;
    default: return nullptr;
  }
}
