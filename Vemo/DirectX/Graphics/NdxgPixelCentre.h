#pragma once
// Where a picture's corners go so that it is drawn pixel for pixel. Direct3D 9 puts a pixel's centre on
// whole coordinates: corners on whole coordinates would sample every pixel on the edge between two texels,
// where the texel a point sampler picks differs from device to device (a line doubled, another lost, or one
// taken from the neighbouring picture of a sheet). Half a pixel up and left, every pixel samples the centre
// of the texel it shows. Pre-transformed corners take the shift here; world pictures take it from the
// camera's projection (NdxgCamera).
constexpr float kNdxgPixelCentre = 0.5f;

// A pre-transformed x or y as the device is given it for a corner meant at screen coordinate c.
inline float NdxgScreenCorner(float c) { return c - kNdxgPixelCentre; }
