/*
 * Drives a row of four icons and a cursor: Create builds the sprites, FrameMove works out which
 * skills are owned and usable, and Select lays the row out around the chosen icon. Usability stays
 * in mc_usable between frames, so a frame without player data reuses the last result. mc_selected
 * remembers the laid-out choice, and Release puts it back to -1 so that the first valid Select
 * after a new Create is carried out.
 */
#include "A_GmS_SpecialIcon.h"

#include <algorithm>
#include <new>

#include "CommParam.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameBalance.h"
#include "GameServices.h"
#include "ScreenSprite.h"

namespace {
const char* const kIconImages[A_GmS_SpecialIcon::kIcons] = {"COMM_SPCL_ICON_MIRETH", "COMM_SPCL_ICON_SULVANE",
                                                            "COMM_SPCL_ICON_GANTRO", "COMM_SPCL_ICON_DAXEL"};
const float kIconStep = 18.0f;
const float kFadeStep = 0.05f;
// How far an icon at distance 1, 2, 3 from the selected one steps aside.
const float kPushAside[A_GmS_SpecialIcon::kIcons] = {0, 4, 2, 0};
}  // namespace

bool A_GmS_SpecialIcon::Create(int32_t group, const PlayerProgress* progress, float* depth) {
  Release();
  mc_progress = progress;
  mc_icons = new (std::nothrow) A_GmSP_SpecialIconParts[kIcons];
  bool ok = mc_icons != nullptr;
  for (int32_t i = 0; ok && i < kIcons; ++i) {
    ok = mc_icons[i].Create({*depth, mc_x + 8 + kIconStep * i, mc_y + 56, group, kIconImages[i]});
  }
  *depth -= 1.0f;
  if (ok) {
    NdxgS2Type cursor;
    cursor.Reset(group);
    cursor.x = mc_x + 8;
    cursor.y = mc_y + 50;
    cursor.originX = cursor.originY = 16.0f;
    // The cursor starts transparent; FrameMove fades it in once a skill is owned.
    cursor.color[3] = 0.0f;
    cursor.priority = *depth;
    ok = CreateScreenTexture(&mc_cursor, cursor, "COMM_SPCL_ICON_CURSOR");
  }
  *depth -= 2.0f;
  if (!ok) Release();
  return ok;
}

void A_GmS_SpecialIcon::FrameMove(const SpecialIconState* player) {
  if (!mc_icons) return;
  bool anyOwned = false;
  for (int32_t i = 0; i < kIcons; ++i) {
    if (player) {
      bool usable = player->sp >= GetSpecialSpCost(i);
      // Enough SP does not suffice: special 0 is refused with a companion present, 2 during
      // invincibility and 3 while powered up.
      if ((i == 0 && player->hasCompanion) || (i == 2 && player->invincible) || (i == 3 && player->poweredUp)) {
        usable = false;
      }
      mc_usable[i] = usable;
    }
    const bool owned = mc_progress && mc_progress->ownedSpecial[i];
    anyOwned = anyOwned || owned;
    mc_icons[i].Update(owned, mc_usable[i]);
  }
  if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl()) {
    float alpha = 0.0f;
    if (sprites->GetAlpha(&alpha, mc_cursor)) {
      // A full fade takes about 20 frames at 0.05 each, and the clamps hold alpha within 0 to 1.
      alpha = anyOwned ? std::min(alpha + kFadeStep, 1.0f) : std::max(alpha - kFadeStep, 0.0f);
      sprites->SetAlpha(mc_cursor, alpha);
    }
  }
}

void A_GmS_SpecialIcon::Select(int32_t special) {
  // The range check also keeps the distance used as an index into kPushAside within 0 to 3.
  if (!mc_icons || special == mc_selected || special < 0 || special >= kIcons) return;
  if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl()) {
    sprites->SetPosition(mc_cursor, mc_x + 8 + kIconStep * special, mc_y + 50);
  }
  for (int32_t i = 0; i < kIcons; ++i) {
    const int32_t distance = i > special ? i - special : special - i;
    // Icons left of the selected one shift left, those right of it shift right. With special 1 and
    // mc_x 5, icon 0 goes to 9, icon 1 to 31, icon 2 to 53 and icon 3 to 69.
    const float aside = i < special ? -kPushAside[distance] : kPushAside[distance];
    const float target[2] = {mc_x + 8 + kIconStep * i + aside, mc_y + 56};
    mc_icons[i].MoveTo(target, i == special);
  }
  mc_selected = special;
}

void A_GmS_SpecialIcon::Release() {
  delete[] mc_icons;
  mc_icons = nullptr;
  DeleteScreenSprite(&mc_cursor);
  mc_selected = -1;
  for (bool& usable : mc_usable) usable = false;
}
