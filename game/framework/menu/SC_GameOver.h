#pragma once
#include "SC_PictureScene.h"

// Shows the game-over picture while the game-over jingle plays (enter cuts it short), then goes back to
// the title.
class SC_GameOver : public SC_PictureScene {
 public:
  SC_GameOver();
  bool Move(ChangeParam* request, int now) override;
};
