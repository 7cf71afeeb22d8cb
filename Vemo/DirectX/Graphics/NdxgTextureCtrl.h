#pragma once
#include <windows.h>
#include <d3d9.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DirectX/Graphics/NdxgTexture.h"

// The image-set bank: every picture the game draws, loaded once from an image in memory under an asset name
// and tagged with the group (scene) that loaded it. Removed sets are freed one per frame, so a sprite drawn
// in the frame of the removal still has valid textures.
class NdxgTextureCtrl {
 public:
  NdxgTextureCtrl();
  virtual ~NdxgTextureCtrl();

  bool Initialize(IDirect3DDevice9* device);
  void Release();
  // Decodes the image of size bytes ("NDDS", BMP, "ZDW." or TGA) into one frame per sub-image.
  // format: 0 (each frame in its picture's own format), D3DFMT_A8R8G8B8 or D3DFMT_A4R4G4B4.
  bool LoadTexture(int32_t group, const char* name, const uint8_t* data, uint32_t size, D3DFORMAT format);
  NdxgTexture* FindByName(const char* name) const;
  bool Remove(const char* name);
  void RemoveGroup(int32_t group);
  bool FrameMove();
  bool ReapplyPalettes();
  bool IsReady() const { return mc_ready != 0; }
  bool IsSquareOnly() const { return mc_squareOnly != 0; }
  // Image sets registered by name.
  size_t GetCount() const { return mc_sets.size(); }
  // Removed image sets not yet freed.
  size_t GetPendingCount() const { return mc_pendingFree.size(); }

 private:
  struct NdxgTextureRecType {
    std::unique_ptr<NdxgTexture> set;
    int32_t group;
  };
  struct NdxgTexturePendingType {
    std::unique_ptr<NdxgTextureRecType> record;
    std::vector<std::unique_ptr<NdxgPalette>> palettes;
  };
  void prvGiveBackPalettes(NdxgTexture* set);
  void prvFreePending(NdxgTexturePendingType& pending);

  IDirect3DDevice9* mc_device;
  std::map<std::string, std::unique_ptr<NdxgTextureRecType>> mc_sets;
  NdxgPaletteTable mc_palettes;
  std::list<NdxgTexturePendingType> mc_pendingFree;
  uint8_t mc_squareOnly;
  uint8_t mc_ready;
};
