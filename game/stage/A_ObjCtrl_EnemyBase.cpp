/*
 * Makes a stage's normal enemies, steps them and turns their attack requests into missiles.
 * Enemies and missiles share one id list split at the main count: enemies before it, missiles
 * behind it, which is why spawning fixes the count before anything is launched. Update runs
 * enemies, launches and missiles in that order, with a rule per enemy kind choosing the launch.
 * The factories at the end choose a controller class by kind and fill the scene's list, passing
 * boss kinds on to the boss factory.
 */
#include "A_ObjCtrl_EnemyBase.h"

#include <new>

#include "A_ObjCtrl_Enemy_Boss.h"
#include "A_Obj_Enemy_Atk.h"
#include "A_Obj_Enemy_TypeA.h"
#include "A_Obj_Enemy_TypeB.h"
#include "A_Obj_Enemy_TypeC.h"
#include "EnemyTables.h"
#include "GameBalance.h"
#include "ObjectRegistry.h"

namespace {
// Frames a shot flies before it fades, and before it first moves.
const int32_t kShotLifetime = 45;
const int32_t kShotStartDelay = 1;
const float kOnpuSpeed = 4.0f;
const float kOnpuDeceleration = 0.065f;

// Holds only while the missile kinds between these two stay consecutive in the enum.
bool IsMissileKind(int32_t kind) { return kind >= OBJ_MISSILE_ONPU && kind <= OBJ_MISSILE_PEMSA_BEAM; }
}  // namespace

A_ObjCtrl_EnemyBase::~A_ObjCtrl_EnemyBase() { A_ObjCtrl_EnemyBase::ReleaseAll(); }

bool A_ObjCtrl_EnemyBase::IsBossIntroRunning() { return false; }
bool A_ObjCtrl_EnemyBase::IsBoss() { return false; }
void A_ObjCtrl_EnemyBase::LaunchZelkoBombs(A_Obj_EnemyBase*, int32_t) {}

A_Obj_EnemyBase* A_ObjCtrl_EnemyBase::GetEnemy(int32_t i) const {
  // Both limits are needed: ReleaseAll empties the ids but leaves the main count, so the count
  // alone could point past the list.
  if (i < 0 || i >= mc_mainCount || size_t(i) >= mc_ids.size()) return nullptr;
  return static_cast<A_Obj_EnemyBase*>(ObjectRegistry::Get(mc_ids[size_t(i)]));
}

bool A_ObjCtrl_EnemyBase::AnyEnemyAlive() {
  for (int32_t i = 0; i < mc_mainCount; ++i) {
    const A_Obj_EnemyBase* enemy = GetEnemy(i);
    // An enemy in any other life state, or one gone from the registry, does not count as alive.
    if (enemy && (enemy->GetLifeState() == ENEMY_APPEAR || enemy->GetLifeState() == ENEMY_ACTIVE)) return true;
  }
  return false;
}

void A_ObjCtrl_EnemyBase::VanishAll() {
  for (int32_t i = 0; i < mc_mainCount; ++i) {
    if (A_Obj_EnemyBase* enemy = GetEnemy(i)) enemy->ForceVanish();
  }
}

void A_ObjCtrl_EnemyBase::CollectActiveOnScreen(std::vector<A_ObjectBase*>& out) {
  for (int32_t i = 0; i < mc_mainCount; ++i) {
    A_Obj_EnemyBase* enemy = GetEnemy(i);
    if (enemy && enemy->GetLifeState() == ENEMY_ACTIVE && enemy->IsOnScreen()) out.push_back(enemy);
  }
}

// Each record yields one enemy, whose index is its place in the list. The index advances even if
// the registry refuses the enemy, so with three records and the second refused, the others keep
// indexes 0 and 2 while the main count becomes 2.
template <class Enemy>
bool A_ObjCtrl_EnemyBase::prvCreateEnemies(const SpawnList& list, bool withScreenGroup) {
  ReleaseAll();
  // ReleaseAll leaves the count alone, so it is cleared here; until the loop ends, GetEnemy then
  // answers null.
  mc_mainCount = 0;
  int32_t index = 0;
  for (const SpawnRecord& record : list.records) {
    Enemy* enemy = new (std::nothrow) Enemy(list.kind);
    if (enemy == nullptr) {
      ReleaseAll();
      return false;
    }
    // A screen group of -1 stands in when the controller does not pass the list's group on.
    const EnemySpawnParams params = {record.column, record.row, index++, withScreenGroup ? list.screenGroup : -1};
    prvAdopt(enemy, &params);
  }
  mc_mainCount = int32_t(mc_ids.size());
  return true;
}

void A_ObjCtrl_EnemyBase::Update(const A_MapCtrl* map, const float playerPos[2], A_EffectCtrl* effects) {
  if (!mc_started) return;
  const EnemyStepContext ctx = {playerPos, effects};
  // Attackers are gathered first and launched after the loop, so every enemy has moved before a
  // missile appears. Launches only append ids, so these pointers and the enemies' positions in the
  // list stay valid.
  std::vector<A_Obj_EnemyBase*> attackers;
  for (int32_t i = 0; i < mc_mainCount; ++i) {
    A_Obj_EnemyBase* enemy = GetEnemy(i);
    if (enemy == nullptr) continue;
    enemy->Update(map, &ctx);
    if (enemy->HasAttackRequest()) attackers.push_back(enemy);
  }
  for (A_Obj_EnemyBase* attacker : attackers) prvLaunch(attacker);
  // This comes after the launches, so a new missile can get its first step in the frame that made
  // it.
  if (int32_t(mc_ids.size()) > mc_mainCount) UpdateMissiles(map, &ctx);
}

// Steps and reaps everything behind the main count. An id that no longer resolves is passed over
// but kept; an object of another kind is not stepped, yet is still removed once finished.
void A_ObjCtrl_EnemyBase::UpdateMissiles(const A_MapCtrl* map, const EnemyStepContext* ctx) {
  for (size_t i = size_t(mc_mainCount); i < mc_ids.size();) {
    A_ObjectBase* missile = ObjectRegistry::Get(mc_ids[i]);
    if (missile == nullptr) {
      ++i;
      continue;
    }
    if (IsMissileKind(missile->GetKind())) missile->Update(map, ctx);
    if (missile->IsFinished()) {
      prvRemove(mc_ids[i]);  // the next id moves into this place
    } else {
      ++i;
    }
  }
}

// The attacker's kind gives both the attack value and the launch rule; the meaning of the rule's
// arg depends on the launch. A kind without a matching launch fires nothing.
void A_ObjCtrl_EnemyBase::prvLaunch(A_Obj_EnemyBase* attacker) {
  const int32_t kind = attacker->GetKind();
  const int32_t attack = GetEnemyMissileAttack(kind);
  const EnemyLaunchRule rule = GetEnemyLaunchRule(kind);
  switch (rule.launch) {
    case LAUNCH_ONPU:
      prvLaunchOnpu(attacker, attack, rule.arg);
      break;
    case LAUNCH_BUBBLES:
      prvLaunchBubbles(attacker, attack, rule.arg);
      break;
    case LAUNCH_SHOOT: {
      int32_t direction = rule.arg;
      // A negative arg leaves the direction to the attacker, where only 1 and 2 are taken over: an
      // answer of 3 becomes 0. An arg of zero or more is used as it stands.
      if (direction < 0) {
        direction = attacker->GetShotDirection();
        if (direction != 1 && direction != 2) direction = 0;
      }
      prvLaunchShoot(attacker, attack, direction, rule.ceiling);
      break;
    }
    case LAUNCH_PEMSA_BEAM:
      prvLaunchPemsaBeam(attacker, attack);
      break;
    case LAUNCH_ZELKO_BOMBS:
      // Virtual: does nothing here, and the Zelko controller answers it from its bomb pool.
      LaunchZelkoBombs(attacker, attack);
      break;
    default:
      break;
  }
}

void A_ObjCtrl_EnemyBase::prvLaunchShoot(A_Obj_EnemyBase* attacker, int32_t attack, int32_t direction,
                                         bool ceiling) {
  float at[2];
  attacker->GetPos(at);
  const ShotLaunch s = GetShotLaunch(at, direction, ceiling);
  const ShootParams params = {attacker, s.vel[0], s.vel[1], attack,     kShotLifetime, s.pos[0],
                              s.pos[1], s.angleDeg, attacker->GetPriority(), kShotStartDelay};
  prvAdopt(new (std::nothrow) A_Obj_Enemy_Atk_Shoot(), &params);
}

void A_ObjCtrl_EnemyBase::prvLaunchOnpu(A_Obj_EnemyBase* attacker, int32_t attack, int32_t set) {
  float at[2];
  attacker->GetPos(at);
  const float* dirs = nullptr;
  const int32_t n = GetOnpuDirections(&dirs, set);
  // The directions lie as flat pairs, so k = 2 reads entries 4 and 5. Each pair becomes one
  // missile, all starting from the same point: for an attacker at y 200, y 172.
  for (int32_t k = 0; k < n; ++k) {
    const OnpuParams params = {attacker,        dirs[2 * k], dirs[2 * k + 1],         attack,    kOnpuDeceleration,
                               at[0],           at[1] - 28.0f, attacker->GetPriority(), kOnpuSpeed};
    prvAdopt(new (std::nothrow) A_Obj_Enemy_Atk_Onpu(), &params);
  }
}

void A_ObjCtrl_EnemyBase::prvLaunchBubbles(A_Obj_EnemyBase* attacker, int32_t attack, int32_t count) {
  float at[2];
  attacker->GetPos(at);
  // The bubbles share position and attack and differ only in the fourth value, which grows by 4: a
  // count of 3 gives 0, 4 and 8.
  for (int32_t i = 0; i < count; ++i) {
    const BubbleParams params = {attacker, at[0], at[1], 4 * i, attack, attacker->GetPriority()};
    prvAdopt(new (std::nothrow) A_Obj_Enemy_Atk_Bubble(), &params);
  }
}

A_ObjCtrl_Enemy_TypeA::~A_ObjCtrl_Enemy_TypeA() { ReleaseAll(); }
bool A_ObjCtrl_Enemy_TypeA::Create(const SpawnList& list) { return prvCreateEnemies<A_Obj_Enemy_TypeA>(list, true); }
A_ObjCtrl_Enemy_TypeB::~A_ObjCtrl_Enemy_TypeB() { ReleaseAll(); }
bool A_ObjCtrl_Enemy_TypeB::Create(const SpawnList& list) { return prvCreateEnemies<A_Obj_Enemy_TypeB>(list, true); }
A_ObjCtrl_Enemy_TypeC::~A_ObjCtrl_Enemy_TypeC() { ReleaseAll(); }
// Passes false, so these enemies get screen group -1, unlike types A and B.
bool A_ObjCtrl_Enemy_TypeC::Create(const SpawnList& list) { return prvCreateEnemies<A_Obj_Enemy_TypeC>(list, false); }

namespace {
// The player parameter is there only to fit the factory signature; normal enemies get a null
// player in their list.
template <class Ctrl>
bool MakeCtrl(std::vector<A_ObjCtrl_EnemyBase*>& ctrls, A_ObjectBase*, int32_t kind,
              const std::vector<SpawnRecord>& records, int32_t screenGroup) {
  Ctrl* ctrl = new (std::nothrow) Ctrl();
  if (ctrl == nullptr) return false;
  const SpawnList list = {kind, nullptr, records, screenGroup};
  ctrl->Create(list);  // a failed Create leaves the controller empty, and in the list
  ctrls.push_back(ctrl);
  return true;
}
}  // namespace

EnemyCtrlFactory GetEnemyCtrlFactory(int32_t kind) {
  switch (EnemyCtrlClassOfKind(kind)) {
    case ENEMY_CTRL_NONE: return nullptr;
    case ENEMY_CTRL_TYPE_A: return MakeCtrl<A_ObjCtrl_Enemy_TypeA>;
    case ENEMY_CTRL_TYPE_B: return MakeCtrl<A_ObjCtrl_Enemy_TypeB>;
    case ENEMY_CTRL_TYPE_C: return MakeCtrl<A_ObjCtrl_Enemy_TypeC>;
    // Any class not named above goes to the boss factory, which answers null for kinds it does not
    // know either.
    default: return GetBossCtrlFactory(kind);
  }
}

bool CreateEnemyCtrls(std::vector<A_ObjCtrl_EnemyBase*>& ctrls, A_ObjectBase* player,
                      const std::vector<std::vector<SpawnRecord>>& lists, int32_t screenGroup) {
  // The position in lists is the object kind, and the second limit ignores entries beyond the
  // known kinds. On a false answer, the controllers already appended stay in ctrls for the caller.
  for (size_t kind = 0; kind < lists.size() && kind < size_t(kObjectKindCount); ++kind) {
    if (lists[kind].empty()) continue;
    if (!GetEnemyCtrlFactory(int32_t(kind))(ctrls, player, int32_t(kind), lists[kind], screenGroup)) return false;
  }
  return true;
}
