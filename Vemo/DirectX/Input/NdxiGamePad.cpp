/*
 * Opens up to eight attached joysticks and gamepads through DirectInput and keeps a polled copy of
 * each one's state. Initialize fills the slots in order from 0, with one enumeration per slot, and
 * sets each device up before looking for the next; Poll then refreshes the states that
 * GetJoyStatePtr points to. NdxiDirectInput and NdxiWindow have to be set before Initialize is
 * called.
 */
#include "DirectX/Input/NdxiDevices.h"

#include <cstring>

namespace {
constexpr BYTE kTypeJoystick = 0x14;
constexpr BYTE kTypeGamepad = 0x15;

bool SetDwordProperty(IDirectInputDevice8A* device, REFGUID property, DWORD how, DWORD object, DWORD value) {
  DIPROPDWORD data = {};
  data.diph.dwSize = sizeof(data);
  data.diph.dwHeaderSize = sizeof(data.diph);
  data.diph.dwObj = object;
  data.diph.dwHow = how;
  data.dwData = value;
  return SUCCEEDED(device->SetProperty(property, &data.diph));
}
}  // namespace

NdxiGamePad::~NdxiGamePad() { Release(); }

void NdxiGamePad::Release() {
  for (SlotType& slot : mc_slots) {
    if (slot.device) {
      slot.device->Unacquire();
      slot.device->Release();
    }
    // The fresh slot has a null device, so a second Release finds nothing to do.
    slot = SlotType();
  }
  mc_count = 0;
}

int NdxiGamePad::Initialize() {
  Release();
  IDirectInput8A* directInput = NdxiDirectInput();
  if (!directInput) return 0;
  for (int i = 0; i < kSlotCount; ++i) {
    EnumContext context = {this, i};
    if (FAILED(directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, stprvEnumDevice, &context, DIEDFL_ATTACHEDONLY))) {
      Release();
      return 0;
    }
    // With pads A and B, pass 0 takes A, pass 1 skips A and takes B, and pass 2 leaves its slot
    // empty, which ends the search with a count of 2.
    if (!mc_slots[i].device) break;
    if (!prvSetupSlot(mc_slots[i])) {
      Release();
      return 0;
    }
    mc_count = i + 1;
  }
  return mc_count;
}

bool NdxiGamePad::prvSetupSlot(SlotType& slot) {
  IDirectInputDevice8A* device = slot.device;
  if (FAILED(device->SetCooperativeLevel(NdxiWindow(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND))) return false;
  if (FAILED(device->SetDataFormat(&c_dfDIJoystick))) return false;
  if (!SetDwordProperty(device, DIPROP_AXISMODE, DIPH_DEVICE, 0, DIPROPAXISMODE_ABS)) return false;
  // EnumObjects can succeed even when the callback stops early, so a range that could not be set
  // is reported through rangesSet, which starts true.
  AxisContext axes = {device, true};
  if (FAILED(device->EnumObjects(stprvEnumAxis, &axes, DIDFT_AXIS)) || !axes.rangesSet) return false;
  return SetDwordProperty(device, DIPROP_BUFFERSIZE, DIPH_DEVICE, 0, 1023);
}

BOOL CALLBACK NdxiGamePad::stprvEnumDevice(LPCDIDEVICEINSTANCEA instance, LPVOID context) {
  EnumContext* enumContext = static_cast<EnumContext*>(context);
  NdxiGamePad* self = enumContext->self;
  // Devices already held are passed over by instance GUID, so two pads of the same model still get
  // a slot each.
  for (const SlotType& slot : self->mc_slots) {
    if (!slot.device) continue;
    DIDEVICEINSTANCEA info = {};
    info.dwSize = sizeof(info);
    if (SUCCEEDED(slot.device->GetDeviceInfo(&info)) && IsEqualGUID(info.guidInstance, instance->guidInstance)) {
      return DIENUM_CONTINUE;
    }
  }
  SlotType& slot = self->mc_slots[enumContext->slot];
  if (FAILED(NdxiDirectInput()->CreateDevice(instance->guidInstance, &slot.device, nullptr))) {
    slot.device = nullptr;
    return DIENUM_CONTINUE;
  }
  DIDEVCAPS caps = {};
  caps.dwSize = sizeof(caps);
  // A failed capability query gives type 0, which matches neither kind, so the device is dropped
  // and the enumeration goes on.
  const BYTE type = SUCCEEDED(slot.device->GetCapabilities(&caps)) ? LOBYTE(caps.dwDevType) : 0;
  if (type != kTypeJoystick && type != kTypeGamepad) {
    slot.device->Release();
    slot.device = nullptr;
    return DIENUM_CONTINUE;
  }
  slot.name = instance->tszInstanceName;
  return DIENUM_STOP;
}

BOOL CALLBACK NdxiGamePad::stprvEnumAxis(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID context) {
  AxisContext* axes = static_cast<AxisContext*>(context);
  DIPROPRANGE range = {};
  range.diph.dwSize = sizeof(range);
  range.diph.dwHeaderSize = sizeof(range.diph);
  range.diph.dwObj = object->dwType;
  range.diph.dwHow = DIPH_BYID;
  range.lMin = -1000;
  range.lMax = 1000;
  if (FAILED(axes->device->SetProperty(DIPROP_RANGE, &range.diph))) {
    axes->rangesSet = false;
    return DIENUM_STOP;
  }
  return DIENUM_CONTINUE;
}

NdxiJoyStateType* NdxiGamePad::GetJoyStatePtr(int index) {
  if (index < 0 || index >= kSlotCount || !mc_slots[index].device) return nullptr;
  return &mc_slots[index].state;
}

void NdxiGamePad::AcquireAll(bool acquire) {
  for (SlotType& slot : mc_slots) {
    if (!slot.device) continue;
    if (acquire) {
      slot.device->Acquire();
    } else {
      slot.device->Unacquire();
    }
  }
}

void NdxiGamePad::Poll() {
  for (SlotType& slot : mc_slots) {
    if (!slot.device) continue;
    // At the foreground cooperative level the device is lost when the window goes to the
    // background, so each poll tries to get it back; acquiring a held device is harmless.
    slot.device->Acquire();
    // Lost input is reacquired and tried once more; any other result ends the loop after the first
    // attempt.
    for (int attempt = 0; attempt < 2; ++attempt) {
      const HRESULT result = slot.device->Poll();
      if (result == DIERR_INPUTLOST) {
        slot.device->Acquire();
        continue;
      }
      if (result == DI_OK || result == DI_NOEFFECT) {
        DIJOYSTATE state;
        if (SUCCEEDED(slot.device->GetDeviceState(sizeof(state), &state))) {
          static_assert(sizeof(state) == sizeof(slot.state), "joystick state layout");
          memcpy(&slot.state, &state, sizeof(state));
        }
      }
      break;
    }
  }
}
