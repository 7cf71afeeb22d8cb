#pragma once
#include "WPGM006_SceneBase.h"

// The first scene: prepares the game-wide record for a run and goes to the title.
class SC_Init : public WPGM006_SceneBase {
 public:
  SC_Init() : WPGM006_SceneBase(SCENE_INIT) {}
  bool Init(uint32_t arg) override;
  void Release() override {}
  bool Move(ChangeParam* request, int now) override;
};
