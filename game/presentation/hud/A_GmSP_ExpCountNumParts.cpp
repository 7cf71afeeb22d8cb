#include "A_GmSP_ExpCountNumParts.h"

#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"
#include "HudDigits.h"
#include "ScreenSprite.h"

namespace {
const int32_t kSeparatorFrame = 10;
}  // namespace

bool A_GmSP_ExpCountNumParts::Create(int32_t group, const float pos[2], float depth) {
  Release();
  mc_x = pos[0];
  mc_y = pos[1];
  NdxgS1Type record;
  record.Reset(group);
  record.imageSet = FindImageSet("COMM_NUM_00");
  record.scaleX = 0.6f;
  record.scaleY = 0.8f;
  // Sampled by point: the font's strokes lie on the texels that land on whole screen pixels at this scale;
  // filtered linearly, a line one pixel tall at 0.8 keeps seven eighths of its light at best.
  record.renderState.filter = 2;
  record.sourceRect = RECT{0, 0, 16, 16};
  record.priority = depth;
  record.y = mc_y + 6.0f;
  for (int32_t i = 0; i < kCells; ++i) {
    record.x = mc_x + 121.0f - 5.0f * i;
    record.frame = i == kSeparatorCell ? kSeparatorFrame : 0;
    CreateScreenCell(&mc_cells[i], record);
  }
  return true;
}

void A_GmSP_ExpCountNumParts::SetValue(int32_t value, bool needed) {
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  if (!sprites) return;
  uint8_t digits[kMaxDecimalDigits];
  const int32_t length = DecimalDigits(ClampToCells(value, kNumberCells), digits);
  // The units cell and the direction of the tens; the cells past the number on its far side are hidden.
  const int32_t units = needed ? kNumberCells - length : kSeparatorCell + 1;
  for (int32_t k = 0; k < kNumberCells; ++k) {
    const int32_t cell = needed ? k : kSeparatorCell + 1 + k;
    const int32_t digit = cell - units;
    if (digit < 0 || digit >= length) {
      sprites->SetVisible(mc_cells[cell], false);
      continue;
    }
    sprites->SetFrame(mc_cells[cell], digits[digit]);
    sprites->SetVisible(mc_cells[cell], true);
  }
}

void A_GmSP_ExpCountNumParts::Release() {
  for (NTLSPRITEID& cell : mc_cells) DeleteScreenSprite(&cell);
}
