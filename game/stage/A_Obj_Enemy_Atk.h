#pragma once
// The normal enemies' missiles: the rose's straight shot, the singer's note (its hit confuses the player)
// and the bubble that rises out of its singer and flies an arc. Hitting does not end a missile; each lives
// until its own end rule, and its controller reaps it when it reports finished.
#include <cstdint>

#include "A_ObjectBase.h"

struct ShootParams {
  A_ObjectBase* owner;
  float velX, velY;
  int32_t attack;
  int32_t lifetime;
  float x, y;
  float angleDeg;
  float depth;
  int32_t startDelay;
};

struct OnpuParams {
  A_ObjectBase* owner;
  float dirX, dirY;
  int32_t attack;
  float deceleration;
  float x, y;
  float depth;
  float speed;
};

struct BubbleParams {
  A_ObjectBase* owner;
  float x, y;
  int32_t wait;
  int32_t attack;
  float depth;
};

// What the three share: the owner, the attack handed over at launch, the finished flag. A missile shows no
// HP bar.
class A_Obj_Enemy_AtkBase : public A_ObjectBase {
 public:
  A_Obj_Enemy_AtkBase(int32_t kind, int32_t hitW, int32_t hitH)
      : A_ObjectBase(kind, hitW, hitH), mc_owner(nullptr), mc_attack(0), mc_finished(0) {}
  void ShowHpBar() override {}
  A_ObjectBase* GetOwner() override { return mc_owner; }
  void PlayHitSound() override { PlaySe(0, 1.0f); }
  int32_t GetAttack() override { return mc_attack; }
  bool IsFinished() override { return mc_finished != 0; }

 protected:
  // A world sprite of the bank, animation 0 playing, at the depth.
  void prvCreateSprite(int32_t group, const char* bank, float originX, float originY, const RECT& source,
                       float depth);

  A_ObjectBase* mc_owner;
  int32_t mc_attack;
  uint8_t mc_finished;
};

class A_Obj_Enemy_Atk_Shoot : public A_Obj_Enemy_AtkBase {
 public:
  A_Obj_Enemy_Atk_Shoot();
  ~A_Obj_Enemy_Atk_Shoot() override;
  bool Create(const void* params) override;
  void Update(const A_MapCtrl* map, const void* context) override;
  void UpdateScreenPos(const float scroll[2]) override;

 private:
  float mc_vel[2];
  int32_t mc_lifetime;
  int32_t mc_age;
  int32_t mc_startDelay;
  uint8_t mc_moving;  // past its start delay: shown and moving from its second update on
};

class A_Obj_Enemy_Atk_Onpu : public A_Obj_Enemy_AtkBase {
 public:
  A_Obj_Enemy_Atk_Onpu();
  ~A_Obj_Enemy_Atk_Onpu() override;
  bool Create(const void* params) override;
  void Update(const A_MapCtrl* map, const void* context) override;
  void UpdateScreenPos(const float scroll[2]) override;

 private:
  float mc_dir[2];
  float mc_deceleration;
  float mc_speed;
  float mc_wobble;
  float mc_pulse;
  uint8_t mc_fading;
};

class A_Obj_Enemy_Atk_Bubble : public A_Obj_Enemy_AtkBase {
 public:
  A_Obj_Enemy_Atk_Bubble();
  ~A_Obj_Enemy_Atk_Bubble() override;
  bool Create(const void* params) override;
  void Update(const A_MapCtrl* map, const void* context) override;
  void UpdateScreenPos(const float scroll[2]) override;
  void PlayHitSound() override { PlaySe(1, 1.0f); }
  int32_t GetPhase() const { return mc_phase; }

 private:
  float mc_start[2];
  int32_t mc_wait;
  int32_t mc_phase;
  int32_t mc_counter;
  float mc_target[2];
  float mc_end[2];
  float mc_abc[3];
  int32_t mc_emergeFrames;
  int32_t mc_holdFrames;
  float mc_acceleration;
  float mc_velocity;
  float mc_wobble;
  float mc_wobbleStep;
};
