/*
 * Shows a whole number as a row of sprites, one per digit, in the font that a row of kNumFontTable
 * describes. Create lays out the cells from the units leftwards and hands over to SetNumber, which
 * from then on changes frames and visibility, and also positions when the row is centred. Both go
 * through mc_fontRow, so a row outside the table leaves no cells and makes SetNumber return
 * without effect.
 */
#include "A_GmSP_CountNumPatrs.h"

#include <iterator>

#include "AssetTables.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"
#include "HudDigits.h"
#include "ScreenSprite.h"

namespace {
bool IsFontRow(int32_t row) { return row >= 0 && row < static_cast<int32_t>(std::size(kNumFontTable)); }
}  // namespace

bool A_GmSP_CountNumPatrs::Create(int32_t group, const float offset[2], float depth, int32_t fontRow,
                                  bool showZero, bool centred) {
  Release();
  mc_offset[0] = offset[0];
  mc_offset[1] = offset[1];
  mc_fontRow = fontRow;
  mc_showZero = showZero ? 1 : 0;
  mc_centred = centred ? 1 : 0;
  if (!IsFontRow(fontRow)) return false;
  const NumFontDesc& font = kNumFontTable[fontRow];
  NdxgS1Type record;
  record.Reset(group);
  record.imageSet = FindImageSet(font.name.c_str());
  record.scaleX = font.scaleX;
  record.scaleY = font.scaleY;
  const float color[4] = {font.r, font.g, font.b, font.a};
  for (int i = 0; i < 4; ++i) record.color[i] = color[i];
  record.sourceRect = RECT{0, 0, font.glyphWidth, font.glyphHeight};
  record.priority = depth;
  for (int32_t k = 0; k < font.digitCount; ++k) {
    // Cell 0 holds the units and each further cell stands one advance to the left: with an advance
    // of 12, cell 2 lies 24 left of the units.
    record.x = offset[0] + font.x - static_cast<float>(font.advance * k);
    record.y = offset[1] + font.y;
    NTLSPRITEID id;
    CreateScreenCell(&id, record);
    mc_digitSprites.push_back(id);
  }
  SetNumber(0);
  return true;
}

void A_GmSP_CountNumPatrs::SetNumber(int32_t value) {
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  if (!sprites || !IsFontRow(mc_fontRow)) return;
  const NumFontDesc& font = kNumFontTable[mc_fontRow];
  if (value <= 0 && !mc_showZero) {
    for (NTLSPRITEID id : mc_digitSprites) sprites->SetVisible(id, false);
    return;
  }
  uint8_t digits[kMaxDecimalDigits];
  const int32_t length = DecimalDigits(value, digits);
  const int32_t shift = CentreShift(font.digitCount, length, font.advance);
  for (size_t k = 0; k < mc_digitSprites.size(); ++k) {
    const NTLSPRITEID id = mc_digitSprites[k];
    // Cells beyond the number's digits are hidden, which drops leading zeros: 42 in a four-digit
    // font shows cells 0 and 1 and hides 2 and 3.
    if (static_cast<int32_t>(k) >= length) {
      sprites->SetVisible(id, false);
      continue;
    }
    sprites->SetFrame(id, digits[k]);
    sprites->SetVisible(id, true);
    // The shift depends on the number's length, so a centred row is placed anew each time;
    // otherwise the cells keep the places Create gave them.
    if (mc_centred) {
      sprites->SetPosition(id, mc_offset[0] + font.x - static_cast<float>(font.advance * static_cast<int32_t>(k) + shift),
                           mc_offset[1] + font.y);
    }
  }
}

void A_GmSP_CountNumPatrs::Release() {
  for (NTLSPRITEID& id : mc_digitSprites) DeleteScreenSprite(&id);
  mc_digitSprites.clear();
}
