#pragma once
#include "SC_PictureScene.h"

// Shows one still picture until the player confirms, then goes back to the stage select as after a stage.
class SC_TalkEvent : public SC_PictureScene {
 public:
  SC_TalkEvent();
  bool Move(ChangeParam* request, int now) override;
};
