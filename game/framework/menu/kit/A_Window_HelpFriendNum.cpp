/*
 * Shows a small box whose two digit sprites stretch together with its frame. SetNumber places the
 * digits and asks for the opening; Update starts the frame on one call, steps it on later ones and
 * copies its height scale to the digits. The digits have no timing of their own, so the frame's
 * state alone decides when the motion is over.
 */
#include "A_Window_HelpFriendNum.h"

#include <algorithm>
#include <string>

#include "A_Menu_FrameCtrl.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"
#include "ScreenSprite.h"
#include "Util/NString.h"

namespace {
const float kDigitY = 84.0f;
const float kDigitScaleX = 0.8f;
}  // namespace

bool A_Window_HelpFriendNum::Create(int32_t group, const char* imageName, float depth) {
  Release();
  // Init sets mc_state to 0, which is STATE_OPEN here, so the box opens even without SetNumber.
  Init();
  bool made = CreateFrame(group, 320, 84, 80, 12, imageName, 160, 24, depth, A_Menu_FrameCtrl::STYLE_STRETCH_Y);
  NdxgS1Type record;
  record.Reset(group);
  record.imageSet = FindImageSet("COMM_NUM_01");
  record.originX = record.originY = 8.0f;
  // Sampled by point: the font's strokes lie on the texels that land on whole screen pixels at kDigitScaleX;
  // filtered linearly, a line one pixel wide at 0.8 keeps seven eighths of its light at best.
  record.renderState.filter = 2;
  record.color[0] = record.color[1] = record.color[2] = 32 / 255.0f;
  record.priority = depth - 1.0f;
  record.visible = 0;
  made = made && record.imageSet;
  for (NTLSPRITEID& digit : mc_digit) made = made && CreateScreenCell(&digit, record);
  if (!made) Release();
  return made;
}

void A_Window_HelpFriendNum::SetNumber(int32_t n) {
  std::string text;
  FormatPaddedNumber(text, std::clamp<int32_t>(n, 0, 99), 2, kPadBlank);
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  float x = 372.0f;
  for (int i = 0; i < 2 && sprites; ++i) {
    if (text[i] == ' ') {
      // A blank tens place shifts the remaining digit: 42 is drawn at x 372 and 385, 7 at 366 + 13
      // = 379, near the middle of the two.
      x -= 6.0f;
      sprites->SetVisible(mc_digit[i], false);
      continue;
    }
    // Flat until Update copies the frame's scale.
    sprites->SetScale(mc_digit[i], kDigitScaleX, 0.0f);
    sprites->SetPosition(mc_digit[i], x + 13.0f * i, kDigitY);
    sprites->SetFrame(mc_digit[i], text[i] - '0');
    sprites->SetVisible(mc_digit[i], true);
  }
  mc_state = STATE_OPEN;
}

bool A_Window_HelpFriendNum::Update() {
  switch (mc_state) {
    case STATE_OPEN:
      if (mc_frame) mc_frame->Open();
      mc_state = STATE_MOVING;
      break;
    case STATE_CLOSE:
      if (mc_frame) mc_frame->Close();
      mc_state = STATE_MOVING;
      break;
    case STATE_MOVING: {
      float scale[2] = {0, 0};
      if (mc_frame) {
        mc_frame->Update();
        mc_frame->GetScale(scale);
      }
      if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl()) {
        // At the end of a close this scale is 0, which flattens the digits without hiding them.
        for (NTLSPRITEID digit : mc_digit) sprites->SetScale(digit, kDigitScaleX, scale[1]);
      }
      // Without a frame there is nothing to wait for.
      if (!mc_frame || mc_frame->mc_state == A_Menu_FrameCtrl::STATE_FINISHED) mc_state = STATE_IDLE;
      break;
    }
    default:
      return false;
  }
  // The call that finishes the motion still returns true; the next one returns false.
  return true;
}

void A_Window_HelpFriendNum::Release() {
  for (NTLSPRITEID& digit : mc_digit) DeleteScreenSprite(&digit);
  A_WindowBase::Release();
}
