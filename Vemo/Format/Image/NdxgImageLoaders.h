#pragma once
#include <cstdint>

#include "Format/Image/NdxgTLoadImgState.h"

// Image loaders. Each reads the image of size bytes that starts at cursor, appends one state per
// sub-image to states and moves cursor to the pixel base (the image start for "NDDS"; past the headers
// and palette for BMP and TGA; past the pixel offset for "ZDW."). squareOnly makes square texture sizes.
// On failure the states appended so far stay in the list for the caller to free.
bool NdxgLoadNdds(NdxgTLoadImgStateList& states, const uint8_t*& cursor, uint32_t size, bool squareOnly);
bool NdxgLoadBmp(NdxgTLoadImgStateList& states, const uint8_t*& cursor, uint32_t size, bool squareOnly);
bool NdxgLoadZdw(NdxgTLoadImgStateList& states, const uint8_t*& cursor, uint32_t size, bool squareOnly);
bool NdxgLoadTga(NdxgTLoadImgStateList& states, const uint8_t*& cursor, uint32_t size, bool squareOnly);

// Recognises the container by its first bytes ("NDDS", "BM", "ZDW.", else a TGA image with the
// "TRUEVISION" footer or an empty image-ID field) and runs the matching loader; pixelBase receives the
// loader's pixel base. Data too short for any of them, or matching none, fails.
bool NdxgLoadImage(NdxgTLoadImgStateList& states, const uint8_t*& pixelBase, const uint8_t* data, uint32_t size,
                   bool squareOnly);
