#pragma once
// Every actor of a stage: the player, its sword swing, the companion and its shots, enemies, bosses and
// missiles. An object owns its world sprite and its voices; the controller that made it owns the object.
#include <cstdint>
#include <vector>

#include "A_Core.h"
#include "DirectX/Graphics/NdxgHitQuad.h"

class A_EffectCtrl;
class A_ItemCtrl;
class A_MapCtrl;

// Bits of A_ObjectBase flags.
enum ObjectFlags : uint32_t {
  OBJF_CHIP_DAMAGE = 0x1,   // every landed hit removes at most 1 HP
  OBJF_ACT_BLINKING = 0x2,  // keeps acting while blinking
  OBJF_GUARD_FRONT = 0x4,   // guards hits from the side it faces
  OBJF_GUARD_ALL = 0x8      // guards every hit
};

// One hit's outcome: an HP change (0 or negative) and whether it was guarded.
struct HitResult {
  int32_t damage;
  uint8_t guarded;
};

class A_ObjectBase : public A_Core {
 public:
  A_ObjectBase(int32_t kind, int32_t hitW, int32_t hitH);
  ~A_ObjectBase() override;

  void Release() override;
  virtual void UpdateBlink();
  virtual void ShowHpBar() = 0;
  // The object that launched this one (missiles), else null.
  virtual A_ObjectBase* GetOwner();
  virtual bool IsGuarding(const A_ObjectBase* attacker);
  // The blink length a hit starts.
  virtual int32_t GetBlinkFrames();
  // Adds delta to HP; false when the object died of it.
  virtual bool AddHp(int32_t delta, bool mayDie, A_ItemCtrl* items);
  virtual void SpawnDamageNumber(A_EffectCtrl* effects, int32_t value, bool variant);
  virtual void SpawnHitSpark(A_EffectCtrl* effects, const float pos[2], int32_t wait);
  virtual bool Create(const void* spawn) = 0;
  virtual void Update(const A_MapCtrl* map, const void* context) = 0;
  virtual void UpdateScreenPos(const float scroll[2]);
  // The attacker's sound after a landed hit.
  virtual void PlayHitSound();
  // The guarded object's sound.
  virtual void PlayGuardSound();
  virtual int32_t GetAttack();
  virtual int32_t GetDefense();
  virtual int32_t GetEvasion();
  // Whether the object may be removed (dead, spent).
  virtual bool IsFinished() = 0;
  // Whether a landed sword hit leaves its slash on the object now (asked before the hit takes effect).
  virtual bool ShowsSwordSlash() { return true; }
  // Confuses the object for frames (a missile's hit on the player); nothing for any other object.
  virtual void SetConfusion(int32_t frames);

  void SetVisible(bool visible);
  // dir != 0 faces +x (sprite unmirrored), 0 faces -x.
  void SetFacing(int32_t dir);
  int32_t GetFacing() const;
  void GetOrigin(float out[2]) const;
  float GetPriority() const;
  bool IsOnScreen() const;
  void GetHitCircle(float centre[2], float* radius) const;
  void GetPopupOffset(float out[2]) const;

  // Hits (attack boxes "ATCK" against damage boxes "DAMG").
  void CollectAttackQuads(std::vector<HitQuad>& out);
  // The attacker whose hit landed on this object this pass, or null.
  A_ObjectBase* TestDamageQuads(A_EffectCtrl* effects, A_ItemCtrl* items, const float scroll[2],
                                const std::vector<HitQuad>& attacks);
  void CalcDamage(HitResult* out, const A_ObjectBase* attacker);
  // True when HP was taken.
  bool ApplyHit(A_EffectCtrl* effects, A_ItemCtrl* items, int32_t attackerKind, int32_t targetKind,
                const float scroll[2], const float hitPos[2], const HitResult* result);
  void ApplyAreaHit(A_EffectCtrl* effects, A_ItemCtrl* items, const float scroll[2], int32_t attackerKind,
                    int32_t damage);

  int32_t GetKind() const { return mc_kind; }
  uint32_t GetId() const { return mc_id; }
  NLSPRITEID GetSprite() const { return mc_sprite; }
  void GetPos(float out[2]) const {
    out[0] = mc_x;
    out[1] = mc_y;
  }
  void SetPos(const float pos[2]) {
    mc_x = pos[0];
    mc_y = pos[1];
  }
  int32_t GetHitH() const { return mc_hitH; }
  uint32_t GetFlags() const { return mc_flags; }
  void SetFlags(uint32_t flags) { mc_flags = flags; }
  // Frames left of the running blink; the object cannot be hit while it is above 0.
  int32_t GetBlinkLeft() const { return mc_blinkFrames; }
  bool IsBlinkFlashing() const { return mc_blinking != 0; }

 protected:
  // This object's damage boxes of the current cell (empty when the cell has none).
  void prvGetDamageQuads(std::vector<HitQuad>& out) const;

  int32_t mc_kind;
  uint32_t mc_id;
  int32_t mc_hitW;
  int32_t mc_hitH;
  NLSPRITEID mc_sprite;
  float mc_x, mc_y;
  uint32_t mc_flags;
  int32_t mc_blinkFrames;
  uint8_t mc_blinking;
};
