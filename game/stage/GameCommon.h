#pragma once
// Small stateless helpers shared by the stage, its objects, effects and HUD and by the menu scenes:
// coordinate conversions, the world map's stages and bosses, progress queries over the game-wide record,
// gauges and asset names. Windows-free.
//
// Spaces: world (map pixels, y down); screen (world minus the camera scroll, y down; the view is 640 x 480
// with the play area in its lower 416 rows); world sprite (y up, 480 at the top of the view).
#include <cstdint>
#include <string>
#include <vector>

#include "DirectX/Graphics/NdxgHitQuad.h"

class CommParamType;

enum {
  kMapPositionCount = 45,  // world-map positions 0-44; every ninth (8, 17, ..., 44) is a boss stage
  kSpecialStageCount = 4,
  kFriendCount = 50,
  kFriendGateCount = 12,
  kGaugeColorRows = 3
};

// Coordinates and tests.
// The centre of a 32-pixel tile, where an object standing on it is placed.
void TileToWorld(float out[2], int32_t column, int32_t row);
void ScreenToSpritePos(float out[2], const float p[2]);
void WorldToSpritePos(float out[2], const float world[2], const float scroll[2]);
// With a world-sprite point and the scroll as offset, the inverse of WorldToSpritePos.
void ScreenToSpritePosOffset(float out[2], const float p[2], const float offset[2]);
// |a - b| <= r + 32, in single precision.
bool IsWithinReach(const float a[2], const float b[2], float r);
// How far outside the view a world sprite may lie and still be drawn.
float GetDrawMargin();
int32_t HitQuadCount(const std::vector<HitQuad>& quads);
// The world position of the mean centre of the rectangles (each the mean of its corners), given in
// camera-relative world-sprite space. The vector must not be empty.
void HitQuadsCentreToSprite(float out[2], const std::vector<HitQuad>& quads, const float scroll[2]);

// Stages and progress.
// The stage record of a map position (0-39 normal stages, 40 + w the boss of world w); -1 outside 0..44.
int32_t GetStageIndexOfMapPos(int32_t position);
// The special-skill slot 0-3 of the stage that holds it, or -1.
int32_t GetSpecialStageSlot(int32_t stageIndex);
// The boss 0-4 of a boss stage's map position; -1 for any other position, inside 0..44 or not.
int32_t GetBossIndexOfMapPos(int32_t position);
// Level points for rescuing a friend; 0 for an id above 49.
int32_t GetFriendRescuePoints(uint32_t friendId);
// Rescued friends needed to open gate (picture) 0-11; 0 for any other gate.
int32_t GetRequiredFriendCount(int32_t gate);
// The first map position whose stage is not cleared (a stage without an exit entry counts as not
// cleared); 44 when all are.
int32_t FindFirstUnclearedMapPos(const CommParamType* comm);
// Friends rescued over all stage records.
int32_t CountRescuedFriends(const CommParamType* comm);

// Gauges.
// The x scale of a 32-pixel bar that is fullLength pixels at full value: ratio x fullLength / 32, the
// ratio being value / max clamped to 0..1, and 1 when max <= 0. ratioOut (may be null) receives the ratio.
float CalcGaugeScale(float* ratioOut, int32_t value, int32_t max, int32_t fullLength);
// The RGBA colour of gauge row 0 (green), 1 (yellow) or 2 (dark red); out is left as it was for any
// other row.
void GetGaugeColor(float out[4], int32_t row);

// Names.
// "__FRIEND_IMAGE_ST_nn__" (body) or "__FRIEND_IMAGE_F_nn__" (face); returns out.
std::string* MakeFriendImageName(std::string* out, int32_t friendId, bool body);
// Keeps a copy of the game-data folder path.
void StoreDataDirName(const char* path);
