/*
 * Turns decoded image states into managed-pool Direct3D 9 textures and hands them out by frame
 * index. Create builds each distinct state once through MakeFrame, which makes the texture, writes
 * its rows and, for a P8 target with a palette, claims a slot in the caller's palette table.
 * Lookups go through SelectPalette, so fetching a frame also makes its palette current on the
 * device. Frames own one texture reference each, while palette slots belong to the table and are
 * not given back here.
 */
#include "DirectX/Graphics/NdxgTexture.h"

#include <cstring>
#include <unordered_map>

#include "Format/Image/NdxgConvertRow.h"

NdxgTData::NdxgTData() : texture(nullptr), paletteNumber(-1), width(0), height(0), uScale(1), vScale(1) {}

NdxgTData::~NdxgTData() { ReleaseTexture(); }

// Returns the frame to its constructed state. Only the number of the palette is forgotten: its
// slot in the palette table stays taken until the table's owner clears it.
void NdxgTData::ReleaseTexture() {
  if (texture) texture->Release();
  texture = nullptr;
  paletteNumber = -1;
  width = height = 0;
  uScale = vScale = 1;
}

NdxgTexture::NdxgTexture() {}

NdxgTexture::~NdxgTexture() { ReleaseFrames(); }

void NdxgTexture::ReleaseFrames() {
  for (NdxgTData* frame : mc_frames) delete frame;
  mc_frames.clear();
}

bool NdxgTexture::SelectPalette(int32_t frame) {
  if (frame < 0 || frame >= GetFrameCount()) return false;
  NdxgTData* data = mc_frames[static_cast<size_t>(frame)];
  // Frames without a palette leave the device's current palette as it is.
  if (data->paletteNumber >= 0 && data->texture) {
    IDirect3DDevice9* device = nullptr;
    if (SUCCEEDED(data->texture->GetDevice(&device))) {
      UINT current = 0;
      // The palette is set only when the query fails or another number is current, which spares a
      // redundant state change.
      if (FAILED(device->GetCurrentTexturePalette(&current)) || current != static_cast<UINT>(data->paletteNumber))
        device->SetCurrentTexturePalette(static_cast<UINT>(data->paletteNumber));
      // GetDevice adds a reference to the device, and it has to be dropped here or each lookup
      // would leak one.
      device->Release();
    }
  }
  return true;
}

NdxgTData* NdxgTexture::GetTData(int32_t frame) {
  if (!SelectPalette(frame)) return nullptr;
  return mc_frames[static_cast<size_t>(frame)];
}

IDirect3DTexture9* NdxgTexture::GetTexture(int32_t frame) {
  NdxgTData* data = GetTData(frame);
  return data ? data->texture : nullptr;
}

static_assert(sizeof(NdxgPalette) == 256 * sizeof(PALETTEENTRY), "palettes go to the device as they are");

namespace {
// One frame made from one image state; null on failure (nothing is left behind).
NdxgTData* MakeFrame(IDirect3DDevice9* device, NdxgPaletteTable& palettes, const NdxgTLoadImgState& state,
                     const uint8_t* pixelBase, D3DFORMAT format) {
  // The positive texture sizes also keep the scale divisions below from dividing by zero.
  if (state.width <= 0 || state.height <= 0 || state.textureWidth <= 0 || state.textureHeight <= 0) return nullptr;
  std::unique_ptr<NdxgTData> frame(new NdxgTData());
  const D3DFORMAT target = format ? format : static_cast<D3DFORMAT>(state.format);
  frame->width = static_cast<float>(state.width);
  frame->height = static_cast<float>(state.height);
  // The scales tell how much of the texture the picture fills: a picture 100 wide in a texture 128
  // wide gives uScale 0.78125.
  frame->uScale = frame->width / static_cast<float>(state.textureWidth);
  frame->vScale = frame->height / static_cast<float>(state.textureHeight);
  if (FAILED(device->CreateTexture(static_cast<UINT>(state.textureWidth), static_cast<UINT>(state.textureHeight), 1,
                                   0, target, D3DPOOL_MANAGED, &frame->texture, nullptr))) {
    frame->texture = nullptr;
    return nullptr;
  }
  D3DLOCKED_RECT locked;
  if (FAILED(frame->texture->LockRect(0, &locked, nullptr, 0))) return nullptr;
  // The result is kept rather than returned at once, so that the texture is unlocked on failure
  // too.
  const bool written = locked.Pitch > 0 &&
                       NdxgWriteTextureRows(state, pixelBase, target, static_cast<uint8_t*>(locked.pBits),
                                            static_cast<uint32_t>(locked.Pitch), static_cast<uint32_t>(state.textureHeight));
  frame->texture->UnlockRect(0);
  if (!written) return nullptr;
  if (target == D3DFMT_P8 && state.palette) {
    std::unique_ptr<NdxgPalette> palette(new NdxgPalette(*state.palette));
    // Takes the lowest free slot, or one past the end when all are taken: with slots 0 and 2 in
    // use and 1 null, the number is 1.
    size_t slot = 0;
    while (slot < palettes.size() && palettes[slot]) ++slot;
    // The table changes only after the device has accepted the entries. On failure the slot stays
    // free, and the frame's destructor releases the texture.
    if (FAILED(device->SetPaletteEntries(static_cast<UINT>(slot), reinterpret_cast<const PALETTEENTRY*>(palette->data()))))
      return nullptr;
    if (slot == palettes.size()) palettes.emplace_back();
    palettes[slot] = std::move(palette);
    frame->paletteNumber = static_cast<int32_t>(slot);
  }
  return frame.release();
}
}  // namespace

bool NdxgTexture::Create(IDirect3DDevice9* device, NdxgPaletteTable& palettes, const NdxgTLoadImgStateList& states,
                         const uint8_t* pixelBase, D3DFORMAT format) {
  // The old frames go before the arguments are checked, so even a call refused for a null device
  // leaves the set empty.
  ReleaseFrames();
  if (!device || !pixelBase) return false;
  // Frames of one shared state share its texture and palette slot.
  std::unordered_map<const NdxgTLoadImgState*, const NdxgTData*> made;
  for (const auto& state : states) {
    const auto known = made.find(state.get());
    NdxgTData* frame = nullptr;
    if (known != made.end()) {
      // The copy duplicates the bare texture pointer without counting it. AddRef gives this frame
      // its own reference, to match the Release in its destructor.
      frame = new NdxgTData(*known->second);
      frame->texture->AddRef();
    } else {
      frame = state ? MakeFrame(device, palettes, *state, pixelBase, format) : nullptr;
      if (!frame) return false;
      made.emplace(state.get(), frame);
    }
    mc_frames.push_back(frame);
  }
  return true;
}
