#pragma once
// The friends to rescue on a normal stage: shaded faces that the friends' icons pop over once rescued.
#include "A_GmS_CollectionPanel.h"

struct StageFriend;

class A_GmS_HelpFriend : public A_GmS_CollectionPanel {
 public:
  // The leading entries with a friend number (at most kStageFriendSlots) around x; no friend gives an empty
  // panel. False, with nothing left, when a friend's face image is missing or memory runs out.
  bool Create(int32_t group, float x, const StageFriend* friends, float depth);
  // Pops each friend whose entry is marked rescued.
  void Update(const StageFriend* friends);
};
