#pragma once
// Movement through the stage map: a velocity clipped against the collision layer by a sweep along the chip
// grid, then added to the position. Windows-free; the game objects call it with their own hit box.
#include <cstdint>

class StageMapGrid;

// The part of an object the sweep needs: its hit box (hitW wide, hitH tall, the bottom 16 pixels below the
// position) and its side (the player's side is blocked by other values than the enemies' side).
struct TileBody {
  int32_t hitW;
  int32_t hitH;
  bool playerSide;
};

// The player's side is blocked by value 1 only; others by value 2, or by any non-zero value when
// anyNonZero is set.
bool IsWallTile(uint16_t value, bool playerSide, bool anyNonZero);

// Clips vel so that the box at pos moved by vel enters no blocking chip: the horizontal part first, then
// the vertical one at the moved x. blocked (may be null) reports a contact on the right (0) or below (1);
// a contact on the left or above is never reported, and the sweep leaves the left and top edges on their
// own chip's first pixel plus the fraction they had. upsideDown mirrors the box about the position.
void MoveWithTileCollision(uint8_t blocked[2], float vel[2], const StageMapGrid* map, const float pos[2],
                           const TileBody& body, bool anyNonZero, bool upsideDown);

// pos += vel, kept to three decimals of a pixel (truncated), and to whole pixels on the axes snap marks.
void ApplyMove(float pos[2], const float vel[2], const uint8_t snap[2]);
