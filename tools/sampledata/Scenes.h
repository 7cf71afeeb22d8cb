#pragma once
// The scenes a player sees between stages, painted from the stages' own figures and scenery: the title,
// game-start, game-over and ending backdrops, the talk event's picture and the gallery's pictures; and the
// player as the launcher's pictures show it.
#include <cstdint>
#include <string>

#include "Canvas.h"

// The player as it stands on a stage, sword held up: the first cell of the stand animation with the sword
// at rest over it (64 x 64).
Canvas StandingPlayer();
// The boss of world 0 to 4 as its stage shows it first, cut to the box around its figure.
Canvas BossFigure(int world);

// The full-screen backdrops (640 x 480). The title's sky keeps the title's tint at its top, its name is
// white and its meadow one even colour from its right side to the bottom corners, where the tests of the
// module's start find the title by them.
void DrawTitleScene(Canvas& c, const std::string& name, uint32_t frame);
void DrawGameStartScene(Canvas& c, const std::string& name, uint32_t frame);
void DrawGameOverScene(Canvas& c, const std::string& name, uint32_t frame);
// The ending: the player and the rescued friends at sunset; the staff roll scrolls over its middle.
void DrawEndingScene(Canvas& c, const std::string& name, uint32_t frame);
// The talk event: the player and a friend with their speech bubbles.
void DrawTalkScene(Canvas& c, const std::string& name, uint32_t frame);

// The gallery's wall, with an empty frame where each of its pictures shows.
void DrawGalleryWall(Canvas& c, const std::string& name, uint32_t frame);
// Gallery picture 0 to 11 (the five worlds, their bosses, the companion and the friends) at the canvas's
// size, in a frame of its own tint: the same frame colour shows at the top left corner at every size, so a
// thumbnail and its full picture match each other and no other picture there.
void DrawGalleryPicture(Canvas& c, uint32_t picture);
