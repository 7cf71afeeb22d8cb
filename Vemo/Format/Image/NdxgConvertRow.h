#pragma once
#include <cstdint>

#include "Format/Image/NdxgTLoadImgState.h"

// Converts one row of state.width pixels in the state's format at src into target (A8R8G8B8, X8R8G8B8 or
// A4R4G4B4) at dest, and moves both pointers past the pixels. An 8-bit source takes its colours from
// palette. False, with nothing written, for another target, an unknown source or an 8-bit source without
// a palette.
bool ConvertRow(const NdxgTLoadImgState& state, uint32_t target, const NdxgPalette* palette, uint8_t*& dest,
                const uint8_t*& src);

// Fills one locked texture level of destPitch x destRows bytes: zeroes it, then writes the image's height
// rows (for a bottom-up image the first stored row becomes the last image row), width pixels each, taken
// from pixelBase + state.pixelOffset. Rows are copied unchanged when target is the image's own format and
// converted by ConvertRow otherwise; whatever the source pitch, nothing past a row's width is written.
// False when the conversion is not possible or the image does not fit the level.
bool NdxgWriteTextureRows(const NdxgTLoadImgState& state, const uint8_t* pixelBase, uint32_t target, uint8_t* dest,
                          uint32_t destPitch, uint32_t destRows);
