/*
 * Fills sprite records for pictures and bars and hands them to CreateScreenTexture; a bar can
 * later be resized through its id.
 */
#include "HudSprites.h"

#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"
#include "ScreenSprite.h"

bool CreateHudPicture(NTLSPRITEID* id, int32_t group, const char* imageSet, float x, float y, int32_t w, int32_t h,
                      float depth) {
  NdxgS2Type record;
  record.Reset(group);
  record.x = x;
  record.y = y;
  record.sourceRect = RECT{0, 0, w, h};
  record.priority = depth;
  return CreateScreenTexture(id, record, imageSet);
}

bool CreateHudBar(NTLSPRITEID* id, int32_t group, float x, float y, float scaleX, float scaleY, const float rgba[4],
                  float depth) {
  NdxgS2Type record;
  record.Reset(group);
  record.x = x;
  record.y = y;
  // The scales multiply this 32-pixel square, so scaleX 2 gives a bar 64 pixels long.
  record.sourceRect = RECT{0, 0, 32, 32};
  record.scaleX = scaleX;
  record.scaleY = scaleY;
  for (int i = 0; i < 4; ++i) record.color[i] = rgba[i];
  record.priority = depth;
  return CreateScreenTexture(id, record, "COMM_WHITE");
}

void SetHudBarLength(NTLSPRITEID id, float scaleX) {
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  float scale[2] = {0, 0};
  // SetScale takes both axes, so the current y scale is read first; if that fails the bar is left
  // as it is.
  if (sprites && sprites->GetScaleVec(scale, id)) sprites->SetScale(id, scaleX, scale[1]);
}
