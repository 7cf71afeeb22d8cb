#pragma once
// The keyboard, the mouse and up to eight game controllers as numbered virtual buttons with held, pushed
// and repeat flags, bound by binding codes.
#include <windows.h>

#include <cstdint>

#include "DirectX/Input/NdxiButtons.h"
#include "DirectX/Input/NdxiDevices.h"

class NdxInput : public NdxIDevBase {
 public:
  NdxInput(int32_t repeatDelay, int32_t repeatInterval);
  NdxInput(const NdxInput&) = delete;
  NdxInput& operator=(const NdxInput&) = delete;
  ~NdxInput() override;

  // Releases everything, then opens DirectInput, the mouse and the controllers for the window. False
  // only when DirectInput cannot be created; a missing mouse or controller set is simply absent.
  bool Initialize(HWND window);
  void Release() override;

  void SetScreenSize(int32_t width, int32_t height);
  bool AddBinding(int32_t id, uint32_t code);
  // Once per frame: controllers, mouse, then every button in ascending id order.
  void Update();
  NdxiVirtualButtonType* GetButtonState(int32_t id);
  int32_t GetButtonCount() const { return mc_buttons.GetButtonCount(); }
  // Fed every message of the window; true when the input layer consumed it.
  bool OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // For callers that read the controllers themselves: the number of controllers (-1 without a
  // controller set) and a copy of one controller's state as of the last update.
  int32_t GetPadCount() const;
  bool CopyPadState(int32_t index, NdxiJoyStateType* out) const;

 private:
  NdxiMouse* mc_mouse = nullptr;
  NdxiGamePad* mc_pads = nullptr;
  NdxiButtonCtrl mc_buttons;
  int32_t mc_screenWidth = 0;
  int32_t mc_screenHeight = 0;
};
