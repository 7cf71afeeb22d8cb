/*
 * Drives a pair of mirrored marker sprites through a small state machine. Open and outside writes
 * to mc_state choose the motion, Update advances it, and prvStretch does the counting and scaling
 * for opening, closing and blinking alike. Positions are kept apart from that motion, so the row
 * can change in the middle of a stretch.
 */
#include "A_Menu_CursorCtrl.h"

#include "Base/NEasing.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"
#include "ScreenSprite.h"

namespace {
const int32_t kSteps = 4;
const float kStep = 0.25f;
}  // namespace

bool A_Menu_CursorCtrl::Create(int32_t group, const char* imageName, uint32_t argb, float depth,
                               const float centre[2], float width, int32_t rowPitch) {
  Release();
  mc_centre[0] = centre[0];
  mc_centre[1] = centre[1];
  mc_rowPitch = rowPitch;
  mc_counter = 0;
  mc_state = STATE_HIDDEN;
  NdxgS2Type record;
  record.Reset(group);
  record.sourceRect = RECT{0, 0, 16, 32};
  record.originX = 8.0f;
  record.originY = 16.0f;
  record.scaleY = 0.0f;
  record.color[0] = ((argb >> 16) & 255) / 255.0f;
  record.color[1] = ((argb >> 8) & 255) / 255.0f;
  record.color[2] = (argb & 255) / 255.0f;
  // The top byte is the alpha: 0xFF000000 gives black at full opacity.
  record.color[3] = (argb >> 24) / 255.0f;
  record.priority = depth;
  // Width is the distance between the two origins: a centre of 320 and a width of 100 put them at
  // 270 and 370.
  record.x = centre[0] - width / 2;
  record.y = centre[1];
  const bool left = CreateScreenTexture(&mc_leftSprite, record, imageName);
  record.x = centre[0] + width / 2;
  record.flipX = 1;
  if (!left || !CreateScreenTexture(&mc_rightSprite, record, imageName)) {
    Release();
    return false;
  }
  return true;
}

// Rows count down from the stored centre: with centre y 252 and pitch 32, row 1 is at 284. Each
// marker's x is read back and kept.
void A_Menu_CursorCtrl::SetRow(int32_t row) {
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  if (!sprites) return;
  const float y = mc_centre[1] + static_cast<float>(row * mc_rowPitch);
  for (NTLSPRITEID id : {mc_leftSprite, mc_rightSprite}) {
    float pos[2] = {0, 0};
    if (sprites->GetPositionVec(pos, id)) sprites->SetPosition(id, pos[0], y);
  }
}

// Moves both markers to row 0 of the new centre; another row needs SetRow afterwards.
void A_Menu_CursorCtrl::SetPosition(const float centre[2], float width) {
  mc_centre[0] = centre[0];
  mc_centre[1] = centre[1];
  if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl()) {
    sprites->SetPosition(mc_leftSprite, centre[0] - width / 2, centre[1]);
    sprites->SetPosition(mc_rightSprite, centre[0] + width / 2, centre[1]);
  }
}

void A_Menu_CursorCtrl::Open(bool showLeft, bool showRight) {
  mc_state = STATE_OPENING;
  if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl()) {
    sprites->SetVisible(mc_leftSprite, showLeft);
    sprites->SetVisible(mc_rightSprite, showRight);
  }
}

void A_Menu_CursorCtrl::Update() {
  switch (mc_state) {
    case STATE_OPENING:
      if (prvStretch(true)) {
        mc_state = STATE_SHOWN;
        mc_blinkShown = 1;
      }
      break;
    case STATE_CLOSING:
      if (prvStretch(false)) {
        mc_state = STATE_HIDDEN;
        mc_blinkShown = 0;
      }
      break;
    case STATE_BLINKING:
      // mc_blinkShown flips only when a stretch ends, so a full blink takes eight calls.
      if (prvStretch(!mc_blinkShown)) mc_blinkShown = !mc_blinkShown;
      break;
    default:
      break;
  }
}

// Three calls interpolate at 0.25, 0.5 and 0.75; the fourth sets the exact end scale and clears
// the counter for the next stretch.
bool A_Menu_CursorCtrl::prvStretch(bool opening) {
  const bool end = ++mc_counter >= kSteps;
  if (end) {
    mc_counter = 0;
    prvSetScaleY(opening ? 1.0f : 0.0f);
  } else {
    const float t = mc_counter * kStep;
    prvSetScaleY(opening ? Interpolate(0.0f, 1.0f, t, 1) : Interpolate(1.0f, 0.0f, t, 5));
  }
  return end;
}

void A_Menu_CursorCtrl::prvSetScaleY(float scaleY) {
  if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl()) {
    sprites->SetScale(mc_leftSprite, 1.0f, scaleY);
    sprites->SetScale(mc_rightSprite, 1.0f, scaleY);
  }
}

void A_Menu_CursorCtrl::Release() {
  DeleteScreenSprite(&mc_leftSprite);
  DeleteScreenSprite(&mc_rightSprite);
}
