#pragma once
// The devices behind the virtual buttons: the mouse (messages, cursor and button state) and up to eight
// DirectInput 8 game controllers.
#include <windows.h>
#include <dinput.h>

#include <string>

#include "DirectX/Input/NdxiButtons.h"

// Every input device: released through the base.
class NdxIDevBase {
 public:
  virtual ~NdxIDevBase() {}
  virtual void Release() = 0;
};

// DirectInput and the window that the mouse and the controllers belong to, shared by the input layer.
IDirectInput8A*& NdxiDirectInput();
HWND& NdxiWindow();

class NdxiMouse : public NdxIDevBase {
 public:
  void Release() override {}
  // Samples the cursor and the buttons into the frame state and moves the message latch into it; the
  // position is scaled to screenWidth x screenHeight.
  void Update(int32_t screenWidth, int32_t screenHeight);
  // Latches a double-click or wheel message; false for any other message.
  bool OnMessage(UINT message, WPARAM wParam);

  const NdxiMButtonStateType& State() const { return mc_state; }

 private:
  NdxiMButtonCBMsgType mc_latch;
  NdxiMButtonStateType mc_state;
};

class NdxiGamePad : public NdxIDevBase {
 public:
  enum { kSlotCount = 8 };

  NdxiGamePad() = default;
  NdxiGamePad(const NdxiGamePad&) = delete;
  NdxiGamePad& operator=(const NdxiGamePad&) = delete;
  ~NdxiGamePad() override;

  // Opens the attached controllers; the number opened, 0 also when any step fails.
  int Initialize();
  void Release() override;
  // The slot's joystick state; null for an index outside 0-7 or an empty slot.
  NdxiJoyStateType* GetJoyStatePtr(int index);
  int GetCount() const { return mc_count; }
  // Reads every controller; one that does not answer keeps its last state.
  void Poll();
  void AcquireAll(bool acquire);

 private:
  struct SlotType {
    IDirectInputDevice8A* device = nullptr;
    std::string name;
    NdxiJoyStateType state{};
  };
  struct AxisContext {
    IDirectInputDevice8A* device;
    bool rangesSet;
  };
  struct EnumContext {
    NdxiGamePad* self;
    int slot;
  };

  bool prvSetupSlot(SlotType& slot);
  static BOOL CALLBACK stprvEnumDevice(LPCDIDEVICEINSTANCEA instance, LPVOID context);
  static BOOL CALLBACK stprvEnumAxis(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID context);

  SlotType mc_slots[kSlotCount];
  int mc_count = 0;
};
