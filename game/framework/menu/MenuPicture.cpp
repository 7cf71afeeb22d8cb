/*
 * Looks up a picture's texture, fills a sprite record with it and passes records on to the shared
 * sprite controller for making and deleting.
 */
#include "MenuPicture.h"

#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"

bool FullPictureRecord(NdxgS2Type& record, int32_t group, const char* imageName) {
  NdxgTexture* set = DirectXPac ? DirectXPac->GetTextureCtrl()->FindByName(imageName) : nullptr;
  if (!set || !set->GetTexture(0)) return false;
  record.Reset(group);
  record.texture = set->GetTexture(0);
  record.x = 320.0f;
  record.y = 208.0f;
  // The origin's y exceeds the position's by 32, so an unscaled picture has its top left corner at
  // (0, -32).
  record.originX = 320.0f;
  record.originY = 240.0f;
  record.priority = 580.0f;
  record.visible = 1;
  return true;
}

bool CreateFullPicture(NLSPRITEID* id, const NdxgS2Type& record) {
  NdxgLSpriteCtrl* sprites = DirectXPac ? DirectXPac->GetLSpriteCtrl() : nullptr;
  if (!sprites) return false;
  sprites->CreateSprite(id, record, nullptr);
  return *id >= 0;
}

void DeleteFullPicture(NLSPRITEID* id) {
  if (DirectXPac && DirectXPac->GetLSpriteCtrl()) DirectXPac->GetLSpriteCtrl()->DeleteSprite(id);
}
