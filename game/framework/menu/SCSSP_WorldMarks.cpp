/*
 * Makes and deletes the world sprites of the stage-select map. Both mark classes go through
 * CreateMapSprite, which sets the id to -1 before anything can fail, and each Create releases its
 * old sprite first, so it can be called again on the same object. A closed mark is a full sprite
 * at scale 0.
 */
#include "SCSSP_WorldMarks.h"

#include <cmath>

#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"
#include "ScreenSprite.h"

bool CreateMapSprite(NLSPRITEID* id, int32_t group, const char* imageSet, int32_t frame, const float pos[2],
                     const float origin[2], float priority) {
  *id = NLSPRITEID(-1);
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  NdxgS1Type record;
  record.Reset(group);
  record.imageSet = FindImageSet(imageSet);
  if (!sprites || !record.imageSet) return false;
  record.frame = frame;
  record.x = pos[0];
  record.y = pos[1];
  record.originX = origin[0];
  record.originY = origin[1];
  record.priority = priority;
  sprites->CreateSprite(id, record, nullptr);
  return *id >= 0;
}

void DeleteMapSprite(NLSPRITEID* id) {
  if (NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl()) sprites->DeleteSprite(id);
  *id = NLSPRITEID(-1);
}

bool SCSSP_WorldPoint::Create(int32_t group, const float pos[2], float depth, bool opened) {
  Release();
  const float origin[2] = {16.0f, 16.0f};
  if (!CreateMapSprite(&mc_sprite, group, "SS_WORLD_POINT", 0, pos, origin, depth)) return false;
  const float scale = opened ? 1.0f : 0.0f;
  GetWorldSpriteCtrl()->SetScale(mc_sprite, scale, scale);
  return true;
}

bool SCSSP_WoldLinkLine::Create(int32_t group, const float from[2], const float to[2], float depth, bool opened) {
  Release();
  const float dx = to[0] - from[0], dy = to[1] - from[1];
  mc_length = std::sqrt(dx * dx + dy * dy);
  // The origin on the left edge makes the sprite turn about from and stretch only towards to.
  const float origin[2] = {0.0f, 16.0f};
  if (!CreateMapSprite(&mc_sprite, group, "COMM_WHITE", 0, from, origin, depth)) return false;
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  const float color[4] = {1.0f, 1.0f, 192.0f / 255.0f, 192.0f / 255.0f};
  sprites->SetColor(mc_sprite, color);
  sprites->SetAngle(mc_sprite, std::atan2(dy, dx));
  if (opened) {
    // Scales count in units of 32 pixels: a distance of 160 gives 5 along the line, and 0.1875
    // gives the 6-pixel thickness.
    sprites->SetScale(mc_sprite, mc_length / 32.0f, 0.1875f);
  } else {
    sprites->SetScale(mc_sprite, 0.0f, 0.0f);
  }
  return true;
}
