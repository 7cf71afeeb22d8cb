/*
 * Keeps image sets by name, together with the palette table their paletted frames index into.
 * LoadTexture decodes an image, builds a set and registers it only once every frame exists. Remove
 * takes a set out of the name map and queues it, and each FrameMove call frees the oldest queued
 * one. Initialize must succeed before sets can be loaded, found or removed, and Release empties
 * queue, map and table together.
 */
#include "DirectX/Graphics/NdxgTextureCtrl.h"

#include "Format/Image/NdxgImageLoaders.h"

NdxgTextureCtrl::NdxgTextureCtrl() : mc_device(nullptr), mc_squareOnly(0), mc_ready(0) {}

NdxgTextureCtrl::~NdxgTextureCtrl() { Release(); }

bool NdxgTextureCtrl::Initialize(IDirect3DDevice9* device) {
  Release();
  if (!device) return false;
  D3DCAPS9 caps;
  if (FAILED(device->GetDeviceCaps(&caps))) return false;
  // The device pointer is stored without AddRef, so the caller must keep the device alive until
  // Release.
  mc_device = device;
  mc_squareOnly = (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) ? 1 : 0;
  mc_ready = 1;
  return true;
}

void NdxgTextureCtrl::Release() {
  while (!mc_pendingFree.empty()) {
    prvFreePending(mc_pendingFree.front());
    mc_pendingFree.pop_front();
  }
  mc_sets.clear();
  mc_palettes.clear();
  mc_device = nullptr;
  mc_ready = 0;
}

bool NdxgTextureCtrl::LoadTexture(int32_t group, const char* name, const uint8_t* data, uint32_t size,
                                  D3DFORMAT format) {
  if (!mc_ready || !name || !data) return false;
  NdxgTLoadImgStateList states;
  const uint8_t* pixelBase = nullptr;
  if (!NdxgLoadImage(states, pixelBase, data, size, mc_squareOnly != 0)) return false;
  // Names are compared after decoding, so a duplicate costs a full decode and then returns false
  // without touching the registered set.
  if (mc_sets.count(name)) return false;  // the first set under a name stays
  std::unique_ptr<NdxgTextureRecType> record(new NdxgTextureRecType{std::unique_ptr<NdxgTexture>(new NdxgTexture()),
                                                                    group});
  NdxgTexture* set = record->set.get();
  bool created = set->Create(mc_device, mc_palettes, states, pixelBase, format);
  // If the requested format fails, the whole set is built again as A4R4G4B4. The slots of the
  // first try are freed beforehand so that the second can reuse them. A request that already was
  // A4R4G4B4 is not repeated.
  if (!created && format != D3DFMT_A4R4G4B4) {
    prvGiveBackPalettes(set);
    created = set->Create(mc_device, mc_palettes, states, pixelBase, D3DFMT_A4R4G4B4);
  }
  if (!created) {
    prvGiveBackPalettes(set);
    return false;
  }
  mc_sets.emplace(name, std::move(record));
  return true;
}

// Palette slots taken by the frames of a failed try are handed back.
void NdxgTextureCtrl::prvGiveBackPalettes(NdxgTexture* set) {
  for (int32_t i = 0; i < set->GetFrameCount(); ++i) {
    const int32_t number = set->GetTData(i)->paletteNumber;
    // Frames that share a state carry the same number, and resetting such a slot twice does no
    // harm. This must run before ReleaseFrames, which discards the numbers.
    if (number >= 0 && static_cast<size_t>(number) < mc_palettes.size()) mc_palettes[static_cast<size_t>(number)].reset();
  }
  set->ReleaseFrames();
}

// The bank owns the returned set. After Remove the pointer lasts only until FrameMove or Release
// frees the queued set.
NdxgTexture* NdxgTextureCtrl::FindByName(const char* name) const {
  if (!mc_ready || !name) return nullptr;
  auto it = mc_sets.find(name);
  return it == mc_sets.end() ? nullptr : it->second->set.get();
}

bool NdxgTextureCtrl::Remove(const char* name) {
  if (!mc_ready || !name) return false;
  auto it = mc_sets.find(name);
  // An unknown name counts as success, since the set is absent either way.
  if (it == mc_sets.end()) return true;
  NdxgTexturePendingType pending;
  pending.record = std::move(it->second);
  NdxgTexture* set = pending.record->set.get();
  for (int32_t i = 0; i < set->GetFrameCount(); ++i) {
    const int32_t number = set->GetTData(i)->paletteNumber;
    // The test for a null slot matters for frames sharing a palette: the first one moves it out,
    // and the later ones find the slot already empty.
    if (number >= 0 && static_cast<size_t>(number) < mc_palettes.size() && mc_palettes[number])
      pending.palettes.push_back(std::move(mc_palettes[number]));
  }
  mc_pendingFree.push_back(std::move(pending));
  mc_sets.erase(it);
  return true;
}

void NdxgTextureCtrl::RemoveGroup(int32_t group) {
  // Names are gathered first because Remove erases from mc_sets, which would invalidate the
  // iterator of a loop running over it.
  std::vector<std::string> names;
  for (const auto& entry : mc_sets)
    if (entry.second->group == group) names.push_back(entry.first);
  for (const std::string& name : names) Remove(name.c_str());
}

void NdxgTextureCtrl::prvFreePending(NdxgTexturePendingType& pending) {
  pending.palettes.clear();
  if (pending.record) pending.record->set->ReleaseFrames();
  pending.record.reset();
}

bool NdxgTextureCtrl::FrameMove() {
  // One set per call spreads the cost of freeing a large group: after RemoveGroup takes out 20
  // sets, an otherwise empty queue needs 20 calls to drain.
  if (!mc_pendingFree.empty()) {
    prvFreePending(mc_pendingFree.front());
    mc_pendingFree.pop_front();
  }
  return true;
}

bool NdxgTextureCtrl::ReapplyPalettes() {
  if (!mc_device) return true;
  for (size_t i = 0; i < mc_palettes.size(); ++i) {
    if (!mc_palettes[i]) continue;
    const PALETTEENTRY* entries = reinterpret_cast<const PALETTEENTRY*>(mc_palettes[i]->data());
    // The table index is the device's palette number, so each palette returns to the number its
    // frames have stored. The first failure stops the loop, and later slots are not sent.
    if (FAILED(mc_device->SetPaletteEntries(static_cast<UINT>(i), entries))) return false;
  }
  return true;
}
