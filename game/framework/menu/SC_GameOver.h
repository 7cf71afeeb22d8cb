#pragma once
#include "SC_JinglePicture.h"

// Shows the game-over picture while the game-over jingle plays (enter cuts it short), then goes back to
// the title.
class SC_GameOver : public SC_JinglePicture {
 public:
  SC_GameOver();
  bool Move(ChangeParam* request, int now) override;
};
