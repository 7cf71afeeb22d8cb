#include "SC_PictureScene.h"

#include "Base/NException.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "DirectX/Sound/NdxSoundStream.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "WPGM006.h"

bool SC_PictureScene::Init(uint32_t) {
  try {
    Release();
    if (!LoadGameDataBank(mc_group, mc_picture.file, mc_picture.table, mc_picture.entries, mc_picture.label))
      NThrow(false);
    NdxgTexture* set = DirectXPac->GetTextureCtrl()->FindByName(mc_picture.image);
    if (!set) NThrow(false);
    NdxgS2Type sprite;
    sprite.Reset(mc_group);
    sprite.texture = set->GetTexture(0);
    sprite.sourceRect = mc_picture.source;
    sprite.x = 320.0f;
    sprite.y = 208.0f;
    sprite.originX = 320.0f;
    sprite.originY = 240.0f;
    sprite.priority = 580.0f;
    sprite.visible = 1;
    if (*DirectXPac->GetLSpriteCtrl()->CreateSprite(&mc_background, sprite, nullptr) < 0) NThrow(false);
    return true;
  } catch (NException<bool>* failure) {
    const bool result = failure->Value();
    delete failure;
    Release();
    return result;
  }
}

void SC_PictureScene::Release() {
  if (DirectXPac && DirectXPac->GetLSpriteCtrl()) DirectXPac->GetLSpriteCtrl()->DeleteSprite(&mc_background);
  if (DirectXPac) DirectXPac->RemoveResources(mc_picture.table, mc_picture.entries);
}

bool SC_PictureScene::IsStreamStopped(const char* name) {
  NdxSoundStream* stream = DirectXPac ? DirectXPac->GetSoundStream() : nullptr;
  return !stream || stream->IsStopped(name, false);
}

bool SC_PictureScene::IsEnterPushed() { return KeyStateTable && KeyStateTable[0] && KeyStateTable[0]->pushed; }
