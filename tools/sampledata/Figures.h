#pragma once
// The figures of the stage: the player with its sword and its strike, its companion, the friends, the enemies
// and the bosses, each a creature a player tells apart at a glance. Every figure faces right (+x), the way
// the game shows it unmirrored, with its eyes on that side; the game mirrors it to face left. Each figure is
// drawn with a dark edge so that it reads on any stage.
#include <cstdint>
#include <string>
#include <vector>

#include "Pictures.h"

// The player's body, by the animations of its bank (run, stand, in the air, struck, ...): a swordsman with
// a red scarf trailing behind.
DrawFrame PlayerBody(std::vector<AnimationArt> animations);
// The sword over the player's body: held up at rest (first animation), swung from behind over the head to
// the front (second). The body's pixel (x, y) lies at (x + 65, y - 8) of this picture.
void DrawSwordOverlay(Canvas& c, const std::string& name, uint32_t frame);
// The strike a step ahead of the player: a bright crescent bulging forward, fading over its cells.
void DrawSwordStrike(Canvas& c, const std::string& name, uint32_t frame);
// The companion, a winged sprite, and its shot.
void DrawCompanion(Canvas& c, const std::string& name, uint32_t frame);
void DrawCompanionShot(Canvas& c, const std::string& name, uint32_t frame);
// A friend still to rescue or rescued: a small figure in the friend's own colours, without a sword.
void DrawFriendBody(Canvas& c, const std::string& name, uint32_t frame);

// The enemy families, by the animations every enemy bank has: rest, walk, hurt, down, its special move.
enum class Creature { Frog, Stalk, Worm, IronBall };
DrawFrame EnemyFigure(Creature creature, uint32_t argb);

// The bosses, each in the top bodyHeight rows of its picture, by the animations of its bank.
enum class Boss { Tovel, Pemsa, PemsaBeam, PemsaHelper, Lurra, Zelko, ZelkoBomb, Ardun };
DrawFrame BossFigure(Boss boss, uint32_t bodyHeight, std::vector<AnimationArt> animations);

// The animation and its cell that an animated name's frame belongs to.
struct AnimationCell {
  uint32_t animation, cell;
};
AnimationCell CellOf(const std::vector<AnimationArt>& animations, uint32_t frame);
