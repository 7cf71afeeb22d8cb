#pragma once
// Symbols a player knows at a glance, drawn on a clear ground with a dark edge so that they read on the HUD's
// black band and on any stage alike: the items (coins, keys, hearts, potions, a star, a picture), the HUD's
// coin, the friends' faces and the special skills' icons. Each DrawFrame is that of a SpriteArt.
#include <cstdint>
#include <string>

#include "Pictures.h"

// The item kinds by cell: coins of 1, 5 and 10; SP of 200, 800 and full; a key; invincibility; the four dance
// marks as arrows (up, right, down, left); HP of 1000, 2000 and full; a picture; maximum HP up, maximum SP
// up; the dance mark not yet found as a question mark.
void DrawItemIcon(Canvas& c, const std::string& name, uint32_t frame);
// The grey silhouette of an item kind's icon: the place of a pick-up not yet taken.
DrawFrame ItemShadow(uint32_t kind);
// A coin without a value.
void DrawCoin(Canvas& c, const std::string& name, uint32_t frame);
// A heart: a life.
void DrawHeart(Canvas& c, const std::string& name, uint32_t frame);
// A friend's face from the front in the friend's own colours; odd frames the grey silhouette of a friend
// still to rescue.
void DrawFriendFace(Canvas& c, const std::string& name, uint32_t frame);
// The four special skills in their order, each with its colour.
struct SpecialSkillArt {
  const char* name;
  uint32_t argb;
};
extern const SpecialSkillArt kSpecialSkills[4];
// A special skill's icon: a disc of its colour with its initial; the cursor a ring around it.
DrawFrame SpecialIcon(uint32_t argb);
void DrawSpecialCursor(Canvas& c, const std::string& name, uint32_t frame);

// The symbols themselves, in a square of side size with its top left at (x, y).
void DrawKeySymbol(Canvas& c, int x, int y, int size);
void DrawHeartSymbol(Canvas& c, int x, int y, int size, uint32_t argb);
void DrawCoinSymbol(Canvas& c, int x, int y, int size, const std::string& value);
