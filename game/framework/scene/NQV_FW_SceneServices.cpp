/*
 * Does the per-group work of scenes through the shared DirectXPac and OneShootObjectCtrl pointers.
 * A group number ties together what one scene made, so it can be updated, drawn or freed without
 * touching other groups; a few helpers act on all groups at once. Each helper tests the pointers
 * first and skips a service that is not there.
 */
#include "NQV_FW_SceneServices.h"

#include "DirectX/Graphics/NdxgCamera.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "DirectX/Sound/NdxSoundMemory.h"
#include "Format/Anim/NAniCtrl.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "NQV_OneShootObjectCtrl.h"

void SceneUpdateAnimations(int32_t group) {
  if (!DirectXPac) return;
  if (NdxgLSpriteCtrl* world = DirectXPac->GetLSpriteCtrl()) world->UpdateGroupAnimations(group);
  if (NdxgTLSpriteCtrl* screen = DirectXPac->GetTLSpriteCtrl()) screen->UpdateGroupAnimations(group);
}

void SceneMoveOneShotObjects(int32_t group) {
  if (OneShootObjectCtrl) OneShootObjectCtrl->Move(group);
}

void SceneUpdateOneShotObjects(int32_t group) {
  if (OneShootObjectCtrl) OneShootObjectCtrl->Update(group);
}

namespace {
template <class C>
void RenderSprites(C* ctrl, int32_t group) {
  if (!ctrl) return;
  ctrl->BeginDraw();
  ctrl->RenderGroup(group);
  ctrl->EndDraw();
}
}  // namespace

void SceneRender(int32_t group, const char* cameraName) {
  if (!DirectXPac) return;
  if (NdxgCamera_Ortho* camera = DirectXPac->GetCamera()) camera->SelectState(cameraName);
  // The camera state has to be selected before this drawing. TLSprite drawing follows LSprite
  // drawing, so it is painted later in the frame.
  RenderSprites(DirectXPac->GetLSpriteCtrl(), group);
  RenderSprites(DirectXPac->GetTLSpriteCtrl(), group);
}

// Sprites go before the textures and animations of the same group. One-shot objects are cleared
// outside the DirectXPac test, so they go even when it is null.
void ReleaseSceneGroup(int32_t group) {
  if (DirectXPac) {
    if (NdxgTLSpriteCtrl* screen = DirectXPac->GetTLSpriteCtrl()) screen->DeleteGroup(group);
    if (NdxgLSpriteCtrl* world = DirectXPac->GetLSpriteCtrl()) world->DeleteGroup(group);
    if (DirectXPac->HasSoundEffectDevice()) DirectXPac->GetSoundMemory()->ReleaseInstancesOfGroup(group);
    if (NdxgTextureCtrl* textures = DirectXPac->GetTextureCtrl()) textures->RemoveGroup(group);
    if (NAniCtrl* animations = DirectXPac->GetAniCtrl()) animations->RemoveGroup(group);
  }
  if (OneShootObjectCtrl) OneShootObjectCtrl->ClearGroup(group);
  if (DirectXPac && DirectXPac->GetCamera()) DirectXPac->GetCamera()->RemoveGroup(group);
}

void StopSceneSounds() {
  if (!DirectXPac || !DirectXPac->HasSoundEffectDevice()) return;
  NdxSoundMemory* sounds = DirectXPac->GetSoundMemory();
  // Playback is stopped before the instances are released, for every group at once.
  sounds->StopAll();
  sounds->StopAllInstances();
  sounds->ReleaseAllInstances();
}

void SetListenerPosition(float x, float y, float z) {
  if (!DirectXPac || !DirectXPac->HasSoundEffectDevice()) return;
  const D3DXVECTOR3 position(x, y, z);
  DirectXPac->GetSoundMemory()->SetListenerPosition(&position);
}

// Empties both sprite controls for all groups, but leaves textures, animations and sounds alone.
void ResetSceneSprites() {
  if (!DirectXPac) return;
  if (NdxgTLSpriteCtrl* screen = DirectXPac->GetTLSpriteCtrl()) screen->DeleteAll();
  if (NdxgLSpriteCtrl* world = DirectXPac->GetLSpriteCtrl()) world->DeleteAll();
}
