#pragma once
// The arithmetic of game objects and their hits: damage rolls, colour packing, the damage-number colours,
// the hit circle and the post-hit blink. Windows-free.
#include <cstdint>

class NRandom;

// The HP change of one rolled hit (0 or negative; positive for a defense above 1000). Three draws: evasion
// (a miss when evasion > draw % 1000), the spread (draw % trunc(attack x 0.1), none when that divisor is
// below 1, the draw still taken), its sign (draw % 100 < 50 adds). The defense then absorbs its per mille:
// from 1000 on nothing is left to harm.
int32_t RollDamage(NRandom* rng, int32_t attack, int32_t defense, int32_t evasion);
// A chip-damage-only target: -1 in 30 % of draws, else 0.
int32_t RollChipDamage(NRandom* rng);

// Packs RGBA components (0..1) as ARGB bytes: 255 at or above 1, 0 at or below 0, else rounded.
uint32_t ColorToArgb(const float rgba[4]);
// Unpacks ARGB into RGBA components.
void ArgbToColor(float rgba[4], uint32_t argb);
// The colour of a damage number over an object of kind showing value (variant: the hit code's colours
// for the player's side).
uint32_t DamageNumberArgb(int32_t kind, int32_t value, bool variant);

// The circle round an object at (x, y) with its hit box: radius max(w, h) / 2 (integer halving), centre
// raised by the radius, the raise turned by minus the sprite's angle.
void CalcHitCircle(float centre[2], float* radius, float x, float y, int32_t hitW, int32_t hitH, float angle);

// One frame of the post-hit blink. Answers whether the sprite's colour operation and colour are to be
// written; they then hold the frame's values (a red add on odd counts, plain white at the end).
bool StepBlink(int32_t* blinkFrames, uint8_t* blinking, uint32_t* colorOp, float rgba[4]);
