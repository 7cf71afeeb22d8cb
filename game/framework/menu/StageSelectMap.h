#pragma once
// The stage select's arithmetic: the menu record of every map position and the camera's flight between
// the two map pictures. Windows-free.
#include <cstdint>

#include "CommParam.h"

enum {
  kStageSelectWorlds = 5,
  kStagesPerWorld = 9,
  kStageSelectCameraFrames = 18  // the camera counter runs 0 (first map) to 18 (second map)
};

// The menu record of each of the 45 map positions, ranked against reachedPosition (the first map
// position not cleared): a cleared normal stage ranks 1 to 3, a cleared boss stage 3, an uncleared stage
// 0 to 2. Boss records carry their rank only.
void BuildStageMenuRecords(StageMenuRecord out[45], const CommParamType& record, int32_t reachedPosition);

// The point the camera looks at for a counter of 0..18 (values outside are clamped): the first map's view
// at 0, a bend point at 9 and the second map's view at 18.
void GetStageSelectCameraPoint(float out[2], int32_t counter);
