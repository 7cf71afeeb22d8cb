#include "DirectX/Graphics/NdxgTexture.h"

#include <cstring>

NdxgTData::NdxgTData() : texture(nullptr), paletteNumber(-1), width(0), height(0), uScale(1), vScale(1) {}

NdxgTData::~NdxgTData() { ReleaseTexture(); }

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
  if (data->paletteNumber >= 0 && data->texture) {
    IDirect3DDevice9* device = nullptr;
    if (SUCCEEDED(data->texture->GetDevice(&device))) {
      UINT current = 0;
      if (FAILED(device->GetCurrentTexturePalette(&current)) || current != static_cast<UINT>(data->paletteNumber))
        device->SetCurrentTexturePalette(static_cast<UINT>(data->paletteNumber));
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

bool NdxgCopyRow(uint8_t* dst, size_t dstBytes, const uint8_t* src, const NdxgFrameImage& image, D3DFORMAT format) {
  const bool wideSource = image.format == D3DFMT_A8R8G8B8 || image.format == D3DFMT_X8R8G8B8;
  const bool wideTarget = format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
  if (format == image.format || (wideSource && wideTarget)) {
    // A source row wider than the texture row is cut at the texture's edge.
    const size_t n = static_cast<size_t>(image.pitch);
    std::memcpy(dst, src, n < dstBytes ? n : dstBytes);
    return true;
  }
  return false;
}

bool NdxgTexture::AppendFrame(IDirect3DDevice9* device, NdxgPaletteTable& palettes, const NdxgFrameImage& image,
                              D3DFORMAT format) {
  if (!device || !image.pixels || image.width <= 0 || image.height <= 0 || image.textureWidth < image.width ||
      image.textureHeight < image.height)
    return false;
  std::unique_ptr<NdxgTData> frame(new NdxgTData());
  const D3DFORMAT target = format ? format : image.format;
  frame->width = static_cast<float>(image.width);
  frame->height = static_cast<float>(image.height);
  frame->uScale = frame->width / static_cast<float>(image.textureWidth);
  frame->vScale = frame->height / static_cast<float>(image.textureHeight);
  if (FAILED(device->CreateTexture(static_cast<UINT>(image.textureWidth), static_cast<UINT>(image.textureHeight), 1,
                                   0, target, D3DPOOL_MANAGED, &frame->texture, nullptr))) {
    frame->texture = nullptr;
    return false;
  }
  D3DLOCKED_RECT locked;
  if (FAILED(frame->texture->LockRect(0, &locked, nullptr, 0))) return false;
  uint8_t* bits = static_cast<uint8_t*>(locked.pBits);
  std::memset(bits, 0, static_cast<size_t>(locked.Pitch) * static_cast<size_t>(image.textureHeight));
  bool copied = true;
  for (int32_t r = 0; r < image.height && copied; ++r) {
    const int32_t row = image.bottomUp ? image.height - 1 - r : r;
    copied = NdxgCopyRow(bits + static_cast<size_t>(row) * static_cast<size_t>(locked.Pitch),
                         static_cast<size_t>(locked.Pitch),
                         image.pixels + static_cast<size_t>(r) * static_cast<size_t>(image.pitch), image, target);
  }
  frame->texture->UnlockRect(0);
  if (!copied) return false;
  if (target == D3DFMT_P8 && image.palette) {
    std::unique_ptr<NdxgPalette> palette(new NdxgPalette());
    std::memcpy(palette->data(), image.palette, sizeof(NdxgPalette));
    size_t slot = 0;
    while (slot < palettes.size() && palettes[slot]) ++slot;
    if (FAILED(device->SetPaletteEntries(static_cast<UINT>(slot), palette->data()))) return false;
    if (slot == palettes.size()) palettes.emplace_back();
    palettes[slot] = std::move(palette);
    frame->paletteNumber = static_cast<int32_t>(slot);
  }
  mc_frames.push_back(frame.release());
  return true;
}
