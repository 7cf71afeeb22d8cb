/*
 * Runs one mark slot through four stacked sprites and a small state machine. With no mode set,
 * Update pulses the highlight on the cursor slot and shows the icon on entered slots; StartFlash
 * and StartPop hand Update to a step function that returns to MODE_NONE when its run ends. Both
 * runs share phase and counter, so starting one drops the other. The owner must call Update once a
 * frame and can poll mode to learn when a run is over.
 */
#include "A_DanceParts.h"

#include <cmath>

#include "Base/NEasing.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"
#include "ScreenSprite.h"

namespace {
const char* const kIconSet = "GM_ITEM_ICON_SET";
const char* const kPartsSet = "GM_DANCE_WINDOW_PARTS";
const int32_t kFirstMark = 8;
const float kGhostAlpha = 128.0f / 255.0f;
const int32_t kPulseStep = 12;
const float kFadeStep = 0.05f;
const int32_t kFlashPause = 3;
const int32_t kPopFrames = 30;
const float kDegToRad = 3.14159265358979f / 180.0f;

// The judge's flash colours in order, ended by an all-zero entry.
const uint8_t DanceFlashColours[7][3] = {{128, 128, 255}, {128, 255, 128}, {255, 255, 128}, {128, 255, 255},
                                         {255, 128, 255}, {255, 128, 128}, {0, 0, 0}};

bool IsEndMarker(const uint8_t colour[3]) { return colour[0] == 0 && colour[1] == 0 && colour[2] == 0; }

NdxgTLSpriteCtrl* Sprites() { return GetScreenSpriteCtrl(); }

void MakeIcon(NTLSPRITEID* id, int32_t group, const float centre[2], float alpha, float priority) {
  NdxgS1Type record;
  record.Reset(group);
  record.imageSet = FindImageSet(kIconSet);
  record.frame = kFirstMark;
  record.x = centre[0];
  record.y = centre[1];
  record.originX = record.originY = 16.0f;
  record.sourceRect = RECT{0, 0, 32, 32};
  record.color[3] = alpha;
  record.priority = priority;
  record.visible = 0;
  CreateScreenCell(id, record);
}

bool MakeSlot(NTLSPRITEID* id, int32_t group, const float centre[2], const float colour[4], float priority) {
  NdxgS2Type record;
  record.Reset(group);
  record.x = centre[0];
  record.y = centre[1];
  record.originX = record.originY = 16.0f;
  record.sourceRect = RECT{0, 0, 32, 32};
  for (int i = 0; i < 4; ++i) record.color[i] = colour[i];
  record.priority = priority;
  record.visible = 0;
  return CreateScreenTexture(id, record, kPartsSet);
}
}  // namespace

A_DanceParts::~A_DanceParts() { prvDeleteSprites(); }

void A_DanceParts::prvDeleteSprites() {
  DeleteScreenSprite(&slotSprite);
  DeleteScreenSprite(&highlightSprite);
  DeleteScreenSprite(&iconSprite);
  DeleteScreenSprite(&ghostSprite);
}

bool A_DanceParts::Create(int32_t group, const float centre[2], float depth) {
  prvDeleteSprites();
  mc_icon = kFirstMark;
  mc_highlightAlpha = 0.0f;
  mc_highlightShown = mc_slotShown = false;
  // Priorities step down by one from the slot frame to the icon, the highlight and the ghost, so
  // no two are equal. The icons come first because they do not need the parts set.
  MakeIcon(&iconSprite, group, centre, 1.0f, depth - 1.0f);
  MakeIcon(&ghostSprite, group, centre, kGhostAlpha, depth - 3.0f);
  if (!FindImageSet(kPartsSet)) return false;
  const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const float tint[4] = {1.0f, 128.0f / 255.0f, 128.0f / 255.0f, 0.0f};
  MakeSlot(&slotSprite, group, centre, white, depth);
  MakeSlot(&highlightSprite, group, centre, tint, depth - 2.0f);
  return true;
}

// The code is used directly as the frame number. The ghost gets it too, so the pop enlarges the
// same mark the slot shows.
void A_DanceParts::SetIcon(int32_t code) {
  mc_icon = code;
  if (NdxgTLSpriteCtrl* sprites = Sprites()) {
    sprites->SetFrame(iconSprite, code);
    sprites->SetFrame(ghostSprite, code);
  }
}

void A_DanceParts::ShowSlot() {
  // The opening asks again for slots already shown, so repeated calls do nothing.
  if (mc_slotShown) return;
  mc_slotShown = true;
  if (NdxgTLSpriteCtrl* sprites = Sprites()) sprites->SetVisible(slotSprite, true);
}

void A_DanceParts::HideAll() {
  mc_slotShown = mc_highlightShown = false;
  if (NdxgTLSpriteCtrl* sprites = Sprites()) {
    for (NTLSPRITEID id : {slotSprite, highlightSprite, iconSprite, ghostSprite}) sprites->SetVisible(id, false);
  }
}

// A wait of n lets n + 1 updates pass, since phase 0 ends only when the delay drops below zero;
// the first colour appears on the update after those.
void A_DanceParts::StartFlash(int32_t wait) {
  phase = counter = 0;
  delay = wait;
  mode = MODE_FLASH;
}

void A_DanceParts::StartPop() {
  phase = counter = 0;
  mode = MODE_POP;
}

void A_DanceParts::prvSetHighlightShown(bool shown) {
  mc_highlightShown = shown;
  if (NdxgTLSpriteCtrl* sprites = Sprites()) sprites->SetVisible(highlightSprite, shown);
}

void A_DanceParts::prvSetHighlightAlpha(float alpha) {
  mc_highlightAlpha = alpha;
  if (NdxgTLSpriteCtrl* sprites = Sprites()) sprites->SetAlpha(highlightSprite, alpha);
}

void A_DanceParts::Update(bool isCursor, bool isEntered) {
  if (isCursor) {
    // The highlight is still marked hidden when the cursor arrives, so the pulse starts at sin 0 =
    // 0; 12 degrees a frame closes the circle in 30 frames.
    if (!mc_highlightShown) pulseAngle = 0;
    prvSetHighlightAlpha(std::sin(float(pulseAngle) * kDegToRad));
    pulseAngle = (pulseAngle + kPulseStep) % 360;
  }
  if (mode == MODE_FLASH) {
    prvFlashStep();
  } else if (mode == MODE_POP) {
    prvPopStep();
  } else {
    prvSetHighlightShown(isCursor);
    if (NdxgTLSpriteCtrl* sprites = Sprites()) sprites->SetVisible(iconSprite, isEntered);
  }
}

void A_DanceParts::prvFlashStep() {
  switch (phase) {
    case 0:
      if (--delay < 0) phase = 1;
      return;
    case 1: {
      const uint8_t* c = DanceFlashColours[counter];
      const float colour[4] = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f};
      mc_highlightAlpha = 1.0f;
      if (NdxgTLSpriteCtrl* sprites = Sprites()) sprites->SetColor(highlightSprite, colour);
      prvSetHighlightShown(true);
      phase = 2;
    }
      [[fallthrough]];
    case 2: {
      // Phase 1 falls through to here, so a colour starts at 1 - 0.05 = 0.95 and takes about 20
      // frames to fade. The fade reads mc_highlightAlpha back, which the cursor pulse would
      // overwrite; this works because the panel's cursor is past the last slot while it judges.
      float alpha = mc_highlightAlpha - kFadeStep;
      if (alpha < 0.0f) {
        // Moving on before the test keeps the black end entry from being shown and the index
        // within the table.
        ++counter;
        alpha = 0.0f;
        if (!IsEndMarker(DanceFlashColours[counter])) {
          delay = kFlashPause;
          phase = 0;
        } else {
          phase = 3;
        }
      }
      prvSetHighlightAlpha(alpha);
      return;
    }
    case 3:
      prvSetHighlightShown(false);
      mode = MODE_NONE;
      return;
    default:
      return;
  }
}

void A_DanceParts::prvPopStep() {
  NdxgTLSpriteCtrl* sprites = Sprites();
  // Update 30 sets alpha 0 and phase 1, update 31 sets phase 2, and the next one hides the ghost,
  // so a pop takes 32 updates.
  if (phase == 2) {
    if (sprites) sprites->SetVisible(ghostSprite, false);
    mode = MODE_NONE;
    return;
  }
  if (phase == 0 && sprites) sprites->SetVisible(ghostSprite, true);
  float scale = 5.0f;
  float alpha = 0.0f;
  if (++counter < kPopFrames) {
    const float t = float(counter) / float(kPopFrames);
    scale = Interpolate(1.0f, 2.0f, t, 1);
    alpha = Interpolate(0.5f, 0.0f, t, 0);
  } else {
    ++phase;
  }
  if (sprites) {
    sprites->SetScale(ghostSprite, scale, scale);
    sprites->SetAlpha(ghostSprite, alpha);
  }
}
