#pragma once
// The treasures that wait inside capsules: an HP recovery, a picture, a dance mark and a rescued friend.
// They lie hidden in their closed capsule (group 16, between the capsule's back and front), become
// takeable when it opens, and move in front of the map when its opening animation ends. They never expire.
#include <cstdint>

#include "A_ItemBase.h"

class A_Item_TreBase : public A_ItemBase {
 public:
  bool IsTakeable() override { return mc_state == ITEM_LYING && mc_visible != 0; }
  // A treasure waits in its capsule however long the stage runs.
  bool Expires() override { return false; }
  // The item depth captured by Init.
  virtual float GetDepth() const { return mc_depth; }
  // Out of the capsule: world sprite group 18 at the treasure's own depth.
  virtual void Appear();

 protected:
  explicit A_Item_TreBase(int32_t kind) : A_ItemBase(kind, ITEM_LYING) {}
  // The icon sprite of the kind at pos, hidden, in group 16 at depth.
  void prvCreateTreasureIcon(const float pos[2], float depth);

  float mc_depth = 0.0f;
};

struct TreHpRecoverParam {
  float depth;
};

// kind 12, 13 or 14.
class A_Item_TreHpRecover : public A_Item_TreBase {
 public:
  explicit A_Item_TreHpRecover(int32_t kind) : A_Item_TreBase(kind) {}
  // param: a TreHpRecoverParam; false without one.
  bool Init(const float pos[2], const void* param) override;
};

struct TrePictureParam {
  float depth;
};

class A_Item_TrePicture : public A_Item_TreBase {
 public:
  A_Item_TrePicture() : A_Item_TreBase(ITEM_PICTURE) {}
  // param: a TrePictureParam; false without one.
  bool Init(const float pos[2], const void* param) override;
};

struct TreDanceParam {
  float depth;
  int32_t danceIndex;  // which of the stage's six marks
};

// kind 8 + the mark's direction.
class A_Item_TreDance : public A_Item_TreBase {
 public:
  explicit A_Item_TreDance(int32_t kind) : A_Item_TreBase(kind) {}
  // param: a TreDanceParam; false without one.
  bool Init(const float pos[2], const void* param) override;
  int32_t GetDanceIndex() const { return mc_danceIndex; }

 private:
  int32_t mc_danceIndex = -1;
};

struct TreFriendParam {
  int32_t friendNumber;
  float depth;
};

// The friend's own body animation, standing 32 pixels below pos; it stays in its capsule's layer, does not
// bob, and once taken fades out in 20 frames without rising.
class A_Item_TreFriend : public A_Item_TreBase {
 public:
  A_Item_TreFriend() : A_Item_TreBase(ITEM_FRIEND) {}
  // param: a TreFriendParam; false without one.
  bool Init(const float pos[2], const void* param) override;
  bool TakenMove() override;
  bool Bobs() override { return false; }
  void Appear() override {}
  int32_t GetFriendNumber() const { return mc_friendNumber; }
  float GetAlpha() const { return mc_alpha; }

 private:
  int32_t mc_friendNumber = 0;
  // Kept here and written to the sprite, so the fade ends without a sprite as well.
  float mc_alpha = 1.0f;
};
