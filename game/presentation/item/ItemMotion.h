#pragma once
// How an item moves and blinks, by the frame counter of its state. Windows-free.
#include <cstdint>

enum ItemState : int32_t { ITEM_APPEARING = 0, ITEM_LYING = 1, ITEM_TAKEN = 2 };

enum {
  kItemAppearFrames = 10,
  kItemTakenFrames = 121  // a taken item leaves its controller after this many frames
};

// Appearing frame 1..9: the scale growing from 0 to 1 and the angle (degrees) turning from 360 to 0.
void GetItemAppearPose(int32_t frame, float* scale, float* angleDeg);
// The lying item's bob below its resting y.
float GetItemBobOffset(int32_t frame);

// What the lying frame (the count before this frame's step) does to a drop that nobody takes.
enum ItemExpiryStep : int32_t { ITEM_EXPIRY_REMOVE, ITEM_EXPIRY_HIDE, ITEM_EXPIRY_SHOW, ITEM_EXPIRY_KEEP };
ItemExpiryStep GetItemExpiryStep(int32_t frame);

// Taken frame 1, 2, ...: the rise above the resting y (up to -48 in 10 frames) and the x scale of the turn.
float GetItemTakenRise(int32_t frame);
float GetItemTakenScaleX(int32_t frame);
