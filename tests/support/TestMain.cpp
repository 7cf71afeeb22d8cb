// The main of every Windows test program: GoogleTest's own, except that a fatal failure ends the test at
// once, inside a helper function too. A scene, device or bank that did not start stops the test where it
// was found, instead of letting the test run on into a crash.
#include <gtest/gtest.h>

#include <thread>

namespace {
class StopOnFatalFailure : public ::testing::EmptyTestEventListener {
 public:
  StopOnFatalFailure() : mc_main(std::this_thread::get_id()) {}
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    // Only the test's own thread can be unwound to the test.
    if (result.fatally_failed() && std::this_thread::get_id() == mc_main) throw ::testing::AssertionException(result);
  }

 private:
  const std::thread::id mc_main;
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Last, so that every other listener has seen the failure before it is thrown.
  ::testing::UnitTest::GetInstance()->listeners().Append(new StopOnFatalFailure);
  return RUN_ALL_TESTS();
}
