#pragma once
#include "SceneEnum.h"

class NQV_FW_Fade;

// Picks the wipe pattern of the first transition.
void PickFadePattern();

// Sets up the fade for a change from scene `own` to `next` and writes next into *requestId. A quick
// change, a change to the scene itself and the retry from a fresh stage entry (9 -> 10) cover with the
// last pattern and uncover with another over 25 + 25 frames; every other change wipes the old scene away
// over the new one in 50 frames. No pattern is used by two transitions in a row.
void SetupSceneChange(SceneEnum* requestId, NQV_FW_Fade* fade, SceneEnum own, SceneEnum next, bool quick);
