#pragma once
#include "WPGM006_SceneBase.h"

// The last scene: asks the framework to end the game.
class SC_End : public WPGM006_SceneBase {
 public:
  SC_End() : WPGM006_SceneBase(SCENE_END) {}
  bool Init(uint32_t) override {
    Release();
    return true;
  }
  void Release() override {}
  bool Move(ChangeParam* request, int) override {
    RequestSceneChange(request, SCENE_EXIT, false);
    return true;
  }
};
