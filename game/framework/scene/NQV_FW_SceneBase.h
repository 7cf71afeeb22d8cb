#pragma once
#include <windows.h>

#include <cstdint>

#include "NQV_FW_SceneServices.h"

class NQV_FW_Fade;
class NdxgSBaseType;

// Names the two shared records; a base of the framework and of every scene.
template <class SaveStateIniT, class CommParamT>
class NQV_FW_Interface {
 public:
  typedef SaveStateIniT SaveStateIniType;
  typedef CommParamT CommParamType;
};

// The change request handed to a scene's Move each frame: a scene asks for a change by writing another id
// (and setting up the fade).
template <class SceneT>
class NQVFWChangeSceneParam {
 public:
  NQVFWChangeSceneParam(SceneT requestId, NQV_FW_Fade* requestFade) : id(requestId), fade(requestFade) {}
  virtual ~NQVFWChangeSceneParam() {}
  SceneT id;
  NQV_FW_Fade* fade;
};

// One scene. Everything it loads or creates is registered under its group, which the framework frees
// when the scene is deleted.
template <class SceneT, class SaveStateIniT, class CommParamT>
class NQV_FW_SceneBase : public NQV_FW_Interface<SaveStateIniT, CommParamT> {
 public:
  typedef NQVFWChangeSceneParam<SceneT> ChangeParam;

  NQV_FW_SceneBase(SceneT id) : mc_id(id), mc_group(static_cast<int32_t>(id)) {}
  NQV_FW_SceneBase(const NQV_FW_SceneBase&) = delete;
  NQV_FW_SceneBase& operator=(const NQV_FW_SceneBase&) = delete;
  virtual ~NQV_FW_SceneBase() {}
  virtual bool Init(uint32_t arg) = 0;
  virtual void Release() = 0;
  // False ends the game.
  virtual bool Move(ChangeParam* request, int now) = 0;
  virtual bool MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) { return false; }
  virtual void PreUpdate(uint32_t frameState) {}
  virtual void Update(uint32_t frameState) {}
  virtual bool FilterTLSprite(NdxgSBaseType* const* record) { return true; }
  virtual bool FilterLSprite(NdxgSBaseType* const* record) { return true; }
  virtual void UpdateAnimations() { SceneUpdateAnimations(mc_group); }
  virtual void MoveOneShotObjects() { SceneMoveOneShotObjects(mc_group); }
  virtual void UpdateOneShotObjects() { SceneUpdateOneShotObjects(mc_group); }
  virtual void Render() { SceneRender(mc_group, GetCameraName()); }
  virtual const char* GetCameraName() { return nullptr; }
  // False (the default) ends the pause.
  virtual bool PausedMove(ChangeParam* request, int now) { return false; }
  virtual void PausedPreUpdate(uint32_t frameState) {}
  virtual void PausedUpdate(uint32_t frameState) {}

  SceneT GetId() const { return mc_id; }
  int32_t GetGroup() const { return mc_group; }

 protected:
  SceneT mc_id;
  int32_t mc_group;
};
