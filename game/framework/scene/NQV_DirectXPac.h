#pragma once
#include <windows.h>
#include <d3d9.h>

#include <atomic>
#include <cstdint>
#include <functional>

#include "AssetTables.h"
#include "ModuleStartupBlock.h"

class NdxGraphics;
class NdxInput;
class NdxSoundMemory;
class NdxSoundStream;
class NAniCtrl;
class NdxgTLSpriteCtrl;
class NdxgLSpriteCtrl;
class NdxgTextureCtrl;
class NdxgCamera_Ortho;
class NQV_UnpackedRows;

// The module's device objects of the runtime library: made in a fixed order, stepped every frame, and
// filled with assets by the asset-name tables into resource groups.
class NQV_DirectXPac {
 public:
  NQV_DirectXPac();
  NQV_DirectXPac(const NQV_DirectXPac&) = delete;
  NQV_DirectXPac& operator=(const NQV_DirectXPac&) = delete;
  virtual ~NQV_DirectXPac() { Release(); }

  // The device is always made for a window first and switched to full screen afterwards when asked.
  // alongside runs once the input layer and the sound players have started, on the thread that starts them
  // while the graphics start here: it fills the players and prepares what needs no device, and shows no
  // message box. A player without a device gives its warning afterwards, as does an input layer that
  // cannot start.
  bool Init(HWND window, const ModuleStartupBlock* block, bool windowed,
            const std::function<void()>& alongside = nullptr);
  void Release();

  void UpdateInput();
  void UpdateSound();
  void FlushSpriteDeletions();
  void UpdateCamera();

  // One compressed image of packedSize bytes: type 0 an image set, 1 an animation bank; other types are
  // accepted and ignored.
  bool AddResource(int32_t group, const char* name, uint32_t type, const void* packedData, uint32_t packedSize,
                   D3DFORMAT format);
  // Rows read and unpacked beforehand, in their order; false at the first that cannot be added, or after the
  // last when the reading stopped early.
  bool AddUnpacked(int32_t group, const NQV_UnpackedRows& rows, D3DFORMAT format);
  // The images of the common-data resource library in folder, row i from resource rows[i].type.
  bool LoadCommonData(int32_t group, const char* folder, const AssetNameEntry* rows, int32_t count, D3DFORMAT format,
                      const char* label);
  // Rows 0..count-1 from bank entries indices[i] of folder + file: images and animations into group,
  // sound effects by name; rows of type 3 are skipped unread. Stops at the first failure; what was loaded
  // before it stays.
  bool LoadBankEntries(int32_t group, const char* folder, const char* file, const AssetNameEntry* rows,
                       const int32_t* indices, int32_t count, D3DFORMAT format, const char* label);
  bool LoadBank(int32_t group, const char* folder, const char* file, const AssetNameEntry* rows, int32_t count,
                D3DFORMAT format, const char* label);
  bool AddBankEntry(int32_t group, const char* folder, const char* file, const AssetNameEntry* row, int32_t index,
                    D3DFORMAT format, const char* label);
  // Registers music and jingles by their byte ranges in the bank; nothing of them is read now.
  bool LoadSoundBank(const char* folder, const char* file, const MusicNameEntry* rows, const int32_t* indices,
                     int32_t count, const char* label);
  bool LoadMusicBank(const char* folder, const char* file, const MusicNameEntry* rows, int32_t count,
                     const char* label);
  void RemoveResource(const AssetNameEntry* row);
  void RemoveResources(const AssetNameEntry* rows, int32_t count);

  NdxGraphics* GetGraphics() const { return mc_graphics; }
  NdxInput* GetInput() const { return mc_input; }
  NdxSoundMemory* GetSoundMemory() const { return mc_soundMemory; }
  NdxSoundStream* GetSoundStream() const { return mc_soundStream; }
  // Whether the players could open a sound device; without one they load and play nothing.
  bool HasSoundEffectDevice() const { return mc_soundMemory && mc_soundMemoryReady; }
  bool HasMusicDevice() const { return mc_soundStream && mc_soundStreamReady; }
  NAniCtrl* GetAniCtrl() const { return mc_aniCtrl; }
  NdxgTLSpriteCtrl* GetTLSpriteCtrl() const { return mc_tlSpriteCtrl; }
  NdxgLSpriteCtrl* GetLSpriteCtrl() const { return mc_lSpriteCtrl; }
  NdxgTextureCtrl* GetTextureCtrl() const { return mc_textureCtrl; }
  NdxgCamera_Ortho* GetCamera() const { return mc_camera; }

 private:
  bool prvCreateObjects(const ModuleStartupBlock& block);
  bool prvInitDevice(HWND window, const ModuleStartupBlock& block, const std::atomic<bool>& inputStarted);
  bool prvInitObjects();
  void prvInitSound(HWND window);
  void prvWarnSilentSound(HWND window);
  bool prvAddUnpacked(int32_t group, const char* name, uint32_t type, const void* data, uint32_t size,
                      D3DFORMAT format);

  NdxGraphics* mc_graphics;
  NdxInput* mc_input;
  NdxSoundMemory* mc_soundMemory;
  NdxSoundStream* mc_soundStream;
  NAniCtrl* mc_aniCtrl;
  NdxgTLSpriteCtrl* mc_tlSpriteCtrl;
  NdxgLSpriteCtrl* mc_lSpriteCtrl;
  NdxgTextureCtrl* mc_textureCtrl;
  NdxgCamera_Ortho* mc_camera;
  bool mc_soundMemoryReady;
  bool mc_soundStreamReady;
};

// A bank of the game's data folder, in the module's texture format; for the in-stage scene.
bool LoadGameDataBank(int32_t group, const char* file, const AssetNameEntry* rows, int32_t count, const char* label);
