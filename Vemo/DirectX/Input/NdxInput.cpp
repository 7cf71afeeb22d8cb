/*
 * Ties the keyboard, mouse and game controllers to the virtual buttons. Initialize opens
 * DirectInput for a window and creates the devices; after that, Update refreshes them once per
 * frame and passes their states to the button controller. Window messages come in through
 * OnMessage, which resets presses on activation changes and leaves the rest to the mouse. A null
 * mouse or controller pointer means that device is absent, and the methods here test for it.
 */
#include "DirectX/Input/NdxInput.h"

#include <new>

namespace {
// The keyboard as the game reads it: the asynchronous key state, pressed when its high byte is set.
class NdxiAsyncKeySource : public NdxiKeySource {
 public:
  // The low bit of GetAsyncKeyState only hints at a press since an earlier call, so the mask
  // leaves it out.
  bool IsKeyDown(uint8_t virtualKey) const override { return (GetAsyncKeyState(virtualKey) & 0xFF00) != 0; }
};
const NdxiAsyncKeySource kAsyncKeys;
}  // namespace

NdxInput::NdxInput(int32_t repeatDelay, int32_t repeatInterval) : mc_buttons(repeatDelay, repeatInterval) {}

NdxInput::~NdxInput() { Release(); }

bool NdxInput::Initialize(HWND window) {
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
  // Release also deletes every button and binding, so AddBinding calls have to come after
  // Initialize, and again after each later one.
  Release();
  NdxiWindow() = window;
  IDirectInput8A* directInput = nullptr;
  if (FAILED(DirectInput8Create(instance, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                reinterpret_cast<void**>(&directInput), nullptr)) ||
      !directInput) {
    Release();
    return false;
  }
  NdxiDirectInput() = directInput;
  mc_mouse = new (std::nothrow) NdxiMouse();
  mc_pads = new (std::nothrow) NdxiGamePad();
  // A zero result drops the controller set, and the null pointer then makes GetPadCount return -1.
  if (mc_pads && mc_pads->Initialize() == 0) {
    delete mc_pads;
    mc_pads = nullptr;
  }
  return true;
}

void NdxInput::Release() {
  mc_buttons.Release();
  if (mc_mouse) {
    mc_mouse->Release();
    delete mc_mouse;
    mc_mouse = nullptr;
  }
  if (mc_pads) {
    mc_pads->Release();
    delete mc_pads;
    mc_pads = nullptr;
  }
  // DirectInput goes last, after the mouse and controllers that were opened while it existed.
  if (NdxiDirectInput()) {
    NdxiDirectInput()->Release();
    NdxiDirectInput() = nullptr;
  }
}

void NdxInput::SetScreenSize(int32_t width, int32_t height) {
  mc_screenWidth = width;
  mc_screenHeight = height;
}

bool NdxInput::AddBinding(int32_t id, uint32_t code) { return mc_buttons.AddBinding(id, code); }

NdxiVirtualButtonType* NdxInput::GetButtonState(int32_t id) { return mc_buttons.GetButtonState(id); }

void NdxInput::Update() {
  // This array lives on the stack and input only points to it, which works because the buttons
  // finish reading it before Update returns.
  const NdxiJoyStateType* pads[NdxiGamePad::kSlotCount] = {};
  NdxiFrameInput input;
  input.keys = &kAsyncKeys;
  if (mc_pads) {
    mc_pads->Poll();
    input.padCount = mc_pads->GetCount();
    for (int i = 0; i < input.padCount; ++i) pads[i] = mc_pads->GetJoyStatePtr(i);
    input.pads = pads;
  }
  if (mc_mouse) {
    mc_mouse->Update(mc_screenWidth, mc_screenHeight);
    input.mouse = &mc_mouse->State();
  }
  // Runs after the polling above, so the buttons see this frame's device states and not the
  // previous frame's.
  mc_buttons.Update(input);
}

bool NdxInput::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  (void)window;
  (void)lParam;
  if (message == WM_ACTIVATE) {
    // Testing all of wParam would go wrong: 0x00010000 is not zero, yet its low word is
    // WA_INACTIVE.
    if (mc_pads) mc_pads->AcquireAll(LOWORD(wParam) != WA_INACTIVE);  // the high word is the minimised flag
    if (mc_mouse) mc_mouse->Resample();
    // Clearing the latches means that a key still down at the next Update counts as newly pushed.
    mc_buttons.ClearStates();
    return true;
  }
  return mc_mouse && mc_mouse->OnMessage(message, wParam);
}

int32_t NdxInput::GetPadCount() const { return mc_pads ? mc_pads->GetCount() : -1; }

bool NdxInput::CopyPadState(int32_t index, NdxiJoyStateType* out) const {
  // The index must be below the current count, and on any failure out is left untouched.
  if (!mc_pads || !out || index < 0 || index >= mc_pads->GetCount()) return false;
  const NdxiJoyStateType* state = mc_pads->GetJoyStatePtr(index);
  if (!state) return false;
  *out = *state;
  return true;
}
