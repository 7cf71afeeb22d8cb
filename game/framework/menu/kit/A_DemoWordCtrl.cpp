/*
 * Makes the caption sprite and turns it by scaling its height with a cosine, driven by a counter
 * that each phase restarts. FrameMove advances one step per call and keeps counting even while
 * there is no sprite controller.
 */
#include "A_DemoWordCtrl.h"

#include <cmath>

#include "Base/NEasing.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"
#include "ScreenSprite.h"

namespace {
const int32_t kStillFrames = 160;  // counted past, so the caption stands for 161 calls
const int32_t kFlipFrames = 30;
const float kFlipDegrees = 720.0f;
const float kRadiansPerDegree = 3.14159265358979f / 180.0f;
}  // namespace

A_DemoWordCtrl::~A_DemoWordCtrl() { DeleteScreenSprite(&mc_sprite); }

bool A_DemoWordCtrl::Create(int32_t group, const char* imageName) {
  // Calling Create again drops the old sprite and restarts the cycle with a full still period.
  DeleteScreenSprite(&mc_sprite);
  mc_state = STATE_STILL;
  mc_counter = 0;
  NdxgS2Type record;
  record.Reset(group);
  record.x = 320.0f;
  record.y = 82.0f;
  record.originX = 128.0f;
  record.originY = 18.0f;
  record.sourceRect = RECT{0, 0, 256, 32};
  record.color[3] = 128 / 255.0f;
  record.priority = -1000.0f;
  return CreateScreenTexture(&mc_sprite, record, imageName);
}

void A_DemoWordCtrl::FrameMove() {
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  if (mc_state == STATE_STILL) {
    if (++mc_counter > kStillFrames) {
      mc_state = STATE_FLIP;
      mc_counter = 0;
    }
    return;
  }
  if (++mc_counter < kFlipFrames) {
    const float degrees = Interpolate(0.0f, kFlipDegrees, mc_counter / static_cast<float>(kFlipFrames), 0);
    // A negative cosine mirrors the caption, so it appears upside down for part of each turn.
    if (sprites) sprites->SetScale(mc_sprite, 1.0f, std::cos(degrees * kRadiansPerDegree));
    return;
  }
  if (sprites) sprites->SetScale(mc_sprite, 1.0f, 1.0f);
  mc_state = STATE_STILL;
  mc_counter = 0;
}
