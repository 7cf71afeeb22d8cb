#pragma once
// The cut-in of a special skill: up to three layers of artwork, each a head and four trailing copies,
// slide or shrink in, hold and swell away over a backdrop that flashes up and fades, with three sounds.
#include <cstdint>

#include "A_EffectASQPartsBase.h"
#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class NActSeqCtrl;

// One copy of a layer, played by a player of the controller's NActSeqCtrl.
class A_EffectASQ_UseSkill_Parts : public A_Interface {
 public:
  enum { PHASE_UNASSIGNED = -1, PHASE_ASSIGNED = 0, PHASE_PLAYING = 1, PHASE_DONE = 2 };

  ~A_EffectASQ_UseSkill_Parts() override { Release(); }
  // Copy k of its layer, off screen; the copies behind the head are tinted blue and drawn additively.
  bool Create(int32_t index, int32_t group, const char* imageSet, float depth);
  // Binds the copy to a player showing frame `frame`.
  void Assign(int32_t frame, float originX, float depthOffset, int32_t handle);
  // Starts, watches and ends the copy's player; true while it runs or in its last frame.
  bool PlayStep(NActSeqCtrl* seqCtrl);
  void Apply(const NActSeqCtrl* seqCtrl);
  void Hide();
  void Release();

  int32_t mc_player = -1;
  NTLSPRITEID mc_sprite;
  float mc_baseDepth = 0.0f;
  int32_t mc_phase = PHASE_UNASSIGNED;
  int32_t mc_index = 0;
};

class A_EffectASQ_UseSkillCtrl : public A_EffectASQCtrlBasePS {
 public:
  enum { kCopies = 5, kSpecials = 4 };
  enum { FADE_IN = 0, FADE_HOLD = 1, FADE_OUT = 2, FADE_OFF = 3 };

  A_EffectASQ_UseSkillCtrl() { kind = 5; }
  ~A_EffectASQ_UseSkillCtrl() override { ReleaseParts(); }
  // The keys, sequences, backdrop and fifteen copies on imageSet's artwork; false, with nothing left, when
  // memory runs out. An artwork set that is not loaded gives copies that show nothing.
  bool Create(int32_t group, const char* imageSet, float depth);
  // Arms the cut-in of special 0-3 and plays its first two sounds; any other value is ignored.
  void Prepare(int32_t special);
  bool Play() override;
  void Update() override;
  void Stop() override;
  void ReleaseParts();

  NActSeqCtrl* mc_seqCtrl = nullptr;
  NTLSPRITEID mc_bgSprite;
  int32_t mc_playersA[kCopies] = {-1, -1, -1, -1, -1};
  int32_t mc_playersB[kCopies] = {-1, -1, -1, -1, -1};
  int32_t mc_playersC[kCopies] = {-1, -1, -1, -1, -1};
  A_EffectASQ_UseSkill_Parts* mc_layerA = nullptr;
  A_EffectASQ_UseSkill_Parts* mc_layerB = nullptr;
  A_EffectASQ_UseSkill_Parts* mc_layerC = nullptr;
  int32_t mc_sshrCountdown = 0;
  int32_t mc_fadeState = FADE_OFF;
  int32_t mc_fadeCounter = 0;

 private:
  void prvSetBackdrop(float v);
};
