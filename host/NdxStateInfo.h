#pragma once
#include <windows.h>
#include <d3d9.h>

#include <cstdint>
#include <memory>
#include <string>

// What the DirectX probe finds: the DirectX version and the graphics capabilities.
struct NdxSIGraphicsType {
  bool directDrawCreated = false;
  bool direct3DCreated = false;
  uint32_t freeVideo = 0, totalVideo = 0;
  uint32_t freeLocalVideo = 0, totalLocalVideo = 0;
  uint32_t freeNonLocalVideo = 0, totalNonLocalVideo = 0;
  D3DCAPS9 caps = {};
};
struct NdxSIStateInfoType {
  std::string versionText = "UnKnown";
  std::unique_ptr<NdxSIGraphicsType> graphics;
};

// The DirectX probe: version, DirectDraw 7 video memory and the Direct3D 9 device capabilities.
class NdxStateInfo {
 public:
  virtual ~NdxStateInfo() {}
  bool Initialize();
  bool Probe();
  const NdxSIStateInfoType* Info() const { return mc_info.get(); }

 private:
  void prvProbeVersion();
  void prvProbeGraphics(NdxSIGraphicsType& graphics);
  static void stprvProbeDirectDraw(NdxSIGraphicsType& graphics);
  static void stprvProbeDirect3D(NdxSIGraphicsType& graphics);

  std::unique_ptr<NdxSIStateInfoType> mc_info;
};

// The installed DirectX version: from the DirectX diagnostic provider, else from the versions of DirectX's
// system files. number = ((major * 256) + minor) * 256 + letter (a = 1); text "9.0" or "9.0c".
class NdxVersion {
 public:
  static HRESULT GetVersion(uint32_t* number, char* text, int textSize);
};

// The text of a DirectX version number as the report shows it.
std::string DirectXVersionText(uint32_t major, uint32_t minor, char letter);
