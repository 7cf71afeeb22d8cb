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
  // position is scaled to screenWidth x screenHeight. The cursor is asked for only when a mouse move has
  // reached the window since the last update (and at the first): under Wine each query is a round trip to
  // the X server, which costs up to several milliseconds while the server draws. Outside the window, where
  // nothing reads it, the position is the last one seen over the window.
  void Update(int32_t screenWidth, int32_t screenHeight);
  // Latches a double-click or wheel message; false for any other message. A mouse move, which it notes
  // for the next update, is not consumed either.
  bool OnMessage(UINT message, WPARAM wParam);
  // The cursor is asked for again at the next update (activation may come with a cursor moved elsewhere).
  void Resample() { mc_cursorMoved = true; }

  const NdxiMButtonStateType& State() const { return mc_state; }

 private:
  NdxiMButtonCBMsgType mc_latch;
  NdxiMButtonStateType mc_state;
  POINT mc_cursor = {0, 0};
  bool mc_cursorMoved = true;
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
