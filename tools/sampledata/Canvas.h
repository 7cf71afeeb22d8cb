#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A 32-bit picture (ARGB, top row first) with the few drawing calls the placeholder art needs.
class Canvas {
 public:
  Canvas(uint32_t width, uint32_t height, uint32_t argb = 0);

  uint32_t Width() const { return mc_width; }
  uint32_t Height() const { return mc_height; }
  const std::vector<uint32_t>& Pixels() const { return mc_pixels; }
  uint32_t At(uint32_t x, uint32_t y) const { return mc_pixels[size_t(y) * mc_width + x]; }

  void Set(int x, int y, uint32_t argb);
  void FillRect(int x, int y, int w, int h, uint32_t argb);
  void Border(uint32_t argb);  // one-pixel outline of the whole picture
  void FillEllipse(int cx, int cy, int rx, int ry, uint32_t argb);
  // The polygon through the points (pixel corners at whole numbers), filled.
  void FillPolygon(const std::vector<std::pair<double, double>>& points, uint32_t argb);
  // A one-pixel edge of argb on the clear pixels next to what is drawn, so that light shapes read on light
  // grounds and dark ones on dark grounds.
  void EdgeDrawn(uint32_t argb);
  // The picture laid over this one with its top left at (x, y), blended by its alpha; only its first rows
  // (all when negative).
  void Over(const Canvas& picture, int x, int y, int rows = -1);
  // This picture factor times as wide and tall, each pixel a square.
  Canvas Enlarged(int factor) const;
  // This picture reduced to width x height, each pixel the mean of the pixels it covers (by their centres).
  Canvas Reduced(uint32_t width, uint32_t height) const;
  // This picture mirrored left to right: a figure facing left.
  Canvas Mirrored() const;

  // Text in the built-in 5 x 7 font (capitals, the lower-case e, m, s, t, v and y, digits, '_', '-', ':',
  // '.', '/', '#', '?', '+', ',', '!' and the apostrophe; other lower-case letters as capitals), scale
  // pixels per dot across and tall pixels per dot down (0: as scale).
  void DrawText(int x, int y, const std::string& text, uint32_t argb, int scale = 1, int tall = 0);
  static int TextWidth(const std::string& text, int scale = 1);
  static constexpr int kGlyphHeight = 7;

  // The usual placeholder: the name (broken into lines at '_') and "#frame" on it.
  // Lines that do not fit are dropped from the front, so the most specific part of the name stays.
  void DrawLabel(const std::string& name, int frame, uint32_t textArgb = 0xFFFFFFFF);

 private:
  uint32_t mc_width, mc_height;
  std::vector<uint32_t> mc_pixels;
};

// The colour moved part of the way (0 to 1) towards another, alpha kept.
uint32_t MixColour(uint32_t argb, uint32_t with, double part);

// A colour of its own for each name, so neighbouring placeholders are told apart at a glance.
uint32_t TintFor(const std::string& name, uint8_t alpha = 0xFF);
