#pragma once
#include <cstdint>

// The game's scene ids. 1 is the framework's "no change requested" written into every change request.
enum SceneEnum : int32_t {
  SCENE_EXIT = 0,
  SCENE_NONE = 1,
  SCENE_INIT = 2,
  SCENE_TITLE = 3,
  SCENE_GALLERY = 4,
  SCENE_TUTORIAL = 5,
  SCENE_GAMESTART = 6,
  SCENE_STAGESELECT = 7,
  SCENE_STAGESELECT_BACK = 8,  // the stage select entered back from a stage
  SCENE_GAMEMAIN = 9,          // fresh entry into a stage
  SCENE_GAMEMAIN_RETRY = 10,   // retry of the same stage
  SCENE_TALKEVENT = 11,
  SCENE_GAMEOVER = 12,
  SCENE_ENDING = 13,
  SCENE_END = 14
};

// Resource groups besides the scene ids: the common assets loaded at start-up, and the in-stage scene's
// own banks.
enum { RESOURCE_GROUP_COMMON = 1, RESOURCE_GROUP_STAGE = 15 };
