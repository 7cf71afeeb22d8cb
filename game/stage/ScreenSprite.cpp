/*
 * Makes and deletes sprites through the screen sprite controller. Both create functions first set
 * the id to -1 and let the controller fill it in, so a non-negative id means success.
 */
#include "ScreenSprite.h"

#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameServices.h"

NdxgTexture* FindImageSet(const char* name) {
  NdxgTextureCtrl* textures = GetTextureCtrl();
  return textures && name ? textures->FindByName(name) : nullptr;
}

bool CreateScreenTexture(NTLSPRITEID* id, NdxgS2Type& record, const char* imageSet, int32_t frame) {
  *id = NTLSPRITEID(-1);
  NdxgTexture* set = FindImageSet(imageSet);
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  if (!set || !sprites || frame < 0 || set->GetFrameCount() <= frame) return false;
  // The caller's record is changed here: its texture is replaced by the frame found.
  record.texture = set->GetTexture(frame);
  sprites->CreateSprite(id, record, nullptr);
  return *id >= 0;
}

bool CreateScreenCell(NTLSPRITEID* id, const NdxgS1Type& record) {
  *id = NTLSPRITEID(-1);
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  if (sprites) sprites->CreateSprite(id, record, nullptr);
  return *id >= 0;
}

// The id goes back to -1 even without a controller, so a stale id is not used again.
void DeleteScreenSprite(NTLSPRITEID* id) {
  if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl()) sprites->DeleteSprite(id);
  *id = NTLSPRITEID(-1);
}
