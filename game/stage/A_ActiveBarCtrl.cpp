/*
 * Drives a gauge made of two screen sprites that are always shown and hidden together. Init
 * creates them hidden and leaves the bar disabled; SetValue enables it, and from then on Update
 * compares the value each frame, restarts a countdown when it changes and hides the pair when the
 * countdown runs out. Hide disables the bar again until the next SetValue.
 */
#include "A_ActiveBarCtrl.h"

#include "DirectX/Graphics/NdxgSprite.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameCommon.h"
#include "GameServices.h"
#include "ScreenSprite.h"

namespace {
// Where the bar's left end stands from the owner's foot point.
const float kBarLeft = -16.0f;
const float kBarBelow = 22.0f;
}  // namespace

bool A_ActiveBarCtrl::Init(int32_t screenGroup, float yOffset, float depth, int32_t colourRow) {
  Release();
  mc_yOffset = yOffset;
  mc_colourRow = colourRow;
  mc_enabled = 0;
  mc_lastValue = -1;
  mc_forceShow = 0;
  NdxgS1Type record;
  record.Reset(screenGroup);
  record.imageSet = FindImageSet("GM_ACTIVEBAR");
  if (record.imageSet == nullptr) return false;
  record.sourceRect = RECT{0, 0, 32, 8};
  record.renderState.filter = 1;
  record.color[0] = record.color[1] = record.color[2] = 0.0f;
  record.color[3] = 1.0f;
  record.visible = 0;
  record.priority = depth;
  CreateScreenCell(&mc_backSprite, record);
  record.priority = depth - 0.5f;
  CreateScreenCell(&mc_barSprite, record);
  return true;
}

void A_ActiveBarCtrl::Release() {
  DeleteScreenSprite(&mc_backSprite);
  DeleteScreenSprite(&mc_barSprite);
}

// Storing the value as the last one seen keeps the next Update from taking it for a change and
// popping the bar up.
void A_ActiveBarCtrl::SetValue(int32_t value) {
  mc_lastValue = value;
  mc_enabled = 1;
  mc_showFrames = 0;
  mc_forceShow = 0;
}

void A_ActiveBarCtrl::Hide() {
  mc_lastValue = -1;
  mc_enabled = 0;
  mc_showFrames = 0;
  mc_forceShow = 0;
  prvSetVisible(false);
}

void A_ActiveBarCtrl::prvSetVisible(bool visible) {
  if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl()) {
    sprites->SetVisible(mc_backSprite, visible);
    sprites->SetVisible(mc_barSprite, visible);
  }
}

void A_ActiveBarCtrl::Update(const float pos[2], int32_t value, int32_t max) {
  if (!mc_enabled) return;
  if (mc_forceShow || value != mc_lastValue) {
    mc_forceShow = 0;
    mc_showFrames = kShowFrames;
    mc_lastValue = value;
  }
  // A value of 0 or less ends the countdown at once, so an emptied bar vanishes instead of
  // lingering.
  if (value < 1) mc_showFrames = 0;
  // The frame of the change already counts: 120 drops to 119 and the bar shows. It stays up for
  // 119 updates and is hidden by the 120th.
  mc_showFrames -= 1;
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  if (mc_showFrames < 1) {
    mc_showFrames = 0;
    if (sprites->IsVisible(mc_backSprite)) prvSetVisible(false);
    return;
  }
  // The value is at least 1 here, so dividing only when value < max also keeps a zero max out of
  // the division. 30 of 120 gives 0.25; a value above max is drawn as a full bar.
  const float ratio = value < max ? float(value) / float(max) : 1.0f;
  const float x = pos[0] + kBarLeft, y = pos[1] + kBarBelow + mc_yOffset;
  sprites->SetPosition(mc_backSprite, x, y);
  sprites->SetPosition(mc_barSprite, x, y);
  sprites->SetScale(mc_barSprite, ratio, 1.0f);
  float colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  GetGaugeColor(colour, mc_colourRow);
  sprites->SetColor(mc_barSprite, colour);
  // The plate's visibility stands for both sprites, so the switch is made only when the state
  // really changes.
  if (!sprites->IsVisible(mc_backSprite)) prvSetVisible(true);
}
