// The game controllers' acquiring on activation. The bench has no controllers, so this program links its own
// DirectInput8Create in place of the system's: it offers one game pad, which notes whether it is acquired.
#include <gtest/gtest.h>
#include <windows.h>

#include "DirectX/Input/NdxInput.h"

namespace {

// A game pad that answers what opening it asks and keeps its acquired state.
class FakePad : public IDirectInputDevice8A {
 public:
  // EnumDevices and GetDeviceInfo both report this one id, so a caller that compares the
  // enumerated device with the opened one finds them equal.
  static constexpr GUID kInstance = {0x7a3c1e20, 0x4b1d, 0x4c8e, {0x9a, 0x61, 0x2f, 0x0d, 0x53, 0xe4, 0x18, 0xb7}};
  // Written by Acquire and Unacquire alone, so it holds the outcome of the last of those calls,
  // not a count of them.
  bool acquired = false;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // No references are counted: the pad is a member of the global g_directInput, so a Release must
  // not delete it, and the flag can still be read afterwards.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // Only the device type is filled in; the other fields keep what the caller put there.
  HRESULT STDMETHODCALLTYPE GetCapabilities(LPDIDEVCAPS caps) override {
    caps->dwDevType = DI8DEVTYPE_GAMEPAD;
    return DI_OK;
  }
  // Succeeds without calling the callback, so the caller learns of no axes or buttons.
  HRESULT STDMETHODCALLTYPE EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA, LPVOID, DWORD) override { return DI_OK; }
  HRESULT STDMETHODCALLTYPE GetProperty(REFGUID, LPDIPROPHEADER) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetProperty(REFGUID, LPCDIPROPHEADER) override { return DI_OK; }
  HRESULT STDMETHODCALLTYPE Acquire() override {
    acquired = true;
    return DI_OK;
  }
  HRESULT STDMETHODCALLTYPE Unacquire() override {
    acquired = false;
    return DI_OK;
  }
  // Fails whatever acquired says, so no pad state is ever delivered. A caller that answers this
  // error with Acquire would alter the flag; the test therefore checks it right after each
  // message, with no Update in between.
  HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD, LPVOID) override { return DIERR_NOTACQUIRED; }
  HRESULT STDMETHODCALLTYPE GetDeviceData(DWORD, LPDIDEVICEOBJECTDATA, LPDWORD, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT) override { return DI_OK; }
  HRESULT STDMETHODCALLTYPE SetEventNotification(HANDLE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND, DWORD) override { return DI_OK; }
  HRESULT STDMETHODCALLTYPE GetObjectInfo(LPDIDEVICEOBJECTINSTANCEA, DWORD, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDeviceInfo(LPDIDEVICEINSTANCEA info) override {
    info->guidInstance = kInstance;
    return DI_OK;
  }
  HRESULT STDMETHODCALLTYPE RunControlPanel(HWND, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE, DWORD, REFGUID) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CreateEffect(REFGUID, LPCDIEFFECT, LPDIRECTINPUTEFFECT*, LPUNKNOWN) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE EnumEffects(LPDIENUMEFFECTSCALLBACKA, LPVOID, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetEffectInfo(LPDIEFFECTINFOA, REFGUID) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetForceFeedbackState(LPDWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SendForceFeedbackCommand(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumCreatedEffectObjects(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK, LPVOID, DWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Escape(LPDIEFFESCAPE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Poll() override { return DIERR_NOTACQUIRED; }
  HRESULT STDMETHODCALLTYPE SendDeviceData(DWORD, LPCDIDEVICEOBJECTDATA, LPDWORD, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumEffectsInFile(LPCSTR, LPDIENUMEFFECTSINFILECALLBACK, LPVOID, DWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE WriteEffectToFile(LPCSTR, DWORD, LPDIFILEEFFECT, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE BuildActionMap(LPDIACTIONFORMATA, LPCSTR, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetActionMap(LPDIACTIONFORMATA, LPCSTR, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetImageInfo(LPDIDEVICEIMAGEINFOHEADERA) override { return E_NOTIMPL; }
};

// DirectInput with the one pad attached.
class FakeDirectInput : public IDirectInput8A {
 public:
  FakePad pad;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // The requested id is ignored and every call hands out the same pad, so opening it twice would
  // share one acquired flag.
  HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID, LPDIRECTINPUTDEVICE8A* device, LPUNKNOWN) override {
    *device = &pad;
    return DI_OK;
  }
  // The class and flag filters are ignored. The callback runs once, before this returns, and its
  // stop-or-continue answer doesn't matter because there is no second device. The instance lives
  // on the stack, so its pointer is good only during the callback.
  HRESULT STDMETHODCALLTYPE EnumDevices(DWORD, LPDIENUMDEVICESCALLBACKA callback, LPVOID context, DWORD) override {
    DIDEVICEINSTANCEA instance = {};
    instance.dwSize = sizeof(instance);
    instance.guidInstance = FakePad::kInstance;
    instance.dwDevType = DI8DEVTYPE_GAMEPAD;
    callback(&instance, context);
    return DI_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDeviceStatus(REFGUID) override { return DI_OK; }
  HRESULT STDMETHODCALLTYPE RunControlPanel(HWND, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE FindDevice(REFGUID, LPCSTR, LPGUID) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumDevicesBySemantics(LPCSTR, LPDIACTIONFORMATA, LPDIENUMDEVICESBYSEMANTICSCBA, LPVOID,
                                                   DWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE ConfigureDevices(LPDICONFIGUREDEVICESCALLBACK, LPDICONFIGUREDEVICESPARAMSA, DWORD,
                                             LPVOID) override {
    return E_NOTIMPL;
  }
};

FakeDirectInput g_directInput;

}  // namespace

// Linkage and calling convention have to match the declaration in the DirectInput header, or the
// callers would not link to this definition. The cast comes before the conversion to void* because
// the caller will read the result back as an interface pointer.
extern "C" HRESULT WINAPI DirectInput8Create(HINSTANCE, DWORD, REFIID, LPVOID* out, LPUNKNOWN) {
  *out = static_cast<IDirectInput8A*>(&g_directInput);
  return DI_OK;
}

// Only the low word of WM_ACTIVATE's wParam says whether the window is active: the high word is the
// minimised flag, set when a minimised window loses the focus as much as when it gains it.
TEST(NdxInput, ActivationAcquiresThePadsByTheLowWordAlone) {
  struct Case {
    WORD state;
    BOOL minimised;
    bool acquired;
  };
  // The rows run in order on one NdxInput, and the expected value flips on each, so from the
  // second row on a message that changes nothing fails. The telling row is WA_INACTIVE with TRUE:
  // its wParam is 0x10000, nonzero as a whole, yet the pad must be released because the low word
  // is 0.
  const Case cases[] = {{WA_ACTIVE, FALSE, true},      {WA_INACTIVE, TRUE, false},    {WA_ACTIVE, TRUE, true},
                        {WA_INACTIVE, FALSE, false},   {WA_CLICKACTIVE, TRUE, true}, {WA_INACTIVE, TRUE, false},
                        {WA_CLICKACTIVE, FALSE, true}, {WA_INACTIVE, FALSE, false}};
  // STATIC is a system class, so none has to be registered. The window stays hidden and needs no
  // focus, as the messages are passed to OnMessage directly.
  const HWND window = CreateWindowExA(0, "STATIC", "pads", 0, 0, 0, 64, 64, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  {
    // The inner block destroys input before DestroyWindow, so the window still exists when its
    // destructor runs.
    NdxInput input(16, 2);
    ASSERT_TRUE(input.Initialize(window));
    // Proves that the fake pad was enumerated and opened; otherwise the loop would watch a flag
    // that nothing sets.
    ASSERT_EQ(input.GetPadCount(), 1);
    for (const Case& c : cases) {
      EXPECT_TRUE(input.OnMessage(window, WM_ACTIVATE, MAKEWPARAM(c.state, c.minimised), 0));
      EXPECT_EQ(g_directInput.pad.acquired, c.acquired) << "state " << c.state << " minimised " << c.minimised;
    }
  }
  DestroyWindow(window);
}
