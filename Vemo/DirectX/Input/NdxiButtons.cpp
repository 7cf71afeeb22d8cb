/*
 * Maps binding codes to keys, mouse buttons and pad elements, and derives held, pushed and repeat
 * flags per frame. AddBinding decodes a code once and stores it under a button id; Update then
 * tests each button's bindings against the frame's input until one is pressed. Latch and counter
 * carry a press from one frame to the next, while the three flags are worked out afresh. Buttons
 * are heap objects owned by the map, so their addresses hold until Release, even as more bindings
 * are added.
 */
#include "DirectX/Input/NdxiButtons.h"

#include <cstddef>
#include <memory>
#include <new>

namespace {
// The joystick state's 32 button bytes follow its 48 bytes of axes, sliders and point-of-view words.
constexpr int32_t kFirstButtonOffset = offsetof(NdxiJoyStateType, rgbButtons);
constexpr int32_t kButtonCount = 32;
// The axis comparisons are strict: a value of exactly 100 or -100 is not a press, 101 or -101 is.
constexpr int32_t kAxisThreshold = 100;
}  // namespace

void NdxiMButtonCBMsgType::Reset() {
  leftDouble = rightDouble = middleDouble = wheelForward = wheelBackward = 0;
}

void NdxiMButtonStateType::Reset() {
  NdxiMButtonCBMsgType::Reset();
  screenX = screenY = clientX = clientY = scaledX = scaledY = 0;
  leftHeld = rightHeld = middleHeld = 0;
}

uint8_t NdxiMButtonStateType::ButtonByte(uint8_t number) const {
  switch (number) {
    case kNdxiMouseLeft: return leftHeld;
    case kNdxiMouseLeftDouble: return leftDouble;
    case kNdxiMouseRight: return rightHeld;
    case kNdxiMouseRightDouble: return rightDouble;
    case kNdxiMouseMiddle: return middleHeld;
    case kNdxiMouseMiddleDouble: return middleDouble;
    case kNdxiMouseWheelForward: return wheelForward;
    case kNdxiMouseWheelBackward: return wheelBackward;
    default: return 0;
  }
}

// With a screen size of 800 and a client size of 1600 the factor is 0.5, so client 401 gives 200
// and client -3 gives -1.
int32_t NdxiScaleCoord(int32_t client, int32_t screenSize, int32_t clientSize) {
  if (clientSize <= 0) return 0;
  const float factor = static_cast<float>(screenSize) / static_cast<float>(clientSize);
  return static_cast<int32_t>(static_cast<float>(client) * factor);
}

// The bindings are owned here through raw pointers, which is why the type forbids copying: two
// copies would delete the same bindings.
NdxICustomInfoType::~NdxICustomInfoType() {
  for (NdxiBindingType* binding : bindings) delete binding;
}

NdxiButtonCtrl::NdxiButtonCtrl(int32_t repeatDelay, int32_t repeatInterval)
    : mc_repeatDelay(repeatDelay), mc_repeatInterval(repeatInterval) {}

NdxiButtonCtrl::~NdxiButtonCtrl() { Release(); }

void NdxiButtonCtrl::Release() {
  for (auto& entry : mc_buttons) delete entry.second;
  mc_buttons.clear();
}

void NdxiButtonCtrl::DecodeCode(NdxiBindingType* binding, uint32_t code) {
  *binding = NdxiBindingType();
  // The lowest non-empty field wins and the higher ones are ignored: 0x0341 is key 0x41, not mouse
  // button 3. A code of 0 falls through to the pad branch and ends with element -1.
  if (code & 0xFFu) {
    binding->device = kNdxiDeviceKeyboard;
    binding->key = static_cast<uint8_t>(code & 0xFFu);
    return;
  }
  if (code & 0xFF00u) {
    binding->device = kNdxiDeviceMouse;
    binding->mouseButton = static_cast<uint8_t>((code >> 8) & 0xFFu);
    return;
  }
  binding->device = kNdxiDevicePad;
  // Code 0x20030000 gives pad 2 and button 3, so element is 48 - 1 + 3 = 50, which is
  // rgbButtons[2]. The threshold stays 0, and IsPressed takes that as the mark of a button.
  binding->pad = static_cast<int32_t>(code >> 28);
  const int32_t button = static_cast<int32_t>((code >> 16) & 0xFFu);
  if (button != 0) {
    // A button number beyond the state's 32 buttons (from a damaged key file or shared record) would
    // read past the joystick state: it names nothing.
    binding->element = button <= kButtonCount ? kFirstButtonOffset - 1 + button : -1;
    return;
  }
  // Code 0x11000000 is pad 1, direction 1: axis word 1 with threshold -100, pressed while lY is
  // below -100.
  switch ((code >> 24) & 0xFu) {
    case 1: binding->element = 1; binding->threshold = -kAxisThreshold; break;
    case 2: binding->element = 1; binding->threshold = kAxisThreshold; break;
    case 3: binding->element = 0; binding->threshold = -kAxisThreshold; break;
    case 4: binding->element = 0; binding->threshold = kAxisThreshold; break;
    default: binding->element = -1; break;  // neither a button nor a direction
  }
}

// Compares decoded fields rather than raw codes, so two codes that differ only in ignored bits
// count as the same input.
bool NdxiButtonCtrl::MatchCode(uint32_t code, const NdxiBindingType* binding) {
  NdxiBindingType decoded;
  DecodeCode(&decoded, code);
  if (decoded.device != binding->device) return false;
  switch (binding->device) {
    case kNdxiDeviceKeyboard: return decoded.key == binding->key;
    case kNdxiDeviceMouse: return decoded.mouseButton == binding->mouseButton;
    default:
      // Codes that name no element are never pressed, so a second one adds nothing worth refusing.
      if (binding->element < 0) return false;
      return decoded.pad == binding->pad && decoded.element == binding->element &&
             decoded.threshold == binding->threshold;
  }
}

bool NdxiButtonCtrl::AddBinding(int32_t id, uint32_t code) {
  try {
    auto found = mc_buttons.find(id);
    if (found != mc_buttons.end()) {
      // Duplicates are looked for within this id only; the same input may drive several ids.
      for (const NdxiBindingType* binding : found->second->info.bindings) {
        if (MatchCode(code, binding)) return false;
      }
    }
    std::unique_ptr<NdxiBindingType> binding(new NdxiBindingType());
    DecodeCode(binding.get(), code);
    if (found != mc_buttons.end()) {
      // Ownership passes to the vector only once push_back has succeeded. If it throws, the
      // unique_ptr still frees the binding.
      found->second->info.bindings.push_back(binding.get());
      binding.release();
      return true;
    }
    std::unique_ptr<NdxiVirtualButtonType> button(new NdxiVirtualButtonType());
    button->info.bindings.push_back(binding.get());
    binding.release();
    // If emplace throws, the unique_ptr deletes the button, and the button's info deletes the
    // binding it already holds.
    mc_buttons.emplace(id, button.get());
    button.release();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Callers may keep the pointer across later AddBinding calls, but must drop it once Release has
// run.
NdxiVirtualButtonType* NdxiButtonCtrl::GetButtonState(int32_t id) {
  auto found = mc_buttons.find(id);
  return found == mc_buttons.end() ? nullptr : found->second;
}

bool NdxiButtonCtrl::IsPressed(const NdxiBindingType& binding, const NdxiFrameInput& input) {
  switch (binding.device) {
    case kNdxiDeviceKeyboard:
      return input.keys && input.keys->IsKeyDown(binding.key);
    case kNdxiDeviceMouse:
      return input.mouse && input.mouse->ButtonByte(binding.mouseButton) != 0;
    default: {
      // A code can name pads 0 to 15, so the pad index is checked against the actual count before
      // the array is read.
      if (binding.pad >= input.padCount || !input.pads || binding.element < 0) return false;
      const NdxiJoyStateType* state = input.pads[binding.pad];
      if (!state) return false;
      if (binding.threshold == 0) {
        // Keeps the subtraction below from giving a negative index if a binding with threshold 0
        // names an axis.
        if (binding.element < kFirstButtonOffset) return false;
        return state->rgbButtons[binding.element - kFirstButtonOffset] != 0;
      }
      int32_t value;
      if (binding.element == 0) {
        value = state->lX;
      } else if (binding.element == 1) {
        value = state->lY;
      } else {
        return false;
      }
      return binding.threshold < 0 ? value < binding.threshold : value > binding.threshold;
    }
  }
}

void NdxiButtonCtrl::prvUpdateButton(NdxiVirtualButtonType& button, const NdxiFrameInput& input) {
  // Clearing the flags first is what limits pushed and repeat to a single frame.
  button.held = button.pushed = button.repeat = 0;
  bool pressed = false;
  for (const NdxiBindingType* binding : button.info.bindings) {
    if (IsPressed(*binding, input)) {
      pressed = true;
      break;
    }
  }
  NdxICustomInfoType& info = button.info;
  // Letting go resets latch and counter, so the next press is pushed again and waits out the full
  // delay. With several bindings this happens only when none of them is pressed.
  if (!pressed) {
    info.latch = 0;
    info.counter = 0;
    return;
  }
  button.held = 1;
  // The latch is set on the first pressed frame and blocks pushed on the following ones. Switching
  // to another binding of the same button without a gap is therefore no new push.
  if (!info.latch) {
    info.latch = 1;
    button.pushed = 1;
  }
  // With delay 30 and interval 5, repeat is set when the counter is 0 and again at 30. It then
  // runs to 35, the increment to 36 exceeds 30 + 5, and it falls back to 30. Counting held frames
  // from 0, repeat comes at 0, 30, 36, 42 and so on.
  if (info.counter == 0 || info.counter == mc_repeatDelay) button.repeat = 1;
  ++info.counter;
  if (info.counter > mc_repeatDelay + mc_repeatInterval) info.counter = mc_repeatDelay;
}

void NdxiButtonCtrl::Update(const NdxiFrameInput& input) {
  for (auto& entry : mc_buttons) prvUpdateButton(*entry.second, input);
}

// Bindings are kept. An input still down at the next Update starts a new press, with pushed and
// repeat both set.
void NdxiButtonCtrl::ClearStates() {
  for (auto& entry : mc_buttons) {
    NdxiVirtualButtonType& button = *entry.second;
    button.held = button.pushed = button.repeat = 0;
    button.info.latch = 0;
    button.info.counter = 0;
  }
}
