#pragma once
// The stage's effects and devices, drawn as what they show: light effects in white on a clear ground (the
// game tints them and often draws them additively), smoke, sparks and explosions, the confusion marker, and
// the devices the player works or meets: the save point, the exit door with its verdict lamp, the washtub
// and the HP/SP block. Each DrawFrame is that of a SpriteArt.
#include <cstdint>
#include <string>

#include "Pictures.h"

// White light in the picture's top-left w x h, the part the game draws: a ring, a round glow, a streak
// bright at its head (the right), a round shot.
DrawFrame RingLight(int w, int h);
DrawFrame GlowLight(int w, int h);
DrawFrame StreakLight(int w, int h);
DrawFrame ShotLight(int w, int h);
// A cloud of grey puffs: the enemies' smoke (sixteen cells gathering, then four fading) and a boss's.
void DrawEnemySmoke(Canvas& c, const std::string& name, uint32_t frame);
void DrawSmokePuff(Canvas& c, const std::string& name, uint32_t frame);
// A hit's spark, bursting over its cells; an explosion, growing over its cells.
void DrawHitSpark(Canvas& c, const std::string& name, uint32_t frame);
void DrawExplosion(Canvas& c, const std::string& name, uint32_t frame);
// The confused player's marker: stars circling, a step further each cell.
void DrawConfusion(Canvas& c, const std::string& name, uint32_t frame);

// The special skill's cut-in: its artwork layers by frame (each special's emblem, a burst, its name in big
// letters) and the glow behind them in each special's colour, drawn additively.
void DrawCutInLayer(Canvas& c, const std::string& name, uint32_t frame);
void DrawCutInGlow(Canvas& c, const std::string& name, uint32_t frame);

// The save point: a stone plinth with a crystal and "SAVE" on it, dark until lit (the second animation).
void DrawSavePoint(Canvas& c, const std::string& name, uint32_t frame);
// The exit door (its middle 48 pixels from the left, its foot on the bottom row): closed, opening over four
// cells, open.
void DrawExitDoor(Canvas& c, const std::string& name, uint32_t frame);
// The door's verdict lamp at its right: unlit, right (a green ring, four cells), wrong (a red cross, four),
// the washtub machine out (two), retracting (four).
void DrawDoorLamp(Canvas& c, const std::string& name, uint32_t frame);
// The washtub that drops on a wrong dance.
void DrawWashtub(Canvas& c, const std::string& name, uint32_t frame);
// The HP/SP block: a crystal block with a plus, flashing over its four cells when struck.
void DrawHpSpBlock(Canvas& c, const std::string& name, uint32_t frame);
