// One-shot lists: objects that finish are dropped in the pass that sees them finish; owned ones are
// released and destroyed, not-owned ones only dropped; clearing a group destroys only what it owns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NQV_OneShootObjectCtrl.h"

namespace {
std::vector<std::string> Events;

class Shot : public OneShootObject {
 public:
  Shot(const char* name, int lifetime) : mc_name(name), mc_left(lifetime) {}
  ~Shot() override { Events.push_back(mc_name + " deleted"); }
  void Release() override { Events.push_back(mc_name + " released"); }
  void Move() override { Events.push_back(mc_name + " move"); }
  void Update() override {
    Events.push_back(mc_name + " update");
    --mc_left;
  }
  bool IsFinished() override { return mc_left <= 0; }

 private:
  std::string mc_name;
  int mc_left;
};
}  // namespace

TEST(NQV_OneShootObjectCtrl, PassesWalkOneGroupAndDropFinishedObjects) {
  Events.clear();
  NQV_OneShootObjectCtrl ctrl;
  ASSERT_TRUE(ctrl.Init());
  ctrl.Move(3);
  ctrl.Update(3);
  EXPECT_TRUE(Events.empty());  // a group without a list does nothing

  Shot keep("kept", 1);
  ctrl.Add(3, new Shot("a", 1), false);
  ctrl.Add(3, &keep, true);
  ctrl.Add(3, nullptr, false);
  ctrl.Add(3, new Shot("b", 2), false);
  ctrl.Add(4, new Shot("other", 1), false);
  ctrl.Move(3);
  EXPECT_EQ(Events, (std::vector<std::string>{"a move", "kept move", "b move"}));

  Events.clear();
  ctrl.Update(3);
  EXPECT_EQ(Events, (std::vector<std::string>{"a update", "a released", "a deleted", "kept update", "b update"}));
  ASSERT_NE(ctrl.Find(3), nullptr);
  EXPECT_EQ(ctrl.Find(3)->size(), 1u);

  Events.clear();
  ctrl.ClearGroup(4);
  EXPECT_EQ(Events, (std::vector<std::string>{"other released", "other deleted"}));
  EXPECT_EQ(ctrl.Find(4), nullptr);

  Events.clear();
  ctrl.Add(5, &keep, true);
  ctrl.Clear();
  EXPECT_EQ(Events, (std::vector<std::string>{"b released", "b deleted"}));
  EXPECT_EQ(ctrl.Find(3), nullptr);
  EXPECT_EQ(ctrl.Find(5), nullptr);
}
