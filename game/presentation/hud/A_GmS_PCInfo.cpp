/*
 * Builds and refreshes the plate with the player's level, experience and three stats. Create makes
 * the parts from back to front, lowering *depth after each layer, and removes them all if one
 * fails. Update compares each value with the one shown last and redraws on a difference. It uses
 * mc_levelCounter unchecked, so Create must have succeeded first, whereas mc_expCounter may become
 * null during play and is tested before each write.
 */
#include "A_GmS_PCInfo.h"

#include <new>

#include "A_GmSP_CountNumPatrs.h"
#include "A_GmSP_ExpCountNumParts.h"
#include "CommParam.h"
#include "GameBalance.h"
#include "GameCommon.h"
#include "HudSprites.h"
#include "ScreenSprite.h"

namespace {
const int32_t kExpLength = 56;
const int32_t kStatLength = 77;
// The values that stand for a full gauge: an attack of 500 and a defense of 250 are both half of
// theirs.
const int32_t kAttackFull = 1000;
const int32_t kGuardFull = 500;  // defense and evasion
}  // namespace

bool A_GmS_PCInfo::Create(int32_t group, float* depth) {
  Release();
  mc_lastLevel = mc_lastAttack = mc_lastDefense = mc_lastEvasion = mc_lastPoints = mc_lastNeeded = -1;
  const float pos[2] = {240.0f, 0.0f};
  const float expColor[4] = {214 / 255.0f, 230 / 255.0f, 230 / 255.0f, 1.0f};
  const float statColor[4] = {250 / 255.0f, 56 / 255.0f, 250 / 255.0f, 1.0f};
  // Lengths are turned into bar scales by dividing by 32, here 77 / 32 = 2.40625.
  const float statScale = kStatLength / 32.0f;
  bool ok = CreateHudBar(&mc_expGauge, group, pos[0] + 66, pos[1] + 4, kExpLength / 32.0f, 0.25f, expColor, *depth);
  *depth -= 1.0f;
  ok = ok && CreateHudPicture(&mc_plate, group, "COMM_PCST_02", pos[0], pos[1], 128, 64, *depth);
  *depth -= 1.0f;
  // The three stat gauges share one depth, stand 14 apart, and lower *depth only once together.
  ok = ok && CreateHudBar(&mc_attackGauge, group, 286, 25, statScale, 0.1875f, statColor, *depth) &&
       CreateHudBar(&mc_defenseGauge, group, 286, 39, statScale, 0.1875f, statColor, *depth) &&
       CreateHudBar(&mc_evasionGauge, group, 286, 53, statScale, 0.1875f, statColor, *depth);
  *depth -= 1.0f;
  if (ok) {
    mc_levelCounter = new (std::nothrow) A_GmSP_CountNumPatrs;
    mc_expCounter = new (std::nothrow) A_GmSP_ExpCountNumParts;
    // Both counters may already be allocated when one of these steps fails; Release then deletes
    // them.
    ok = mc_levelCounter && mc_expCounter && mc_levelCounter->Create(group, pos, *depth, 10, true, true) &&
         mc_expCounter->Create(group, pos, *depth);
  }
  *depth -= 1.0f;
  if (!ok) Release();
  return ok;
}

void A_GmS_PCInfo::Update(const PlayerProgress& progress, int32_t attack, int32_t defense, int32_t evasion) {
  // A save may hold any level and any points: the level is kept to the table's range, and points shown
  // beyond what the cells hold are cut to what fits by the counter.
  const int32_t level = ClampPlayerLevel(progress.level);
  // The points are unsigned, and a plain cast could turn large ones negative: 3000000000 is cut to
  // 2147483647 instead.
  const int32_t points = progress.levelPoints > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(progress.levelPoints);
  const int32_t needed = GetLevelUpPoints(level);
  if (level != mc_lastLevel) {
    // Levels count from 0 in the data and from 1 on screen, so level 0 is shown as 1.
    mc_levelCounter->SetNumber(level + 1);
    mc_lastLevel = level;
  }
  // The gauge is worked out from both values, so a change of either redraws it, while each half of
  // the counter is rewritten only for its own value.
  if (points != mc_lastPoints || needed != mc_lastNeeded) {
    SetHudBarLength(mc_expGauge, CalcGaugeScale(nullptr, points, needed, kExpLength));
    // This branch can run again when the points change at that level; deleting the null pointer
    // then does nothing.
    if (needed == 0) {
      // At the highest level the counter goes for good; nothing below may write to it.
      delete mc_expCounter;
      mc_expCounter = nullptr;
    }
    if (mc_expCounter && points != mc_lastPoints) mc_expCounter->SetValue(points, false);
    if (mc_expCounter && needed != mc_lastNeeded) mc_expCounter->SetValue(needed, true);
    // Stored last, because the tests above still need the previous values.
    mc_lastPoints = points;
    mc_lastNeeded = needed;
  }
  // One row per stat lets a single loop compare, redraw and remember; last points to the member,
  // so the loop can write the shown value back.
  const struct {
    int32_t value;
    int32_t* last;
    NTLSPRITEID gauge;
    int32_t full;
  } stats[3] = {{attack, &mc_lastAttack, mc_attackGauge, kAttackFull},
                {defense, &mc_lastDefense, mc_defenseGauge, kGuardFull},
                {evasion, &mc_lastEvasion, mc_evasionGauge, kGuardFull}};
  for (const auto& stat : stats) {
    if (stat.value == *stat.last) continue;
    SetHudBarLength(stat.gauge, CalcGaugeScale(nullptr, stat.value, stat.full, kStatLength));
    *stat.last = stat.value;
  }
}

void A_GmS_PCInfo::Release() {
  DeleteScreenSprite(&mc_plate);
  DeleteScreenSprite(&mc_expGauge);
  DeleteScreenSprite(&mc_attackGauge);
  DeleteScreenSprite(&mc_defenseGauge);
  DeleteScreenSprite(&mc_evasionGauge);
  delete mc_levelCounter;
  delete mc_expCounter;
  mc_levelCounter = nullptr;
  mc_expCounter = nullptr;
}
