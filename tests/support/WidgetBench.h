#pragma once
// Widgets, panels and captions on a real device with the sample banks: the game runs with a simple first
// scene (never stepped, so nothing asks for another scene), the stage select's bank is loaded into the
// widgets' group, and a test steps its widgets itself, frame by frame, reading sprite state back or
// drawing the group over a known colour.
#include <cstdint>

#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"
#include "DirectX/Input/NdxiButtons.h"
#include "SceneBench.h"

class GraphicsBench;
class NdxgTLSpriteCtrl;

class WidgetBench : public SceneBench {
 public:
  static constexpr int32_t kGroup = SCENE_STAGESELECT;

  // Sprite state by id, for free helpers of the tests as well.
  static NdxgTLSpriteCtrl* Sprites();
  static float ScaleX(int32_t id);
  static float ScaleY(int32_t id);
  static float Alpha(int32_t id);
  static bool Visible(int32_t id);
  static int32_t FrameOf(int32_t id);
  static float X(int32_t id);
  static float Y(int32_t id);
  static int32_t LiveSprites();

 protected:
  void SetUp() override;

  // Ends a widget frame: the sound log's frame moves on and pushed keys are released.
  void Step();
  // The key is pushed (held, pushed, repeat) until the next Step.
  void Press(int key) { PushKey(key); }
  NdxiVirtualButtonType* const* Keys() const { return BenchKeys(); }

  // Draws the widgets' group over clear (0xRRGGBB) and reads the picture into pixels.
  static bool Snapshot(uint32_t clear, GraphicsBench& pixels);
};
