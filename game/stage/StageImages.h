#pragma once
// The stage's images outside the scene's banks: the friends of the stage, the event images of a special
// stage, a boss's images (all three kept in the stage's common group across retries) and the stage's
// three chip and background textures. Each step answers false when a loader fails.
#include <cstdint>

#include "StagePlayState.h"

// The friends of the stage (item list 3, at most three) into the play state, with their body animation,
// body image and face image from "frd.nbn".
bool LoadFriendImages(StagePlayState* state, const StageRecord& stage, int32_t group);
// Removes the friends' images and empties the play state's friend entries.
void ReleaseFriendImages(StagePlayState* state);

// The event images of a special slot ("evg.nbn") and the images of a boss ("stgboss.nbn", where each
// boss's entries follow those of the bosses before it). An index without image records (any slot but the
// first, a boss index outside 0-4) or below 0 loads nothing and answers true.
bool LoadEventImages(int32_t group, int32_t specialSlot);
bool LoadBossImages(int32_t group, int32_t bossIndex);
// Removes what LoadEventImages (event) or LoadBossImages loaded for index.
void RemoveStageImages(bool event, int32_t index);

// The stage's back chips, front chips and background from "stgi0.nbn" by the stage's image numbers.
bool LoadStageTextures(int32_t group, const StageRecord& stage);
void RemoveStageTextures();

// The clock a fresh stage draws its seed from: milliseconds since Windows started, unless SetStageClock put
// another in its place (null puts Windows' back), as a test does to play one known random sequence.
uint32_t StageTimeNow();
void SetStageClock(StageClock clock);
