/*
 * Runs a Direct3D 9 device for one window and moves it between windowed and full-screen mode.
 * Initialize records the window's style and rectangles and fills the presentation parameters;
 * SetupDevice then creates the device, or resets the existing one, and applies the mode and
 * default states. Registered resources are told before and after a reset and again at release. A
 * frame goes through BeginScene, EndScene and Present, whose return codes tell the caller when a
 * lost device can be set up again.
 */
#include "DirectX/Graphics/NdxGraphics.h"

#include <algorithm>
#include <cstring>

#include "DirectX/Graphics/NdxgColor.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "Util/NGeometry.h"

namespace {
const uint32_t kFullScreenStyle = WS_POPUP | WS_VISIBLE | WS_SYSMENU;

// Render states take a DWORD, so a float goes in as its bit pattern: 1.0f becomes 0x3F800000,
// where a numeric cast would give 1.
uint32_t FloatBits(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// ShowCursor moves a counter and returns its new value; the cursor shows while that is 0 or more.
// From -3 the loop makes three calls and ends at 0.
void ShowSystemCursor() {
  while (ShowCursor(TRUE) < 0) {
  }
}

// Counts down until the counter is below zero: from 1 it takes two calls, to 0 and then to -1.
void HideSystemCursor() {
  while (ShowCursor(FALSE) >= 0) {
  }
}
}  // namespace

// Either output may be null; Initialize passes two nulls just to check the index.
bool NdxGraphics::GetResolution(int32_t index, int32_t* width, int32_t* height) {
  const NResolutionType* entry = GetResolutionEntry(index);
  if (!entry) return false;
  if (width) *width = entry->width;
  if (height) *height = entry->height;
  return true;
}

// Windowed is the starting mode, so a first SetupDevice(false) counts as a switch and builds
// full-screen parameters.
NdxGraphics::NdxGraphics()
    : mc_direct3D(nullptr),
      mc_device(nullptr),
      mc_window(nullptr),
      mc_resolutionIndex(0),
      mc_showCursorInFullScreen(0),
      mc_presentParameters(),
      mc_taskbarWindow(nullptr),
      mc_textureCtrl(nullptr),
      mc_savedMenu(nullptr),
      mc_windowed(1),
      mc_caps(),
      mc_nextScreenShotNumber(0),
      mc_savedStyle(0),
      mc_windowRect(),
      mc_clientRect(),
      mc_keptTransforms(),
      mc_transformsKept(0) {}

NdxGraphics::~NdxGraphics() {
  Release();
  mc_savedWindows.clear();
}

bool NdxGraphics::Initialize(const NdxGraphicsInitType& init) {
  // An index outside the table would read past it when full screen is built.
  if (!init.window || !GetResolution(init.resolutionIndex, nullptr, nullptr)) return false;
  // Release clears the window and the resolution index, so the new values must be stored after it.
  Release();
  mc_window = init.window;
  mc_resolutionIndex = init.resolutionIndex;
  mc_showCursorInFullScreen = init.showCursorInFullScreen;
  mc_direct3D = Direct3DCreate9(D3D_SDK_VERSION);
  if (!mc_direct3D) return false;
  // prvApplyWindowMode puts this style back after full screen has replaced it with the popup
  // style.
  mc_savedStyle = static_cast<uint32_t>(GetWindowLongA(mc_window, GWL_STYLE));
  GetWindowRect(mc_window, &mc_windowRect);
  GetClientRect(mc_window, &mc_clientRect);
  if (!prvBuildPresentParameters()) {
    Release();
    return false;
  }
  return true;
}

// Fills the parameters for the mode already set in mc_windowed and stores them only on success.
// For full screen it also records the window's rectangles and the other windows, which has to
// happen before the device takes over the screen.
bool NdxGraphics::prvBuildPresentParameters() {
  D3DPRESENT_PARAMETERS pp;
  std::memset(&pp, 0, sizeof pp);
  if (!mc_windowed) {
    GetWindowRect(mc_window, &mc_windowRect);
    GetClientRect(mc_window, &mc_clientRect);
    prvSaveOtherWindows();
    const D3DFORMAT candidates[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5};
    D3DFORMAT found = D3DFMT_UNKNOWN;
    for (D3DFORMAT f : candidates) {
      // The candidates are tested in order of preference against an X8R8G8B8 display, and the
      // first one the hardware accepts becomes the back buffer format.
      if (SUCCEEDED(mc_direct3D->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, f, FALSE))) {
        found = f;
        break;
      }
    }
    if (found == D3DFMT_UNKNOWN) return false;
    int32_t width = 0, height = 0;
    GetResolution(mc_resolutionIndex, &width, &height);
    pp.BackBufferWidth = static_cast<UINT>(width);
    pp.BackBufferHeight = static_cast<UINT>(height);
    pp.BackBufferFormat = found;
  } else {
    // The size comes from the client rectangle recorded by Initialize or on the way into full
    // screen. D3DFMT_UNKNOWN makes a windowed back buffer take the format of the current display
    // mode.
    pp.BackBufferWidth = static_cast<UINT>(mc_clientRect.right - mc_clientRect.left);
    pp.BackBufferHeight = static_cast<UINT>(mc_clientRect.bottom - mc_clientRect.top);
    pp.BackBufferFormat = D3DFMT_UNKNOWN;
  }
  pp.hDeviceWindow = mc_window;
  pp.Windowed = mc_windowed ? TRUE : FALSE;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.MultiSampleType = D3DMULTISAMPLE_NONE;
  pp.MultiSampleQuality = 0;
  pp.BackBufferCount = 1;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D16;
  pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  pp.FullScreen_RefreshRateInHz = 0;
  pp.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
  mc_presentParameters = pp;
  return true;
}

// Called once per desktop window; returning TRUE keeps the enumeration going. Hidden windows and
// our own are left out, and the taskbar is kept apart because it is later sent a WM_SIZE instead
// of being moved.
BOOL CALLBACK NdxGraphics::stprvSaveWindowProc(HWND window, LPARAM param) {
  NdxGraphics* self = reinterpret_cast<NdxGraphics*>(param);
  if (window == self->mc_window) return TRUE;
  SavedWindowType saved;
  saved.window = window;
  std::memset(&saved.placement, 0, sizeof saved.placement);
  // GetWindowPlacement requires the length to be set beforehand.
  saved.placement.length = sizeof saved.placement;
  GetWindowPlacement(window, &saved.placement);
  if (!IsWindowVisible(window)) return TRUE;
  char className[261] = {};
  GetClassNameA(window, className, 260);
  if (std::strcmp(className, "Shell_TrayWnd") == 0) {
    self->mc_taskbarWindow = window;
    return TRUE;
  }
  self->mc_savedWindows.push_back(saved);
  return TRUE;
}

void NdxGraphics::prvSaveOtherWindows() {
  mc_savedWindows.clear();
  mc_taskbarWindow = nullptr;
  EnumDesktopWindows(nullptr, stprvSaveWindowProc, reinterpret_cast<LPARAM>(this));
}

// Moves the recorded windows back and then empties the list, so a second call moves nothing.
// Release passes false, having already given up the window that would come to the front.
void NdxGraphics::prvRestoreOtherWindows(bool toFront) {
  if (mc_taskbarWindow) SendMessageA(mc_taskbarWindow, WM_SIZE, 0, 0);
  for (const SavedWindowType& saved : mc_savedWindows) {
    SetWindowPlacement(saved.window, &saved.placement);
    const RECT& r = saved.placement.rcNormalPosition;
    SetWindowPos(saved.window, HWND_NOTOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_FRAMECHANGED | SWP_NOCOPYBITS | SWP_NOOWNERZORDER);
  }
  mc_savedWindows.clear();
  mc_taskbarWindow = nullptr;
  if (toFront && mc_window) SetForegroundWindow(mc_window);
}

// Creates the device when there is none and otherwise resets it. A change of mode builds new
// parameters first; a call for the current mode reuses the stored ones, which is how a lost device
// is brought back. The window itself is changed only after the device is ready.
bool NdxGraphics::SetupDevice(bool windowed) {
  if (!mc_direct3D) return false;
  // A failed switch leaves the previous mode and parameters in force, so that the caller can set that mode
  // up again and the lost-device loop resets the device in a mode that matches its parameters.
  const uint8_t previousMode = mc_windowed;
  const D3DPRESENT_PARAMETERS previousParameters = mc_presentParameters;
  const bool switching = (windowed ? 1 : 0) != mc_windowed;
  // Only a switch has something to undo. A failed retry in the current mode keeps its parameters
  // and the windows recorded for it, which are still needed on the way back from full screen.
  auto fail = [&]() {
    if (switching) {
      mc_windowed = previousMode;
      mc_presentParameters = previousParameters;
      mc_savedWindows.clear();  // nothing was moved yet
      mc_taskbarWindow = nullptr;
    }
    return false;
  };
  if (switching) {
    mc_windowed = windowed ? 1 : 0;
    if (!prvBuildPresentParameters()) return fail();
  }
  if (!mc_device) {
    // Hardware devices come first; the reference rasterizer, which draws in software and is slow,
    // is tried only when all three hardware attempts fail.
    const struct {
      D3DDEVTYPE type;
      DWORD flags;
    } tries[] = {{D3DDEVTYPE_HAL, D3DCREATE_MIXED_VERTEXPROCESSING},
                 {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
                 {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
                 {D3DDEVTYPE_REF, D3DCREATE_MIXED_VERTEXPROCESSING},
                 {D3DDEVTYPE_REF, D3DCREATE_HARDWARE_VERTEXPROCESSING},
                 {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING}};
    for (const auto& t : tries) {
      D3DPRESENT_PARAMETERS pp = mc_presentParameters;  // CreateDevice may write into its copy
      if (SUCCEEDED(mc_direct3D->CreateDevice(0, t.type, mc_window, t.flags, &pp, &mc_device))) break;
      mc_device = nullptr;
    }
    if (!mc_device) return fail();
  } else {
    static const D3DTRANSFORMSTATETYPE kKept[3] = {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION};
    // The matrices are saved once and held across failed attempts. If Reset succeeds but a
    // resource then fails, the device holds default transforms, and a retry without this flag
    // would save those over the real ones.
    if (!mc_transformsKept) {
      for (int i = 0; i < 3; ++i) mc_device->GetTransform(kKept[i], &mc_keptTransforms[i]);
      mc_transformsKept = 1;
    }
    D3DPRESENT_PARAMETERS pp = mc_presentParameters;
    // Reset fails while resources in the default pool still exist, so their owners must let go
    // first. After a failed attempt the next one calls OnLostDevice again with perhaps no
    // OnResetDevice between, so handlers must accept repeated calls.
    for (NdxgDeviceResource* resource : mc_deviceResources) resource->OnLostDevice();
    if (FAILED(mc_device->Reset(&pp))) return fail();
    if (mc_textureCtrl && !mc_textureCtrl->ReapplyPalettes()) return fail();
    for (NdxgDeviceResource* resource : mc_deviceResources)
      if (!resource->OnResetDevice()) return fail();
    for (int i = 0; i < 3; ++i) mc_device->SetTransform(kKept[i], &mc_keptTransforms[i]);
    mc_transformsKept = 0;
    // The camera turned depth testing off for good; the reset turned it on again.
    NdxgDisableDepthTest(mc_device);
  }
  if (mc_windowed) {
    prvApplyWindowMode();
  } else {
    prvApplyFullScreenMode();
  }
  prvSetDefaultStates();
  SetAlphaBlend(true);
  SetForegroundWindow(mc_window);
  return true;
}

void NdxGraphics::prvApplyFullScreenMode() {
  if (mc_showCursorInFullScreen) {
    mc_device->ShowCursor(TRUE);
    ShowSystemCursor();
  } else {
    mc_device->ShowCursor(FALSE);
    HideSystemCursor();
  }
  RECT r;
  GetWindowRect(mc_window, &r);
  ClipCursor(&r);
  SetWindowLongA(mc_window, GWL_STYLE, static_cast<LONG>(kFullScreenStyle));
  // A saved menu means the window's menu is already off. Without this test, setting up full screen
  // again after a lost device would overwrite the saved menu with null.
  if (!mc_savedMenu) {
    mc_savedMenu = GetMenu(mc_window);
    SetMenu(mc_window, nullptr);
  }
}

void NdxGraphics::prvApplyWindowMode() {
  mc_device->ShowCursor(TRUE);
  ShowSystemCursor();
  ClipCursor(nullptr);
  SetWindowLongA(mc_window, GWL_STYLE, static_cast<LONG>(mc_savedStyle));
  if (mc_savedMenu) {
    SetMenu(mc_window, mc_savedMenu);
    mc_savedMenu = nullptr;
  }
  // This rectangle was recorded before the window was changed for full screen, so the window
  // returns to its old place and size.
  const RECT& r = mc_windowRect;
  SetWindowPos(mc_window, HWND_NOTOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_SHOWWINDOW | SWP_FRAMECHANGED);
  // Pending messages are dispatched before the other windows are moved back, so window procedures
  // can run inside SetupDevice.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  prvRestoreOtherWindows(true);
}

uint32_t NdxGraphics::prvStageCount() const { return mc_caps.MaxTextureBlendStages; }

// A reset returns the device's states to Direct3D's defaults, so SetupDevice calls this after each
// successful creation or reset. The capabilities are read first because the stage loop takes its
// bound from them. Stage 0 multiplies the texture by the vertex colour and the later stages are
// switched off.
void NdxGraphics::prvSetDefaultStates() {
  mc_device->GetDeviceCaps(&mc_caps);
  for (uint32_t stage = 0; stage < prvStageCount(); ++stage) {
    mc_device->SetSamplerState(stage, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    mc_device->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    mc_device->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    mc_device->SetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    mc_device->SetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    const bool first = stage == 0;
    mc_device->SetTextureStageState(stage, D3DTSS_COLOROP, first ? D3DTOP_MODULATE : D3DTOP_DISABLE);
    mc_device->SetTextureStageState(stage, D3DTSS_ALPHAOP, first ? D3DTOP_MODULATE : D3DTOP_DISABLE);
    mc_device->SetTextureStageState(stage, D3DTSS_COLORARG2, first ? D3DTA_DIFFUSE : D3DTA_CURRENT);
    mc_device->SetTextureStageState(stage, D3DTSS_ALPHAARG2, first ? D3DTA_DIFFUSE : D3DTA_CURRENT);
    mc_device->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    mc_device->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  }
  // Source and target are mixed by the source alpha: at alpha 0.25, a source of 200 over a target
  // of 100 gives 50 + 75 = 125. SetupDevice turns blending itself on afterwards.
  mc_device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  mc_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  mc_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  mc_device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  mc_device->SetRenderState(D3DRS_DITHERENABLE, TRUE);
  mc_device->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
  mc_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  mc_device->SetRenderState(D3DRS_AMBIENT, 0x40404040);
  D3DMATERIAL9 material;
  std::memset(&material, 0, sizeof material);
  material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
  mc_device->SetMaterial(&material);
  // One white light shines along +z. It affects only drawing with lighting on, which both vertex
  // format setters turn off.
  D3DLIGHT9 light;
  std::memset(&light, 0, sizeof light);
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
  light.Direction = {0.0f, 0.0f, 1.0f};
  mc_device->SetLight(0, &light);
  mc_device->LightEnable(0, TRUE);
  D3DMATRIX identity;
  std::memset(&identity, 0, sizeof identity);
  identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
  mc_device->SetTransform(D3DTS_WORLD, &identity);
  mc_device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
}

// Also serves objects that are only partly set up, since Initialize calls it at its start and on
// failure. The device is released before the Direct3D object that created it.
void NdxGraphics::Release() {
  mc_textureCtrl = nullptr;
  std::vector<NdxgDeviceResource*> resources;
  // The list is swapped out first, so an owner that calls RemoveDeviceResource from
  // OnGraphicsReleased changes the emptied member and not the list being walked.
  resources.swap(mc_deviceResources);
  for (NdxgDeviceResource* resource : resources) resource->OnGraphicsReleased();
  if (mc_device) {
    mc_device->ShowCursor(TRUE);
    // A bound texture is held by a reference from the device; unbinding drops it.
    for (uint32_t stage = 0; stage < prvStageCount(); ++stage) mc_device->SetTexture(stage, nullptr);
    mc_device->Release();
    mc_device = nullptr;
  }
  ShowSystemCursor();
  if (mc_direct3D) {
    mc_direct3D->Release();
    mc_direct3D = nullptr;
  }
  mc_window = nullptr;
  mc_resolutionIndex = 0;
  mc_showCursorInFullScreen = 0;
  ClipCursor(nullptr);
  prvRestoreOtherWindows(false);
}

// Each resource is listed once, so it is told once per reset. The list does not own its entries:
// one must be removed before it is destroyed, or the next reset would call through a dangling
// pointer.
void NdxGraphics::AddDeviceResource(NdxgDeviceResource* resource) {
  if (resource && std::find(mc_deviceResources.begin(), mc_deviceResources.end(), resource) == mc_deviceResources.end())
    mc_deviceResources.push_back(resource);
}

void NdxGraphics::RemoveDeviceResource(NdxgDeviceResource* resource) {
  mc_deviceResources.erase(std::remove(mc_deviceResources.begin(), mc_deviceResources.end(), resource),
                           mc_deviceResources.end());
}

bool NdxGraphics::SetTextureCtrl(NdxgTextureCtrl* textureCtrl) {
  if (!textureCtrl) return false;
  mc_textureCtrl = textureCtrl;
  return true;
}

// Returns 0 when the scene is open, -1 when a lost device is ready to be reset, and -2 when it
// cannot be used yet or no texture control is set. Drawing and EndScene belong only after a 0.
int NdxGraphics::BeginScene(bool clear, float red, float green, float blue, float alpha) {
  if (!IsReady() || !mc_textureCtrl) return -2;
  const HRESULT level = mc_device->TestCooperativeLevel();
  if (SUCCEEDED(level)) {
    if (!mc_windowed && GetForegroundWindow() != mc_window) SetForegroundWindow(mc_window);
    if (clear) Clear(red, green, blue, alpha);
    mc_device->BeginScene();
    return 0;
  }
  return level == D3DERR_DEVICENOTRESET ? -1 : -2;
}

bool NdxGraphics::EndScene() {
  if (!IsReady()) return false;
  mc_device->EndScene();
  return true;
}

// Returns 0 on success and also without a device, -2 while the device is still lost, -1 once it
// has left that state and SetupDevice can be tried, and -3 for any other failure.
int NdxGraphics::Present() {
  if (!mc_device) return 0;
  const HRESULT hr = mc_device->Present(nullptr, nullptr, nullptr, nullptr);
  if (SUCCEEDED(hr)) return 0;
  if (hr != D3DERR_DEVICELOST) return -3;
  return mc_device->TestCooperativeLevel() == D3DERR_DEVICELOST ? -2 : -1;
}

HRESULT NdxGraphics::Clear(float red, float green, float blue, float alpha) {
  if (!mc_device) return D3DERR_INVALIDCALL;
  return mc_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, NdxgPackColor(red, green, blue, alpha),
                          1.0f, 0);
}

// Returns the value in force before the call, so that a caller can put it back, and skips the set
// when nothing would change. The value is read from the device, so direct changes elsewhere are
// seen; this relies on SetupDevice not asking for a pure device, which does not support such
// reads. 0xFFFFFF means not ready and -1 a refused set.
int32_t NdxGraphics::SetRenderStateCached(D3DRENDERSTATETYPE state, uint32_t value) {
  if (!IsReady()) return 0xFFFFFF;
  DWORD current = 0;
  mc_device->GetRenderState(state, &current);
  if (current == value) return static_cast<int32_t>(current);
  if (FAILED(mc_device->SetRenderState(state, value))) return -1;
  return static_cast<int32_t>(current);
}

int32_t NdxGraphics::SetSamplerStateCached(uint32_t sampler, D3DSAMPLERSTATETYPE state, uint32_t value) {
  if (!IsReady()) return 0xFFFFFF;
  DWORD current = 0;
  mc_device->GetSamplerState(sampler, state, &current);
  if (current == value) return static_cast<int32_t>(current);
  if (FAILED(mc_device->SetSamplerState(sampler, state, value))) return -1;
  return static_cast<int32_t>(current);
}

int32_t NdxGraphics::SetTextureStageStateCached(uint32_t stage, D3DTEXTURESTAGESTATETYPE state, uint32_t value) {
  if (!IsReady()) return 0xFFFFFF;
  DWORD current = 0;
  mc_device->GetTextureStageState(stage, state, &current);
  if (current == value) return static_cast<int32_t>(current);
  if (FAILED(mc_device->SetTextureStageState(stage, state, value))) return -1;
  return static_cast<int32_t>(current);
}

// Only the previous V address mode is returned; a caller that wants to restore the other three
// must read them beforehand.
int32_t NdxGraphics::SetSamplerStates(uint32_t sampler, const NdxgSamplerStatesType& states) {
  SetSamplerStateCached(sampler, D3DSAMP_MINFILTER, states.minFilter);
  SetSamplerStateCached(sampler, D3DSAMP_MAGFILTER, states.magFilter);
  SetSamplerStateCached(sampler, D3DSAMP_ADDRESSU, states.addressU);
  return SetSamplerStateCached(sampler, D3DSAMP_ADDRESSV, states.addressV);
}

int32_t NdxGraphics::SetAlphaBlend(bool enable) { return SetRenderStateCached(D3DRS_ALPHABLENDENABLE, enable); }

bool NdxGraphics::DisableScissorTest() {
  if (!IsReady()) return false;
  mc_device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
  return true;
}

// Switches on one texture stage for each set of texture coordinates in the format. For two sets
// the count bits are 0x200, and 0x200 >> 8 = 2, so stages 0 and 1 modulate and the rest are
// disabled. An unchanged format returns early and leaves the stage operations as they are.
uint32_t NdxGraphics::SetFVFCached(uint32_t fvf) {
  if (!IsReady()) return 0;
  DWORD current = 0;
  mc_device->GetFVF(&current);
  if (current == fvf) return current;
  mc_device->SetFVF(fvf);
  const uint32_t textures = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  for (uint32_t stage = 0; stage < prvStageCount(); ++stage) {
    const DWORD op = stage < textures ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    SetTextureStageStateCached(stage, D3DTSS_ALPHAOP, op);
    SetTextureStageStateCached(stage, D3DTSS_COLOROP, op);
  }
  return current;
}

int32_t NdxGraphics::SetFog(bool enable, float start, float end, float red, float green, float blue, float alpha) {
  const int32_t previous = SetRenderStateCached(D3DRS_FOGENABLE, enable);
  if (!enable) return previous;
  SetRenderStateCached(D3DRS_FOGSTART, FloatBits(start));
  SetRenderStateCached(D3DRS_FOGEND, FloatBits(end));
  SetRenderStateCached(D3DRS_FOGCOLOR, NdxgPackColor(red, green, blue, alpha));
  // With table fog off and vertex fog linear, the fog is worked out per vertex. Between 500 and
  // 1000, a depth of 750 gives (1000 - 750) / 500 = 0.5, an even mix with the fog colour.
  SetRenderStateCached(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
  SetRenderStateCached(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
  return previous;
}

namespace {
// A count of 0 becomes 1 and 7 becomes 4. Shifted left by 8, the result lands in the format's
// texture count bits, so 2 gives D3DFVF_TEX2.
uint32_t ClampTextureCount(uint32_t count) { return count < 1 ? 1 : count > 4 ? 4 : count; }
}  // namespace

// For vertices already in screen coordinates, which skip the transforms and carry their own
// colours; lighting and fog are therefore turned off. Returns the previous format.
uint32_t NdxGraphics::SetTLVertexFormat(uint32_t textureCount) {
  const uint32_t fvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | (ClampTextureCount(textureCount) << 8);
  SetRenderStateCached(D3DRS_LIGHTING, FALSE);
  SetFog(false, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  return SetFVFCached(fvf);
}

// These vertices still pass through the world, view and projection transforms but bring their own
// colours, so lighting is off. Only fogMode 1 touches the fog, making it white; with other values,
// fog that SetTLVertexFormat turned off stays off.
uint32_t NdxGraphics::SetLVertexFormat(int32_t fogMode, uint32_t textureCount) {
  const uint32_t fvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | (ClampTextureCount(textureCount) << 8);
  SetRenderStateCached(D3DRS_LIGHTING, FALSE);
  if (fogMode == 1) SetFog(true, 500.0f, 1000.0f, 1.0f, 1.0f, 1.0f, 1.0f);
  return SetFVFCached(fvf);
}
