#pragma once
// A real window with the graphics device and the image-set bank on it, and the means to read the back
// buffer's pixels, for tests that check what the runtime library draws.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DirectX/Graphics/NdxGraphics.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"

// Colours as the back buffer holds them (X8R8G8B8; the top byte is ignored when comparing).
const uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0, kMagenta = 0xFF00FF;

class GraphicsBench {
 public:
  GraphicsBench() = default;
  GraphicsBench(const GraphicsBench&) = delete;
  GraphicsBench& operator=(const GraphicsBench&) = delete;
  ~GraphicsBench() { Close(); }

  // Window with a client area of width x height, device in window mode, bank set on the device.
  bool Open(int32_t width = 640, int32_t height = 480, int32_t resolutionIndex = 0);
  void Close();
  // Begins a scene cleared to colour (0xRRGGBB).
  bool Begin(uint32_t clear = kBlack);
  // Ends the scene and reads the back buffer; false when it cannot be read.
  bool EndAndRead();
  // Reads the back buffer of any device (this bench's or another's, which needs no Open).
  bool ReadBack(IDirect3DDevice9* device);
  uint32_t Pixel(int32_t x, int32_t y) const;
  int32_t Width() const { return mc_width; }
  int32_t Height() const { return mc_height; }
  // The bounding box (left, top, right, bottom, inclusive) of the pixels of colour c; false when none.
  bool FindColor(RECT* box, uint32_t c) const;

  HWND window = nullptr;
  NdxGraphics graphics;
  NdxgTextureCtrl textures;

 private:
  std::vector<uint32_t> mc_pixels;
  int32_t mc_width = 0;
  int32_t mc_height = 0;
};

// A picture of A8R8G8B8 pixels, top row first.
struct TestImage {
  int32_t width, height;
  std::vector<uint32_t> pixels;
};
// Loads the pictures as the frames of one image set (an "NDDS" container) in A8R8G8B8; the set, or null.
NdxgTexture* LoadTestImage(NdxgTextureCtrl& bank, int32_t group, const char* name, const std::vector<TestImage>& frames);
// Solid colour (0xAARRGGBB).
TestImage SolidImage(int32_t w, int32_t h, uint32_t argb);
// Four quadrants: top-left red, top-right green, bottom-left blue, bottom-right white.
TestImage QuadrantImage(int32_t w, int32_t h);
// Top half red, bottom half blue.
TestImage HalvesImage(int32_t w, int32_t h);
// A picture whose every texel tells its own column and row (up to 1024 x 1024): red the column's low byte,
// green the row's, blue 0x80 with the high bits of both. Opaque.
TestImage CodedImage(int32_t w, int32_t h);
// The texel a pixel of a coded picture shows; false for any colour that is not one (a background).
bool CodedTexel(uint32_t rgb, int32_t* x, int32_t* y);
// Compares the pixels of a screen rectangle (inclusive) with the texels of a coded picture that belong
// there: want(x, y) is the texel that pixel must show, or (-1, -1) where the picture must not show at all.
// Answers "" when every pixel is right, else the number of wrong pixels and the first few of them.
std::string MisdrawnPixels(const std::function<uint32_t(int32_t, int32_t)>& pixel, RECT area,
                           const std::function<POINT(int32_t, int32_t)>& want);
// True when the two colours differ by at most tolerance in each channel (the top byte is ignored).
bool Near(uint32_t a, uint32_t b, int tolerance = 2);
// Light as the eye weighs it, 0 to 255: of red, green and blue from 0 to 1, or of a 0xRRGGBB pixel.
double Lightness(double r, double g, double b);
double Lightness(uint32_t rgb);
