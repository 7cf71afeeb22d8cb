#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "DirectX/Input/NdxiButtons.h"

namespace {

class FakeKeys : public NdxiKeySource {
 public:
  bool IsKeyDown(uint8_t key) const override { return down.count(key) != 0; }
  std::set<uint8_t> down;
};

struct Flags {
  int held, pushed, repeat;
  bool operator==(const Flags& o) const { return held == o.held && pushed == o.pushed && repeat == o.repeat; }
};
std::ostream& operator<<(std::ostream& os, const Flags& f) {
  return os << "{" << f.held << "," << f.pushed << "," << f.repeat << "}";
}
Flags Read(const NdxiVirtualButtonType* b) { return {b->held, b->pushed, b->repeat}; }

constexpr uint32_t PadButton(uint32_t pad, uint32_t button) { return (pad << 28) | (button << 16); }
constexpr uint32_t PadDirection(uint32_t pad, uint32_t direction) { return (pad << 28) | (direction << 24); }

class ButtonsTest : public ::testing::Test {
 protected:
  ButtonsTest() : buttons(16, 2) { input.keys = &keys; }
  Flags Step() {
    buttons.Update(input);
    return Read(buttons.GetButtonState(0));
  }
  NdxiButtonCtrl buttons;
  FakeKeys keys;
  NdxiFrameInput input;
};

// The frames of a hold, counted from 1, on which the button was pushed and on which it repeated.
struct Hold {
  std::vector<int> pushed, repeat;
};

TEST_F(ButtonsTest, HeldButtonRepeatsAfterTheDelayThenEveryIntervalPlusOne) {
  ASSERT_TRUE(buttons.AddBinding(0, 'Z'));
  const auto hold = [&](int frames) {
    keys.down = {'Z'};
    Hold h;
    for (int frame = 1; frame <= frames; ++frame) {
      const Flags f = Step();
      EXPECT_EQ(f.held, 1) << frame;
      if (f.pushed) h.pushed.push_back(frame);
      if (f.repeat) h.repeat.push_back(frame);
    }
    return h;
  };
  const auto release = [&] {
    keys.down.clear();
    EXPECT_EQ(Step(), (Flags{0, 0, 0}));  // released for one frame: nothing is set
  };
  Hold h = hold(25);
  EXPECT_EQ(h.pushed, (std::vector<int>{1}));
  EXPECT_EQ(h.repeat, (std::vector<int>{1, 17, 20, 23}));
  // Released and pressed again, the button starts over: after that long hold, and after a fresh press held 3
  // frames, shorter than the delay. 25 frames happen to leave the count at the delay, so only the short hold
  // shows a count kept across the release.
  for (const int holdBefore : {0, 3}) {
    SCOPED_TRACE(holdBefore);
    release();
    h = hold(holdBefore);
    if (holdBefore > 0) {
      EXPECT_EQ(h.pushed, (std::vector<int>{1}));
      EXPECT_EQ(h.repeat, (std::vector<int>{1}));
      release();
    }
    h = hold(20);
    EXPECT_EQ(h.pushed, (std::vector<int>{1}));
    EXPECT_EQ(h.repeat, (std::vector<int>{1, 17, 20}));
  }
}

TEST_F(ButtonsTest, EitherOfTwoKeysHoldsTheButtonWithoutANewPush) {
  ASSERT_TRUE(buttons.AddBinding(0, 0x0D));
  ASSERT_TRUE(buttons.AddBinding(0, ' '));
  keys.down = {0x0D};
  EXPECT_EQ(Step(), (Flags{1, 1, 1}));
  keys.down = {0x0D, ' '};
  EXPECT_EQ(Step(), (Flags{1, 0, 0}));
  keys.down = {' '};
  EXPECT_EQ(Step(), (Flags{1, 0, 0}));
  keys.down.clear();
  EXPECT_EQ(Step(), (Flags{0, 0, 0}));
}

TEST_F(ButtonsTest, ClearingWhileHeldMakesTheNextUpdateANewPress) {
  ASSERT_TRUE(buttons.AddBinding(0, 'A'));
  keys.down = {'A'};
  Step();
  Step();
  buttons.ClearStates();
  EXPECT_EQ(Read(buttons.GetButtonState(0)), (Flags{0, 0, 0}));
  EXPECT_EQ(Step(), (Flags{1, 1, 1}));
}

TEST_F(ButtonsTest, ButtonsWithoutBindingsDoNotExist) {
  EXPECT_EQ(buttons.GetButtonState(0), nullptr);
  ASSERT_TRUE(buttons.AddBinding(5, 'A'));
  EXPECT_EQ(buttons.GetButtonState(0), nullptr);
  NdxiVirtualButtonType* record = buttons.GetButtonState(5);
  ASSERT_NE(record, nullptr);
  // The record stays where it is while more bindings and buttons are added.
  ASSERT_TRUE(buttons.AddBinding(5, 'B'));
  for (int id = 6; id < 40; ++id) ASSERT_TRUE(buttons.AddBinding(id, 'C'));
  EXPECT_EQ(buttons.GetButtonState(5), record);
  buttons.Release();
  EXPECT_EQ(buttons.GetButtonState(5), nullptr);
}

TEST(NdxiBindings, DuplicateInputsOnOneIdAreRefused) {
  struct Case {
    uint32_t first, second;
    bool secondAdded;
  };
  const Case cases[] = {
      {13, 13, false},                                          // the same key
      {13, 14, true},                                           // another key
      {0x0200, 0x0200, false},                                  // the same mouse button
      {0x0200, 0x0100, true},                                   // another mouse button
      {PadButton(0, 1), PadButton(0, 1), false},                // the same pad button
      {PadButton(0, 1), PadButton(1, 1), true},                 // the same button of another pad
      {PadButton(0, 1), PadButton(0, 2), true},                 // another button
      {PadDirection(2, 3), PadDirection(2, 3), false},          // left
      {PadDirection(2, 4), PadDirection(2, 4), false},          // right
      {PadDirection(2, 3), PadDirection(2, 4), true},           // left, then right
      {PadDirection(0, 1), PadDirection(0, 1), false},          // up
      {PadDirection(0, 1), PadDirection(0, 2), true},           // up, then down
      {PadDirection(0, 3), PadButton(0, 1), true},              // a direction and a button
      {13, 0x0D00, true},                                       // a key and a mouse number of equal value
      {0, 0, true},                                             // codes naming nothing are never pressed,
      {PadButton(0, 33), PadButton(0, 33), true},               // so another one changes nothing
  };
  for (const Case& c : cases) {
    NdxiButtonCtrl buttons(16, 2);
    ASSERT_TRUE(buttons.AddBinding(0, c.first));
    EXPECT_EQ(buttons.AddBinding(0, c.second), c.secondAdded) << std::hex << c.first << " " << c.second;
    EXPECT_EQ(buttons.GetButtonState(0)->info.bindings.size(), c.secondAdded ? 2u : 1u);
    // Another id takes the same input.
    EXPECT_TRUE(buttons.AddBinding(1, c.first));
  }
}

TEST(NdxiBindings, CodesDecodeToTheirDevice) {
  struct Case {
    uint32_t code;
    uint32_t device;
    int32_t pad, element, threshold;
    uint8_t key, mouseButton;
  };
  const Case cases[] = {
      {0x0D, kNdxiDeviceKeyboard, 0, 0, 0, 0x0D, 0},
      {0xFF, kNdxiDeviceKeyboard, 0, 0, 0, 0xFF, 0},
      {PadButton(3, 1) | 0x41, kNdxiDeviceKeyboard, 0, 0, 0, 0x41, 0},  // the key field wins
      {0x0300, kNdxiDeviceMouse, 0, 0, 0, 0, 3},
      {0x10000, kNdxiDevicePad, 0, 48, 0, 0, 0},
      {PadButton(7, 32), kNdxiDevicePad, 7, 79, 0, 0, 0},
      {0x1000000, kNdxiDevicePad, 0, 1, -100, 0, 0},
      {PadDirection(1, 2), kNdxiDevicePad, 1, 1, 100, 0, 0},
      {PadDirection(1, 3), kNdxiDevicePad, 1, 0, -100, 0, 0},
      {PadDirection(1, 4), kNdxiDevicePad, 1, 0, 100, 0, 0},
      // Codes that name no element of the pad state.
      {PadButton(0, 33), kNdxiDevicePad, 0, -1, 0, 0, 0},
      {PadButton(0, 255), kNdxiDevicePad, 0, -1, 0, 0, 0},
      {0, kNdxiDevicePad, 0, -1, 0, 0, 0},
      {PadDirection(0, 5), kNdxiDevicePad, 0, -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    NdxiBindingType b;
    b.key = 99;  // decoding starts from a zeroed binding
    NdxiButtonCtrl::DecodeCode(&b, c.code);
    EXPECT_EQ(b.device, c.device) << std::hex << c.code;
    EXPECT_EQ(b.pad, c.pad) << std::hex << c.code;
    EXPECT_EQ(b.element, c.element) << std::hex << c.code;
    EXPECT_EQ(b.threshold, c.threshold) << std::hex << c.code;
    EXPECT_EQ(b.key, c.key) << std::hex << c.code;
    EXPECT_EQ(b.mouseButton, c.mouseButton) << std::hex << c.code;
  }
}

TEST(NdxiBindings, PadsAreReadOnlyWithinTheirState) {
  // Each pad state on the heap by itself, so reading past one is caught by the sanitizers.
  auto pad0 = std::make_unique<NdxiJoyStateType>();
  auto pad1 = std::make_unique<NdxiJoyStateType>();
  const NdxiJoyStateType* pads[2] = {pad0.get(), pad1.get()};
  NdxiFrameInput input;
  input.pads = pads;
  input.padCount = 2;

  struct Case {
    uint32_t code;
    int32_t lX, lY;
    uint8_t button1, button32;
    bool pressed;
  };
  const Case cases[] = {
      {PadButton(1, 1), 0, 0, 1, 0, true},
      {PadButton(1, 1), 0, 0, 0, 0, false},
      {PadButton(1, 32), 0, 0, 0, 1, true},
      {PadButton(1, 33), 0, 0, 1, 1, false},       // beyond the 32 buttons
      {PadButton(2, 1), 0, 0, 1, 1, false},        // a third pad is not attached
      {PadButton(15, 1), 0, 0, 1, 1, false},
      {PadDirection(1, 1), 0, -101, 0, 0, true},   // up beyond a tenth of the travel
      {PadDirection(1, 1), 0, -100, 0, 0, false},
      {PadDirection(1, 2), 0, 101, 0, 0, true},
      {PadDirection(1, 2), 0, 100, 0, 0, false},
      {PadDirection(1, 3), -101, 0, 0, 0, true},
      {PadDirection(1, 4), 101, 0, 0, 0, true},
      {PadDirection(1, 4), 0, 1000, 0, 0, false},  // right reads X only
      {PadDirection(1, 7), -1000, -1000, 1, 1, false},
      {PadButton(1, 0), -1000, -1000, 1, 1, false},
  };
  for (const Case& c : cases) {
    pad1->lX = c.lX;
    pad1->lY = c.lY;
    pad1->rgbButtons[0] = c.button1;
    pad1->rgbButtons[31] = c.button32;
    NdxiBindingType b;
    NdxiButtonCtrl::DecodeCode(&b, c.code);
    EXPECT_EQ(NdxiButtonCtrl::IsPressed(b, input), c.pressed) << std::hex << c.code;
  }
}

TEST(NdxiBindings, MouseNumbersReadTheirByte) {
  NdxiMButtonStateType mouse;
  NdxiFrameInput input;
  uint8_t* bytes[] = {nullptr,          &mouse.leftHeld,     &mouse.leftDouble,   &mouse.rightHeld,
                      &mouse.rightDouble, &mouse.middleHeld, &mouse.middleDouble, &mouse.wheelForward,
                      &mouse.wheelBackward};
  for (uint32_t number = 1; number <= 8; ++number) {
    NdxiBindingType b;
    NdxiButtonCtrl::DecodeCode(&b, number << 8);
    input.mouse = &mouse;
    mouse.Reset();
    EXPECT_FALSE(NdxiButtonCtrl::IsPressed(b, input)) << number;
    *bytes[number] = 1;
    EXPECT_TRUE(NdxiButtonCtrl::IsPressed(b, input)) << number;
    input.mouse = nullptr;  // no mouse: never pressed
    EXPECT_FALSE(NdxiButtonCtrl::IsPressed(b, input)) << number;
  }
  NdxiBindingType ninth;
  NdxiButtonCtrl::DecodeCode(&ninth, 9 << 8);
  input.mouse = &mouse;
  mouse.leftHeld = mouse.rightHeld = mouse.middleHeld = 1;
  EXPECT_FALSE(NdxiButtonCtrl::IsPressed(ninth, input));
}

TEST(NdxiBindings, MouseScalingSurvivesAnEmptyClientArea) {
  struct Case {
    int32_t client, screen, clientSize, scaled;
  };
  const Case cases[] = {
      {320, 640, 640, 320}, {100, 640, 320, 200}, {99, 640, 1280, 49},  // 49.5 truncated
      {-3, 640, 320, -6},   {10, 0, 640, 0},      {50, 640, 0, 0},       // minimised window
      {50, 640, -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NdxiScaleCoord(c.client, c.screen, c.clientSize), c.scaled)
        << c.client << " " << c.screen << " " << c.clientSize;
  }
}

}  // namespace
