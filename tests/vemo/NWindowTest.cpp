// The window's activation flag as WM_ACTIVATE sets it, whatever the minimised flag in its high word says.
#include <gtest/gtest.h>
#include <windows.h>

#include "Windows/NWindow.h"

namespace {
// Keeps the arguments of the latest OnActivate call so that the test can compare them after each
// message.
class ActivationWindow : public NWindow {
 public:
  ActivationWindow() : NWindow(GetModuleHandleA(nullptr), "activation test", "QvActivationTest", true) {}
  void OnActivate(bool active, bool byClick) override {
    lastActive = active;
    lastByClick = byClick;
  }
  bool lastActive = false, lastByClick = false;
};
}  // namespace

TEST(NWindow, ActivationReadsTheStateNotTheMinimisedFlag) {
  struct Case {
    WORD state;
    BOOL minimised;
    bool active, byClick;
  };
  // Each activation state appears with the minimised flag clear and set, and the expected values
  // are the same for both.
  const Case cases[] = {
      {WA_INACTIVE, FALSE, false, false}, {WA_INACTIVE, TRUE, false, false}, {WA_ACTIVE, FALSE, true, false},
      {WA_ACTIVE, TRUE, true, false},     {WA_CLICKACTIVE, FALSE, true, true}, {WA_CLICKACTIVE, TRUE, true, true},
  };
  ActivationWindow window;
  ASSERT_TRUE(window.Create(SW_HIDE, 0, 0, 64, 64, BLACK_BRUSH));
  for (const Case& c : cases) {
    // SendMessageA returns only after the window has handled the message, so the results can be
    // read at once. The state is the low word: WA_CLICKACTIVE with TRUE gives 0x00010002, which a
    // comparison of the whole value with 2 would miss.
    SendMessageA(window.GetHwnd(), WM_ACTIVATE, MAKEWPARAM(c.state, c.minimised), 0);
    EXPECT_EQ(NWindow::IsActive(), c.active) << c.state << " minimised " << c.minimised;
    EXPECT_EQ(window.lastActive, c.active) << c.state << " minimised " << c.minimised;
    EXPECT_EQ(window.lastByClick, c.byClick) << c.state << " minimised " << c.minimised;
  }
  DestroyWindow(window.GetHwnd());
}
