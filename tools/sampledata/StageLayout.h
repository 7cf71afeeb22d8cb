#pragma once
// The sample stages: each stage's record and map are made together, so that every item of the record has
// its cell on the map and the map has a place for it (floors under doors, save points and capsules,
// platforms under raised capsules).
#include <cstdint>

#include "CommParam.h"
#include "MapAnimEncode.h"

// Stage records 0-39 are the normal stages, 40-44 the boss stages of worlds 0-4. Item positions are tile
// cells (column, row).
StageRecord MakeSampleStage(int index);
// The map of a stage: five layers (back chips, front chips, objects, unused, collision) of 32 x 32 chips.
NmpcImage MakeSampleMap(int index);

// Object-layer values the sample maps use.
enum : uint16_t { kSampleStartCell = 2, kSampleFirstEnemyCell = 16 };
// Chips of the sample sheets (8 x 8 chips of 32 pixels, 256 x 256): the back sheet's chip 0 is clear sky,
// the front sheet's chip 0 is never drawn.
enum : uint16_t { kBackSky = 0, kBackRock = 1, kBackCloud = 2 };
enum : uint16_t { kFrontEmpty = 0, kFrontGround = 1, kFrontEarth = 2, kFrontBlock = 3 };
// The HP and SP blocks' chips show where a block waits to be struck; the block's hit area (the chip
// itself, kBlockBox) is its own hidden sprite, so the chips stay on the map, not solid, after it breaks.
enum : uint16_t { kFrontHpBlock = 4, kFrontSpBlock = 5 };
const uint32_t kChipSheetSize = 256;

// Hit rectangles of cells that the builder writes and its checks measure with.
// The sword's swing ("COMM_MC_PC_ATK", a 64 x 64 cell): the game stands its cell's top left 24 pixels ahead
// of the player's middle and 56 above its feet (facing right; mirrored facing left), so the box runs from
// the player's middle to 88 pixels ahead, from 40 above the feet to 8 below.
const NAniRect kSwordBox(-24, 16, 64, 64);
const int32_t kSwordCellAhead = 24, kSwordCellAbove = 56;
// An HP or SP block's hit area ("GM_HPSP_AREA", a 64 x 64 cell): the game stands its cell's top left on its
// chip's left edge, 32 pixels above the chip, so this box is the chip the map shows.
const NAniRect kBlockBox(0, 32, 32, 64);
const int32_t kBlockCellAbove = 32;

// Fail()s unless every item of the record lies inside the map and the map has exactly one start cell.
void CheckStageFitsMap(int index, const StageRecord& stage, const NmpcImage& map);
// Fail()s when a capsule of a normal stage stands where no run of walks and held jumps from the start cell
// reaches (boss stages have no capsules).
void CheckCapsulesReachable(int index, const StageRecord& stage, const NmpcImage& map);
// Fail()s when an HP or SP block of a normal stage is met by no forward swing of the sword from a foothold
// that walks and held jumps from the start reach, swung standing there or anywhere up a held jump from it.
void CheckBlocksStruck(int index, const StageRecord& stage, const NmpcImage& map);
// Fail()s when a solid cell or another capsule crosses a capsule of a normal stage: the pod, the treasure
// in it or the switch would stand behind a wall or a ledge.
void CheckCapsulesClear(int index, const StageRecord& stage, const NmpcImage& map);
// Fail()s when an enemy that never leaves its column (standing still, or walled in on both sides) can touch
// a player standing where a ground capsule's switch works or sliding on a little past it, or when such an
// enemy just right of a switch stands anywhere beyond the sword's reach from it.
void CheckPensClearOfSwitches(int index, const StageRecord& stage, const NmpcImage& map);
// Fail()s when a flier (a worm, which only enemy-only walls and the map's edges stop) can fly from its place
// into a solid cell: into the ground, a wall or a ledge.
void CheckFliersClear(int index, const NmpcImage& map);
// Fail()s when the map places a normal enemy whose images no asset table that the stage loads holds (a boss
// stage also loads its boss's rows, Pemsa's with its helpers).
void CheckStageEnemiesHaveImages(int index, const NmpcImage& map);
// Fail()s when a normal stage has fewer frogs that always drop a key, penned (CheckPensClearOfSwitches) on
// ground a jump from the start reaches, than dance capsules: keys are lost with a life, so the six marks
// the exit asks for must be at hand from the pens alone.
void CheckDanceKeysPenned(int index, const StageRecord& stage, const NmpcImage& map);
// Fail()s when an enemy stands under a ledge too low for the player to jump over it: in every column its
// hit box covers, the room from its floor up to the nearest solid cell must hold the enemy's hit height
// and the player's (60 pixels) together; a held jump (113 pixels) then clears any enemy of the normal
// stages (64 pixels high at most). Under a lower ledge a jump does nothing, and an enemy that comes back where it stood
// (a stalk a few seconds after its death) comes back on a player who cannot leave but by its side.
// Open sky always passes.
void CheckEnemiesClearOfLowLedges(int index, const NmpcImage& map);
// Fail()s when two enemies that never leave their column (CheckPensClearOfSwitches) stand on one row fewer
// than kPensApart columns apart: the player meets them one at a time, with ground to stand on between.
const int32_t kPensApart = 4;
void CheckPensApart(int index, const NmpcImage& map);
