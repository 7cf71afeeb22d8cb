#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Format/Image/NdxgConvertRow.h"
#include "Format/Image/NdxgImageLoaders.h"

using NdxgLoader = bool (*)(NdxgTLoadImgStateList&, const uint8_t*&, uint32_t, bool);

// Runs one loader over the input and writes every state it accepts, in each target the texture bank
// uses, into a level of exactly the image's size.
inline int FuzzImage(NdxgLoader load, const uint8_t* data, size_t size) {
  NdxgTLoadImgStateList states;
  const uint8_t* base = data;
  if (!load(states, base, static_cast<uint32_t>(size), size & 1)) return 0;
  for (const auto& s : states) {
    for (uint32_t target : {NdxgFmt::A8R8G8B8, NdxgFmt::A4R4G4B4, s->format}) {
      const uint32_t pitch = static_cast<uint32_t>(s->width) * static_cast<uint32_t>(NdxgBytesPerPixel(target));
      std::unique_ptr<uint8_t[]> level(new uint8_t[size_t(pitch) * s->height]);
      NdxgWriteTextureRows(*s, base, target, level.get(), pitch, static_cast<uint32_t>(s->height));
    }
  }
  return 0;
}
