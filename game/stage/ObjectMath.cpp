/*
 * Pure arithmetic behind hits: a blow becomes an HP change, that change picks the colour of its
 * number, and the blink recolours the sprite afterwards. The functions keep no state between
 * calls; the random generator and the blink counters belong to the caller. RollDamage and
 * RollChipDamage advance the generator, so the number and order of their draws shape later rolls.
 */
#include "ObjectMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Base/NRandom.h"

namespace {
const uint32_t kColorOpModulate = 4;  // D3DTOP_MODULATE
const uint32_t kColorOpAdd = 7;       // D3DTOP_ADD
const int32_t kFullDefense = 1000;

uint32_t PackComponent(float c) {
  if (c >= 1.0f) return 255;
  if (c <= 0.0f) return 0;
  return uint32_t(c * 255.0f + 0.5f);
}

uint32_t Argb(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | r << 16 | g << 8 | b; }
}  // namespace

// Example with attack 200, defense 250, evasion 0: the divisor is 20, so the spread is 0-19. With
// a spread of 5 added, v is 205, absorbed is trunc(51.25) = 51 and the result is -154.
int32_t RollDamage(NRandom* rng, int32_t attack, int32_t defense, int32_t evasion) {
  if (int64_t(evasion) > int64_t(rng->Next() % 1000)) return 0;
  // The factors are single-precision constants widened to double, as the table values were tuned with.
  const int64_t divisor = int64_t(double(attack) * double(0.1f));
  const uint32_t draw = rng->Next();
  const int64_t spread = divisor > 0 ? int64_t(draw % uint64_t(divisor)) : 0;
  const int64_t v = rng->Next() % 100 < 50 ? int64_t(attack) + spread : int64_t(attack) - spread;
  const double absorbed = std::trunc(double(v) * double(0.1f) * double(defense) * double(0.01f));
  double result = -(double(v) - absorbed);
  // A defense of 1000 per mille absorbs the whole blow; the single-precision factors alone would leave it
  // one point short.
  if (defense >= kFullDefense && result < 0.0) result = 0.0;
  // Converting a double outside the int32 range is undefined, hence the clamp first.
  return int32_t(std::clamp<double>(result, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t RollChipDamage(NRandom* rng) { return rng->Next() % 100 < 30 ? -1 : 0; }

uint32_t ColorToArgb(const float rgba[4]) {
  return PackComponent(rgba[3]) << 24 | PackComponent(rgba[0]) << 16 | PackComponent(rgba[1]) << 8 |
         PackComponent(rgba[2]);
}

void ArgbToColor(float rgba[4], uint32_t argb) {
  rgba[0] = float((argb >> 16) & 255) / 255.0f;
  rgba[1] = float((argb >> 8) & 255) / 255.0f;
  rgba[2] = float(argb & 255) / 255.0f;
  rgba[3] = float(argb >> 24) / 255.0f;
}

uint32_t DamageNumberArgb(int32_t kind, int32_t value, bool variant) {
  const uint32_t green = Argb(16, 192, 16);
  if (kind >= 0) return value >= 0 ? green : Argb(255, 0, 0);
  if (variant) return value >= 0 ? green : Argb(192, 0, 192);
  return value >= 0 ? Argb(192, 192, 16) : Argb(204, 204, 32);
}

void CalcHitCircle(float centre[2], float* radius, float x, float y, int32_t hitW, int32_t hitH, float angle) {
  const float r = float(std::max(hitW, hitH) >> 1);
  float dx = 0.0f, dy = -r;
  if (angle != 0.0f) {
    const float c = std::cos(-angle), s = std::sin(-angle);
    // dx needs the unturned dy, so it is worked out before dy is overwritten.
    dx = -dy * s;
    dy = dy * c;
  }
  centre[0] = x + dx;
  centre[1] = y + dy;
  *radius = r;
}

// From a count of 4 with blinking set, the calls give red at 3, white at 2, red at 1 and white at
// 0. The flag is cleared only on that last white frame, so the sprite does not stay red.
bool StepBlink(int32_t* blinkFrames, uint8_t* blinking, uint32_t* colorOp, float rgba[4]) {
  if (*blinkFrames < 1 && !*blinking) return false;
  *blinkFrames = std::max(*blinkFrames - 1, 0);
  if (!*blinking) return false;
  const bool red = *blinkFrames > 0 && *blinkFrames % 2 == 1;
  *colorOp = red ? kColorOpAdd : kColorOpModulate;
  rgba[0] = 1.0f;
  rgba[1] = red ? 32.0f / 255.0f : 1.0f;
  rgba[2] = red ? 32.0f / 255.0f : 1.0f;
  rgba[3] = 1.0f;
  if (*blinkFrames == 0) *blinking = 0;
  return true;
}
