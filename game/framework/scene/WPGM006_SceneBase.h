#pragma once
#include "Base/NException.h"
#include "NQV_FW_SceneBase.h"
#include "NQV_FW_Transition.h"
#include "SceneEnum.h"

struct SaveStateIniType;
class CommParamType;

// Empty base of the game class and of every scene of this game.
class WPGM006_Interface {};

// The common base of this game's scenes.
class WPGM006_SceneBase : public NQV_FW_SceneBase<SceneEnum, SaveStateIniType, CommParamType>,
                          public WPGM006_Interface {
 public:
  explicit WPGM006_SceneBase(SceneEnum id) : NQV_FW_SceneBase(id) {}

  // Asks the framework for a change to next with the fade that fits it.
  void RequestSceneChange(ChangeParam* request, SceneEnum next, bool quick) {
    SetupSceneChange(&request->id, request->fade, mc_id, next, quick);
  }

 protected:
  // Runs a scene's set-up steps. A step that fails throws NException<bool>: onFailure runs, what was built
  // is released and the failure's value is the result.
  template <class Steps, class OnFailure>
  bool SetUpOrRelease(Steps steps, OnFailure onFailure) {
    try {
      steps();
      return true;
    } catch (NException<bool>* failure) {
      const bool result = failure->Value();
      delete failure;
      onFailure();
      Release();
      return result;
    }
  }
  template <class Steps>
  bool SetUpOrRelease(Steps steps) {
    return SetUpOrRelease(steps, [] {});
  }
};
