/*
 * Sets up a started game for widget tests and gives them the sprite controller's state and pixels.
 * SetUp starts the game, hands input to the bench's keys and loads the bank into the group that
 * Snapshot draws. A test then updates its widgets itself and calls Step after each update.
 */
#include "WidgetBench.h"

#include <iterator>

#include "AssetTables.h"
#include "DirectX/Graphics/NdxGraphics.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GraphicsBench.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "NQV_FW_SceneServices.h"

void WidgetBench::SetUp() {
  SceneBench::SetUp();
  ASSERT_TRUE(Start(SCENE_GAMEOVER));
  UseBenchKeys();
  ASSERT_TRUE(LoadGameDataBank(kGroup, "stgsel.nbn", kStageSelectTable, int32_t(std::size(kStageSelectTable)),
                               "stage select"));
}

void WidgetBench::Step() {
  // The number is raised before it is passed on, so sounds asked for from here on belong to the
  // new frame. Keys clear last, so widgets must have read them before Step.
  SetGameSoundLogFrame(++frame);
  EndKeyFrame();
}

NdxgTLSpriteCtrl* WidgetBench::Sprites() { return DirectXPac->GetTLSpriteCtrl(); }

float WidgetBench::ScaleX(int32_t id) {
  // Preset to -1, so a read that writes nothing does not look like a real scale.
  float s[2] = {-1, -1};
  Sprites()->GetScaleVec(s, id);
  return s[0];
}

float WidgetBench::ScaleY(int32_t id) {
  float s[2] = {-1, -1};
  Sprites()->GetScaleVec(s, id);
  return s[1];
}

float WidgetBench::Alpha(int32_t id) {
  float a = -1;
  Sprites()->GetAlpha(&a, id);
  return a;
}

bool WidgetBench::Visible(int32_t id) { return Sprites()->IsVisible(id); }

int32_t WidgetBench::FrameOf(int32_t id) {
  int32_t f = -1;
  Sprites()->GetFrame(&f, id);
  return f;
}

float WidgetBench::X(int32_t id) {
  float p[2] = {-1, -1};
  Sprites()->GetPositionVec(p, id);
  return p[0];
}

float WidgetBench::Y(int32_t id) {
  float p[2] = {-1, -1};
  Sprites()->GetPositionVec(p, id);
  return p[1];
}

int32_t WidgetBench::LiveSprites() { return Sprites()->GetTakenCount(); }

bool WidgetBench::Snapshot(uint32_t clear, GraphicsBench& pixels) {
  NdxGraphics* graphics = DirectXPac->GetGraphics();
  // Each colour byte is scaled to 0..1: 0xFF8000 gives 1, 128 / 255 (about 0.502) and 0. A nonzero
  // result counts as no scene opened, so nothing is drawn or ended.
  if (graphics->BeginScene(true, ((clear >> 16) & 255) / 255.0f, ((clear >> 8) & 255) / 255.0f,
                           (clear & 255) / 255.0f, 1.0f) != 0) {
    return false;
  }
  Sprites()->BeginDraw();
  Sprites()->RenderGroup(kGroup);
  Sprites()->EndDraw();
  graphics->EndScene();
  return pixels.ReadBack(graphics->GetDevice());
}
