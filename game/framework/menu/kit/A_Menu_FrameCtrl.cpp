/*
 * Animates one sprite between closed and open. Open and Close only set the direction and restart
 * the counter; Update then runs one step per call, and the style decides whether the step changes
 * width, height or alpha. Both directions end in STATE_FINISHED, so mc_shown is what tells an
 * opened frame from a closed one.
 */
#include "A_Menu_FrameCtrl.h"

#include "Base/NEasing.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"
#include "ScreenSprite.h"

namespace {
const int32_t kSteps = 8;
const float kStep = 0.125f;
}  // namespace

bool A_Menu_FrameCtrl::Create(int32_t group, const float pos[2], const float origin[2], const char* imageName,
                              int32_t rectW, int32_t rectH, float depth, int32_t style) {
  Release();
  mc_pos[0] = pos[0];
  mc_pos[1] = pos[1];
  mc_style = style;
  mc_state = STATE_IDLE;
  mc_counter = 0;
  NdxgS2Type record;
  record.Reset(group);
  record.x = pos[0];
  record.y = pos[1];
  record.originX = origin[0];
  record.originY = origin[1];
  record.sourceRect = RECT{0, 0, rectW, rectH};
  record.priority = depth;
  // Stays hidden until the first opening or closing step makes it visible.
  record.visible = 0;
  if (style == STYLE_FADE) record.color[3] = 0.0f;
  record.scaleX = style == STYLE_STRETCH_X ? 0.0f : 1.0f;
  record.scaleY = style == STYLE_STRETCH_Y ? 0.0f : 1.0f;
  if (!CreateScreenTexture(&mc_sprite, record, imageName)) {
    Release();
    return false;
  }
  return true;
}

// Restarts from the closed end even if a close is still under way, so the sprite can jump.
void A_Menu_FrameCtrl::Open() {
  mc_counter = 0;
  mc_state = STATE_OPENING;
  mc_shown = 1;
}

void A_Menu_FrameCtrl::Close() {
  mc_counter = 0;
  mc_state = STATE_CLOSING;
  // Changes at once, before the closing motion has run.
  mc_shown = 0;
}

// Does nothing when idle or finished, so owners may call it every frame.
void A_Menu_FrameCtrl::Update() {
  if (mc_state == STATE_OPENING) {
    if (prvOpenStep()) mc_state = STATE_FINISHED;
  } else if (mc_state == STATE_CLOSING) {
    if (prvCloseStep()) mc_state = STATE_FINISHED;
  }
}

// Calls one to seven interpolate at 1/8 to 7/8, the third at 0.375; the eighth sets full scale or
// alpha exactly.
bool A_Menu_FrameCtrl::prvOpenStep() {
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  const bool end = ++mc_counter >= kSteps;
  float scale[2] = {1.0f, 1.0f};
  float alpha = 1.0f;
  if (end) {
    mc_counter = 0;
  } else {
    const float t = mc_counter * kStep;
    if (mc_style == STYLE_STRETCH_X) scale[0] = Interpolate(0.0f, 1.0f, t, 1);
    if (mc_style == STYLE_STRETCH_Y) scale[1] = Interpolate(0.0f, 1.0f, t, 1);
    alpha = t;
  }
  if (sprites) {
    if (mc_style == STYLE_FADE) {
      sprites->SetAlpha(mc_sprite, alpha);
    } else {
      sprites->SetScaleVec(mc_sprite, scale);
    }
    sprites->SetVisible(mc_sprite, true);
  }
  return end;
}

bool A_Menu_FrameCtrl::prvCloseStep() {
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  const bool end = ++mc_counter >= kSteps;
  const float t = mc_counter * kStep;
  float scale[2] = {1.0f, 1.0f};
  float alpha = 0.0f;
  if (end) {
    mc_counter = 0;
    if (mc_style == STYLE_STRETCH_X) scale[0] = 0.0f;
    if (mc_style == STYLE_STRETCH_Y) scale[1] = 0.0f;
  } else {
    if (mc_style == STYLE_STRETCH_X) scale[0] = Interpolate(1.0f, 0.0f, t, 5);
    if (mc_style == STYLE_STRETCH_Y) scale[1] = Interpolate(1.0f, 0.0f, t, 5);
    alpha = 1.0f - t;
  }
  if (sprites) {
    if (mc_style == STYLE_FADE) {
      sprites->SetAlpha(mc_sprite, alpha);
    } else {
      sprites->SetScaleVec(mc_sprite, scale);
    }
    // Hidden on the eighth step, after seven visible ones.
    sprites->SetVisible(mc_sprite, !end);
  }
  return end;
}

void A_Menu_FrameCtrl::SetPosition(const float pos[2]) {
  if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl()) sprites->SetPositionVec(mc_sprite, pos);
}

// A fading frame reports (1, 1) throughout, since its steps change the alpha alone.
void A_Menu_FrameCtrl::GetScale(float out[2]) const {
  out[0] = out[1] = 0.0f;
  if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl()) sprites->GetScaleVec(out, mc_sprite);
}

void A_Menu_FrameCtrl::Release() { DeleteScreenSprite(&mc_sprite); }
