#include <gtest/gtest.h>

#include <atomic>

#include "NThread/NThreadCtrl.h"

namespace {

// Counts its runs and its end; asks to run again until a stop is requested.
class CountingWork : public NThreadFuncBase {
 public:
  bool Run() override {
    ++runs;
    Sleep(1);
    return true;
  }
  void End() override { ++ends; }
  std::atomic<int> runs{0};
  std::atomic<int> ends{0};
};

}  // namespace

TEST(NThreadCtrl, ReleaseStopsARunningThreadBetweenTwoRunsAndEndsItOnce) {
  CountingWork work;
  NThreadCtrl thread;
  ASSERT_TRUE(thread.Initialize(&work, false));
  while (work.runs < 3) Sleep(1);
  thread.Release();
  EXPECT_EQ(work.ends.load(), 1);
}

TEST(NThreadCtrl, ReleaseEndsAThreadMadeSuspendedBeforeItRuns) {
  CountingWork work;
  NThreadCtrl thread;
  ASSERT_TRUE(thread.Initialize(&work, true));
  Sleep(50);
  EXPECT_EQ(work.runs.load(), 0);
  // It must be let run to see the stop request, or the release would wait for ever.
  thread.Release();
  EXPECT_EQ(work.runs.load(), 0);
  EXPECT_EQ(work.ends.load(), 1);
}
