#pragma once
#include "SC_PictureScene.h"

// Shows the game-start picture while the start jingle plays out, then goes to the stage select.
class SC_GameStart : public SC_PictureScene {
 public:
  SC_GameStart();
  bool Init(uint32_t arg) override;
  bool Move(ChangeParam* request, int now) override;
};
