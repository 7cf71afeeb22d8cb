#pragma once
// The banner of a newly gained ability: a picture and a caption slide in from the left and a band unfolds
// between them; it stays until the scene lets it go, then fades and folds away.
#include <cstdint>

#include "A_EffectASQPartsBase.h"

// Part F or P: slides in along the bottom edge to its resting x, and fades there on the way out.
class A_EffectASQ_GetSkill_PartsSlide : public A_EffectASQPartsBaseIO {
 public:
  void Apply();

 protected:
  bool prvCreate(int32_t group, const char* imageSet, int32_t delay, float depth, float originX, float originY,
                 float restX);
};

class A_EffectASQ_GetSkill_PartsF : public A_EffectASQ_GetSkill_PartsSlide {
 public:
  bool Create(int32_t group, const char* imageSet, int32_t delay, float depth);
};

class A_EffectASQ_GetSkill_PartsP : public A_EffectASQ_GetSkill_PartsSlide {
 public:
  bool Create(int32_t group, const char* imageSet, int32_t delay, float depth);
};

// Part M: a band in the middle that unfolds from a flat, doubly wide line and folds back.
class A_EffectASQ_GetSkill_PartsM : public A_EffectASQPartsBaseIO {
 public:
  bool Create(int32_t group, const char* imageSet, int32_t delay, float depth);
  void Apply();
};

class A_EffectASQ_GetSkillCtrl : public A_EffectASQCtrlBaseIO {
 public:
  enum { REQUEST_NONE = 0, REQUEST_IN = 1, REQUEST_OUT = 2 };

  ~A_EffectASQ_GetSkillCtrl() override { ReleaseParts(); }
  // The three parts from the three image sets; false, with nothing left, when one is missing or memory runs
  // out.
  bool Create(int32_t group, const char* imageF, const char* imageM, const char* imageP, float depth);
  void StartIn();
  void StartOut();
  // One frame of the requested run; always false: the request returns to none when the run has finished.
  bool Play() override;
  void Update() override;
  void ReleaseParts();

  int32_t mc_request = REQUEST_NONE;
  int32_t mc_started = 0;
  A_EffectASQ_GetSkill_PartsF* mc_partF = nullptr;
  A_EffectASQ_GetSkill_PartsM* mc_partM = nullptr;
  A_EffectASQ_GetSkill_PartsP* mc_partP = nullptr;
};
