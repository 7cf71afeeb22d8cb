/*
 * Controls one icon sprite that is either visible from the start or hidden until it pops. Create
 * chooses between the two, ShowPop starts the pop, and FrameMove has to be called once a frame to
 * advance it. The pop clears mc_waiting only at its end, so an owner can read that field to learn
 * that the icon has settled.
 */
#include "A_GmSP_ItemParts.h"

#include "Base/NEasing.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"
#include "ScreenSprite.h"

namespace {
const int32_t kGrowFrames = 10;
const int32_t kSettleFrames = 5;
const float kOvershoot = 1.5f;
const float kFrontStep = 0.5f;
}  // namespace

bool A_GmSP_ItemParts::Create(int32_t group, const float pos[2], int32_t w, int32_t h, float depth,
                              const char* imageSet, int32_t cell, bool waiting) {
  Release();
  mc_depth = depth;
  mc_waiting = waiting ? 1 : 0;
  mc_phase = mc_counter = 0;
  mc_mode = MODE_STILL;
  NdxgS1Type record;
  record.Reset(group);
  record.imageSet = FindImageSet(imageSet);
  record.x = pos[0];
  record.y = pos[1];
  // Half the size as origin puts the icon's middle on pos; 32 by 32 gives 16, 16.
  record.originX = static_cast<float>(w / 2);
  record.originY = static_cast<float>(h / 2);
  record.priority = depth;
  record.frame = cell;
  record.visible = waiting ? 0 : 1;
  CreateScreenCell(&mc_sprite, record);
  return true;
}

void A_GmSP_ItemParts::ShowPop() {
  // mc_waiting stays set while the pop runs, so the mode test is what keeps a second call from
  // starting it over.
  if (mc_mode != MODE_STILL || !mc_waiting) return;
  if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl()) {
    sprites->SetPriority(mc_sprite, mc_depth - kFrontStep);
    sprites->SetScale(mc_sprite, 0.0f, 0.0f);
    sprites->SetAngle(mc_sprite, 0.0f);
    sprites->SetVisible(mc_sprite, true);
  }
  mc_mode = MODE_POPPING;
  mc_phase = mc_counter = 0;
}

void A_GmSP_ItemParts::FrameMove() {
  if (mc_mode == MODE_POPPING) prvPopStep();
}

void A_GmSP_ItemParts::prvPopStep() {
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  float scale = 1.0f;
  if (mc_phase == 0) {
    // The counter is raised before use: the first call works with 1/10, and the tenth ends the
    // growth.
    scale = Interpolate(0.0f, kOvershoot, ++mc_counter / static_cast<float>(kGrowFrames), 1);
    if (mc_counter >= kGrowFrames) {
      // Set outright, so that the settling starts from exactly this scale.
      scale = kOvershoot;
      mc_counter = 0;
      mc_phase = 1;
    }
  } else {
    scale = Interpolate(kOvershoot, 1.0f, ++mc_counter / static_cast<float>(kSettleFrames), 5);
    if (mc_counter >= kSettleFrames) {
      if (sprites) sprites->SetPriority(mc_sprite, mc_depth);
      mc_phase = 2;
      mc_counter = 0;
      mc_mode = MODE_STILL;
      // From here on ShowPop does nothing until Create is called again with waiting.
      mc_waiting = 0;
      scale = 1.0f;
    }
  }
  if (sprites) sprites->SetScale(mc_sprite, scale, scale);
}

void A_GmSP_ItemParts::SetCell(int32_t cell) {
  if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl()) sprites->SetFrame(mc_sprite, cell);
}

void A_GmSP_ItemParts::Release() { DeleteScreenSprite(&mc_sprite); }
