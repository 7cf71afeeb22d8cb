#pragma once
// Placeholders that show what they stand for, large: words, menu windows and their rows, arrows, a face, the
// HUD's plates and labels (clear where the game draws gauges and digits over them). Each returns the
// DrawFrame of a SpriteArt.
#include <cstdint>
#include <string>
#include <vector>

#include "Pictures.h"

// A word effect: the word in white, as large as the picture takes, on a clear ground (the words are drawn
// additively or faded).
DrawFrame WordArt(std::string word);
// One big letter per frame (the clear word's cells), and the glow drawn behind each.
DrawFrame LetterCells(std::string letters);
void DrawGlow(Canvas& c, const std::string& name, uint32_t frame);

// A menu window: a light panel (the menu cursor is drawn black) with heading lines at the top and one word
// per row, each centred on its row's middle y.
struct MenuRow {
  std::string word;
  int y;
};
DrawFrame MenuWindow(std::vector<std::string> heading, std::vector<MenuRow> rows);
// A light strip with a word at its left: the pause window's pages, the demonstration caption and the
// rescued-friends box (whose digits are drawn dark on its right part).
DrawFrame Strip(std::string word);
// A pause window, the stage's or the stage select's: the window (rows where the cursor stands on them in
// its layout, the first quitting to the title, the second resuming) named window, and the rescued-friends
// box and the pages of the special and the abilities named from prefix on ("GM_PAUSE" or "SS_PAUSE").
std::vector<SpriteArt> PauseWindowArt(const std::string& window, const std::string& prefix);

// A solid arrow in a square of side size centred at (cx, cy): direction 0 up, 1 right, 2 down, 3 left.
void DrawArrow(Canvas& c, int cx, int cy, int size, int direction, uint32_t argb);
// The dance panel's window and its mark slot (a round socket with a faint inside, tinted by the highlight;
// the HUD's ring shows the same slots faintly).
void DrawDanceWindow(Canvas& c, const std::string& name, uint32_t frame);
void DrawMarkSlot(Canvas& c, const std::string& name, uint32_t frame);

// The player's face looking right, with a heart where the HUD writes the lives beside it.
void DrawFace(Canvas& c, const std::string& name, uint32_t frame);

// HUD: a label word in the first room pixels of the picture, clear elsewhere (the label's number is drawn
// from there on); a hyphen; and the plates of the HP/SP panel and the player panel.
DrawFrame HudLabel(std::string word, int room);
void DrawHyphen(Canvas& c, const std::string& name, uint32_t frame);
void DrawHpSpPlate(Canvas& c, const std::string& name, uint32_t frame);
void DrawPlayerPlate(Canvas& c, const std::string& name, uint32_t frame);

// The stage menu's plates: a stage's, its world and stage numbers in tall digits at its left, clear of the
// rank medal the menu lays over its right part (from x 38); a world's boss plate, "BOSS" and the world's
// number at its left, clear of the clear mark the menu lays over it (x 99 to 131), and the boss at its right.
void DrawStagePlate(Canvas& c, const std::string& name, uint32_t frame);
void DrawBossPlate(Canvas& c, const std::string& name, uint32_t frame);
