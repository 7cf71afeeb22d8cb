#pragma once
// What the five bosses share: creation from their row, the entrance with its speech bubble, the frame of
// Act, facing the player, and the dying routine with its explosions and fade. A boss never drops an item
// and never comes back. Each boss adds its own start state, state steps and after-step.
#include <cstdint>

#include "A_Obj_EnemyBase.h"
#include "BossTables.h"
#include "ObjectKind.h"

class A_EffectASQ_TalkCtrl;

// What a boss controller hands each boss's Create.
struct BossSpawnParams {
  A_ObjectBase* player;  // not owned; may be null
  int32_t column;
  int32_t row;
  int32_t index;        // position in the spawn list
  int32_t screenGroup;  // screen-sprite group of the speech bubble
};

class A_Obj_Enemy_BossBase : public A_Obj_EnemyBase {
 public:
  explicit A_Obj_Enemy_BossBase(int32_t kind);
  ~A_Obj_Enemy_BossBase() override;

  void Release() override;
  // spawn: a BossSpawnParams. A boss whose bubble cannot be allocated releases its sprite and HP bar and
  // answers false (its controller keeps it, active, without them); one whose bubble images are missing
  // makes its entrance without the bubble.
  bool Create(const void* spawn) override;
  void ChooseDirection() override {}
  void Act(const A_MapCtrl* map, const EnemyStepContext* ctx) override;
  bool UpdateDying(const A_MapCtrl* map, const EnemyStepContext* ctx) override;
  // Turns towards the player (mirrored unless the player is strictly to the right); dir is not used.
  void Face(const float dir[2]) override;
  void DropItem(A_ItemCtrl*) override {}
  bool CanRespawn() override { return false; }
  bool UpdateBossIntro() override;

  bool HasTalk() const { return mc_talk != nullptr; }
  A_EffectASQ_TalkCtrl* GetTalk() const { return mc_talk; }
  int32_t GetIntroStep() const { return mc_introStep; }
  int32_t GetDyingStep() const { return mc_dyingStep; }
  int32_t GetCounter() const { return mc_counter; }

 protected:
  // Create's additions of the boss before its sprite is made.
  virtual void prvOnCreate() {}
  // One step of the boss's current state, then its after-step.
  virtual void prvStep() = 0;
  virtual void prvAfterStep() {}
  // Whether Face may turn the boss now.
  virtual bool prvMayFace() const { return true; }
  // The player's position; false, out untouched, without a player.
  bool prvPlayerPos(float out[2]) const;
  // Respawn's common start: the centre of the spawn tile, full HP.
  void prvPlaceAtSpawn();
  const BossRow& prvRow() const { return mc_row; }

  A_EffectASQ_TalkCtrl* mc_talk;
  A_ObjectBase* mc_player;
  int32_t mc_spawnColumn;
  int32_t mc_spawnRow;
  int32_t mc_counter;  // frames in the current step of the behaviour, the entrance or the dying
  float mc_savedPos[2];
  int32_t mc_dyingStep;
  int32_t mc_introStep;

 private:
  const BossRow mc_row;
};
