#pragma once
// The common base of every enemy and boss: the life cycle (appear in smoke, act, die, vanish, wait, come
// back), hit points, the appear/vanish smoke, the item drop on death and the per-kind statistics.
#include <cstdint>

#include "A_ObjectBase.h"

class A_ActiveBarCtrl;
class A_OtherSelfCtrl;

// What the controller hands every enemy each frame.
struct EnemyStepContext {
  const float* playerPos;  // the player's world position
  A_EffectCtrl* effects;
};

// Where and as which of its list an enemy is made.
struct EnemySpawnParams {
  int32_t column;
  int32_t row;
  int32_t index;
  int32_t screenGroup;
};

enum EnemyLifeState {
  ENEMY_GONE = -1,  // forced out for good
  ENEMY_APPEAR = 0,
  ENEMY_ACTIVE = 1,
  ENEMY_DYING = 2,
  ENEMY_VANISH = 3,
  ENEMY_DEAD = 4
};

// The animation group every enemy, smoke and missile player runs in.
enum { kEnemyAnimGroup = 21 };

class A_Obj_EnemyBase : public A_ObjectBase {
 public:
  explicit A_Obj_EnemyBase(int32_t kind);
  ~A_Obj_EnemyBase() override;

  void Release() override;
  void ShowHpBar() override;
  int32_t GetBlinkFrames() override;
  bool AddHp(int32_t delta, bool mayDie, A_ItemCtrl* items) override;
  void Update(const A_MapCtrl* map, const void* context) override;
  void UpdateScreenPos(const float scroll[2]) override;
  void PlayHitSound() override;
  int32_t GetAttack() override;
  int32_t GetDefense() override;
  int32_t GetEvasion() override;
  bool IsFinished() override;

  virtual void Respawn() = 0;
  virtual void ChooseDirection() = 0;
  virtual void Act(const A_MapCtrl* map, const EnemyStepContext* ctx) = 0;
  // One frame of the death animation; true while still dying.
  virtual bool UpdateDying(const A_MapCtrl* map, const EnemyStepContext* ctx);
  virtual bool CanAct(const float playerPos[2]);
  virtual void Face(const float dir[2]);
  virtual void DropItem(A_ItemCtrl* items);
  virtual bool CanRespawn();
  virtual bool UpdateBossIntro();
  // The shot direction an aiming enemy chose (0 left, 1 right, 2 vertical); -1 for the others.
  virtual int32_t GetShotDirection() const;

  float GetBodyDepth(int32_t subIndex) const;
  // The floating HP bar in the screen group, 22 + yOffset pixels below the enemy; showNow gives it the
  // current HP at once, otherwise it starts working when the enemy appears. False when it cannot be made.
  bool CreateHpBar(int32_t screenGroup, int32_t subIndex, float yOffset, bool showNow);
  // A trail of ghosts of the body's record; false (no trail) when it cannot be made.
  bool CreateAfterimage(const NdxgS1Type& body, int32_t ghosts, int32_t framesApart);
  bool CreateSmoke(const float offset[2], int32_t extraDelay);
  void LoadSounds(const char* hitSound, const char* deathSound);
  int32_t RespawnDelay();
  void ForceVanish();
  void BeginAppear();

  int32_t GetLifeState() const { return mc_lifeState; }
  bool HasAttackRequest() const { return mc_attackRequest != 0; }
  int32_t GetHp() const { return mc_hp; }
  int32_t GetRespawnTimer() const { return mc_respawnTimer; }
  NLSPRITEID GetSmokeSprite() const { return mc_smokeSprite; }
  bool IsSmokeShown() const { return mc_smokeShown != 0; }
  const A_ActiveBarCtrl* GetHpBar() const { return mc_hpBar; }
  const A_OtherSelfCtrl* GetAfterimage() const { return mc_afterimage; }

 protected:
  // A hidden world sprite of the bank (image and animation) at the enemy's depth, its player finished;
  // the record it was made from.
  NdxgS1Type prvCreateBody(int32_t group, const char* bank, float originX, float originY, int32_t index);
  // The body animation: whether it finished, and its index (-1 without one).
  bool prvBodyAnimFinished() const;
  int32_t prvBodyAnim() const;
  void prvPlayBody(int32_t animation);
  // Plays the animation unless it is the one already running.
  void prvKeepPlaying(int32_t animation);

  float mc_lastScreenPos[2];
  float mc_smokePos[2];
  float mc_appliedAngle;
  int32_t mc_respawnTimer;
  NLSPRITEID mc_smokeSprite;
  uint8_t mc_smokeShown;
  int32_t mc_hp;
  float mc_angle;
  int32_t mc_lifeState;
  uint8_t mc_attackRequest;
  A_ActiveBarCtrl* mc_hpBar = nullptr;
  A_OtherSelfCtrl* mc_afterimage = nullptr;
};
