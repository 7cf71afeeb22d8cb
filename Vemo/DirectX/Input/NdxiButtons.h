#pragma once
// The virtual buttons of the input layer, free of Windows so that they can be driven by any key-state
// source: binding codes, the per-frame held / pushed / repeat flags and the mouse and pad records that
// the buttons read.
#include <cstdint>
#include <map>
#include <vector>

// Binding code fields (32 bits): keyboard key in bits 0-7; else mouse button number in bits 8-15;
// else game controller: pad index in bits 28-31, button number 1-32 in bits 16-23, or, without a
// button, direction 1 up, 2 down, 3 left, 4 right in bits 24-27.
enum : uint32_t {
  kNdxiDeviceKeyboard = 0,
  kNdxiDeviceMouse = 1,
  kNdxiDevicePad = 2,
};

// Mouse button numbers of a mouse binding code.
enum : uint8_t {
  kNdxiMouseLeft = 1,
  kNdxiMouseLeftDouble = 2,
  kNdxiMouseRight = 3,
  kNdxiMouseRightDouble = 4,
  kNdxiMouseMiddle = 5,
  kNdxiMouseMiddleDouble = 6,
  kNdxiMouseWheelForward = 7,
  kNdxiMouseWheelBackward = 8,
};

// One game controller's state, laid out exactly as DirectInput's 80-byte joystick state.
struct NdxiJoyStateType {
  int32_t lX, lY, lZ, lRx, lRy, lRz;
  int32_t rglSlider[2];
  uint32_t rgdwPOV[4];
  uint8_t rgbButtons[32];
};
static_assert(sizeof(NdxiJoyStateType) == 80, "joystick state must match DirectInput's");

// Mouse events that arrive as messages between two updates.
struct NdxiMButtonCBMsgType {
  NdxiMButtonCBMsgType() { NdxiMButtonCBMsgType::Reset(); }
  virtual void Reset();

  uint8_t leftDouble, rightDouble, middleDouble, wheelForward, wheelBackward;
};

// The mouse as the current frame sees it.
struct NdxiMButtonStateType : NdxiMButtonCBMsgType {
  NdxiMButtonStateType() { NdxiMButtonStateType::Reset(); }
  void Reset() override;
  // The state byte of a mouse button number; 0 for numbers outside 1-8.
  uint8_t ButtonByte(uint8_t number) const;

  int32_t screenX, screenY;
  int32_t clientX, clientY;
  int32_t scaledX, scaledY;
  uint8_t leftHeld, rightHeld, middleHeld;
};

// Scales a client coordinate to the screen size the game draws in, truncating toward zero. A client
// area of no extent (a minimised window) has no position to scale: 0.
int32_t NdxiScaleCoord(int32_t client, int32_t screenSize, int32_t clientSize);

// Where the buttons read the keyboard; the game uses the asynchronous key state.
class NdxiKeySource {
 public:
  virtual ~NdxiKeySource() {}
  virtual bool IsKeyDown(uint8_t virtualKey) const = 0;
};

// One decoded binding.
struct NdxiBindingType {
  uint32_t device = 0;
  int32_t pad = 0;
  // Pad button: byte offset in the joystick state (47 + button number). Pad direction: axis word 0 (X)
  // or 1 (Y). -1: a code that names no element of the state, never pressed.
  int32_t element = 0;
  int32_t threshold = 0;
  uint8_t key = 0;
  uint8_t mouseButton = 0;
};

struct NdxICustomInfoType {
  NdxICustomInfoType() = default;
  NdxICustomInfoType(const NdxICustomInfoType&) = delete;
  NdxICustomInfoType& operator=(const NdxICustomInfoType&) = delete;
  virtual ~NdxICustomInfoType();

  std::vector<NdxiBindingType*> bindings;
  uint8_t latch = 0;
  int32_t counter = 0;
};

// One virtual button. Callers keep a pointer to it and read the first three bytes every frame.
struct NdxiVirtualButtonType {
  uint8_t held = 0;
  uint8_t pushed = 0;
  uint8_t repeat = 0;
  NdxICustomInfoType info;
};

// What one update of the buttons reads.
struct NdxiFrameInput {
  const NdxiKeySource* keys = nullptr;
  const NdxiMButtonStateType* mouse = nullptr;  // null: no mouse
  const NdxiJoyStateType* const* pads = nullptr;
  int32_t padCount = 0;
};

// The virtual buttons by id with their bindings and repeat timing.
class NdxiButtonCtrl {
 public:
  NdxiButtonCtrl(int32_t repeatDelay, int32_t repeatInterval);
  NdxiButtonCtrl(const NdxiButtonCtrl&) = delete;
  NdxiButtonCtrl& operator=(const NdxiButtonCtrl&) = delete;
  virtual ~NdxiButtonCtrl();

  // Adds the binding to button id, making the button when the id is new. False when the same input is
  // already bound to that id or memory runs out.
  bool AddBinding(int32_t id, uint32_t code);
  // The button's record, null when nothing was ever bound to id.
  NdxiVirtualButtonType* GetButtonState(int32_t id);
  // How many buttons have a binding.
  int32_t GetButtonCount() const { return static_cast<int32_t>(mc_buttons.size()); }
  // One frame: every button in ascending id order.
  void Update(const NdxiFrameInput& input);
  // Forgets every press in progress (the window lost or regained activation).
  void ClearStates();
  // Frees every button and binding.
  void Release();

  static void DecodeCode(NdxiBindingType* binding, uint32_t code);
  static bool MatchCode(uint32_t code, const NdxiBindingType* binding);
  static bool IsPressed(const NdxiBindingType& binding, const NdxiFrameInput& input);

 private:
  void prvUpdateButton(NdxiVirtualButtonType& button, const NdxiFrameInput& input);

  std::map<int32_t, NdxiVirtualButtonType*> mc_buttons;
  int32_t mc_repeatDelay;
  int32_t mc_repeatInterval;
};
