/*
 * Assembles the player's plate from sprites and three numbers and afterwards touches only what has
 * changed. Create lowers *depth from layer to layer, so the gauges lie behind the plate and the
 * numbers in front of everything. Update uses the counters without a null check, so it may be
 * called only after Create has returned true.
 */
#include "A_GmS_HpSpBar.h"

#include <new>

#include "A_GmSP_CountNumPatrs.h"
#include "GameCommon.h"
#include "HudSprites.h"
#include "ScreenSprite.h"

namespace {
// The full length of both gauges, matching their horizontal scale in Create: 5.4375 * 32 = 174.
const int32_t kGaugeLength = 174;

// A number at the font row's place, then one step further in front. False when memory runs out.
bool stprvCounter(A_GmSP_CountNumPatrs** out, int32_t group, const float pos[2], float* depth, int32_t row,
                  bool centred) {
  *out = new (std::nothrow) A_GmSP_CountNumPatrs;
  // On failure *out may still point to an object; the caller's Release deletes it.
  if (!*out || !(*out)->Create(group, pos, *depth, row, true, centred)) return false;
  *depth -= 1.0f;
  return true;
}
}  // namespace

bool A_GmS_HpSpBar::Create(int32_t group, float* depth, int32_t faceIndex) {
  Release();
  // No ordinary value equals -1, so the first Update fills in every number and gauge.
  mc_lastHp = mc_lastHpMax = mc_lastSp = mc_lastSpMax = -1;
  mc_lastLives = -1;
  const float pos[2] = {5.0f, 1.0f};
  float hpColor[4], spColor[4];
  GetGaugeColor(hpColor, 0);
  GetGaugeColor(spColor, 1);
  bool ok = CreateHudBar(&mc_hpGauge, group, pos[0] + 79, pos[1] + 18, 5.4375f, 0.5f, hpColor, *depth);
  *depth -= 1.0f;
  ok = ok && CreateHudBar(&mc_spGauge, group, pos[0] + 79, pos[1] + 45, 5.4375f, 0.3125f, spColor, *depth);
  *depth -= 1.0f;
  ok = ok && CreateHudPicture(&mc_plate, group, "COMM_PCST_01", pos[0], pos[1], 256, 64, *depth);
  *depth -= 1.0f;
  ok = ok && CreateHudPicture(&mc_face, group, faceIndex == 1 ? "COMM_PCST_FACE_DAXEL" : "COMM_PCST_FACE_VESKO",
                              pos[0] - 1, pos[1] + 15, 64, 32, *depth);
  *depth -= 1.0f;
  ok = ok && stprvCounter(&mc_hpCounter, group, pos, depth, 8, true) &&
       stprvCounter(&mc_spCounter, group, pos, depth, 9, true) &&
       stprvCounter(&mc_livesCounter, group, pos, depth, 2, false);
  if (!ok) Release();
  return ok;
}

void A_GmS_HpSpBar::Update(uint32_t lives, const int32_t hp[2], const int32_t sp[2]) {
  // The comparison is made in 64 bits, so the unset -1 differs even from 4294967295, which it
  // would equal in 32 bits.
  if (lives != mc_lastLives) {
    // Lives beyond what an int holds show the largest number the counter can take.
    mc_livesCounter->SetNumber(lives > INT32_MAX ? INT32_MAX : int32_t(lives));
    mc_lastLives = lives;
  }
  // The gauge depends on both values, so a new maximum alone also calls for a redraw: 50 of 100
  // and 50 of 200 share a number but not a proportion.
  if (hp[0] != mc_lastHp || hp[1] != mc_lastHpMax) {
    SetHudBarLength(mc_hpGauge, CalcGaugeScale(nullptr, hp[0], hp[1], kGaugeLength));
    mc_hpCounter->SetNumber(hp[0]);
    mc_lastHp = hp[0];
    mc_lastHpMax = hp[1];
  }
  if (sp[0] != mc_lastSp || sp[1] != mc_lastSpMax) {
    SetHudBarLength(mc_spGauge, CalcGaugeScale(nullptr, sp[0], sp[1], kGaugeLength));
    mc_spCounter->SetNumber(sp[0]);
    mc_lastSp = sp[0];
    mc_lastSpMax = sp[1];
  }
}

void A_GmS_HpSpBar::Release() {
  DeleteScreenSprite(&mc_plate);
  DeleteScreenSprite(&mc_face);
  DeleteScreenSprite(&mc_hpGauge);
  DeleteScreenSprite(&mc_spGauge);
  delete mc_hpCounter;
  delete mc_spCounter;
  delete mc_livesCounter;
  // Null pointers let Release run again, as it does from Create and from the destructor.
  mc_hpCounter = mc_spCounter = mc_livesCounter = nullptr;
}
