#pragma once
#include <windows.h>
#include <d3d9.h>

#include <cstdint>
#include <list>
#include <vector>

class NdxgTextureCtrl;

// An owner of default-pool resources: they must be gone before the device is reset, and are made again
// after it.
class NdxgDeviceResource {
 public:
  virtual void OnLostDevice() = 0;
  virtual bool OnResetDevice() = 0;
  // The graphics object is releasing its device: whatever holds on to it lets go now, since the graphics
  // object may be gone by the time the resource is released.
  virtual void OnGraphicsReleased() {}

 protected:
  ~NdxgDeviceResource() = default;
};

// Turns depth testing off: draw order alone decides what covers what. A device reset turns it back on.
inline void NdxgDisableDepthTest(IDirect3DDevice9* device) {
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
}

// Start-up parameters of the graphics device.
struct NdxGraphicsInitType {
  HWND window;
  int32_t resolutionIndex;       // full-screen size: 0 640 x 480, 1 800 x 600, 2 1024 x 768
  uint8_t showCursorInFullScreen;
};

// Sampler states given in one call.
struct NdxgSamplerStatesType {
  uint32_t magFilter;
  uint32_t minFilter;
  uint32_t addressU;
  uint32_t addressV;
};

// The Direct3D 9 device of the game module, on the host's game window. It switches between window and full
// screen (and then sets the window's style, menu, position and cursor clipping itself), brackets each frame
// and reports a lost device, and offers state setters that touch the device only on a change.
class NdxGraphics {
 public:
  // The full-screen size of a resolution index; false for an index outside the table.
  static bool GetResolution(int32_t index, int32_t* width, int32_t* height);

  NdxGraphics();
  virtual ~NdxGraphics();

  bool Initialize(const NdxGraphicsInitType& init);
  bool SetupDevice(bool windowed);
  void Release();
  bool IsReady() const { return mc_direct3D && mc_device; }
  bool SetTextureCtrl(NdxgTextureCtrl* textureCtrl);
  // Resources released before every reset of the device and made again after it.
  void AddDeviceResource(NdxgDeviceResource* resource);
  void RemoveDeviceResource(NdxgDeviceResource* resource);

  // 0 begun; -1 lost and ready to be reset; -2 not ready, or lost and not yet resettable.
  int BeginScene(bool clear, float red, float green, float blue, float alpha);
  bool EndScene();
  // 0 presented (or not ready); -1 lost and ready to be reset; -2 lost, not yet; -3 other failure.
  int Present();
  HRESULT Clear(float red, float green, float blue, float alpha);

  // Each returns the value before the call, 0xFFFFFF when not ready and -1 when setting failed.
  int32_t SetRenderStateCached(D3DRENDERSTATETYPE state, uint32_t value);
  int32_t SetSamplerStateCached(uint32_t sampler, D3DSAMPLERSTATETYPE state, uint32_t value);
  int32_t SetTextureStageStateCached(uint32_t stage, D3DTEXTURESTAGESTATETYPE state, uint32_t value);
  int32_t SetSamplerStates(uint32_t sampler, const NdxgSamplerStatesType& states);
  int32_t SetAlphaBlend(bool enable);
  bool DisableScissorTest();
  uint32_t SetFVFCached(uint32_t fvf);
  int32_t SetFog(bool enable, float start, float end, float red, float green, float blue, float alpha);
  uint32_t SetTLVertexFormat(uint32_t textureCount);
  uint32_t SetLVertexFormat(int32_t fogMode, uint32_t textureCount);

  // Writes the back buffer as the next free "ScreenShot/SS_nnnnn.bmp" under folder (ending with a separator).
  bool SaveScreenShot(const char* folder);

  IDirect3DDevice9* GetDevice() const { return mc_device; }
  HWND GetWindow() const { return mc_window; }
  bool IsWindowed() const { return mc_windowed != 0; }
  int32_t GetResolutionIndex() const { return mc_resolutionIndex; }
  const D3DCAPS9& GetCaps() const { return mc_caps; }
  const D3DPRESENT_PARAMETERS& GetPresentParameters() const { return mc_presentParameters; }
  int32_t GetNextScreenShotNumber() const { return mc_nextScreenShotNumber; }
  void SetNextScreenShotNumber(int32_t number) { mc_nextScreenShotNumber = number; }

 private:
  struct SavedWindowType {
    HWND window;
    WINDOWPLACEMENT placement;
  };

  bool prvBuildPresentParameters();
  void prvSaveOtherWindows();
  void prvRestoreOtherWindows(bool toFront);
  void prvApplyWindowMode();
  void prvApplyFullScreenMode();
  void prvSetDefaultStates();
  uint32_t prvStageCount() const;
  static BOOL CALLBACK stprvSaveWindowProc(HWND window, LPARAM self);

  IDirect3D9* mc_direct3D;
  IDirect3DDevice9* mc_device;
  HWND mc_window;
  int32_t mc_resolutionIndex;
  uint8_t mc_showCursorInFullScreen;
  D3DPRESENT_PARAMETERS mc_presentParameters;
  std::list<SavedWindowType> mc_savedWindows;
  HWND mc_taskbarWindow;
  NdxgTextureCtrl* mc_textureCtrl;
  std::vector<NdxgDeviceResource*> mc_deviceResources;
  HMENU mc_savedMenu;
  uint8_t mc_windowed;
  D3DCAPS9 mc_caps;
  int32_t mc_nextScreenShotNumber;
  uint32_t mc_savedStyle;
  RECT mc_windowRect;
  RECT mc_clientRect;
  // World, view and projection as they stood before a reset; kept across failed attempts, whose device
  // holds only the defaults.
  D3DMATRIX mc_keptTransforms[3];
  uint8_t mc_transformsKept;
};
