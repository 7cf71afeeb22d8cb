/*
 * Shows one picture from a bank of any length and gives the derived scenes their checks for a
 * finished jingle and for enter; Init reports a failed step by throwing inside SetUpOrRelease.
 */
#include "SC_PictureScene.h"

#include "Base/NException.h"
#include "DirectX/Sound/NdxSoundStream.h"
#include "MenuPicture.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "WPGM006.h"

bool SC_PictureScene::Init(uint32_t) {
  return SetUpOrRelease([this] {
    Release();
    if (!LoadGameDataBank(mc_group, mc_picture.file, mc_picture.table, mc_picture.entries, mc_picture.label))
      NThrow(false);
    NdxgS2Type sprite;
    if (!FullPictureRecord(sprite, mc_group, mc_picture.image)) NThrow(false);
    // Set before the sprite is created, so the sprite is made with this part of the texture.
    sprite.sourceRect = mc_picture.source;
    if (!CreateFullPicture(&mc_background, sprite)) NThrow(false);
  });
}

void SC_PictureScene::Release() {
  DeleteFullPicture(&mc_background);
  // Init calls this before it loads anything.
  if (DirectXPac) DirectXPac->RemoveResources(mc_picture.table, mc_picture.entries);
}

bool SC_PictureScene::IsStreamStopped(const char* name) {
  NdxSoundStream* stream = DirectXPac ? DirectXPac->GetSoundStream() : nullptr;
  return !stream || stream->IsStopped(name, false);
}

bool SC_PictureScene::IsEnterPushed() { return KeyStateTable && KeyStateTable[0] && KeyStateTable[0]->pushed; }
