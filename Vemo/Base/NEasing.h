#pragma once

// Blends from towards to by the progress t (0 .. 1) along a curve: 0 linear, 1-4 sine ease-out applied one
// to four times, 5-8 cosine ease-in applied one to four times, any other curve linear. t below 0 gives
// from, above 1 gives to. Curve numbers are stored in sequence data, so their meaning never changes.
float Interpolate(float from, float to, float t, int curve);
