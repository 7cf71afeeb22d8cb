#pragma once
// What the scene base and the framework do with the module-wide devices for one resource group; kept out
// of the class templates so that they stay free of the device headers.
#include <cstdint>

void SceneUpdateAnimations(int32_t group);
void SceneMoveOneShotObjects(int32_t group);
void SceneUpdateOneShotObjects(int32_t group);
// Selects the named camera state (null: the default view), then draws the group's world sprites and then
// its screen sprites.
void SceneRender(int32_t group, const char* cameraName);
// Frees everything tagged with the group: sprites, image sets, animation banks, one-shot objects, camera
// states.
void ReleaseSceneGroup(int32_t group);
// With a sound-effect device: stops every loaded sound and every instance and releases the instances.
void StopSceneSounds();
void SetListenerPosition(float x, float y, float z);
// Deletes every sprite of both sprite controllers.
void ResetSceneSprites();
